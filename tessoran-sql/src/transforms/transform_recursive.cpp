/*
 * Rewrites an expression tree bottom-up through the caller's function.
 */
#include "transforms/walk.h"

#include "tessoran/transform.h"

namespace tessoran {

Result<ast::Expression> transform_recursive(ast::Expression expression, const TransformFn& fn) {
  // By default no kind is filtered out, and lenient lists restore failed elements.
  transforms::Walker<const TransformFn> walker(fn);
  return walker.walk(std::move(expression));
}

}  // namespace tessoran
