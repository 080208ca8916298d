// Dremio output: the node transform (a few call renames and the bitwise aggregates).
#pragma once

#include "ast/all.h"
#include "rewrites/common/changed_kinds.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

Result<ast::Expression> dremio_transform_expr(ast::Expression node);
// The kinds some rule of `dremio_transform_expr` rewrites or refuses; a node of any other kind
// comes back as it came.
extern const KindSet kDremioRewrittenKinds;

}  // namespace tessoran::rewrites
