// DATEDIFF(unit, a, b) as Snowflake and T-SQL read it, the number of unit boundaries from a to
// b, written with SQLite's date functions.
#pragma once

#include <cstdint>
#include <optional>

#include "ast/all.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

enum class DateDiffUnit : std::uint8_t {
  Year,
  Quarter,
  Month,
  Week,
  Day,
  Hour,
  Minute,
  Second,
  Other
};

// The unit a leading argument names (`day`, `"day"`, 'day', `dd` ...); null when it names none,
// as in DATE_DIFF(a, b, unit) where the first argument is a value.
std::optional<DateDiffUnit> leading_date_diff_unit(const ast::Expression& arg);

// The count of `unit` boundaries crossed from `a` to `b`; the unsupported error for a unit whose
// boundaries depend on settings (weeks) or that SQLite's dates lack.
Result<ast::Expression> sqlite_boundaries_between(DateDiffUnit unit, ast::Expression a,
                                                  ast::Expression b);

}  // namespace tessoran::rewrites
