// Fabric output: its own rules for types, epoch conversion and time-zone conversion, over the
// T-SQL node transform; and the data-type rewrite for the narrower set of types Fabric accepts.
#pragma once

#include "ast/all.h"
#include "rewrites/common/changed_kinds.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

Result<ast::Expression> fabric_transform_expr(ast::Expression node);
// The kinds some rule of `fabric_transform_expr` rewrites; a node of any other kind comes back as
// it came.
const KindSet& fabric_rewritten_kinds();

// The type as a Fabric warehouse accepts it: the nearest type it has (as a custom type name),
// fractional seconds capped at 6 digits; every other type unchanged. Always a `DataType` node.
Result<ast::Expression> fabric_rewrite_data_type(ast::DataType type);

}  // namespace tessoran::rewrites
