// DuckDB rules of renamed calls, conditionals, JSON access, lists and structs, strings, current
// values, date formats and parsing, and the booleans and bits of other dialects.
#include <utility>

#include "rewrites/common/date_arithmetic.h"
#include "rewrites/common/date_formats.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/common/str_to_map.h"
#include "rewrites/duckdb/duckdb_rules.h"
#include "rewrites/duckdb/duckdb_transform.h"

namespace tessoran::rewrites {

using ast::DataType;
using ast::Expression;
using ast::Kind;
using ast::OptExpr;

namespace duckdb_functions {
using Args = std::vector<Expression>;
// As the maximum in a rule row it puts no upper limit on the number of arguments.
constexpr std::size_t N = kAnyCount;

// Serves NVL, IFNULL and ISNULL with two arguments. ISNULL with a single argument is a test and
// not a replacement value, and the row's count of exactly 2 keeps it out.
Result<OptExpr> coalesce(std::string_view, ast::Function& call) {
  return Expression::make<Kind::Coalesce>(ast::VarArgFunc{.expressions = std::move(call.args)});
}

// A NULL condition takes the third argument, as CASE goes to ELSE unless the condition is true.
Result<OptExpr> iff(std::string_view, ast::Function& call) {
  auto& a = call.args;
  return make_case(std::move(a[0]), std::move(a[1]), std::move(a[2]));
}

// The second argument answers for a value that is not NULL, the third for NULL: NVL2(NULL, 1, 2)
// is 2. The test is built as NOT over IS NULL, which never yields NULL itself.
Result<OptExpr> nvl2(std::string_view, ast::Function& call) {
  auto& a = call.args;
  Expression not_null =
      Expression::make<Kind::Not>(ast::UnaryOp{.this_ = duckdb_is_null(std::move(a[0]))});
  return make_case(std::move(not_null), std::move(a[1]), std::move(a[2]));
}

// The NULL-safe comparison gives true for two NULLs and false for NULL against 1, where a plain =
// would give NULL in both cases.
Result<OptExpr> equal_null(std::string_view, ast::Function& call) {
  return make_binary(Kind::NullSafeEq, std::move(call.args[0]), std::move(call.args[1]));
}

// The arguments stand in the order y, x, as duckdb_regr_val expects. This serves plain calls;
// duckdb_rewrite_aggregate does the same for aggregate nodes.
Result<OptExpr> regr_val(std::string_view name, ast::Function& call) {
  return duckdb_regr_val(name == "REGR_VALX", std::move(call.args[0]), std::move(call.args[1]));
}

// Tests for the JSON value null, for which JSON_TYPE returns the text 'NULL'. An SQL NULL is
// something else: its JSON_TYPE is NULL, so the comparison gives NULL and not true.
Result<OptExpr> is_null_value(std::string_view, ast::Function& call) {
  return make_binary(Kind::Eq, make_call("JSON_TYPE", std::move(call.args[0])),
                     make_string("NULL"));
}

// The scalar form yields text and the other yields JSON, which a further arrow can go on reading.
Expression json_extract(bool scalar, Expression object, Expression path) {
  ast::JsonExtractFunc f{.this_ = std::move(object), .path = std::move(path), .arrow_syntax = true};
  if (scalar) return Expression::make<Kind::JsonExtractScalar>(std::move(f));
  return Expression::make<Kind::JsonExtract>(std::move(f));
}

// JSON_EXTRACT(_PATH) and JSON_EXTRACT_STRING / _PATH_TEXT: the arrow forms, one arrow per key of
// the _PATH forms (keeping only the first key would read another value); the text form's last.
Result<OptExpr> json_extract_call(std::string_view name, ast::Function& call) {
  const bool scalar = name == "JSON_EXTRACT_STRING" || name == "JSON_EXTRACT_PATH_TEXT";
  auto& a = call.args;
  Expression out = std::move(a[0]);
  // Each round wraps the result so far, so the keys apply from left to right.
  // JSON_EXTRACT_PATH_TEXT(j, 'a', 'b') has three arguments: i = 1 takes 'a' as JSON, and i = 2,
  // the last, takes 'b' as text.
  for (std::size_t i = 1; i < a.size(); ++i)
    out = json_extract(scalar && i + 1 == a.size(), std::move(out), std::move(a[i]));
  return out;
}

// ARRAY(subquery) is DuckDB's own; ARRAY of values builds a list.
Result<OptExpr> array_call(std::string_view, ast::Function& call) {
  // One query among the arguments is enough to keep the ARRAY call. With no arguments the loop
  // finds nothing and the result is an empty list_value().
  for (const Expression& arg : call.args)
    if (arg.is(Kind::Select) || arg.is(Kind::Subquery))
      return make_call("ARRAY", std::move(call.args));
  return make_call("list_value", std::move(call.args));
}

// Uses the typed list node, so that LIST_VALUE is from here on the same tree as a written list.
Result<OptExpr> list_value(std::string_view, ast::Function& call) {
  return Expression::make<Kind::Array>(ast::Array{.expressions = std::move(call.args)});
}

// resize(1) needs at least one argument, since on an empty list it would add a blank one. The
// ARRAY_SORT row demands one, and approx_distinct comes here only with two or more.
Result<OptExpr> first_argument(std::string_view name, ast::Function& call) {
  call.args.resize(1);
  return make_call(name == "APPROX_DISTINCT" ? "APPROX_COUNT_DISTINCT" : name,
                   std::move(call.args));
}

// A second argument, the accuracy wanted, is dropped through first_argument, as DuckDB's
// APPROX_COUNT_DISTINCT takes the value alone.
Result<OptExpr> approx_distinct(std::string_view name, ast::Function& call) {
  if (call.args.size() >= 2) return first_argument(name, call);
  return make_call("APPROX_COUNT_DISTINCT", std::move(call.args));
}

// RANGE(n) and GENERATE_SERIES(n) count from 0.
Result<OptExpr> from_zero(std::string_view name, ast::Function& call) {
  // The name is kept because the ends differ: RANGE(0, 3) gives 0, 1, 2, while GENERATE_SERIES(0,
  // 3) also gives 3.
  return make_call(name, make_number("0"), std::move(call.args[0]));
}

Result<OptExpr> len(std::string_view, ast::Function& call) {
  return Expression::make<Kind::Length>(ast::UnaryFunc{.this_ = std::move(call.args[0])});
}

// DuckDB's REPLACE needs three arguments. REPLACE(s, 'a') removes each 'a', which is the same as
// replacing it with an empty string.
Result<OptExpr> replace_with_nothing(std::string_view, ast::Function& call) {
  call.args.push_back(make_string(""));
  return rename_call(std::move(call), "REPLACE");
}

// DuckDB's HEX writes capital digits, so LOWER is put around it: 255 becomes 'ff' and not 'FF'.
Result<OptExpr> to_hex(std::string_view, ast::Function& call) {
  return Expression::make<Kind::Lower>(
      ast::UnaryFunc{.this_ = make_call("HEX", std::move(call.args[0]))});
}

// REGEXP_EXTRACT(s, p, 0) is the whole match, DuckDB's default group.
Result<OptExpr> regexp_extract(std::string_view, ast::Function& call) {
  // The group is checked before anything is moved, so a call with another group, or with one that
  // is not a literal, is passed on whole.
  const ast::Literal* group = number_literal(call.args[2]);
  if (!group || group->text != "0") return OptExpr{};
  return make_call("REGEXP_EXTRACT", std::move(call.args[0]), std::move(call.args[1]));
}

// Serves NOW and GETDATE. Arguments are accepted and left out, so NOW(6) becomes the plain current
// timestamp.
Result<OptExpr> current_timestamp(std::string_view, ast::Function&) {
  return Expression::make<Kind::CurrentTimestamp>({});
}

Result<OptExpr> current_date(std::string_view, ast::Function&) {
  return Expression::make<Kind::CurrentDate>({});
}

// One argument is a plain cast. With a format the text goes through STRPTIME, which yields a
// timestamp, so the cast to DATE is still needed to drop the time of day.
Result<OptExpr> to_date(std::string_view, ast::Function& call) {
  auto& a = call.args;
  if (a.size() == 1) return duckdb_cast(std::move(a[0]), DataType(DataType::Date{}));
  return duckdb_cast(
      make_call("STRPTIME", std::move(a[0]), duckdb_convert_format_literal(std::move(a[1]))),
      DataType(DataType::Date{}));
}

// A DATE_FORMAT format counts as MySQL's only if it is a constant string with a % in it. One such
// as 'yyyy-MM-dd', or a computed one, is left to the Java pattern reading below.
Result<OptExpr> strftime_call(std::string_view name, ast::Function& call) {
  auto& a = call.args;
  // DATE_FORMAT's %-codes are MySQL's (%M the month's name, %i minutes).
  if (name == "DATE_FORMAT")
    if (const std::string* text = string_literal_text(a[1]);
        text && text->find('%') != std::string::npos)
      a[1] = make_string(mysql_codes_to_strftime(*text));
  // TO_CHAR formats are read as format models, such as YYYY-MM-DD, and those of DATE_FORMAT and
  // FORMAT_DATE as Java patterns. A MySQL format converted above passes through this step too.
  a[1] = duckdb_strftime_argument(
      a[1], name == "TO_CHAR" ? DateNotation::kFormatModel : DateNotation::kJavaPattern);
  return rename_call(std::move(call), "STRFTIME");
}

// The format needs its shorthands written out before STRPTIME gets it. The row's minimum of two
// arguments makes the index valid.
Result<OptExpr> date_parse(std::string_view, ast::Function& call) {
  call.args[1] = duckdb_expand_format_shorthands(call.args[1]);
  return rename_call(std::move(call), "STRPTIME");
}

// The type with time zone keeps the instant: the offset in '2024-01-01T12:00:00+02:00' is applied,
// giving 10:00 UTC.
Result<OptExpr> from_iso8601_timestamp(std::string_view, ast::Function& call) {
  return duckdb_cast(std::move(call.args[0]), DataType(DataType::Timestamp{.timezone = true}));
}

// The year that the ISO week belongs to, which can differ from the calendar year around New Year:
// 2021-01-01 falls in the last ISO week of 2020 and gives 2020.
Result<OptExpr> iso_year(std::string_view, ast::Function& call) {
  return Expression::make<Kind::Extract>(ast::ExtractFunc{
      .this_ = std::move(call.args[0]), .field = ast::DateTimeField::Custom{"ISOYEAR"}});
}

// UNIX_TIMESTAMP(d) and TO_UNIXTIME(d) are EPOCH(d); UNIX_TIMESTAMP() the seconds of now.
Result<OptExpr> epoch_of(std::string_view, ast::Function& call) {
  if (call.args.empty()) return make_call("EPOCH", Expression::make<Kind::CurrentTimestamp>({}));
  return rename_call(std::move(call), "EPOCH");
}

// Other dialects' DATE_ADD and DATE_SUB add and subtract; DuckDB's own DATE_SUB(unit, start,
// end) counts the units between two dates (a number as the amount marks the other dialects'
// subtraction), and its DATE_ADD(d, INTERVAL ...) stays.
Result<OptExpr> date_add_sub(std::string_view name, ast::Function& call) {
  const auto& a = call.args;
  // DATE_SUB('month', d1, d2) has no number in the middle and stays, while DATE_SUB(DAY, 5, d)
  // becomes a subtraction. Only a literal number marks an amount, so a column in that place is
  // read as DuckDB's own form. DATE_SUB with two arguments always becomes arithmetic.
  const bool own_form = (name == "DATE_SUB" && a.size() == 3 && !number_literal(a[1])) ||
                        (name == "DATE_ADD" && a.size() == 2 && a[1].is(Kind::Interval));
  if (own_form) return OptExpr{};
  return date_add_call_as_arithmetic(call);
}

Result<OptExpr> str_to_map(std::string_view, ast::Function& call) {
  // An empty result ends in an error here, whereas in most other rules it lets the call through
  // unchanged.
  if (OptExpr split = str_to_map_as_split(call, MapSplitForm::kKeyAndValueLists)) return split;
  return std::unexpected(
      SqlError::unsupported("STR_TO_MAP with these delimiters", std::string("duckdb")));
}

// Spark's and Trino's ARRAY_JOIN(a, sep) leaves NULL elements out, as ARRAY_TO_STRING does, which
// takes no text to write in their place.
Result<OptExpr> array_join(std::string_view, ast::Function& call) {
  // Dropping the third argument would change the result: for the list 1, NULL, 2 with ',' and '-'
  // the call asks for '1,-,2', but ARRAY_TO_STRING gives '1,2'.
  if (call.args.size() == 3)
    return std::unexpected(
        SqlError::unsupported("ARRAY_JOIN with a text for NULL elements", std::string("duckdb")));
  return rename_call(std::move(call), "ARRAY_TO_STRING");
}

// arraySum(arr) and arraySum(f, arr): the sum of the elements, or of f over them.
Result<OptExpr> array_sum(std::string_view, ast::Function& call) {
  auto& a = call.args;
  if (a.size() == 1) return make_call("LIST_SUM", std::move(a[0]));
  // With two arguments the first must be a written lambda; otherwise the call is passed on
  // untouched.
  if (!a[0].is(Kind::Lambda)) return OptExpr{};
  // The arguments swap places, as LIST_TRANSFORM takes the list first. arraySum(x -> x * 2, [1,
  // 2]) sums the list 2, 4 and gives 6.
  return make_call("LIST_SUM", make_call("LIST_TRANSFORM", std::move(a[1]), std::move(a[0])));
}

// The rows send four names here, so a name that is not one of the two OR forms is an AND form. The
// cast accepts numbers as conditions, as in duckdb_rewrite_aggregate.
Result<OptExpr> to_bool_aggregate(std::string_view name, ast::Function& call) {
  const bool any = name == "LOGICAL_OR" || name == "BOOLOR_AGG";
  return make_call(any ? "BOOL_OR" : "BOOL_AND",
                   duckdb_cast(std::move(call.args[0]), DataType(DataType::Boolean{})));
}

// The inner parentheses protect the operands and the outer pair protects the whole: c AND
// BOOLOR(a, b) must become c AND ((a) OR (b)), since AND binds tighter than OR.
Result<OptExpr> boolor(std::string_view, ast::Function& call) {
  return make_paren(make_binary(Kind::Or, make_paren(std::move(call.args[0])),
                                make_paren(std::move(call.args[1]))));
}

// Without the parentheses BOOLNOT(a OR b) would read NOT a OR b, which negates a alone.
Result<OptExpr> boolnot(std::string_view, ast::Function& call) {
  return Expression::make<Kind::Not>(ast::UnaryOp{.this_ = make_paren(std::move(call.args[0]))});
}

// Wraps a shift and leaves other expressions as they are, so BITAND(a << 1, b) becomes (a << 1) &
// b.
Expression paren_shift(Expression e) {
  return e.is(Kind::BitwiseLeftShift) || e.is(Kind::BitwiseRightShift) ? make_paren(std::move(e))
                                                                       : std::move(e);
}

// BITAND and BITOR parenthesise a shift operand, which binds looser than & and | in DuckDB.
Result<OptExpr> bit_binary(std::string_view name, ast::Function& call) {
  auto& a = call.args;
  if (name == "BITXOR") return make_binary(Kind::BitwiseXor, std::move(a[0]), std::move(a[1]));
  return make_binary(name == "BITAND" ? Kind::BitwiseAnd : Kind::BitwiseOr,
                     paren_shift(std::move(a[0])), paren_shift(std::move(a[1])));
}

// The parentheses make ~ apply to the whole operand: BITNOT(a + b) is ~(a + b) and not ~a + b.
Result<OptExpr> bitnot(std::string_view, ast::Function& call) {
  return Expression::make<Kind::BitwiseNot>(
      ast::UnaryOp{.this_ = make_paren(std::move(call.args[0]))});
}

// The operand appears once in the result, where x * x would write and possibly evaluate it twice.
// POWER returns DOUBLE, so the square of an integer is no longer an integer.
Result<OptExpr> square(std::string_view, ast::Function& call) {
  return make_call("POWER", std::move(call.args[0]), make_number("2"));
}

// BITMAP_BIT_POSITION(x): the bit of x within its bucket of 32768 values.
Result<OptExpr> bitmap_bit_position(std::string_view, ast::Function& call) {
  // Positive values count from 1, so 1 gives bit 0, 32768 gives 32767 and 32769 starts again at 0.
  // Zero and negative values use their magnitude: 0 gives 0 and -5 gives 5. A NULL fails the test,
  // and its ABS keeps the result NULL.
  Expression& x = call.args[0];
  Expression positive = make_binary(Kind::Gt, x.clone(), make_number("0"));
  Expression less_one = make_binary(Kind::Sub, x.clone(), make_number("1"));
  // The last use of x moves it, so both clones above have to be taken first.
  Expression magnitude = Expression::make<Kind::Abs>(ast::UnaryFunc{.this_ = std::move(x)});
  return make_binary(
      Kind::Mod,
      make_paren(make_case(std::move(positive), std::move(less_one), std::move(magnitude))),
      make_number("32768"));
}

// Text that is no number gives NULL instead of an error. The rows allow one argument only, so
// forms with a format or precision do not come here, and TRY_TO_DECIMAL(x) also yields DOUBLE.
Result<OptExpr> try_to_double(std::string_view, ast::Function& call) {
  return duckdb_try_cast(std::move(call.args[0]), DataType(DataType::Double{}));
}

// A row holds the name, the least and greatest argument count, and then either a new name or, in
// the last place, a handler. Handlers index the arguments without checking, so the least count
// must cover every index they read unguarded. Names are in capitals because the dispatcher looks
// them up that way, hence ARRAYSUM for arraySum.
constexpr CallRow kRules[] = {
    {"SKEW", 0, N, "SKEWNESS"},
    {"MAX_BY", 0, N, "ARG_MAX"},
    {"MIN_BY", 0, N, "ARG_MIN"},
    {"SUBSTR", 0, N, "SUBSTRING"},
    {"SPLIT", 0, N, "STR_SPLIT"},
    {"STRING_SPLIT", 0, N, "STR_SPLIT"},
    {"STRTOK_TO_ARRAY", 0, N, "STR_SPLIT"},
    {"REGEXP_SPLIT", 0, N, "STR_SPLIT_REGEX"},
    {"REGEXP_LIKE", 0, N, "REGEXP_MATCHES"},
    {"FLATTEN", 0, N, "UNNEST"},
    {"EXPLODE", 0, N, "UNNEST"},
    {"TO_UTF8", 0, N, "ENCODE"},
    {"FROM_UTF8", 0, N, "DECODE"},
    {"HEX_DECODE_BINARY", 0, N, "UNHEX"},
    {"EDITDIST3", 0, N, "LEVENSHTEIN"},
    {"ARBITRARY", 0, N, "ANY_VALUE"},
    {"VAR_SAMP", 0, N, "VARIANCE"},
    {"VARIANCE_POP", 0, N, "VAR_POP"},
    {"WEEKISO", 0, N, "WEEKOFYEAR"},
    {"DAYOFWEEKISO", 0, N, "ISODOW"},
    {"DAYOFWEEK_ISO", 0, N, "ISODOW"},
    {"TO_UNIXTIME", 0, N, {}, {}, epoch_of},
    {"UNIX_TIMESTAMP", 0, N, {}, {}, epoch_of},
    {"PARSE_JSON", 0, N, "JSON"},
    {"ARRAY_SIZE", 0, N, "ARRAY_LENGTH"},
    {"CARDINALITY", 0, N, "ARRAY_LENGTH"},
    {"LIST_CONTAINS", 0, N, "ARRAY_CONTAINS"},
    {"ARRAY_CONTAINS", 0, N, "ARRAY_CONTAINS"},
    {"ARRAY_JOIN", 2, 3, {}, {}, array_join},
    {"ARRAY_AGG", 0, N, "list"},
    {"ARRAY_CONSTRUCT", 0, N, "list_value"},
    {"STRING_AGG", 1, N, "LISTAGG"},
    {"GROUP_CONCAT", 1, N, "LISTAGG"},
    {"FROM_UNIXTIME", 1, N, "TO_TIMESTAMP"},
    {"APPROX_DISTINCT", 0, N, {}, {}, approx_distinct},
    {"NVL", 2, 2, {}, {}, coalesce},
    {"IFNULL", 2, 2, {}, {}, coalesce},
    {"ISNULL", 2, 2, {}, {}, coalesce},
    {"IFF", 3, 3, {}, {}, iff},
    {"NVL2", 3, 3, {}, {}, nvl2},
    {"EQUAL_NULL", 2, 2, {}, {}, equal_null},
    {"REGR_VALX", 2, 2, {}, {}, regr_val},
    {"REGR_VALY", 2, 2, {}, {}, regr_val},
    {"IS_NULL_VALUE", 1, 1, {}, {}, is_null_value},
    {"JSON_EXTRACT", 2, 2, {}, {}, json_extract_call},
    {"JSON_EXTRACT_PATH", 2, N, {}, {}, json_extract_call},
    {"JSON_EXTRACT_STRING", 2, 2, {}, {}, json_extract_call},
    {"JSON_EXTRACT_PATH_TEXT", 2, N, {}, {}, json_extract_call},
    {"ARRAY", 0, N, {}, {}, array_call},
    {"LIST_VALUE", 0, N, {}, {}, list_value},
    {"ARRAY_SORT", 1, N, {}, {}, first_argument},
    {"RANGE", 1, 1, {}, {}, from_zero},
    {"GENERATE_SERIES", 1, 1, {}, {}, from_zero},
    {"LEN", 1, 1, {}, {}, len},
    {"REPLACE", 2, 2, {}, {}, replace_with_nothing},
    {"TO_HEX", 1, 1, {}, {}, to_hex},
    {"REGEXP_EXTRACT", 3, 3, {}, {}, regexp_extract},
    {"NOW", 0, N, {}, {}, current_timestamp},
    {"GETDATE", 0, N, {}, {}, current_timestamp},
    {"CURRENT_DATE", 0, N, {}, {}, current_date},
    {"DATE_ADD", 2, 3, {}, {}, date_add_sub},
    {"DATE_SUB", 2, 3, {}, {}, date_add_sub},
    {"TO_DATE", 1, 2, {}, {}, to_date},
    {"TO_CHAR", 2, N, {}, {}, strftime_call},
    {"DATE_FORMAT", 2, N, {}, {}, strftime_call},
    {"FORMAT_DATE", 2, N, {}, {}, strftime_call},
    {"DATE_PARSE", 2, N, {}, {}, date_parse},
    {"FROM_ISO8601_TIMESTAMP", 1, 1, {}, {}, from_iso8601_timestamp},
    {"YEAROFWEEK", 1, 1, {}, {}, iso_year},
    {"YEAROFWEEKISO", 1, 1, {}, {}, iso_year},
    {"STR_TO_MAP", 0, N, {}, {}, str_to_map},
    {"ARRAYSUM", 1, 2, {}, {}, array_sum},
    {"LOGICAL_OR", 1, 1, {}, {}, to_bool_aggregate},
    {"BOOLOR_AGG", 1, 1, {}, {}, to_bool_aggregate},
    {"LOGICAL_AND", 1, 1, {}, {}, to_bool_aggregate},
    {"BOOLAND_AGG", 1, 1, {}, {}, to_bool_aggregate},
    {"BOOLOR", 2, 2, {}, {}, boolor},
    {"BOOLNOT", 1, 1, {}, {}, boolnot},
    {"BITAND", 2, 2, {}, {}, bit_binary},
    {"BITOR", 2, 2, {}, {}, bit_binary},
    {"BITXOR", 2, 2, {}, {}, bit_binary},
    {"BITNOT", 1, 1, {}, {}, bitnot},
    {"SQUARE", 1, 1, {}, {}, square},
    {"BITMAP_BIT_POSITION", 1, 1, {}, {}, bitmap_bit_position},
    {"TRY_TO_DOUBLE", 1, 1, {}, {}, try_to_double},
    {"TRY_TO_NUMBER", 1, 1, {}, {}, try_to_double},
    {"TRY_TO_NUMERIC", 1, 1, {}, {}, try_to_double},
    {"TRY_TO_DECIMAL", 1, 1, {}, {}, try_to_double},
};

}  // namespace duckdb_functions

// The span points at a constant array that lives as long as the program, so the call table may
// keep referring to it.
std::span<const CallRow> duckdb_general_rules() { return duckdb_functions::kRules; }

}  // namespace tessoran::rewrites
