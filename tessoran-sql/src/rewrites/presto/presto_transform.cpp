// Presto node transform: floating-point division, ILIKE over lower-cased operands, COALESCE for
// NVL, TRY_CAST, UNNEST for EXPLODE, string aggregation as ARRAY_JOIN over ARRAY_AGG, COUNT_IF as
// a sum, variant paths as JSON_EXTRACT and DELETE without a target alias.
#include "rewrites/presto/presto_transform.h"

#include <algorithm>
#include <utility>

#include "parser/try.h"
#include "rewrites/common/date_formats.h"
#include "rewrites/common/quantified_like.h"
#include "rewrites/common/regexp_calls.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/common/within_group.h"
#include "rewrites/presto/presto_family_calls.h"

namespace tessoran::rewrites {

using ast::DataType;
using ast::Expression;
using ast::Kind;

namespace presto_transform {

Expression to_double(Expression value) {
  return make_cast(std::move(value), DataType(DataType::Double{}));
}

// ARRAY_JOIN(ARRAY_AGG(x), sep) with DISTINCT and the ordering moved into ARRAY_AGG, which takes
// both; `joined` as it is when there are none or it is not such a call.
Expression with_ordered_values(Expression joined, std::vector<ast::Ordered> order_by,
                               bool distinct) {
  auto* join = joined.try_get<Kind::Function>();
  if ((order_by.empty() && !distinct) || !join || join->name != "ARRAY_JOIN") return joined;
  auto* agg = join->args.front().try_get<Kind::Function>();
  if (!agg || agg->name != "ARRAY_AGG") return joined;
  join->args.front() = Expression::make<Kind::AggregateFunction>(
      ast::AggregateFunction{.name = "ARRAY_AGG",
                             .args = std::move(agg->args),
                             .distinct = distinct,
                             .order_by = std::move(order_by)});
  return joined;
}

template <class R>
Expression typed_string_aggregate(Expression node) {
  const std::string_view name = node.kind() == Kind::GroupConcat ? "GROUP_CONCAT" : "STRING_AGG";
  auto g = std::move(node).take<R>();
  std::vector<Expression> args;
  args.push_back(std::move(g.this_));
  if (g.separator) args.push_back(std::move(*g.separator));
  return with_ordered_values(presto_joined_array_agg(name, std::move(args)),
                             std::move(g.order_by).value_or(std::vector<ast::Ordered>{}),
                             g.distinct);
}

Expression joined_array_agg(std::string_view upper, ast::AggregateFunction& agg) {
  return with_ordered_values(presto_joined_array_agg(upper, std::move(agg.args)),
                             std::move(agg.order_by), agg.distinct);
}

// Sorted by name. COLLECT_LIST and COLLECT_SET are Spark's list and set of the group's values.
constexpr AggregateRule kAggregates[] = {
    {"ANY_VALUE", presto_family_arbitrary},
    {"COLLECT_LIST", presto_family_array_agg},
    {"COLLECT_SET", presto_family_distinct_array_agg},
    {"COUNT_IF", presto_family_count_if},
    {"GROUP_CONCAT", joined_array_agg},
    {"LISTAGG", joined_array_agg},
    {"STRING_AGG", joined_array_agg},
    {"VAR", presto_family_variance},
    {"VARIANCE", presto_family_variance},
};
static_assert(std::ranges::is_sorted(kAggregates, {}, &AggregateRule::name));

// The cases of the rule switch in `presto_transform_expr`.
constexpr Kind kSwitchKindList[] = {Kind::IntDiv,      Kind::ILike,     Kind::SafeCast,
                                    Kind::Variance,    Kind::Explode,   Kind::ExplodeOuter,
                                    Kind::GroupConcat, Kind::StringAgg, Kind::ListAgg,
                                    Kind::Rand,        Kind::CountIf,   Kind::AggregateFunction,
                                    Kind::Function,    Kind::Delete,    Kind::JSONExtract};

}  // namespace presto_transform

// Every rule below is asked by the kind of its node: the shared rules asked first and the switch.
constexpr KindSet kPrestoRewrittenKinds = any_of_kinds(
    kLikeWithoutQuantifierKinds, kDateFormattingCallKinds, kNullReplacementKinds,
    kStrPositionWithStartKinds, kWithinGroupKinds, kind_set(presto_transform::kSwitchKindList));

Result<Expression> presto_transform_expr(Expression node) {
  TESSORAN_TRY(ast::OptExpr unquantified, like_without_quantifier(node, "presto"));
  if (unquantified) return std::move(*unquantified);
  if (ast::OptExpr out = date_formatting_call(node, {"DATE_FORMAT", DateCodes::kMySql}))
    return std::move(*out);
  if (ast::OptExpr out = null_replacement_as_coalesce(node, {})) return std::move(*out);
  // STRPOS's third argument counts occurrences, not a start.
  if (ast::OptExpr out = str_position_with_start(node)) return std::move(*out);
  // The walk leaves LISTAGG(...) WITHIN GROUP (...) to this node: the ordered aggregation.
  if (ast::OptExpr ordered = string_aggregation_within_group(node))
    return presto_transform_expr(std::move(*ordered));
  switch (node.kind()) {
    case Kind::IntDiv: {
      auto f = std::move(node).take<ast::BinaryFunc>();
      // A cast to INTEGER rounds; TRUNCATE cuts toward zero first, as DIV does.
      Expression div = make_call(
          "TRUNCATE", make_binary(Kind::Div, presto_transform::to_double(std::move(f.this_)),
                                  std::move(f.expression)));
      return make_cast(std::move(div), DataType(DataType::Int{.integer_spelling = true}));
    }
    case Kind::ILike: {
      auto& like = node.as<ast::LikeOp>();
      like.left = Expression::make<Kind::Lower>(ast::UnaryFunc{.this_ = std::move(like.left)});
      like.right = Expression::make<Kind::Lower>(ast::UnaryFunc{.this_ = std::move(like.right)});
      node.retag(Kind::Like);
      return node;
    }
    case Kind::SafeCast: node.retag(Kind::TryCast); return node;
    // VARIANCE is the sample variance.
    case Kind::Variance: node.retag(Kind::VarSamp); return node;
    case Kind::Explode:
    case Kind::ExplodeOuter:
      return Expression::make<Kind::Unnest>(
          ast::UnnestFunc{.this_ = std::move(node.as<ast::UnaryFunc>().this_)});
    case Kind::GroupConcat:
      return presto_transform::typed_string_aggregate<ast::GroupConcatFunc>(std::move(node));
    case Kind::StringAgg:
      return presto_transform::typed_string_aggregate<ast::StringAggFunc>(std::move(node));
    case Kind::ListAgg:
      return presto_transform::typed_string_aggregate<ast::ListAggFunc>(std::move(node));
    // A seed given to RAND would make RANDOM(n) draw integers below n.
    case Kind::Rand: return make_call("RANDOM", std::vector<Expression>{});
    case Kind::CountIf: {
      auto agg = std::move(node).take<ast::AggFunc>();
      return make_count_if_sum(std::move(agg.this_), agg.distinct, std::move(agg.filter));
    }
    case Kind::AggregateFunction:
      if (ast::OptExpr out = apply_aggregate_rules(presto_transform::kAggregates,
                                                   node.get<Kind::AggregateFunction>()))
        return std::move(*out);
      return node;
    case Kind::Function: {
      // REGEXP_EXTRACT takes a group after the pattern, and without one gives the whole match.
      if (auto& call = node.get<Kind::Function>();
          call.args.size() >= 2 && upper_name_is(call.name, "REGEXP_SUBSTR"))
        return regexp_substr_as_extract(std::move(call.args), DialectType::Presto, true);
      return presto_rewrite_function(std::move(node).take<ast::Function>());
    }
    case Kind::Delete: {
      auto& del = node.get<Kind::Delete>();
      if (!del.alias) return node;
      del.alias.reset();
      del.alias_explicit_as = false;
      if (del.where_clause)
        del.where_clause->this_ = presto_unqualify_columns(std::move(del.where_clause->this_));
      return node;
    }
    case Kind::JSONExtract: {
      auto& j = node.get<Kind::JSONExtract>();
      if (!j.variant_extract) return node;
      Expression path = std::move(j.expression);
      if (const std::string* text = string_literal_text(path))
        path = make_string(json_path_with_root(*text));
      return Expression::make<Kind::JsonExtract>(
          ast::JsonExtractFunc{.this_ = std::move(j.this_), .path = std::move(path)});
    }
    default: return node;
  }
}

}  // namespace tessoran::rewrites
