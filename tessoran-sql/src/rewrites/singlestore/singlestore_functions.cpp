// SingleStore call rewrites: renames as a table, time parts through DATE_FORMAT, and the date
// names and weekday it computes from other functions.
#include <utility>

#include "rewrites/common/shared_rewrites.h"
#include "rewrites/singlestore/singlestore_transform.h"

namespace tessoran::rewrites {
namespace {

using ast::DataType;
using ast::Expression;
using ast::Kind;
constexpr std::size_t N = kAnyCount;

constexpr CallRule kCalls[] = {
    {"NVL", 2, 2, "IFNULL"},
    {"LEN", 1, 1, "LENGTH"},
    {"STRPOS", 2, N, "INSTR"},
    {"GETDATE", 0, N, "NOW"},
    {"LISTAGG", 1, N, "GROUP_CONCAT"},
    {"STRING_AGG", 1, N, "GROUP_CONCAT"},
    {"DATE_BIN", 2, N, "TIME_BUCKET"},
    {"REGEXP_LIKE", 2, N, "RLIKE"},
    {"JSON_EXTRACT", 2, N, "JSON_EXTRACT_JSON"},
    {"GET_JSON_OBJECT", 2, 2, "JSON_EXTRACT_STRING"},
};

// Time parts by name, with the DATE_FORMAT pattern that yields them.
constexpr Rename kTimeParts[] = {
    {"HOUR", "%k"}, {"MICROSECOND", "%f"}, {"MINUTE", "%i"}, {"SECOND", "%s"}};

Expression as_time(Expression x) {
  return make_cast(std::move(x), DataType(DataType::Time{.precision = 6}));
}

}  // namespace

Expression singlestore_time_part(Expression x, std::string_view format) {
  return make_cast(
      make_call("DATE_FORMAT", as_time(std::move(x)), make_string(std::string(format))),
      DataType(DataType::Int{}));
}

Expression singlestore_rewrite_function(ast::Function call) {
  const std::string name = upper_name(call.name);
  auto& a = call.args;
  const std::size_t n = a.size();
  if (name == "COALESCE")
    return Expression::make<Kind::Coalesce>(ast::VarArgFunc{.expressions = std::move(a)});
  if (ast::OptExpr cast = convert_call_as_cast(call, name)) return std::move(*cast);
  if (ast::OptExpr renamed = apply_call_rules(kCalls, name, call)) return std::move(*renamed);
  if (n == 1) {
    if (std::string_view format = find_rename(kTimeParts, name); !format.empty())
      return singlestore_time_part(std::move(a[0]), format);
    if (name == "MONTHNAME") return make_call("DATE_FORMAT", std::move(a[0]), make_string("%M"));
    if (name == "DAYNAME") return make_call("DATE_FORMAT", std::move(a[0]), make_string("%W"));
    if (name == "WEEKDAY") {
      // DAYOFWEEK counts from Sunday = 1; WEEKDAY from Monday = 0.
      Expression shifted =
          make_binary(Kind::Add, make_call("DAYOFWEEK", std::move(a[0])), make_number("5"));
      return make_binary(Kind::Mod, make_paren(std::move(shifted)), make_number("7"));
    }
  }
  if (name == "TIME_FORMAT" && n == 2)
    return make_call("DATE_FORMAT", as_time(std::move(a[0])), std::move(a[1]));
  return Expression::make<Kind::Function>(std::move(call));
}

}  // namespace tessoran::rewrites
