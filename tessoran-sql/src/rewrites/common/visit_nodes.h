// A depth-first visit of a tree that may change the nodes it meets, without recursion.
#pragma once

#include <cstddef>
#include <vector>

#include "ast/ops.h"
#include "rewrites/common/changed_kinds.h"

namespace tessoran::rewrites {

// The kinds whose records hold no nodes (columns, literals ...): a visit that needs nothing below
// a node need not enter them, and most nodes of a query are of these kinds.
inline constexpr ast::Kind kChildlessKindList[] = {ast::Kind::Column, ast::Kind::Literal,
                                                   ast::Kind::Null, ast::Kind::Boolean,
                                                   ast::Kind::Placeholder};
inline constexpr KindSet kChildlessKinds = kind_set(kChildlessKindList);

// The kinds of the query nodes, which hold SELECTs of their own.
inline constexpr ast::Kind kQueryKindList[] = {ast::Kind::Select, ast::Kind::Subquery,
                                               ast::Kind::Union, ast::Kind::Intersect,
                                               ast::Kind::Except};
inline constexpr KindSet kQueryKinds = kind_set(kQueryKindList);

// Calls `fn` on `root` and on every node below it, at any field depth; the children of a node
// are entered only when `fn` returns true for it (after `fn` has run, so it may replace it).
template <class F>
void visit_nodes(ast::Expression& root, F&& fn) {
  // The nodes still to visit: most trees met here are small, so the first ones wait in a buffer
  // on the stack and only the rest in `spill` (which then holds the newest, taken first).
  constexpr std::size_t kInline = 32;
  ast::Expression* held[kInline];
  std::size_t held_count = 0;
  std::vector<ast::Expression*> spill;
  auto push = [&](ast::Expression* e) {
    if (held_count < kInline && spill.empty())
      held[held_count++] = e;
    else
      spill.push_back(e);
  };
  push(&root);
  while (held_count > 0 || !spill.empty()) {
    ast::Expression* e;
    if (!spill.empty()) {
      e = spill.back();
      spill.pop_back();
    } else {
      e = held[--held_count];
    }
    if (e->empty() || !fn(*e)) continue;
    ast::for_each_child_fast(*e, [&](ast::Expression& child) { push(&child); });
  }
}

}  // namespace tessoran::rewrites
