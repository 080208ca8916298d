// A depth-first visit of a tree that may change the nodes it meets, without recursion.
#pragma once

#include <vector>

#include "ast/tree_check.h"

namespace tessoran::rewrites {

// Calls `fn` on `root` and on every node below it, at any field depth; the children of a node
// are entered only when `fn` returns true for it (after `fn` has run, so it may replace it).
template <class F>
void visit_nodes(ast::Expression& root, F&& fn) {
  std::vector<ast::Expression*> stack{&root};
  while (!stack.empty()) {
    ast::Expression* e = stack.back();
    stack.pop_back();
    if (e->empty() || !fn(*e)) continue;
    ast::for_each_child(*e, [&](ast::Expression& child) { stack.push_back(&child); });
  }
}

}  // namespace tessoran::rewrites
