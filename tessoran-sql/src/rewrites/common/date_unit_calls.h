// Date calls whose unit argument is a bare word (`DATEPART(year, d)`, `DATE_DIFF(a, b, DAY)`,
// `LAST_DAY(d, MONTH)`): a target that does not know the call would read the word as a column.
#pragma once

#include "ast/expression.h"
#include "dialects/semantics.h"

namespace tessoran::rewrites {

// For a statement written for another dialect than its source: DATE_DIFF, DATEDIFF,
// DATETIME_DIFF and TIMESTAMP_DIFF with the unit last (a, b, unit: a - b) become the unit-first
// call DATEDIFF(UNIT, b, a) that the targets' rules know, and the unit words of DATEDIFF and
// DATEADD are spelt out (mm as MONTH, and a letter whose unit differs by dialect as the source
// reads it: m a month in T-SQL, a minute in Snowflake); DATEPART and DATE_PART of a year,
// quarter, month, day, hour, minute or second become EXTRACT; LAST_DAY(d, MONTH) loses its
// default unit. Every other node is left as it is.
// Where the source's DATEDIFF(unit, a, b) counts whole units, it is renamed TIMESTAMPDIFF, the
// name the targets' rules read that way.
void make_date_unit_call_portable(ast::Expression& node, const dialects::DialectSemantics& source);

}  // namespace tessoran::rewrites
