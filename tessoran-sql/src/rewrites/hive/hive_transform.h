// Hive output: the node transform and its call rewrites.
#pragma once

#include "ast/all.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

Result<ast::Expression> hive_transform_expr(ast::Expression node);
Result<ast::Expression> hive_rewrite_function(ast::Function call);

}  // namespace tessoran::rewrites
