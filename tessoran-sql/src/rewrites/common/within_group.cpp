/*
 * Folds the order of a WITHIN GROUP clause into the string aggregation it wraps, and rebuilds one
 * kind of aggregation node as another by moving its fields.
 */
#include "rewrites/common/within_group.h"

#include <utility>

#include "rewrites/common/shared_rewrites.h"

namespace tessoran::rewrites {
namespace {

using ast::Expression;
using ast::Kind;

template <class R>
ast::OptExpr with_order(ast::WithinGroup& group) {
  auto& inner = group.this_.as<R>();
  // Tested before anything moves, so on null the caller's node is still whole; an empty order list
  // counts as none.
  if (inner.order_by && !inner.order_by->empty()) return std::nullopt;
  // `inner` refers into `group.this_`, so the order goes in before that node is moved out.
  inner.order_by = std::move(group.order_by);
  return std::move(group.this_);
}

}  // namespace

// A match empties `node` of its parts, so the caller must carry on with the result.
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

// `node` must be a ListAgg; an order still in an enclosing WITHIN GROUP is not seen here.
Expression listagg_as_string_agg(Expression node) {
  auto f = std::move(node).take<ast::ListAggFunc>();
  Expression separator = f.separator ? std::move(*f.separator) : make_string("");
  return Expression::make<Kind::StringAgg>(ast::StringAggFunc{.this_ = std::move(f.this_),
                                                              .separator = std::move(separator),
                                                              .order_by = std::move(f.order_by),
                                                              .distinct = f.distinct,
                                                              .filter = std::move(f.filter)});
}

}  // namespace tessoran::rewrites
