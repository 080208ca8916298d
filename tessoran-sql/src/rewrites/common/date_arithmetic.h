// Date arithmetic written as calls in other dialects (DATEADD(unit, n, d), DATE_ADD('unit', n, d),
// DATE_ADD(d, INTERVAL ...), DATE_SUB(d, n) ...) as `d ± interval` for targets without those calls.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ast/all.h"

namespace tessoran::rewrites {

// The unit word of a DATEADD-style call (an identifier, column or string: `day`, 'MONTH', mm,
// wk ...) upper-cased; empty for any other node.
std::string unit_text(const ast::Expression& unit);

// The unit such a word names (weeks and quarters as themselves), or nothing.
std::optional<ast::IntervalUnit> unit_of_argument(const ast::Expression& unit);

// The year, quarter or month boundaries crossed from `start` to `end`, as DATEDIFF counts them
// (one month from January 31 to February 1), from EXTRACT of each; null for other units.
ast::OptExpr calendar_boundaries(ast::IntervalUnit unit, const ast::Expression& end,
                                 const ast::Expression& start);

// `INTERVAL 'n' UNIT` for a whole-number amount, `amount * INTERVAL '1' UNIT` otherwise, with
// weeks as 7 days and quarters as 3 months; null for words other than YEAR, QUARTER, MONTH, WEEK,
// DAY, HOUR, MINUTE, SECOND and their short forms.
ast::OptExpr interval_of_unit_word(std::string_view word, ast::Expression& amount);

// -n for an amount subtracted (parenthesised unless a literal or a column).
ast::Expression negated_amount(ast::Expression amount);

// DATEADD(unit, n, d) and DATE_ADD / DATE_SUB(unit, n, d) with the unit first; DATE_ADD /
// DATE_SUB(d, INTERVAL ...); DATE_ADD / DATE_SUB(d, n) counting days (the date stays a date:
// CAST(d AS DATE) ± n). Null for other calls and units.
ast::OptExpr date_add_call_as_arithmetic(ast::Function& call);

// Whether the first three of TIME_FROM_PARTS(h, m, s ...) are number literals within a day (hours
// 0 to 23, minutes and seconds 0 to 59), where the writers' calls from parts agree with a reader
// whose parts beyond carry into the next unit.
bool time_parts_in_range(const std::vector<ast::Expression>& parts);

// (h * 3600) + (m * 60) + s of the first three parts: the seconds from midnight, carried.
ast::Expression seconds_of_time_parts(std::vector<ast::Expression>& parts);

}  // namespace tessoran::rewrites
