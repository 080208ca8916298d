// Dremio node transform: calls it names otherwise (literal %-formats in its format model) and the
// bitwise aggregates of other dialects as BIT_AND and BIT_OR.
#include "rewrites/dremio/dremio_transform.h"

#include <utility>

#include "rewrites/common/date_formats.h"
#include "rewrites/common/shared_rewrites.h"

namespace tessoran::rewrites {

using ast::Expression;
using ast::Kind;

namespace dremio_transform {

// Both tables sorted by the upper-cased source name. The bitwise aggregates most readers know
// by name come as aggregate nodes; the others as plain calls.
constexpr Rename kCalls[] = {
    {"BITWISE_AND_AGG", "BIT_AND"},    {"BITWISE_OR_AGG", "BIT_OR"},
    {"BIT_AND_AGG", "BIT_AND"},        {"BIT_OR_AGG", "BIT_OR"},
    {"DATE_FORMAT", "TO_CHAR"},        {"GENERATE_SERIES", "ARRAY_GENERATE_RANGE"},
    {"REGEXP_MATCHES", "REGEXP_LIKE"}, {"REPEATSTR", "REPEAT"},
    {"TIME_TO_STR", "TO_CHAR"},
};
constexpr Rename kAggregates[] = {
    {"BITWISE_AND_AGG", "BIT_AND"},
    {"BITWISE_OR_AGG", "BIT_OR"},
    {"BIT_AND_AGG", "BIT_AND"},
    {"BIT_OR_AGG", "BIT_OR"},
};

// The kinds its rules below the shared ones read.
constexpr Kind kKindList[] = {Kind::BitwiseAndAgg, Kind::BitwiseOrAgg, Kind::Function,
                              Kind::AggregateFunction};

}  // namespace dremio_transform

constexpr KindSet kDremioRewrittenKinds = any_of_kinds(
    kStrPositionWithStartKinds, kDateFormattingCallKinds, kind_set(dremio_transform::kKindList));

Result<Expression> dremio_transform_expr(Expression node) {
  // STRPOS takes no start: a search from one is a search of the rest of the text.
  if (ast::OptExpr out = str_position_with_start(node)) return std::move(*out);
  if (ast::OptExpr out = date_formatting_call(node, {"TO_CHAR", DateCodes::kFormatModel}))
    return std::move(*out);
  if (node.is(Kind::BitwiseAndAgg) || node.is(Kind::BitwiseOrAgg)) {
    const std::string_view to = node.is(Kind::BitwiseAndAgg) ? "BIT_AND" : "BIT_OR";
    return make_call(to, std::move(node.as<ast::AggFunc>().this_));
  }
  if (auto* call = node.try_get<Kind::Function>()) {
    if (std::string_view to = find_rename(dremio_transform::kCalls, upper_name(call->name));
        !to.empty())
      return make_call(to, std::move(call->args));
  } else if (auto* agg = node.try_get<Kind::AggregateFunction>()) {
    // DISTINCT, FILTER and ORDER BY are dropped with the aggregate.
    if (std::string_view to = find_rename(dremio_transform::kAggregates, upper_name(agg->name));
        !to.empty())
      return make_call(to, std::move(agg->args));
  }
  return node;
}

}  // namespace tessoran::rewrites
