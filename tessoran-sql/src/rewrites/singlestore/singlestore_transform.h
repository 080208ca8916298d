// SingleStore output: the node transform and the call rewrites it hands calls to.
#pragma once

#include "ast/all.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

Result<ast::Expression> singlestore_transform_expr(ast::Expression node);

ast::Expression singlestore_rewrite_function(ast::Function call);

// CAST(DATE_FORMAT(CAST(x AS TIME(6)), format) AS INT): a time part as a number.
ast::Expression singlestore_time_part(ast::Expression x, std::string_view format);

}  // namespace tessoran::rewrites
