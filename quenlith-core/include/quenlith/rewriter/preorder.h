#pragma once
// Depth-first, left-to-right visits of chosen children without recursion: an AND chain is as
// deep as it is long, so the walks over conditions must not use a stack frame per level.
#include <algorithm>
#include <vector>

#include "ast/expression.h"

namespace quenlith {

// Visits `root`, then for each visited node the children `expand` appends (in order), depth
// first. `visit` returns true to stop the walk.
template <class Expand, class Visit>
void walk_preorder(const tessoran::ast::Expression& root, Expand expand, Visit visit) {
  std::vector<const tessoran::ast::Expression*> pending{&root};
  std::vector<const tessoran::ast::Expression*> children;
  while (!pending.empty()) {
    const tessoran::ast::Expression* node = pending.back();
    pending.pop_back();
    if (visit(*node)) return;
    children.clear();
    expand(*node, children);
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
}

}  // namespace quenlith
