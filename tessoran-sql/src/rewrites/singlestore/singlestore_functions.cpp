// SingleStore call rewrites: renames as a table, time parts through DATE_FORMAT, and the date
// names and weekday it computes from other functions.
#include <utility>

#include "parser/try.h"
#include "rewrites/common/call_table.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/singlestore/singlestore_transform.h"

namespace tessoran::rewrites {

using ast::DataType;
using ast::Expression;
using ast::Kind;

namespace singlestore_functions {
constexpr std::size_t N = kAnyCount;

constexpr CallRow kRenames[] = {
    {"NVL", 2, 2, "IFNULL"},
    {"LEN", 1, 1, "LENGTH"},
    {"STRPOS", 2, N, "INSTR"},
    {"GETDATE", 0, N, "NOW"},
    {"LISTAGG", 1, N, "GROUP_CONCAT"},
    {"STRING_AGG", 1, N, "GROUP_CONCAT"},
    {"DATE_BIN", 2, N, "TIME_BUCKET"},
    {"REGEXP_LIKE", 2, N, "RLIKE"},
    {"GET_JSON_OBJECT", 2, 2, "JSON_EXTRACT_STRING"},
};

// Time parts by name, with the DATE_FORMAT pattern that yields them.
constexpr Rename kTimeParts[] = {
    {"HOUR", "%k"}, {"MICROSECOND", "%f"}, {"MINUTE", "%i"}, {"SECOND", "%s"}};

Expression as_time(Expression x) {
  return make_cast(std::move(x), DataType(DataType::Time{.precision = 6}));
}

using Out = Result<ast::OptExpr>;

Out coalesce_call(std::string_view, ast::Function& c) {
  return Expression::make<Kind::Coalesce>(ast::VarArgFunc{.expressions = std::move(c.args)});
}
Out time_part(std::string_view name, ast::Function& c) {
  return singlestore_time_part(std::move(c.args[0]), find_rename(kTimeParts, name));
}
Out month_name(std::string_view, ast::Function& c) {
  return make_call("DATE_FORMAT", std::move(c.args[0]), make_string("%M"));
}
Out day_name(std::string_view, ast::Function& c) {
  return make_call("DATE_FORMAT", std::move(c.args[0]), make_string("%W"));
}
// DAYOFWEEK counts from Sunday = 1; WEEKDAY from Monday = 0.
Out weekday(std::string_view, ast::Function& c) {
  Expression shifted =
      make_binary(Kind::Add, make_call("DAYOFWEEK", std::move(c.args[0])), make_number("5"));
  return make_binary(Kind::Mod, make_paren(std::move(shifted)), make_number("7"));
}
Out json_extract(std::string_view, ast::Function& c) {
  return singlestore_json_extract(std::move(c.args[0]), std::move(c.args[1]));
}
Out time_format(std::string_view, ast::Function& c) {
  return make_call("DATE_FORMAT", as_time(std::move(c.args[0])), std::move(c.args[1]));
}
// A STRFTIME with a literal %-format has become DATE_FORMAT before this table; one whose format
// cannot be converted, or with modifiers that move the time (SQLite's '+1 day'), has none.
Out strftime_refused(std::string_view, ast::Function& c) {
  return std::unexpected(SqlError::unsupported(
      c.args.size() > 2 ? "STRFTIME with modifiers" : "STRFTIME with a computed format",
      "singlestore"));
}

// The calls that change shape.
constexpr CallRow kCalls[] = {
    {"COALESCE", 0, N, {}, {}, coalesce_call},    {"HOUR", 1, 1, {}, {}, time_part},
    {"MICROSECOND", 1, 1, {}, {}, time_part},     {"MINUTE", 1, 1, {}, {}, time_part},
    {"SECOND", 1, 1, {}, {}, time_part},          {"MONTHNAME", 1, 1, {}, {}, month_name},
    {"DAYNAME", 1, 1, {}, {}, day_name},          {"WEEKDAY", 1, 1, {}, {}, weekday},
    {"TIME_FORMAT", 2, 2, {}, {}, time_format},   {"JSON_EXTRACT", 2, 2, {}, {}, json_extract},
    {"STRFTIME", 2, N, {}, {}, strftime_refused},
};

}  // namespace singlestore_functions

Expression singlestore_time_part(Expression x, std::string_view format) {
  return make_cast(make_call("DATE_FORMAT", singlestore_functions::as_time(std::move(x)),
                             make_string(std::string(format))),
                   DataType(DataType::Int{}));
}

Result<Expression> singlestore_rewrite_function(ast::Function call) {
  const std::string name = upper_name(call.name);
  if (ast::OptExpr cast = convert_call_as_cast(call, name)) return std::move(*cast);
  static const CallTable& table =
      *new CallTable({singlestore_functions::kRenames, singlestore_functions::kCalls});
  TESSORAN_TRY(ast::OptExpr out, table.apply(name, call));
  if (out) return std::move(*out);
  return Expression::make<Kind::Function>(std::move(call));
}

}  // namespace tessoran::rewrites
