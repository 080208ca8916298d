// Aliases a SELECT's later items and its WHERE clause name (`SELECT a + 1 AS b, b * 2 ...`), for
// targets that resolve a name there only among the columns of the FROM clause.
#pragma once

#include "ast/expression.h"
#include "tessoran/dialect_type.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

// In a SELECT node, each bare reference to an alias of an earlier item (in the items) or of any
// item (in WHERE) replaced by the aliased expression, outside nested queries. An alias that may
// also be a column of the FROM clause (its name qualified by a table, or used by an item before
// or within its own definition) is left alone, as the dialects that resolve aliases prefer the
// column. The unsupported error of `write` for an alias of an aggregate or window call in WHERE.
// Other nodes are left as they are.
Result<void> substitute_lateral_aliases(ast::Expression& node, DialectType write);

}  // namespace tessoran::rewrites
