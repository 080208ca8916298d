// Oracle output: the node transform and its call rewrites.
#pragma once

#include "ast/all.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

Result<ast::Expression> oracle_transform_expr(ast::Expression node);
Result<ast::Expression> oracle_rewrite_function(ast::Function call);

}  // namespace tessoran::rewrites
