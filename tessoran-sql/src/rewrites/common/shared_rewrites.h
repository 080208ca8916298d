// Rewrite routines that several dialects' node transforms and function rewrites share, and the
// small node builders they all use.
#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ast/all.h"
#include "rewrites/common/changed_kinds.h"
#include "tessoran/dialect_type.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

// The first argument of a date function, when it names a unit (`day`, `"day"`, an unqualified
// column `day`, or a text 'day' before two more arguments), as an upper-cased identifier;
// everything else is left as it is.
std::vector<ast::Expression> uppercase_unit_argument(std::vector<ast::Expression> args);

// `$["a"]["b"]` becomes `$."a"."b"`: bracketed quoted keys of a JSON path written as dotted
// quoted keys. Numeric subscripts and everything else are copied.
std::string json_path_bracket_keys_to_dots(std::string_view path);

// An extraction written with the arrow operator (`x -> 'a'`), wrapped in parentheses so that it
// keeps its meaning as the operand of a larger expression; every other node unchanged.
ast::Expression parenthesize_json_arrow_operand(ast::Expression node);

// The same for the operands of an operator node: the operand of NOT and the tested value of IN,
// both sides of any binary operator.
ast::Expression parenthesize_json_arrow_operands(ast::Expression node);

// ---- builders --------------------------------------------------------------------------------

// A plain call `NAME(args)`: no flags, no comments.
ast::Expression make_call(std::string_view name, std::vector<ast::Expression> args);
// The call renamed to `name`, arguments kept; flags and comments cleared.
ast::Expression rename_call(ast::Function call, std::string_view name);
ast::Expression make_string(std::string text);
// The bytes of a bytes literal's text (one character per byte) in upper-case hexadecimal.
std::string byte_string_hex(std::string_view text);
ast::Expression make_number(std::string text);
ast::Expression make_paren(ast::Expression inner);
ast::Expression make_identifier(std::string name);
ast::Expression make_boolean(bool value);
// The library's unsupported error: `feature` has no form in `write` that keeps its meaning.
std::unexpected<SqlError> unsupported(std::string_view feature, DialectType write);
// `CASE WHEN condition THEN then [ELSE otherwise] END`.
ast::Expression make_case(ast::Expression condition, ast::Expression then,
                          ast::OptExpr otherwise = std::nullopt);
// `left OP right` for any kind of the two-operand operator family (Add, Div, Eq, Glob ...).
ast::Expression make_binary(ast::Kind kind, ast::Expression left, ast::Expression right);
// CONVERT(type, value [, 0]) as T-SQL and Redshift read it: the cast it is, for dialects whose
// casts have rules of their own. Null for any other call.
ast::OptExpr convert_call_as_cast(ast::Function& call, std::string_view upper);
// `a || b` as CONCAT(a, b), for targets that read `||` as OR; bottom-up, a chain's left operand
// is already such a call, so `a || b || c` becomes one CONCAT(a, b, c).
ast::Expression concat_as_call(ast::Expression node);
// CAST(inner AS to) without comments or format.
ast::Expression make_cast(ast::Expression inner, ast::DataType to);
// A call with one or two arguments, for the many rules that build them.
ast::Expression make_call(std::string_view name, ast::Expression a);
ast::Expression make_call(std::string_view name, ast::Expression a, ast::Expression b);
// The text of a string literal, or null for any other node.
const std::string* string_literal_text(const ast::Expression& node);
// The value of a number literal written as a whole number (`7`, `-3` are; `1.5`, `1e3` are not).
std::optional<long long> whole_number_literal(const ast::Expression& node);

// SUM(CASE WHEN condition THEN 1 ELSE 0 END), keeping DISTINCT and FILTER: COUNT_IF for targets
// that lack it.
// BOOL_AND, LOGICAL_AND, BOOL_OR and LOGICAL_OR of one argument as MIN and MAX, for targets
// whose conditions are the numbers 0 and 1; null for any other aggregate.
ast::OptExpr boolean_aggregate_as_min_max(ast::AggregateFunction& agg);

ast::Expression make_count_if_sum(ast::Expression condition, bool distinct, ast::OptExpr filter);

// The FILTER of an aggregate moved into its one argument, for targets without the clause:
// agg(CASE WHEN c THEN x END), which the aggregate skips as NULL where the filter drops the row
// (COUNT(*) counts CASE WHEN c THEN 1 END). An aggregate of several arguments keeps it.
void filter_as_case(ast::Expression& node);
// The kinds `filter_as_case` may change: those of the plain aggregate record and the ones it names.
inline constexpr ast::Kind kFilterAsCaseKindList[] = {
    ast::Kind::Count, ast::Kind::AggregateFunction, ast::Kind::StringAgg, ast::Kind::ListAgg,
    ast::Kind::GroupConcat};
inline constexpr KindSet kFilterAsCaseKinds =
    any_of_kinds(kinds_with_record<ast::AggFunc>(), kind_set(kFilterAsCaseKindList));

// TRIM(LEADING c FROM s) as LTRIM(s, c), TRAILING as RTRIM and BOTH as TRIM(s, c): the form of
// targets whose trims take the set of characters second (a trim of blanks takes the text alone).
ast::Expression trim_as_call(ast::Expression node);

// TRIM for targets whose TRIM, LTRIM and RTRIM take the text alone and strip blanks: a leading or
// trailing trim as LTRIM or RTRIM, a TRIM of given characters the unsupported error in `dialect`.
Result<ast::Expression> trim_of_blanks(ast::Expression node, std::string_view dialect);

// The upper-case SQL word of an interval unit ("YEAR" ... "MICROSECOND").
std::string_view interval_unit_name(ast::IntervalUnit unit);

// Upper-cased copy of a function name (full Unicode mapping).
std::string upper_name(std::string_view name);
// Whether `upper_name(name) == upper`, without the copy for an ASCII name.
bool upper_name_is(std::string_view name, std::string_view upper);

// A name → name table row; tables are sorted by `from` and searched by `find_rename`.
struct Rename {
  std::string_view from;
  std::string_view to;
};
// The target name of `upper` in a table sorted by `from`, or empty when it has none.
std::string_view find_rename(std::span<const Rename> table, std::string_view upper);

// The `max` of a call rule that takes any number of arguments.
inline constexpr std::size_t kAnyCount = ~std::size_t{0};

// The two-argument null replacements a target writes under their own names.
struct NullReplacementNames {
  bool nvl = false;
  bool ifnull = false;
  bool isnull = false;
};

// NVL, IFNULL and ISNULL (typed nodes, a COALESCE that keeps the name it was written with, or
// plain calls: NVL with two or more arguments, IFNULL and ISNULL with exactly two) as COALESCE
// when the target lacks the name; null when the node is none of them or the target has its name.
ast::OptExpr null_replacement_as_coalesce(ast::Expression& node, NullReplacementNames target);
// The kinds `null_replacement_as_coalesce` may rewrite.
inline constexpr ast::Kind kNullReplacementKindList[] = {ast::Kind::Nvl, ast::Kind::IfNull,
                                                         ast::Kind::Coalesce, ast::Kind::Function};
inline constexpr KindSet kNullReplacementKinds = kind_set(kNullReplacementKindList);
// The same for a plain call alone, for function rewrites that receive the call record.
ast::OptExpr null_replacement_call_as_coalesce(ast::Function& call, NullReplacementNames target);

// CAST(value AS TEXT) unless the value is a string literal or already a cast to a text type: the
// argument of a STRING_AGG where the target aggregates only text (GROUP_CONCAT takes any value).
ast::Expression as_text(ast::Expression value);

// GROUP_CONCAT as STRING_AGG with its DISTINCT, ORDER BY and FILTER kept; a missing separator
// becomes GROUP_CONCAT's default comma (STRING_AGG has no default). `text_only`: the value is
// cast with `as_text`, except under DISTINCT with an ORDER BY, which must name the value itself.
ast::Expression group_concat_as_string_agg(ast::GroupConcatFunc concat, bool text_only);

// The 1-based position of `substring` in `string` from `start` on (0 when absent), for targets
// whose position search takes no start: CASE WHEN p > 0 THEN p + start - 1 ELSE 0 END over
// p = the StrPosition of `substring` in SUBSTRING(string, start). A start below 1 counts as 1, as
// in CHARINDEX and LOCATE; a start that is no positive whole number is therefore written
// GREATEST(start, 1).
ast::Expression make_position_from(ast::Expression substring, ast::Expression string,
                                   ast::Expression start);

// LOCATE (substring, string, start) and INSTR (string, substring, start) with
// exactly three arguments, or INSTR with a fourth that is the literal 1 (the first occurrence),
// as `make_position_from`; null for every other call.
ast::OptExpr position_call_with_start(std::string_view upper, ast::Function& call);
// The same for a StrPosition node with a start and no occurrence past the first; null for any
// other node.
ast::OptExpr str_position_with_start(ast::Expression& node);
// The kinds `str_position_with_start` may change.
inline constexpr ast::Kind kStrPositionWithStartKindList[] = {ast::Kind::StrPosition};
inline constexpr KindSet kStrPositionWithStartKinds = kind_set(kStrPositionWithStartKindList);

// JSON_OBJECTAGG(k, v) (also KEY k VALUE v, k : v) as the target's own aggregate `name(k, v)`;
// null when it carries more than one pair or a NULL, UNIQUE KEYS or RETURNING clause, which the
// plain aggregates cannot express.
ast::OptExpr json_objectagg_as_call(ast::Expression& node, std::string_view name);

// IF(condition, a [, b]) as the CASE WHEN condition THEN a [ELSE b] END it stands for.
ast::Expression if_as_case(ast::IfFunc f);
// IF(test, then [, else]) as the call `name(test, then, else)`, a missing else as NULL.
ast::Expression if_as_call(ast::IfFunc f, std::string_view name);

// STRING_AGG as GROUP_CONCAT with its separator as the SEPARATOR clause (a second argument would
// be concatenated to every value), its ORDER BY, DISTINCT and FILTER kept.
ast::Expression string_agg_as_group_concat(ast::StringAggFunc agg);

// LISTAGG as GROUP_CONCAT, with LISTAGG's empty separator where it names none (GROUP_CONCAT's
// default is a comma); ON OVERFLOW has no counterpart there: refused.
Result<ast::Expression> listagg_as_group_concat(ast::ListAggFunc f, std::string_view target);

// A GroupConcat or StringAgg node as LISTAGG with its separator, order, DISTINCT and filter;
// GROUP_CONCAT's default comma is written out (LISTAGG's default is the empty text).
ast::Expression string_aggregation_as_listagg(ast::Expression node);

// DATEDIFF(end, start), the days from start to end, as the DATEDIFF(DAY, start, end) of the
// dialects that name the unit first.
ast::Expression day_difference_unit_first(ast::Expression end, ast::Expression start);

// A JSON path text rooted at `$`: "[0]" gives "$[0]", "$.a" stays, anything else (the empty
// text included) gets "$." in front.
std::string json_path_with_root(std::string_view text);

}  // namespace tessoran::rewrites
