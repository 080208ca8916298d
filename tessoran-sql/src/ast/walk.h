// The generic look inside a tree: the single children and the child lists of
// a node under their slot names, and the depth-first walk built on them. Only
// the kinds and slots listed in walk.cpp are entered; every other kind is a
// leaf here (the arguments of typed functions, CASE branches, ORDER BY keys).
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "ast/expression.h"

namespace tessoran::ast {

struct ChildRef {
  std::string_view slot;
  const Expression* node;
};

struct ListRef {
  std::string_view slot;
  std::span<const Expression> items;
};

// Appends the node's single children, in their fixed order.
void children(const Expression& e, std::vector<ChildRef>& out);
// Appends the node's child lists, in their fixed order.
void child_lists(const Expression& e, std::vector<ListRef>& out);
// The single children, then every element of every child list.
std::vector<const Expression*> child_nodes(const Expression& e);

// Pre-order walk from the root: after a node come the elements of its child
// lists (each followed by its subtree), then its single children (likewise).
// Uses an explicit stack, so any depth is fine. The tree must outlive the
// iterator and stay unchanged while it is used.
class DfsIter {
 public:
  explicit DfsIter(const Expression& root) : stack_{&root} {}
  // The next node, or nullptr at the end (and on every later call).
  const Expression* next();

 private:
  std::vector<const Expression*> stack_;
  std::vector<ChildRef> kids_;
  std::vector<ListRef> lists_;
};

}  // namespace tessoran::ast
