// Date calls whose unit argument is a bare word (`DATEPART(year, d)`, `DATE_DIFF(a, b, DAY)`,
// `LAST_DAY(d, MONTH)`): a target that does not know the call would read the word as a column.
#pragma once

#include "ast/expression.h"

namespace tessoran::rewrites {

// For a statement written for another dialect than its source: DATE_DIFF, DATEDIFF,
// DATETIME_DIFF and TIMESTAMP_DIFF with the unit last (a, b, unit: a - b) become the unit-first
// call DATEDIFF(UNIT, b, a) that the targets' rules know, and the unit words of DATEDIFF and
// DATEADD are spelt out (mm as MONTH); DATEPART and DATE_PART of a year,
// quarter, month, day, hour, minute or second become EXTRACT; LAST_DAY(d, MONTH) loses its
// default unit. Every other node is left as it is.
// `datediff_whole_units`: the source's DATEDIFF(unit, a, b) counts whole units, and is renamed
// TIMESTAMPDIFF, the name the targets' rules read that way.
void make_date_unit_call_portable(ast::Expression& node, bool datediff_whole_units);

}  // namespace tessoran::rewrites
