// Exasol output: the node transform (operators as functions, call renames, format conversion).
#pragma once

#include "ast/all.h"
#include "rewrites/common/changed_kinds.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

Result<ast::Expression> exasol_transform_expr(ast::Expression node);
// The kinds some rule of `exasol_transform_expr` rewrites or refuses; a node of any other kind
// comes back as it came.
extern const KindSet kExasolRewrittenKinds;

}  // namespace tessoran::rewrites
