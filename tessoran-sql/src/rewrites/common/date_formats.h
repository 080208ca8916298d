// Conversions of date and time formats between strftime notation (`%Y-%m-%d`) and format-model
// notation (`YYYY-MM-DD`), as text and as string-literal nodes. None fails; none keeps state.
#pragma once

#include <string>
#include <string_view>

#include "ast/all.h"

namespace tessoran::rewrites {

// strftime text to a format model (`%Y-%m-%d %H:%M:%S` → `YYYY-MM-DD HH:MI:SS`); directives
// without an element pass through as written.
std::string strftime_to_format_model(std::string_view text);

// A format model to strftime text by longest case-insensitive match; other characters copied.
std::string format_model_to_strftime(std::string_view text);

// A string literal holding a format model, converted to strftime; any other node unchanged.
ast::Expression duckdb_convert_format_literal(ast::Expression node);

// A string literal with the shorthands %F, %T and %i expanded; any other node copied.
ast::Expression duckdb_expand_format_shorthands(const ast::Expression& node);

// A string literal with "%E6S" and then "%E*S" replaced by "%S.%f"; any other node unchanged.
ast::Expression expand_fractional_seconds_format(ast::Expression node);

}  // namespace tessoran::rewrites
