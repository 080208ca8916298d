// SQLite output: the node transform and its function rewrites.
#pragma once

#include "ast/all.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

Result<ast::Expression> sqlite_transform_expr(ast::Expression node);

// Whether `node` is already a cast to a floating-point type (Float, Double, or a custom type
// named double or real in any case).
bool sqlite_is_double_cast(const ast::Expression& node);

}  // namespace tessoran::rewrites
