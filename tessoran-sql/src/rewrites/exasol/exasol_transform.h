// Exasol output: the node transform (operators as functions, call renames, format conversion).
#pragma once

#include "ast/all.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

Result<ast::Expression> exasol_transform_expr(ast::Expression node);

}  // namespace tessoran::rewrites
