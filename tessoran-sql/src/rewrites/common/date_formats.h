// Conversions of date and time formats between strftime notation (`%Y-%m-%d`) and format-model
// notation (`YYYY-MM-DD`), as text and as string-literal nodes. None fails; none keeps state.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ast/all.h"
#include "rewrites/common/changed_kinds.h"

namespace tessoran::rewrites {

// A format model read as Oracle reads FM, a toggle of fill mode for the elements after it until
// the next FM, written as PostgreSQL reads FM: before each element it covers.
std::string fill_mode_per_element(std::string_view model);

// strftime text to a format model (`%Y-%m-%d %H:%M:%S` → `YYYY-MM-DD HH:MI:SS`); directives
// without an element pass through as written.
std::string strftime_to_format_model(std::string_view text);

// A format model to strftime text by longest case-insensitive match; other characters copied.
std::string format_model_to_strftime(std::string_view text);

// A date pattern of the Java notation (`yyyy-MM-dd HH:mm:ss`, as Spark's and Hive's DATE_FORMAT
// take it) to strftime text; runs of a letter give one field by their length, quoted text is
// copied as written, a literal `%` doubled, unknown letters copied.
std::string java_pattern_to_strftime(std::string_view pattern);

// The same pattern as strftime text when every run of letters outside quotes is a field; null
// where one is not (a quarter, an era, a zone ...).
std::optional<std::string> java_pattern_fields_to_strftime(std::string_view pattern);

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

// A string literal with the shorthands %F, %T, %i and %e (the day unpadded) expanded; any other
// node copied.
ast::Expression duckdb_expand_format_shorthands(const ast::Expression& node);

// A string literal with "%E6S" and then "%E*S" replaced by "%S.%f"; any other node unchanged.
ast::Expression expand_fractional_seconds_format(ast::Expression node);

// ---- formatting calls of the targets (date_formats_targets.cpp) ------------------------------

// The notations of the targets' date-formatting calls: Oracle-style format models (TO_CHAR),
// Java/Joda patterns (Spark's DATE_FORMAT), MySQL's %-codes (%i minutes, %M month name), the
// codes of ClickHouse's formatDateTime (MySQL's but for %S/%I/%F), .NET patterns (T-SQL's
// FORMAT), strftime itself and Exasol's format model (`strftime_to_format_model`).
enum class DateCodes {
  kFormatModel,
  kJavaPattern,
  kMySql,
  kClickHouse,
  kDotNet,
  kStrftime,
  kExasolModel
};

// strftime text in `codes`: each directive with a field in the notation becomes that field, the
// text between fields is written as the notation's literal text (quoted or escaped where the
// notation would read it as fields); other directives are copied as written. A .NET pattern of
// one field letter alone is written `%d`, as the letter alone names a standard format.
std::string strftime_to_codes(std::string_view strftime, DateCodes codes);

// MySQL's DATE_FORMAT codes as strftime (%i → %M, %M → %B, %W → %A, %h → %I, %s → %S, %T and %r
// spelt out); other codes and text copied.
std::string mysql_codes_to_strftime(std::string_view text);

// MySQL's codes as strftime when each has a directive of the same meaning; null for the week
// codes strftime counts otherwise (%u, %V, %X) and codes of no field.
std::optional<std::string> mysql_fields_to_strftime(std::string_view text);

// Whether every directive of `strftime` has a field in `codes` (strftime's own: all of them).
bool strftime_fields_in(std::string_view strftime, DateCodes codes);

// Whether a format model holds an element the other notations write otherwise: a month or day
// name in capitals or small letters (only `Mon` and `Dy` match), fractions of a second to other
// than six digits.
bool has_element_written_otherwise(std::string_view model);

// A TO_CHAR format model read as a date format: `date` when it holds date elements and no digit
// placeholder 9 (else it formats a number); `converted` the same format in `codes`, when every
// element has a field there that writes the same text (month and day names only as `Mon` and
// `Dy`: other spellings change case or padding).
struct ModelConversion {
  bool date = false;
  std::optional<std::string> converted;
};
// `codes` is a notation with fields of its own (neither strftime nor Exasol's model).
ModelConversion convert_date_model(std::string_view model, DateCodes codes);

// A target's call that formats a date or time as text, and the notation it takes.
struct DateFormatting {
  std::string_view function;
  DateCodes codes;
};

// TIME_TO_STR(x, f) (the typed node, or a call with a string-literal f; f strftime), STRFTIME
// with one string-literal argument holding %-codes (the format, first or second), TO_CHAR(x, f)
// with %-codes in a string-literal f (strftime's) and DATE_FORMAT(x,
// f) with a string-literal f holding MySQL's %-codes, as `function(x, f')` with f in the target's
// notation; null for every other node, and for DATE_FORMAT when the target reads MySQL's codes
// itself. TO_CHAR with a date format model that `convert_date_model` converts goes the same way
// for targets whose notation has fields of its own (Java, MySQL, ClickHouse, .NET). A DATE_FORMAT
// of the Spark family's Java pattern reaches here as STRFTIME (the reader's calendar rules). Null
// too where a field has none in the target's notation, which would read it otherwise. An empty
// `function` gives the tree's own time-to-string node (format in strftime), for targets whose
// writer spells that node.
ast::OptExpr date_formatting_call(ast::Expression& node, DateFormatting target);
// The kinds `date_formatting_call` may rewrite.
inline constexpr ast::Kind kDateFormattingCallKindList[] = {ast::Kind::TimeToStr,
                                                            ast::Kind::Function};
inline constexpr KindSet kDateFormattingCallKinds = kind_set(kDateFormattingCallKindList);

}  // namespace tessoran::rewrites
