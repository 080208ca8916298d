/*
 * Searches a tree for empty handles, using a heap-held stack of the nodes still to visit.
 */
#include "ast/tree_check.h"

#include <vector>

namespace tessoran::ast {

bool tree_is_complete(const Expression& root) {
  if (root.empty()) return false;
  bool complete = true;
  std::vector<Expression*> stack{const_cast<Expression*>(&root)};  // the visitor only reads
  while (!stack.empty() && complete) {
    Expression* n = stack.back();
    stack.pop_back();
    for_each_child(*n, [&](Expression& child) {
      // An empty child is not pushed, since for_each_child reads the kind of the node it is given.
      if (child.empty()) {
        complete = false;
      } else {
        stack.push_back(&child);
      }
    });
  }
  return complete;
}

}  // namespace tessoran::ast
