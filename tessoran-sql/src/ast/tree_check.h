// Consistency checks over whole trees, for tests of code that rewrites trees.
#pragma once

#include "ast/expression.h"

namespace tessoran::ast {

// Calls fn(child) for every node the payload of `e` holds, at any field depth
// but not below those nodes; `e` must not be empty.
template <class F>
void for_each_child(Expression& e, F&& fn);

// True when no handle anywhere in the tree is empty (a moved-from node left
// behind by a rewrite). Iterative, so any depth is fine.
bool tree_is_complete(const Expression& root);

}  // namespace tessoran::ast

#include "ast/kind_ops.h"

template <class F>
void tessoran::ast::for_each_child(Expression& e, F&& fn) {
  ops_of(e.kind()).each_child(
      e.raw(),
      [](void* ctx, Expression& child) { (*static_cast<std::remove_reference_t<F>*>(ctx))(child); },
      &fn);
}
