// Athena output: the node transform.
#pragma once

#include "ast/all.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

Result<ast::Expression> athena_transform_expr(ast::Expression node);

}  // namespace tessoran::rewrites
