// Conversions of date and time formats between strftime notation (`%Y-%m-%d`) and format-model
// notation (`YYYY-MM-DD`), as text and as string-literal nodes. None fails; none keeps state.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ast/all.h"

namespace tessoran::rewrites {

// strftime text to a format model (`%Y-%m-%d %H:%M:%S` → `YYYY-MM-DD HH:MI:SS`); directives
// without an element pass through as written.
std::string strftime_to_format_model(std::string_view text);

// A format model to strftime text by longest case-insensitive match; other characters copied.
std::string format_model_to_strftime(std::string_view text);

// A date pattern of the Java notation (`yyyy-MM-dd HH:mm:ss`, as Spark's and Hive's DATE_FORMAT
// take it) to strftime text; runs of a letter give one field by their length, quoted text is
// copied as written, a literal `%` doubled, unknown letters copied.
std::string java_pattern_to_strftime(std::string_view pattern);

// The same pattern as a TO_CHAR format model (`YYYY-MM-DD HH24:MI:SS`), unpadded fields with the
// FM prefix; quoted text becomes a double-quoted section.
std::string java_pattern_to_format_model(std::string_view pattern);

// A string literal holding a format model, converted to strftime; any other node unchanged.
ast::Expression duckdb_convert_format_literal(ast::Expression node);

// How a date-format argument without any `%` is read: calls named like MySQL's DATE_FORMAT take
// a Java pattern in the Spark family, TO_CHAR takes a format model.
enum class DateNotation { kJavaPattern, kFormatModel };

// A format argument in strftime for DuckDB's STRFTIME: a string literal holding a `%` is strftime
// already (shorthands expanded as below), any other string literal is read as `otherwise`;
// every other node is copied.
ast::Expression duckdb_strftime_argument(const ast::Expression& node, DateNotation otherwise);

// STRFTIME's value and format in either order (SQLite writes the format first, DuckDB second):
// the format is the string literal holding a `%`. Null, the call untouched, unless exactly one of
// its two arguments is such a literal.
struct StrftimeArguments {
  ast::Expression value;
  ast::Expression format;
};
std::optional<StrftimeArguments> strftime_arguments(ast::Function& call);

// A string literal with the shorthands %F, %T and %i expanded; any other node copied.
ast::Expression duckdb_expand_format_shorthands(const ast::Expression& node);

// A string literal with "%E6S" and then "%E*S" replaced by "%S.%f"; any other node unchanged.
ast::Expression expand_fractional_seconds_format(ast::Expression node);

}  // namespace tessoran::rewrites
