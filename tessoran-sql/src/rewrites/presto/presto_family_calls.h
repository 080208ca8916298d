// The call rules that Presto, Trino (with Dune) and Athena share, as rows of their rule tables.
#pragma once

#include <span>

#include "rewrites/common/call_table.h"

namespace tessoran::rewrites {

// NOW and GETDATE as CURRENT_TIMESTAMP, LEN as LENGTH, TO_DATE and TO_TIMESTAMP of one argument as
// casts, STR_TO_MAP as SPLIT_TO_MAP.
std::span<const CallRow> presto_family_build_rules();

// NVL, IFNULL and ISNULL of two arguments as COALESCE.
std::span<const CallRow> presto_family_null_rules();

// COLLECT_SET(x) as ARRAY_DISTINCT(ARRAY_AGG(x)).
Result<ast::OptExpr> presto_family_collect_set(std::string_view upper, ast::Function& call);

// An aggregate rule: the replacement of the aggregate (with one argument or more) named `upper`.
using AggregateBuildFn = ast::Expression (*)(std::string_view upper, ast::AggregateFunction& agg);
struct AggregateRule {
  std::string_view name;
  AggregateBuildFn build;
};

// The aggregate rewritten by the row of its upper-cased name in `rules` (sorted by name); null
// when it has no row or no argument.
ast::OptExpr apply_aggregate_rules(std::span<const AggregateRule> rules,
                                   ast::AggregateFunction& agg);

// The aggregate rules of Trino and Athena: ANY_VALUE, COLLECT_LIST, COLLECT_SET, COUNT_IF,
// GROUP_CONCAT, STRING_AGG, VAR and VARIANCE.
std::span<const AggregateRule> trino_aggregate_rules();

// Builders the aggregate tables share: VAR as VAR_POP and VARIANCE as VAR_SAMP (still
// aggregates, DISTINCT and FILTER kept); COUNT_IF as SUM(CASE ...); a plain call of another name
// (ANY_VALUE as ARBITRARY, COLLECT_LIST as ARRAY_AGG, STRING_AGG and GROUP_CONCAT as LISTAGG); and
// COLLECT_SET as ARRAY_DISTINCT(ARRAY_AGG(x)).
ast::Expression presto_family_variance(std::string_view upper, ast::AggregateFunction& agg);
ast::Expression presto_family_count_if(std::string_view upper, ast::AggregateFunction& agg);
ast::Expression presto_family_arbitrary(std::string_view upper, ast::AggregateFunction& agg);
ast::Expression presto_family_array_agg(std::string_view upper, ast::AggregateFunction& agg);
ast::Expression presto_family_listagg(std::string_view upper, ast::AggregateFunction& agg);
ast::Expression presto_family_distinct_array_agg(std::string_view upper,
                                                 ast::AggregateFunction& agg);

}  // namespace tessoran::rewrites
