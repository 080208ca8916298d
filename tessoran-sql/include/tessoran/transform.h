#pragma once
// Tree rewriting of the SQL library: the bottom-up transform that every rewrite rides on, and the
// dialect transform pipeline that prepares a parsed statement for a target dialect.
//
// Both recurse once per nesting level; call them on a thread with a large stack (the library's
// callers use 32 MiB). Input nested deeper than the stack allows fails with a parse error
// ("Nesting too deep to transform") instead of exhausting it.
#include <functional>

#include "tessoran/dialect.h"
#include "tessoran/error.h"

namespace tessoran {

namespace ast {
struct Expression;
}

// A per-node rewrite: takes one node by value and returns the node that replaces it, or an error.
using TransformFn = std::function<Result<ast::Expression>(ast::Expression)>;

// Rebuilds the tree bottom-up: the children of each node first (every node its record holds),
// then the node through `fn`. The first error of `fn` (or of a strict child list) ends the walk and
// is the result; the tree is consumed either way.
Result<ast::Expression> transform_recursive(ast::Expression expression, const TransformFn& fn);

// Prepares one statement for `dialect`: its preprocess hook when it has one, otherwise the
// dialect's statement passes in their fixed order, then `transform_recursive` with the dialect's
// node transform. The first error is the result.
Result<ast::Expression> dialect_transform(const Dialect& dialect, ast::Expression statement);

}  // namespace tessoran
