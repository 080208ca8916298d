// Oracle forms that targets without them can express in standard SQL: DECODE as CASE, a ROWNUM
// bound as LIMIT, the CONNECT BY LEVEL row generator as a series of numbers, and days added to
// the clock as an interval. Each returns
// null when the node is not such a form or cannot be rewritten without changing its result.
#pragma once

#include <string_view>

#include "ast/all.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

// DECODE(e, s1, r1, ... [, default]), typed or as a call of three or more arguments, as a CASE
// whose tests also match NULL with NULL.
ast::OptExpr decode_as_case(ast::Expression& node);

// A SELECT filtered by `ROWNUM <= n`, `ROWNUM < n` or `ROWNUM = 1` (n a whole number, one
// conjunct of WHERE) with LIMIT instead. Oracle numbers rows before sorting, so the SELECT must
// not group, aggregate, deduplicate or use window functions; a sorted one keeps a set of rows
// Oracle could return too (any n rows, sorted). Over a single sorted subquery with no other
// filter, the limit goes into that subquery, whose order numbers the rows.
ast::OptExpr rownum_filter_as_limit(ast::Expression& node);

// `SELECT ... FROM dual CONNECT BY LEVEL <= n` (or `< n`, no START WITH, no PRIOR) as a SELECT
// over GENERATE_SERIES(1, n) whose column `level` stands for LEVEL. Oracle always returns the
// first level, so n below 1 still gives one row.
ast::OptExpr connect_by_level_as_series(ast::Expression& node);

// `clock ± n` where the clock reads a timestamp (SYSDATE, SYSTIMESTAMP, GETDATE(), NOW() ... as
// read or as already rewritten) and n is a number: Oracle and T-SQL count n in days, targets
// without that arithmetic need `clock ± INTERVAL 'n' DAY` (`n * INTERVAL '1' DAY` for fractions).
ast::OptExpr clock_day_arithmetic_as_interval(ast::Expression& node);

// TRUNC(clock) (one argument; a clock as for the rule above): Oracle's day the clock reads, as
// CAST(clock AS DATE) for targets whose TRUNC takes only numbers.
ast::OptExpr clock_trunc_as_date(ast::Expression& node);

// TRUNC(d, 'format') with a date format model (Oracle's, or a long word such as 'QUARTER') as
// DATE_TRUNC('unit', d) cast to DATE (to TIMESTAMP for hours and minutes), for targets whose
// TRUNC takes only numbers. A format with no DATE_TRUNC unit is the unsupported error for
// `target`; a format of digits (a number's TRUNC) or one that is not a literal stays a call.
Result<ast::OptExpr> trunc_with_format_as_date_trunc(ast::Expression& node,
                                                     std::string_view target);

}  // namespace tessoran::rewrites
