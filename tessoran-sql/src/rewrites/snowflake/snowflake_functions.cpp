// Snowflake rewrites of calls (through the call table built once from the rule files) and
// aggregates.
#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "parser/try.h"
#include "rewrites/common/current_values.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/snowflake/snowflake_rules.h"
#include "rewrites/snowflake/snowflake_transform.h"

namespace tessoran::rewrites {
namespace {

using ast::Expression;
using ast::Kind;

// Aggregates Snowflake names otherwise; they keep their DISTINCT and FILTER.
constexpr Rename kAggregateNames[] = {
    {"APPROX_DISTINCT", "APPROX_COUNT_DISTINCT"},
    {"ARBITRARY", "ANY_VALUE"},
    {"ARGMAX", "MAX_BY"},
    {"ARGMIN", "MIN_BY"},
    {"ARG_MAX", "MAX_BY"},
    {"ARG_MIN", "MIN_BY"},
    {"BIT_AND", "BITAND_AGG"},
    {"BIT_OR", "BITOR_AGG"},
    {"BIT_XOR", "BITXOR_AGG"},
    {"BOOL_AND", "BOOLAND_AGG"},
    {"BOOL_OR", "BOOLOR_AGG"},
    {"COLLECT_LIST", "ARRAY_AGG"},
    {"COLLECT_SET", "ARRAY_UNIQUE_AGG"},
    {"LIST", "ARRAY_AGG"},
    {"LOGICAL_AND", "BOOLAND_AGG"},
    {"LOGICAL_OR", "BOOLOR_AGG"},
    {"SKEWNESS", "SKEW"},
};

static_assert(std::is_sorted(std::begin(kAggregateNames), std::end(kAggregateNames),
                             [](const Rename& a, const Rename& b) { return a.from < b.from; }));

// LISTAGG keeps DISTINCT and writes ORDER BY as WITHIN GROUP; GROUP_CONCAT's default separator
// is a comma, LISTAGG's the empty text.
Expression listagg(Expression value, ast::OptExpr separator, bool comma_default,
                   std::vector<ast::Ordered> order_by, bool distinct, ast::OptExpr filter) {
  if (!separator && comma_default) separator = make_string(",");
  ast::ListAggFunc f{.this_ = std::move(value), .separator = std::move(separator)};
  if (!order_by.empty()) f.order_by = std::move(order_by);
  f.distinct = distinct;
  f.filter = std::move(filter);
  return Expression::make<Kind::ListAgg>(std::move(f));
}

}  // namespace

std::string_view snowflake_date_unit_name(ast::IntervalUnit unit) {
  return interval_unit_name(unit);
}

std::string snowflake_normalize_json_path(std::string_view path) {
  if (path.find_first_of(".[:") != std::string_view::npos) {
    std::string dotted(path);
    std::replace(dotted.begin(), dotted.end(), ':', '.');
    return dotted;
  }
  auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; };
  auto word = [&](char c) { return letter(c) || std::isdigit(static_cast<unsigned char>(c)); };
  if (!path.empty() && letter(path.front()) && std::all_of(path.begin() + 1, path.end(), word))
    return std::string(path);
  return "[\"" + std::string(path) + "\"]";
}

// A JSON path rooted at `$` in Snowflake's notation, which has no root: `$.a.b` is `a.b`, `$[0]`
// is `[0]`; other texts stay.
Expression snowflake_json_path_from_root(Expression path) {
  const std::string* text = string_literal_text(path);
  if (!text || text->empty() || text->front() != '$') return path;
  std::string_view rest = std::string_view(*text).substr(1);
  if (!rest.empty() && rest.front() == '.') rest.remove_prefix(1);
  return make_string(std::string(rest));
}

Result<Expression> snowflake_rewrite_function(ast::Function call) {
  const std::string name = upper_name(call.name);
  // Built on first use (thread-safe) and never destroyed, as a running task may read it while
  // the process exits.
  static const CallTable& table = *new CallTable({snowflake_value_rules(), snowflake_date_rules()});
  TESSORAN_TRY(ast::OptExpr out, table.apply(name, call));
  if (out) return std::move(*out);
  // Clock and constant calls (NOW, GETDATE, SYSDATE, PI ...) in Snowflake's form.
  if (ast::OptExpr out = current_value_call(DialectType::Snowflake, call)) return std::move(*out);
  return Expression::make<Kind::Function>(std::move(call));
}

Expression snowflake_string_agg(ast::StringAggFunc agg) {
  return listagg(std::move(agg.this_), std::move(agg.separator), false,
                 std::move(agg.order_by).value_or(std::vector<ast::Ordered>{}), agg.distinct,
                 std::move(agg.filter));
}

Expression snowflake_group_concat(ast::GroupConcatFunc agg) {
  return listagg(std::move(agg.this_), std::move(agg.separator), true,
                 std::move(agg.order_by).value_or(std::vector<ast::Ordered>{}), agg.distinct,
                 std::move(agg.filter));
}

Expression snowflake_rewrite_aggregate(ast::AggregateFunction agg) {
  const std::string name = upper_name(agg.name);
  auto& a = agg.args;
  if ((name == "STRING_AGG" || name == "GROUP_CONCAT" || name == "LISTAGG") && !a.empty() &&
      a.size() <= 2) {
    ast::OptExpr separator;
    if (a.size() == 2) separator = std::move(a[1]);
    return listagg(std::move(a[0]), std::move(separator), name == "GROUP_CONCAT",
                   std::move(agg.order_by), agg.distinct, std::move(agg.filter));
  }
  if (name == "APPROX_TOP_K" && a.size() == 1) a.push_back(make_number("1"));
  std::string_view to = find_rename(kAggregateNames, name);
  if (!to.empty() && !a.empty()) {
    agg.name = std::string(to);
    // Snowflake's boolean and bit aggregates take no DISTINCT, which cannot change them.
    if (to.starts_with("BOOL") || to.starts_with("BIT")) agg.distinct = false;
  }
  return Expression::make<Kind::AggregateFunction>(std::move(agg));
}

}  // namespace tessoran::rewrites
