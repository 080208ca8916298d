// The meaning a statement had in the dialect it was read in, kept where the dialect it is written
// for reads the same spelling otherwise: LIKE's case, CONCAT, GREATEST and LEAST over NULL, a cast
// to a whole number, a regular expression replacement's group references, a cast to a decimal
// scale, T-SQL's bracket classes in LIKE and ClickHouse's LIMIT n BY. The node transforms see only
// the target, so `transpile_sql` runs this on each statement first.
#pragma once

#include "ast/all.h"
#include "tessoran/dialect_type.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

// The statement with the reader's meaning spelt out for the writer, or the unsupported error of
// the first form the writer cannot express with that meaning. Nothing changes when both are the
// same dialect or either is the generic one.
Result<void> keep_source_call_meanings(ast::Expression& statement, DialectType read, DialectType write);

}  // namespace tessoran::rewrites
