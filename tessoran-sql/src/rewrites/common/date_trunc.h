// Truncation of a date or timestamp to a period, spelt with the unit first (DATE_TRUNC('month', d),
// Snowflake's DATE_TRUNC(month, d), T-SQL's DATETRUNC(month, d)) or last (BigQuery's
// DATE_TRUNC(d, MONTH), TIMESTAMP_TRUNC(ts, HOUR), DATETIME_TRUNC(dt, WEEK(MONDAY))), written in
// the order and spelling the target reads. Every target runs it before its own rules.
#pragma once

#include "ast/all.h"
#include "tessoran/dialect_type.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

// The call in the target's form: BigQuery's order for BigQuery, DATETRUNC(unit, d) for T-SQL and
// Fabric, DATE_TRUNC('unit', d) elsewhere (DATE(d) and its kin where MySQL and SQLite have a
// form); the unsupported error for a period the target has no unit for (weeks starting on
// Sunday or on the session's first day, ISO years). Any other node comes back unchanged.
Result<ast::Expression> date_trunc_for_target(ast::Expression node, DialectType target);

}  // namespace tessoran::rewrites
