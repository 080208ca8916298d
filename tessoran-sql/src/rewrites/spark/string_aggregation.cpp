// The aggregation nodes that collect values (ARRAY_AGG, GROUP_CONCAT, STRING_AGG, LISTAGG) as the
// COLLECT_LIST or COLLECT_SET of Spark, Databricks and Hive.
#include <utility>

#include "parser/try.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/spark/spark_transform.h"

namespace tessoran::rewrites {
namespace {

using ast::Expression;
using ast::Kind;

// Wraps the value in a collecting call, then sorts that list if an order was given.
// ARRAY_AGG(DISTINCT x ORDER BY x) becomes SORT_ARRAY(COLLECT_SET(x)), while ORDER BY y, or more
// than one key, gives the unsupported error.
Result<Expression> collected(Expression value, bool distinct, ast::OptExpr filter,
                             const std::vector<ast::Ordered>& order, DialectType target) {
  // Cloned before the value is moved into the arguments, since the order key is compared with it
  // afterwards; without an order it is never read.
  Expression key = order.empty() ? Expression() : value.clone();
  std::vector<Expression> args;
  args.push_back(std::move(value));
  // COLLECT_SET keeps each value once, as DISTINCT does.
  Expression list = Expression::make<Kind::AggregateFunction>(
      ast::AggregateFunction{.name = distinct ? "COLLECT_SET" : "COLLECT_LIST",
                             .args = std::move(args),
                             .filter = std::move(filter)});
  if (order.empty()) return list;
  // The collected order is not the rows' order: only an order by the value itself is kept, by
  // sorting the list.
  if (order.size() != 1 || !(order.front().this_ == key))
    return std::unexpected(SqlError::unsupported("an ordered aggregation into a list",
                                                 std::string(dialect_name(target))));
  if (!order.front().desc) return make_call("SORT_ARRAY", std::move(list));
  // The false second argument makes SORT_ARRAY sort descending.
  return make_call("SORT_ARRAY", std::move(list),
                   Expression::make<Kind::Boolean>(ast::BooleanLiteral{.value = false}));
}

// R may be any node type with these same field names; the separator is handed back beside the
// list, not applied to it.
template <class R>
Result<SparkStringAggregation> string_aggregation(R g, DialectType target) {
  // An empty list stands in for an absent ORDER BY, so both cases pass a vector by reference.
  static const std::vector<ast::Ordered> kNone;
  TESSORAN_TRY(Expression list, collected(std::move(g.this_), g.distinct, std::move(g.filter),
                                          g.order_by ? *g.order_by : kNone, target));
  return SparkStringAggregation{std::move(list), std::move(g.separator)};
}

}  // namespace

Result<SparkStringAggregation> spark_string_aggregation(Expression node, DialectType target) {
  switch (node.kind()) {
    case Kind::GroupConcat: {
      auto g = std::move(node).take<ast::GroupConcatFunc>();
      // Only GROUP_CONCAT gets a default comma; the other kinds may return no separator.
      if (!g.separator) g.separator = make_string(",");
      return string_aggregation(std::move(g), target);
    }
    case Kind::StringAgg:
      return string_aggregation(std::move(node).take<ast::StringAggFunc>(), target);
    // Every other kind is taken as ListAggFunc, so callers must pass one of the three.
    default: return string_aggregation(std::move(node).take<ast::ListAggFunc>(), target);
  }
}

// STRING_AGG(x, '-') becomes ARRAY_JOIN(COLLECT_LIST(x), '-'); a missing separator joins with the
// empty string.
Result<Expression> spark_joined_string_aggregation(Expression node, DialectType target) {
  TESSORAN_TRY(SparkStringAggregation agg, spark_string_aggregation(std::move(node), target));
  return make_call("ARRAY_JOIN", std::move(agg.list),
                   agg.separator ? std::move(*agg.separator) : make_string(""));
}

// The list itself is the result here, so no separator or join is involved.
Result<Expression> spark_array_aggregation(Expression node, DialectType target) {
  auto agg = std::move(node).take<ast::AggFunc>();
  return collected(std::move(agg.this_), agg.distinct, std::move(agg.filter), agg.order_by, target);
}

}  // namespace tessoran::rewrites
