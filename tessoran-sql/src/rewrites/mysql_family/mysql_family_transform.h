// TiDB, Doris and StarRocks output: MySQL-compatible targets that share one rule set (COUNT_IF
// as a sum, NVL as IFNULL, the call renames) and add a few rules each.
#pragma once

#include "ast/all.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

Result<ast::Expression> tidb_transform_expr(ast::Expression node);
Result<ast::Expression> doris_transform_expr(ast::Expression node);
Result<ast::Expression> starrocks_transform_expr(ast::Expression node);

}  // namespace tessoran::rewrites
