// SQLite output: the node transform and its function rewrites.
#pragma once

#include "ast/all.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

Result<ast::Expression> sqlite_transform_expr(ast::Expression node);

}  // namespace tessoran::rewrites
