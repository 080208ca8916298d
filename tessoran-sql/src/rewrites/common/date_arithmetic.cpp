/*
 * Turns date calls into operators on expression trees: adding or subtracting intervals, counting
 * calendar boundaries and summing the seconds of time parts. Unit handling rests on one table,
 * kUnitWords: unit_text upper-cases a unit argument, and the lookups compare that word with the
 * table exactly. date_add_call_as_arithmetic reads the unit through unit_text, has
 * interval_of_unit_word build the interval and joins it to the date. A null result leaves the
 * call's arguments in place, since they are moved only once a rewrite is certain.
 */
#include "rewrites/common/date_arithmetic.h"

#include <charconv>
#include <optional>
#include <string>
#include <utility>

#include "rewrites/common/shared_rewrites.h"

namespace tessoran::rewrites {

using ast::Expression;
using ast::IntervalUnit;
using ast::Kind;

namespace date_arithmetic {

struct UnitWord {
  std::string_view word;
  IntervalUnit unit;
  // Multiplies the amount to express it in `unit`: 2 weeks are 14 days. unit_of_argument takes 3
  // to mean quarters and 7 to mean weeks, so a row for another unit must not use those factors.
  long long factor;
};
// Single letters other than Q and D are left out: they name different units in different
// dialects, or columns (`date_unit_calls.cpp` spells them out as the source reads them).
constexpr UnitWord kUnitWords[] = {
    {"YEAR", IntervalUnit::Year, 1},      {"YEARS", IntervalUnit::Year, 1},
    {"YYYY", IntervalUnit::Year, 1},      {"YY", IntervalUnit::Year, 1},
    {"YR", IntervalUnit::Year, 1},        {"YRS", IntervalUnit::Year, 1},
    {"QUARTER", IntervalUnit::Month, 3},  {"QUARTERS", IntervalUnit::Month, 3},
    {"QTR", IntervalUnit::Month, 3},      {"QQ", IntervalUnit::Month, 3},
    {"Q", IntervalUnit::Month, 3},        {"MONTH", IntervalUnit::Month, 1},
    {"MONTHS", IntervalUnit::Month, 1},   {"MON", IntervalUnit::Month, 1},
    {"MONS", IntervalUnit::Month, 1},     {"MM", IntervalUnit::Month, 1},
    {"WEEK", IntervalUnit::Day, 7},       {"WEEKS", IntervalUnit::Day, 7},
    {"WK", IntervalUnit::Day, 7},         {"WW", IntervalUnit::Day, 7},
    {"DAY", IntervalUnit::Day, 1},        {"DAYS", IntervalUnit::Day, 1},
    {"DD", IntervalUnit::Day, 1},         {"D", IntervalUnit::Day, 1},
    {"HOUR", IntervalUnit::Hour, 1},      {"HOURS", IntervalUnit::Hour, 1},
    {"HH", IntervalUnit::Hour, 1},        {"HR", IntervalUnit::Hour, 1},
    {"HRS", IntervalUnit::Hour, 1},       {"MINUTE", IntervalUnit::Minute, 1},
    {"MINUTES", IntervalUnit::Minute, 1}, {"MIN", IntervalUnit::Minute, 1},
    {"MINS", IntervalUnit::Minute, 1},    {"MI", IntervalUnit::Minute, 1},
    {"SECOND", IntervalUnit::Second, 1},  {"SECONDS", IntervalUnit::Second, 1},
    {"SEC", IntervalUnit::Second, 1},     {"SECS", IntervalUnit::Second, 1},
    {"SS", IntervalUnit::Second, 1},
};

Expression interval(std::string amount, IntervalUnit unit) {
  return Expression::make<Kind::Interval>(
      ast::Interval{.this_ = make_string(std::move(amount)),
                    .unit = ast::IntervalUnitSpec::Simple{.unit = unit}});
}

}  // namespace date_arithmetic

std::string unit_text(const Expression& unit) {
  if (auto* id = unit.try_get<Kind::Identifier>()) return upper_name(id->name);
  // A qualified column such as t.day is a value rather than a unit, so only a bare name counts.
  if (auto* column = unit.try_get<Kind::Column>(); column && !column->table)
    return upper_name(column->name.name);
  if (const std::string* text = string_literal_text(unit)) return upper_name(*text);
  return {};
}

std::optional<IntervalUnit> unit_of_argument(const Expression& unit) {
  const std::string word = unit_text(unit);
  for (const date_arithmetic::UnitWord& u : date_arithmetic::kUnitWords) {
    if (u.word != word) continue;
    // The table holds quarters as months and weeks as days; the factor brings back the unit that
    // was named: QTR is Month with 3, hence Quarter.
    if (u.factor == 3) return IntervalUnit::Quarter;
    if (u.factor == 7) return IntervalUnit::Week;
    return u.unit;
  }
  return std::nullopt;
}

ast::OptExpr calendar_boundaries(IntervalUnit unit, const Expression& end,
                                 const Expression& start) {
  using F = ast::DateTimeField;
  auto part_difference = [&](F field) {
    // A text written out is a date to the readers of these calls, where EXTRACT of an untyped
    // text fails or is ambiguous on some targets.
    auto extract = [&](const Expression& value) {
      Expression operand = string_literal_text(value)
                               ? make_cast(value.clone(), ast::DataType(ast::DataType::Timestamp{}))
                               : value.clone();
      return Expression::make<Kind::Extract>(
          ast::ExtractFunc{.this_ = std::move(operand), .field = field});
    };
    // The parentheses keep the difference whole when with_years multiplies it; without them the
    // factor would bind to the start's year alone.
    return make_paren(make_binary(Kind::Sub, extract(end), extract(start)));
  };
  // The part difference may be negative and corrects the years: from 2023-12-31 to 2024-01-01 the
  // months are (2024 - 2023) * 12 + (1 - 12) = 1.
  auto with_years = [&](const char* per_year, F field) {
    return make_paren(make_binary(
        Kind::Add, make_binary(Kind::Mul, part_difference(F::Year{}), make_number(per_year)),
        part_difference(std::move(field))));
  };
  switch (unit) {
    case IntervalUnit::Year: return part_difference(F::Year{});
    case IntervalUnit::Quarter: return with_years("4", F::Quarter{});
    case IntervalUnit::Month: return with_years("12", F::Month{});
    default: return std::nullopt;
  }
}

// The word must already be upper case, as unit_text returns it; the empty word of a node that
// names no unit matches no row.
ast::OptExpr interval_of_unit_word(std::string_view word, Expression& amount) {
  for (const date_arithmetic::UnitWord& u : date_arithmetic::kUnitWords) {
    if (u.word != word) continue;
    // A whole number is scaled here and now: 2 with QUARTER gives INTERVAL '6' MONTH.
    if (std::optional<long long> n = whole_number_literal(amount))
      return date_arithmetic::interval(std::to_string(*n * u.factor), u.unit);
    // Scaling a sum needs parentheses: a + b weeks become (a + b) * 7 * INTERVAL '1' DAY, where a
    // + b * 7 would scale b alone.
    Expression scaled = amount.is(Kind::Column) || amount.is(Kind::Literal)
                            ? std::move(amount)
                            : make_paren(std::move(amount));
    if (u.factor != 1)
      scaled = make_binary(Kind::Mul, std::move(scaled), make_number(std::to_string(u.factor)));
    return make_binary(Kind::Mul, std::move(scaled), date_arithmetic::interval("1", u.unit));
  }
  return std::nullopt;
}

Expression negated_amount(Expression amount) {
  // Without parentheses the minus sign would reach only the first operand: -a + b instead of -(a +
  // b).
  if (!amount.is(Kind::Literal) && !amount.is(Kind::Column)) amount = make_paren(std::move(amount));
  return Expression::make<Kind::Neg>(ast::UnaryOp{.this_ = std::move(amount)});
}

ast::OptExpr date_add_call_as_arithmetic(ast::Function& call) {
  const std::string name = upper_name(call.name);
  const bool add = name == "DATE_ADD" || name == "DATEADD";
  if (!add && name != "DATE_SUB") return std::nullopt;
  auto& a = call.args;
  const Kind op = add ? Kind::Add : Kind::Sub;
  // Three arguments are unit, amount and date: DATEADD(week, 2, d) gives d + INTERVAL '14' DAY.
  if (a.size() == 3) {
    ast::OptExpr amount = interval_of_unit_word(unit_text(a[0]), a[1]);
    if (!amount) return std::nullopt;
    return make_binary(op, std::move(a[2]), std::move(*amount));
  }
  if (a.size() != 2 || name == "DATEADD") return std::nullopt;
  // An interval is applied to the value as it stands, so a timestamp keeps its time of day; the
  // cast below is for plain day counts.
  if (a[1].is(Kind::Interval)) return make_binary(op, std::move(a[0]), std::move(a[1]));
  return make_binary(op, make_cast(std::move(a[0]), ast::DataType::Date{}), std::move(a[1]));
}

namespace {

// A number literal's value when it is a plain decimal number.
std::optional<double> number_value(const Expression& e) {
  const auto* literal = e.try_get<Kind::Literal>();
  if (!literal || literal->kind != ast::LiteralKind::Number) return std::nullopt;
  double value = 0;
  const char* end = literal->text.data() + literal->text.size();
  auto [ptr, ec] = std::from_chars(literal->text.data(), end, value);
  // from_chars stops at the first character it cannot read, so a number followed by other text is
  // caught by comparing the end.
  if (ec != std::errc{} || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

bool time_parts_in_range(const std::vector<Expression>& parts) {
  if (parts.size() < 3) return false;
  // Fractions are allowed: 23, 59, 59.5 is in range and 24, 0, 0 is not. A part that is no number
  // literal has no value to test and fails.
  const auto h = number_value(parts[0]), m = number_value(parts[1]), s = number_value(parts[2]);
  return h && m && s && *h >= 0 && *h < 24 && *m >= 0 && *m < 60 && *s >= 0 && *s < 60;
}

// The parts are moved out of the vector, which must hold at least three because no size is checked
// here. 1, 2, 3 becomes (1 * 3600) + (2 * 60) + 3 = 3723.
Expression seconds_of_time_parts(std::vector<Expression>& parts) {
  return make_binary(
      Kind::Add,
      make_binary(Kind::Add,
                  make_paren(make_binary(Kind::Mul, std::move(parts[0]), make_number("3600"))),
                  make_paren(make_binary(Kind::Mul, std::move(parts[1]), make_number("60")))),
      std::move(parts[2]));
}

}  // namespace tessoran::rewrites
