// DataFusion: lower-case names for the calls it spells otherwise, SQUARE as power(x, 2), and
// string aggregation as string_agg.
#include <utility>

#include "rewrites/common/date_formats.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/small_dialects/small_dialects.h"

namespace tessoran::rewrites {

using ast::Expression;
using ast::Kind;

namespace datafusion {

// Sorted by the upper-cased source name.
constexpr Rename kCalls[] = {
    {"DATE_FORMAT", "to_char"},
    {"IFNULL", "coalesce"},
    {"REGEXP_MATCHES", "regexp_match"},
    {"TIME_TO_STR", "to_char"},
};
constexpr Rename kAggregates[] = {{"GROUP_CONCAT", "string_agg"}, {"LISTAGG", "string_agg"}};

// The kinds its rules below the shared ones read.
constexpr Kind kKindList[] = {Kind::Coalesce,     Kind::GroupConcat, Kind::ListAgg,
                              Kind::ArrayPrepend, Kind::Function,    Kind::AggregateFunction};

}  // namespace datafusion

constexpr KindSet kDataFusionRewrittenKinds = any_of_kinds(
    kStrPositionWithStartKinds, kDateFormattingCallKinds, kind_set(datafusion::kKindList));

Result<Expression> datafusion_transform_expr(Expression node) {
  // STRPOS takes no start: a search from one is a search of the rest of the text.
  if (ast::OptExpr out = str_position_with_start(node)) return std::move(*out);
  if (ast::OptExpr out = date_formatting_call(node, {"to_char", DateCodes::kStrftime}))
    return std::move(*out);
  // IFNULL is read as a COALESCE that remembers its name; GROUP_CONCAT as its own node.
  if (auto* coalesce = node.try_get<Kind::Coalesce>()) {
    coalesce->original_name.reset();
    return node;
  }
  if (const auto* concat = node.try_get<Kind::GroupConcat>();
      concat && !concat->distinct && !concat->filter && !concat->order_by) {
    auto g = std::move(node).take<ast::GroupConcatFunc>();
    std::vector<Expression> args;
    args.push_back(std::move(g.this_));
    args.push_back(g.separator ? std::move(*g.separator) : make_string(","));
    return make_call("string_agg", std::move(args));
  }
  // LISTAGG's separator defaults to the empty text; string_agg names it always.
  if (const auto* listagg = node.try_get<Kind::ListAgg>(); listagg && !listagg->distinct &&
                                                           !listagg->filter && !listagg->order_by &&
                                                           !listagg->on_overflow) {
    auto g = std::move(node).take<ast::ListAggFunc>();
    return make_call("string_agg", std::move(g.this_),
                     g.separator ? std::move(*g.separator) : make_string(""));
  }
  // array_prepend takes the element first.
  if (node.is(Kind::ArrayPrepend)) {
    auto f = std::move(node).take<ast::BinaryFunc>();
    return make_call("array_prepend", std::move(f.expression), std::move(f.this_));
  }
  if (auto* call = node.try_get<Kind::Function>()) {
    const std::string name = upper_name(call->name);
    if (name == "SQUARE") {
      call->args.push_back(make_number("2"));
      return make_call("power", std::move(call->args));
    }
    if (std::string_view to = find_rename(datafusion::kCalls, name); !to.empty())
      return make_call(to, std::move(call->args));
  } else if (auto* agg = node.try_get<Kind::AggregateFunction>()) {
    if (std::string_view to = find_rename(datafusion::kAggregates, upper_name(agg->name));
        !to.empty())
      return make_call(to, std::move(agg->args));
  }
  return node;
}

}  // namespace tessoran::rewrites
