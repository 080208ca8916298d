// TiDB, Doris and StarRocks output: MySQL-compatible targets that share one rule set (COUNT_IF
// as a sum, NVL as IFNULL, the call renames) and add a few rules each.
#pragma once

#include "ast/all.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

Result<ast::Expression> tidb_transform_expr(ast::Expression node);
Result<ast::Expression> doris_transform_expr(ast::Expression node);
Result<ast::Expression> starrocks_transform_expr(ast::Expression node);

// Typed calls the MySQL-compatible targets (SingleStore too) write in MySQL's terms: WEEKOFYEAR,
// JSON_LENGTH, NVL2 as CASE, and JSON_EXTRACT_SCALAR as the unquoted extract where `unquote` is
// set. Null for any other node.
Result<ast::OptExpr> mysql_family_typed_call(ast::Expression& node, bool unquote);

}  // namespace tessoran::rewrites
