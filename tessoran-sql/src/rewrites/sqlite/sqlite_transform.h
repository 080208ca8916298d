// SQLite output: the node transform and its function rewrites.
#pragma once

#include "ast/all.h"
#include "rewrites/common/changed_kinds.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

Result<ast::Expression> sqlite_transform_expr(ast::Expression node);
// The kinds some rule of `sqlite_transform_expr` rewrites or refuses; a node of any other kind
// comes back as it came.
extern const KindSet kSqliteRewrittenKinds;

}  // namespace tessoran::rewrites
