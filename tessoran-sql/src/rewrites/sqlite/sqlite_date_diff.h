// DATEDIFF(unit, a, b) as Snowflake and T-SQL read it, the number of unit boundaries from a to
// b, written with SQLite's date functions.
#pragma once

#include "ast/all.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

// The count of `unit` boundaries crossed from `a` to `b`; the unsupported error for a unit whose
// boundaries depend on settings (weeks) or that SQLite's dates lack.
Result<ast::Expression> sqlite_boundaries_between(ast::IntervalUnit unit, ast::Expression a,
                                                  ast::Expression b);

}  // namespace tessoran::rewrites
