#include "rewrites/sqlite/sqlite_date_diff.h"

#include <string_view>
#include <utility>

#include "rewrites/common/shared_rewrites.h"

namespace tessoran::rewrites {
namespace {

using ast::DataType;
using ast::Expression;
using ast::Kind;
using U = ast::IntervalUnit;

Expression strftime(std::string_view format, Expression value) {
  return make_call("STRFTIME", make_string(std::string(format)), std::move(value));
}

Expression integer(Expression e) {
  return make_cast(std::move(e), DataType(DataType::Int{.integer_spelling = true}));
}

// A calendar field of a date as a number: CAST(STRFTIME('%Y', d) AS INTEGER).
Expression field(std::string_view format, Expression value) {
  return integer(strftime(format, std::move(value)));
}

// Parenthesised, so that the difference stays one operand wherever the call stood.
Expression sub(Expression a, Expression b) {
  return make_paren(make_binary(Kind::Sub, std::move(a), std::move(b)));
}

// The months of a date counted from year 0, or its quarters: year * 12 + month (or its quarter).
Expression months_since_zero(Expression value, bool quarters) {
  Expression year = field("%Y", value.clone());
  Expression month = field("%m", std::move(value));
  if (!quarters)
    return make_binary(Kind::Add, make_binary(Kind::Mul, std::move(year), make_number("12")),
                       std::move(month));
  // A real division, truncated: the same quotient whichever way the target divides integers.
  Expression quarter = integer(
      make_binary(Kind::Div, make_paren(make_binary(Kind::Add, std::move(month), make_number("2"))),
                  make_number("3.0")));
  return make_binary(Kind::Add, make_binary(Kind::Mul, std::move(year), make_number("4")),
                     std::move(quarter));
}

// Whole `unit`s between the starts of the units holding a and b (a day, an hour ...).
Expression truncated_span(std::string_view format, std::string_view per_day, Expression a,
                          Expression b) {
  Expression days = sub(make_call("JULIANDAY", strftime(format, std::move(b))),
                        make_call("JULIANDAY", strftime(format, std::move(a))));
  if (!per_day.empty())
    days = make_binary(Kind::Mul, std::move(days), make_number(std::string(per_day)));
  return integer(make_call("ROUND", std::move(days)));
}

}  // namespace

Result<Expression> sqlite_boundaries_between(U unit, Expression a, Expression b) {
  switch (unit) {
    case U::Year: return sub(field("%Y", std::move(b)), field("%Y", std::move(a)));
    case U::Quarter:
    case U::Month: {
      const bool quarters = unit == U::Quarter;
      return sub(months_since_zero(std::move(b), quarters),
                 make_paren(months_since_zero(std::move(a), quarters)));
    }
    case U::Day: return truncated_span("%Y-%m-%d", "", std::move(a), std::move(b));
    case U::Hour: return truncated_span("%Y-%m-%d %H:00:00", "24", std::move(a), std::move(b));
    case U::Minute: return truncated_span("%Y-%m-%d %H:%M:00", "1440", std::move(a), std::move(b));
    case U::Second: return truncated_span("%Y-%m-%d %H:%M:%S", "86400", std::move(a), std::move(b));
    default: break;
  }
  return std::unexpected(SqlError::unsupported("DATEDIFF by this unit", "sqlite"));
}

}  // namespace tessoran::rewrites
