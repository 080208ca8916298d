// A depth-first visit of a tree that may change the nodes it meets, without recursion.
#pragma once

#include <cstddef>
#include <utility>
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

// The nodes a visit has still to enter: most trees met here are small, so the first ones wait in
// a buffer on the stack and only the rest in `spill` (which then holds the newest, taken first).
class PendingNodes {
 public:
  bool empty() const { return held_count_ == 0 && spill_.empty(); }
  void push(ast::Expression* e) {
    if (held_count_ < kInline && spill_.empty())
      held_[held_count_++] = e;
    else
      spill_.push_back(e);
  }
  ast::Expression* pop() {
    if (spill_.empty()) return held_[--held_count_];
    ast::Expression* e = spill_.back();
    spill_.pop_back();
    return e;
  }

 private:
  static constexpr std::size_t kInline = 32;
  ast::Expression* held_[kInline];
  std::size_t held_count_ = 0;
  std::vector<ast::Expression*> spill_;
};

// The visit of both below: with `kLeaves` false, childless nodes are never offered to `fn`.
template <bool kLeaves, class F>
void visit_pending_nodes(ast::Expression& root, F&& fn) {
  PendingNodes pending;
  pending.push(&root);
  while (!pending.empty()) {
    ast::Expression* e = pending.pop();
    if (e->empty() || !fn(*e)) continue;
    ast::for_each_child_fast(*e, [&](ast::Expression& child) {
      if (kLeaves || !in_kinds(kChildlessKinds, child)) pending.push(&child);
    });
  }
}

// Calls `fn` on `root` and on every node below it, at any field depth; the children of a node
// are entered only when `fn` returns true for it (after `fn` has run, so it may replace it).
template <class F>
void visit_nodes(ast::Expression& root, F&& fn) {
  visit_pending_nodes<true>(root, std::forward<F>(fn));
}

// The same visit for a search that needs no leaf: nodes below `root` of a childless kind are
// passed by as they are met, never waiting to be entered; `fn` sees the others in the same order.
template <class F>
void visit_inner_nodes(ast::Expression& root, F&& fn) {
  visit_pending_nodes<false>(root, std::forward<F>(fn));
}

}  // namespace tessoran::rewrites
