/*
 * Rewrites calls and aggregates into the forms the Presto-like engines share. Plain calls go
 * through rows handed out as spans, which a dialect joins into its own CallTable, as
 * presto_rewrite_function does; a row's argument range is what lets its builder index the
 * arguments unchecked. Aggregates go through apply_aggregate_rules, which finds the builder by
 * binary search, so each dialect's table must be sorted by name. Builders move the arguments out,
 * so a call or aggregate is spent once a replacement comes back.
 */
#include "rewrites/presto/presto_family_calls.h"

#include <algorithm>
#include <utility>

#include "rewrites/common/shared_rewrites.h"
#include "rewrites/common/str_to_map.h"

namespace tessoran::rewrites {

using ast::DataType;
using ast::Expression;
using ast::Kind;
using ast::OptExpr;

namespace presto_family_calls {
constexpr std::size_t N = kAnyCount;

Result<OptExpr> coalesce(std::string_view, ast::Function& call) {
  return Expression::make<Kind::Coalesce>(ast::VarArgFunc{.expressions = std::move(call.args)});
}

// Whatever arguments came are dropped: NOW(6) gives the same node as NOW().
Result<OptExpr> current_timestamp(std::string_view, ast::Function&) {
  return Expression::make<Kind::CurrentTimestamp>({});
}

Result<OptExpr> length(std::string_view, ast::Function& call) {
  return Expression::make<Kind::Length>(ast::UnaryFunc{.this_ = std::move(call.args[0])});
}

Result<OptExpr> cast_to_date(std::string_view, ast::Function& call) {
  return make_cast(std::move(call.args[0]), DataType(DataType::Date{}));
}

Result<OptExpr> cast_to_timestamp(std::string_view, ast::Function& call) {
  return make_cast(std::move(call.args[0]), DataType(DataType::Timestamp{}));
}

Result<OptExpr> split_to_map(std::string_view, ast::Function& call) {
  return str_to_map_as_split(call, MapSplitForm::kSplitToMap);
}

// TO_DATE and TO_TIMESTAMP match one argument only; with a format as well, Presto's own table
// renames them to DATE_PARSE.
constexpr CallRow kBuilds[] = {
    {"NOW", 0, N, {}, {}, current_timestamp},
    {"GETDATE", 0, N, {}, {}, current_timestamp},
    {"LEN", 1, 1, {}, {}, length},
    {"TO_DATE", 1, 1, {}, {}, cast_to_date},
    {"TO_TIMESTAMP", 1, 1, {}, {}, cast_to_timestamp},
    {"STR_TO_MAP", 0, N, {}, {}, split_to_map},
};

// Exactly two arguments, so the one-argument ISNULL(x), a null test in MySQL, is not turned into a
// COALESCE.
constexpr CallRow kNullRules[] = {
    {"NVL", 2, 2, {}, {}, coalesce},
    {"IFNULL", 2, 2, {}, {}, coalesce},
    {"ISNULL", 2, 2, {}, {}, coalesce},
};

}  // namespace presto_family_calls

std::span<const CallRow> presto_family_build_rules() { return presto_family_calls::kBuilds; }

std::span<const CallRow> presto_family_null_rules() { return presto_family_calls::kNullRules; }

Result<OptExpr> presto_family_collect_set(std::string_view, ast::Function& call) {
  return make_call("ARRAY_DISTINCT", make_call("ARRAY_AGG", std::move(call.args)));
}

std::span<const AggregateRule> trino_aggregate_rules() {
  // Sorted by name. COLLECT_LIST and COLLECT_SET are Spark's list and set of the group's values.
  static constexpr AggregateRule kAggregates[] = {
      {"ANY_VALUE", presto_family_arbitrary},
      {"COLLECT_LIST", presto_family_array_agg},
      {"COLLECT_SET", presto_family_distinct_array_agg},
      {"COUNT_IF", presto_family_count_if},
      {"GROUP_CONCAT", presto_family_listagg},
      {"STRING_AGG", presto_family_listagg},
      {"VAR", presto_family_variance},
      {"VARIANCE", presto_family_variance},
  };
  static_assert(std::ranges::is_sorted(kAggregates, {}, &AggregateRule::name));
  // The array is static, so the span stays valid after the return.
  return kAggregates;
}

ast::OptExpr apply_aggregate_rules(std::span<const AggregateRule> rules,
                                   ast::AggregateFunction& agg) {
  // presto_family_count_if reads args[0] unchecked, so an aggregate without arguments must stop
  // here.
  if (agg.args.empty()) return std::nullopt;
  const std::string upper = upper_name(agg.name);
  const auto row =
      std::ranges::lower_bound(rules, std::string_view(upper), {}, &AggregateRule::name);
  // lower_bound gives the first name not below the one sought: SUM lands on VAR in Trino's table,
  // so the names must still be compared.
  if (row == rules.end() || row->name != upper) return std::nullopt;
  return row->build(upper, agg);
}

Expression presto_family_variance(std::string_view upper, ast::AggregateFunction& agg) {
  // `upper` views the caller's own string, not agg.name, so it stays readable while the name is
  // replaced.
  agg.name = upper == "VAR" ? "VAR_POP" : "VAR_SAMP";
  agg.order_by.clear();
  agg.limit.reset();
  agg.ignore_nulls.reset();
  return Expression::make<Kind::AggregateFunction>(std::move(agg));
}

Expression presto_family_count_if(std::string_view, ast::AggregateFunction& agg) {
  return make_count_if_sum(std::move(agg.args[0]), agg.distinct, std::move(agg.filter));
}

Expression presto_family_arbitrary(std::string_view, ast::AggregateFunction& agg) {
  return make_call("ARBITRARY", std::move(agg.args));
}

Expression presto_family_array_agg(std::string_view, ast::AggregateFunction& agg) {
  return make_call("ARRAY_AGG", std::move(agg.args));
}

Expression presto_family_listagg(std::string_view, ast::AggregateFunction& agg) {
  return make_call("LISTAGG", std::move(agg.args));
}

Expression presto_family_distinct_array_agg(std::string_view, ast::AggregateFunction& agg) {
  return make_call("ARRAY_DISTINCT", make_call("ARRAY_AGG", std::move(agg.args)));
}

}  // namespace tessoran::rewrites
