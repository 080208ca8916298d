// ClickHouse rewrites of aggregates: camelCase names as tables, string aggregation as
// arrayStringConcat over groupArray.
#include <utility>

#include "rewrites/clickhouse/clickhouse_transform.h"
#include "rewrites/common/shared_rewrites.h"

namespace tessoran::rewrites {

using ast::Expression;
using ast::Kind;

namespace clickhouse_aggregates {

// Aggregates written as plain ClickHouse calls.
constexpr Rename kCalls[] = {
    {"ANY_VALUE", "any"},
    {"APPROX_COUNT_DISTINCT", "uniq"},
    {"APPROX_DISTINCT", "uniq"},
    {"ARRAY_AGG", "groupArray"},
    {"AVG_IF", "avgIf"},
    {"COLLECT_LIST", "groupArray"},
    {"COLLECT_SET", "groupUniqArray"},
    {"COUNT_IF", "countIf"},
    {"SUM_IF", "sumIf"},
};
// Aggregates that keep their clauses under a ClickHouse name.
constexpr Rename kAggregates[] = {
    {"MEDIAN", "median"},    {"STDDEV", "stddevSamp"}, {"STDDEV_POP", "stddevPop"},
    {"VARIANCE", "varSamp"}, {"VAR_POP", "varPop"},
};

}  // namespace clickhouse_aggregates

// The transform sends generic aggregate nodes here, typed ones such as Stddev under the name its
// table gives them, and AVG_IF, SUM_IF and COUNT_IF that were read as plain calls. The first rule
// that matches the name decides.
Expression clickhouse_rewrite_aggregate(ast::AggregateFunction agg) {
  const std::string name = upper_name(agg.name);
  // Must stay ahead of the rules below: the string aggregation takes a.front(), which needs at
  // least one argument.
  if (agg.args.empty()) return Expression::make<Kind::AggregateFunction>(std::move(agg));
  if (std::string_view to = find_rename(clickhouse_aggregates::kCalls, name); !to.empty())
    return make_call(to, std::move(agg.args));
  // STDDEV(DISTINCT x) becomes stddevSamp(DISTINCT x), still an aggregate node, so its FILTER
  // survives too.
  if (std::string_view to = find_rename(clickhouse_aggregates::kAggregates, name); !to.empty()) {
    return Expression::make<Kind::AggregateFunction>(
        ast::AggregateFunction{.name = std::string(to),
                               .args = std::move(agg.args),
                               .distinct = agg.distinct,
                               .filter = std::move(agg.filter)});
  }
  if (name == "LISTAGG" || name == "STRING_AGG" || name == "GROUP_CONCAT") {
    auto& a = agg.args;
    // DISTINCT collects each value once.
    Expression values =
        make_call(agg.distinct ? "groupUniqArray" : "groupArray", std::move(a.front()));
    // Moving the first element out leaves the vector's size alone, so this still counts the
    // arguments as written.
    if (a.size() == 1) return make_call("arrayStringConcat", std::move(values));
    // STRING_AGG(x, '-') becomes arrayStringConcat(groupArray(x), '-').
    return make_call("arrayStringConcat", std::move(values), std::move(a.back()));
  }
  // The upper-case copy serves only the lookups; agg.name keeps its case, so groupBitAnd passes
  // through intact.
  return Expression::make<Kind::AggregateFunction>(std::move(agg));
}

}  // namespace tessoran::rewrites
