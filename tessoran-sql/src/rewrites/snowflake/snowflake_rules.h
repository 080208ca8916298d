// The Snowflake function rule table: each upper-cased call name has rows with the argument counts
// they take; a call with another count, or a name without a row, stays as written.
#pragma once

#include <span>
#include <string_view>

#include "ast/all.h"

namespace tessoran::rewrites {

// The rewritten call, or null to keep the call as it came; `name` is the upper-cased name.
using SnowRuleFn = ast::OptExpr (*)(std::string_view name, ast::Function& call);

// A call named `name` with `min`..`max` arguments is rewritten by `fn`, or, without one, renamed
// to `to` with its arguments kept.
struct SnowRule {
  std::string_view name;
  std::size_t min;
  std::size_t max;
  SnowRuleFn fn = nullptr;
  std::string_view to = {};
};

// The rows of each family, in the files that build them.
std::span<const SnowRule> snowflake_value_rules();
std::span<const SnowRule> snowflake_date_rules();

// IFF(condition, then, otherwise): the conditional node Snowflake writes as IFF.
ast::Expression snowflake_iff(ast::Expression condition, ast::Expression then,
                              ast::OptExpr otherwise);
// The unit argument of a date call as Snowflake's canonical part: a bare name or a string becomes
// an unquoted identifier, an alias its canonical name, anything else stays.
ast::Expression snowflake_canonical_unit(ast::Expression unit);

}  // namespace tessoran::rewrites
