// The Snowflake call rules, one `CallTable` built from the rows of each family; a call with another
// argument count, or a name without a row, stays as written.
#pragma once

#include <span>
#include <string_view>

#include "ast/all.h"
#include "rewrites/common/call_table.h"

namespace tessoran::rewrites {

// The rows of each family, in the files that build them.
std::span<const CallRow> snowflake_value_rules();
std::span<const CallRow> snowflake_date_rules();

// IFF(condition, then, otherwise): the conditional node Snowflake writes as IFF.
ast::Expression snowflake_iff(ast::Expression condition, ast::Expression then,
                              ast::OptExpr otherwise);
// A random fraction in [0, 1), seeded or not: UNIFORM over floats, as Snowflake's RANDOM draws
// 64-bit integers.
ast::Expression snowflake_random_fraction(ast::OptExpr seed);
// The unit argument of a date call as Snowflake's canonical part: a bare name or a string becomes
// an unquoted identifier, an alias its canonical name, anything else stays.
ast::Expression snowflake_canonical_unit(ast::Expression unit);

}  // namespace tessoran::rewrites
