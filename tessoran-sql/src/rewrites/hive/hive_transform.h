// Hive output: the node transform and its call rewrites.
#pragma once

#include "ast/all.h"
#include "rewrites/common/changed_kinds.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

Result<ast::Expression> hive_transform_expr(ast::Expression node);
// The kinds some rule of `hive_transform_expr` rewrites; a node of any other kind comes back as
// it came.
extern const KindSet kHiveRewrittenKinds;
Result<ast::Expression> hive_rewrite_function(ast::Function call);

}  // namespace tessoran::rewrites
