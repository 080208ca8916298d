// Dremio output: the node transform (a few call renames and the bitwise aggregates).
#pragma once

#include "ast/all.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

Result<ast::Expression> dremio_transform_expr(ast::Expression node);

}  // namespace tessoran::rewrites
