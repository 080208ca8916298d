#include "rewrites/common/within_group.h"

#include <utility>

namespace tessoran::rewrites {
namespace {

using ast::Expression;
using ast::Kind;

template <class R>
ast::OptExpr with_order(ast::WithinGroup& group) {
  auto& inner = group.this_.as<R>();
  if (inner.order_by && !inner.order_by->empty()) return std::nullopt;
  inner.order_by = std::move(group.order_by);
  return std::move(group.this_);
}

}  // namespace

ast::OptExpr string_aggregation_within_group(Expression& node) {
  auto* group = node.try_get<Kind::WithinGroup>();
  if (!group || group->this_.empty()) return std::nullopt;
  switch (group->this_.kind()) {
    case Kind::ListAgg: return with_order<ast::ListAggFunc>(*group);
    case Kind::StringAgg: return with_order<ast::StringAggFunc>(*group);
    case Kind::GroupConcat: return with_order<ast::GroupConcatFunc>(*group);
    default: return std::nullopt;
  }
}

}  // namespace tessoran::rewrites
