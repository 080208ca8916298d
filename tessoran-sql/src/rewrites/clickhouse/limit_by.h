// ClickHouse's `LIMIT n BY keys` (the first n rows of each group of keys, in the query's order)
// for dialects without it.
#pragma once

#include "ast/all.h"
#include "tessoran/dialect_type.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

// A SELECT with LIMIT n BY as a derived table numbering the rows of each group,
//   SELECT a, b FROM (SELECT a, b, ROW_NUMBER() OVER (PARTITION BY keys ORDER BY ...) AS
//   _row_in_group FROM ...) AS _limited WHERE _row_in_group <= n ORDER BY ...,
// where the outer query can name every projected value; the unsupported error of `write`
// otherwise. Any other node is left as it is.
Result<void> limit_by_as_row_number(ast::Expression& node, DialectType write);

}  // namespace tessoran::rewrites
