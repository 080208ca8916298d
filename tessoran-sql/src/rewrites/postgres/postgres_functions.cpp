// PostgreSQL rewrites of function calls, aggregates and data types.
#include <array>
#include <utility>

#include "generator/text_case.h"
#include "parser/try.h"
#include "rewrites/common/call_table.h"
#include "rewrites/common/current_values.h"
#include "rewrites/common/date_arithmetic.h"
#include "rewrites/common/date_formats.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/postgres/postgres_transform.h"

namespace tessoran::rewrites {

using ast::DataType;
using ast::Expression;
using ast::Kind;

namespace postgres_functions {

constexpr std::size_t kAny = kAnyCount;

// Used where AGE is written, which works on timestamps, so that text or date operands are read as
// such.
Expression timestamp_cast(Expression e) {
  return make_cast(std::move(e), DataType(DataType::Timestamp{}));
}

// DATE_PART('epoch', e) gives the seconds since 1970-01-01 00:00:00 UTC, which is what
// UNIX_TIMESTAMP counts.
Expression epoch_part(Expression e) {
  return make_call("DATE_PART", make_string("epoch"), std::move(e));
}

// Gives an upper-case unit name from whatever the parser made of the unit word. Known units come
// first, so they get one spelling; after that the word itself is used.
std::string unit_name(const Expression& unit) {
  if (std::optional<ast::IntervalUnit> known = unit_of_argument(unit))
    return std::string(interval_unit_name(*known));
  if (auto* id = unit.try_get<Kind::Identifier>()) return gen::to_upper(id->name);
  // A bare word may have been read as a column. One with a table in front is a real column, not a
  // unit, and is passed over.
  if (auto* column = unit.try_get<Kind::Column>(); column && !column->table)
    return gen::to_upper(column->name.name);
  // An argument that names no unit at all is counted in days.
  return "DAY";
}

// Aggregates by name → the typed aggregate PostgreSQL writes.
struct AggTarget {
  // Upper case, to match the result of `upper_name`.
  std::string_view from;
  // Must be a kind that stores an `AggFunc`, because the node is built as a Sum with that payload
  // and then only retagged.
  Kind to;
};
// Read by both `aggregate_node`, for plain calls, and `postgres_rewrite_aggregate`. A name added
// here works for aggregates at once, but a plain call also needs a row in `kRules`. The array's
// size has to grow with it.
constexpr std::array<AggTarget, 6> kAggregates{{
    {"COLLECT_LIST", Kind::ArrayAgg},
    {"STDEV", Kind::Stddev},
    {"STDEVP", Kind::StddevPop},
    {"VAR", Kind::VarSamp},
    {"VARIANCE", Kind::VarSamp},
    {"VARP", Kind::VarPop},
}};

// SHA2(text, bits) is the hex text of the digest of that many bits (0 or none means 256), as in
// the dialects that have it; PostgreSQL's digests take and give bytes. Null for another length,
// which stays the call as written.
ast::OptExpr sha2_as_hex(std::vector<Expression>& a) {
  static constexpr std::pair<long long, std::string_view> kDigests[] = {
      {0, "SHA256"}, {224, "SHA224"}, {256, "SHA256"}, {384, "SHA384"}, {512, "SHA512"}};
  // A single argument means 256 bits. A length that is no whole-number literal gives an empty
  // value, which equals no row below, so the call is declined.
  const std::optional<long long> bits = a.size() == 1 ? 256 : whole_number_literal(a[1]);
  for (const auto& [length, digest] : kDigests) {
    if (bits != length) continue;
    // The text is moved only after a length has matched, so a declined call still has its
    // arguments. SHA2(x, 384) becomes ENCODE(SHA384(CONVERT_TO(x, 'UTF8')), 'hex').
    Expression bytes = make_call("CONVERT_TO", std::move(a[0]), make_string("UTF8"));
    return make_call("ENCODE", make_call(digest, std::move(bytes)), make_string("hex"));
  }
  return std::nullopt;
}

using Args = std::vector<Expression>;

Result<ast::OptExpr> sha2_call(std::string_view, ast::Function& call) {
  return sha2_as_hex(call.args);
}

Result<ast::OptExpr> aggregate_node(std::string_view name, ast::Function& call) {
  for (const AggTarget& t : kAggregates) {
    if (name != t.from) continue;
    // The kind is a template argument of `make` and has to be known when compiling, while the
    // target is looked up at run time. So a Sum is built, which has the same payload, and then
    // retagged.
    Expression out = Expression::make<Kind::Sum>(ast::AggFunc{.this_ = std::move(call.args[0])});
    out.retag(t.to);
    return out;
  }
  // Reached only if a row names this rule for an aggregate that `kAggregates` does not list.
  return std::nullopt;
}

Result<ast::OptExpr> length_node(std::string_view, ast::Function& call) {
  return Expression::make<Kind::Length>(ast::UnaryFunc{.this_ = std::move(call.args[0])});
}

Result<ast::OptExpr> ceil_node(std::string_view, ast::Function& call) {
  return Expression::make<Kind::Ceil>(ast::CeilFunc{.this_ = std::move(call.args[0])});
}

// Null unless the format is a string literal. No later row takes DATE_FORMAT, so such a call keeps
// its name and arguments.
Result<ast::OptExpr> date_format_call(std::string_view, ast::Function& call) {
  return postgres_date_format_call(call);
}

Result<ast::OptExpr> strftime_call(std::string_view, ast::Function& call) {
  return postgres_strftime_call(call);
}

Result<ast::OptExpr> random_node(std::string_view, ast::Function&) {
  return Expression::make<Kind::Random>({});
}

// Keywords here: CURRENT_USER() does not parse.
Result<ast::OptExpr> user_keyword(std::string_view, ast::Function& call) {
  // The call stays a function node and just loses its parentheses: CURRENT_USER() is written
  // CURRENT_USER.
  call.no_parens = true;
  return Expression::make<Kind::Function>(std::move(call));
}

Result<ast::OptExpr> path_keys_call(std::string_view, ast::Function& call) {
  // The path becomes one argument per key, and the document is then put back in front, since
  // JSON_EXTRACT_PATH takes it first.
  Args args = postgres_path_keys(std::move(call.args[1]));
  args.insert(args.begin(), std::move(call.args[0]));
  return make_call("JSON_EXTRACT_PATH", std::move(args));
}

Result<ast::OptExpr> array_cat_call(std::string_view, ast::Function& call) {
  // The row asks for at least two arguments, so `array_cat` has the first array it needs.
  return array_cat(std::move(call.args));
}

Result<ast::OptExpr> random_uuid(std::string_view, ast::Function&) {
  return make_call("GEN_RANDOM_UUID", Args{});
}

Result<ast::OptExpr> trim_node(std::string_view, ast::Function& call) {
  auto& a = call.args;
  // TRIM(s, c) becomes TRIM(BOTH c FROM s), which puts the characters before the text and says
  // that both ends are trimmed.
  return Expression::make<Kind::Trim>(ast::TrimFunc{.this_ = std::move(a[0]),
                                                    .characters = std::move(a[1]),
                                                    .position = ast::TrimPosition::Both,
                                                    .sql_standard_syntax = true});
}

// DATEDIFF(end, start) of two arguments counts days, as date subtraction does.
Result<ast::OptExpr> day_difference(std::string_view, ast::Function& call) {
  auto& a = call.args;
  // The casts drop the time of day, so 01:00 on 2 March less 23:00 on 1 March is 1, and the result
  // is a whole number, not an interval. The parentheses keep the difference together inside a
  // larger expression such as 10 - DATEDIFF(a, b).
  return make_paren(make_binary(Kind::Sub, make_cast(std::move(a[0]), DataType::Date{}),
                                make_cast(std::move(a[1]), DataType::Date{})));
}

Result<ast::OptExpr> unit_difference(std::string_view, ast::Function& call) {
  // The arguments are unit, start, end, while the helpers take the end first, hence a[2] before
  // a[1].
  auto& a = call.args;
  // A unit the helper cannot count gives null, and AGE then writes the difference as an interval.
  // The fallback reads the same two operands, so it depends on their being left whole.
  if (ast::OptExpr diff = postgres_date_boundaries(unit_name(a[0]), a[2], a[1])) return diff;
  return make_call("AGE", timestamp_cast(std::move(a[2])), timestamp_cast(std::move(a[1])));
}

// TIMESTAMPDIFF counts whole units, as the AGE forms of the difference do.
Result<ast::OptExpr> whole_unit_difference(std::string_view, ast::Function& call) {
  auto& a = call.args;
  return postgres_date_difference(unit_name(a[0]), a[2], a[1]);
}

// REGEXP_REPLACE(s, p, r, start, 0, flags): occurrence 0 replaces every match, which the flag
// 'g' says here.
Result<ast::OptExpr> replace_every_match(std::string_view, ast::Function& call) {
  auto& a = call.args;
  // Six arguments are certain from the row. An occurrence other than a literal 0, or one that is
  // not a literal, is declined before anything has changed.
  if (whole_number_literal(a[4]) != 0) return std::nullopt;
  const std::string* flags = string_literal_text(a[5]);
  std::string text = flags ? *flags : std::string();
  // Flags 'i' become 'ig', and a text that already has 'g' is not given a second one.
  if (text.find('g') == std::string::npos) text += 'g';
  // Stored before the erase below, which shifts the positions. REGEXP_REPLACE(s, p, r, 1, 0, 'i')
  // loses its start and occurrence and ends as REGEXP_REPLACE(s, p, r, 'ig'); with a start of 5
  // all six arguments stay.
  a[5] = make_string(std::move(text));
  // From the first character, the four-argument form every version reads says the same.
  if (whole_number_literal(a[3]) == 1) a.erase(a.begin() + 3, a.begin() + 5);
  return rename_call(std::move(call), "REGEXP_REPLACE");
}

Result<ast::OptExpr> epoch_now(std::string_view, ast::Function&) {
  return epoch_part(Expression::make<Kind::CurrentTimestamp>({}));
}

Result<ast::OptExpr> epoch_of(std::string_view, ast::Function& call) {
  return epoch_part(std::move(call.args[0]));
}

// The call rules: a call takes the first row of its name whose argument counts it meets. A row
// without a rule renames the call, arguments kept.
constexpr CallRow kRules[] = {
    {"ARRAY_CONCAT", 2, kAny, {}, {}, array_cat_call},
    // An array's element count; PostgreSQL's ARRAY_LENGTH names the dimension too.
    {"ARRAY_LENGTH", 1, 1, "CARDINALITY"},
    // Spark's and Trino's: NULL elements left out, or replaced by the third argument.
    {"ARRAY_JOIN", 2, 3, "ARRAY_TO_STRING"},
    {"ATAN", 2, 2, "ATAN2"},
    {"CEILING", 1, 1, {}, {}, ceil_node},
    {"CHARACTER_LENGTH", 1, 1, {}, {}, length_node},
    {"CHAR_LENGTH", 1, 1, {}, {}, length_node},
    {"COLLECT_LIST", 1, 1, {}, {}, aggregate_node},
    {"CURRENT_USER", 0, 0, {}, {}, user_keyword},
    {"DATEDIFF", 2, 2, {}, {}, day_difference},
    {"DATEDIFF", 3, kAny, {}, {}, unit_difference},
    {"DATE_FORMAT", 0, kAny, {}, {}, date_format_call},
    {"EDITDISTANCE", 2, 2, "LEVENSHTEIN"},
    {"EDITDISTANCE", 3, 3, "LEVENSHTEIN_LESS_EQUAL"},
    {"FROM_UNIXTIME", 0, kAny, "TO_TIMESTAMP"},
    {"GENERATE_UUID", 0, kAny, {}, {}, random_uuid},
    {"GET_PATH", 2, 2, {}, {}, path_keys_call},
    {"GROUP_CONCAT", 1, kAny, "STRING_AGG"},
    {"LEN", 1, 1, {}, {}, length_node},
    {"NEWID", 0, kAny, {}, {}, random_uuid},
    {"RAND", 0, kAny, {}, {}, random_node},
    {"REGEXP_REPLACE", 6, 6, {}, {}, replace_every_match},
    {"SESSION_USER", 0, 0, {}, {}, user_keyword},
    {"SHA2", 1, 2, {}, {}, sha2_call},
    {"SHA256", 1, 1, "SHA256"},
    {"STDEV", 1, 1, {}, {}, aggregate_node},
    {"STDEVP", 1, 1, {}, {}, aggregate_node},
    {"STRFTIME", 0, kAny, {}, {}, strftime_call},
    {"SUBSTR", 0, kAny, "SUBSTRING"},
    {"TIMEFROMPARTS", 3, 3, "MAKE_TIME"},
    {"TIMESTAMPDIFF", 3, 3, {}, {}, whole_unit_difference},
    {"TIME_FROM_PARTS", 3, 3, "MAKE_TIME"},
    {"TRIM", 2, 2, {}, {}, trim_node},
    // The code point of the first character, as UNICODE gives it.
    {"UNICODE", 1, 1, "ASCII"},
    {"UNIX_TIMESTAMP", 0, 0, {}, {}, epoch_now},
    {"UNIX_TIMESTAMP", 1, 1, {}, {}, epoch_of},
    {"UUID", 0, kAny, {}, {}, random_uuid},
    {"VAR", 1, 1, {}, {}, aggregate_node},
    {"VARIANCE", 1, 1, {}, {}, aggregate_node},
    {"VARP", 1, 1, {}, {}, aggregate_node},
};

}  // namespace postgres_functions

// Nests from the left, since ARRAY_CAT joins two arrays at a time: a, b, c become
// ARRAY_CAT(ARRAY_CAT(a, b), c). The list must not be empty; a single array comes back as it is.
Expression array_cat(std::vector<Expression> arrays) {
  Expression out = std::move(arrays[0]);
  for (std::size_t i = 1; i < arrays.size(); ++i)
    out = make_call("ARRAY_CAT", std::move(out), std::move(arrays[i]));
  return out;
}

// The format has to be a string literal, as its text is dereferenced without a check. Both callers
// in this file see to that before they get here.
Expression postgres_time_to_char(Expression value, const Expression& strftime_format) {
  // Held in a variable because the text read on the next line lives inside it.
  const Expression expanded = duckdb_expand_format_shorthands(strftime_format);
  return Expression::make<Kind::TimeToStr>(
      ast::TimeToStr{.this_ = std::move(value), .format = *string_literal_text(expanded)});
}

ast::OptExpr postgres_date_format_call(ast::Function& call) {
  // Without exactly two arguments and a literal format the call is declined untouched, and the
  // caller decides what becomes of it.
  const std::string* text = call.args.size() == 2 ? string_literal_text(call.args[1]) : nullptr;
  if (!text) return std::nullopt;
  // A '%' tells the two format languages apart. Text without one, such as yyyy-MM-dd, is read as a
  // Java pattern and goes to TO_CHAR as a format model; otherwise the codes are first turned into
  // strftime's.
  if (text->find('%') == std::string::npos)
    return make_call("TO_CHAR", std::move(call.args[0]),
                     make_string(java_pattern_to_format_model(*text)));
  // DATE_FORMAT's %-codes are MySQL's (%M the month's name, %i minutes).
  return postgres_time_to_char(std::move(call.args[0]),
                               make_string(mysql_codes_to_strftime(*text)));
}

ast::OptExpr postgres_strftime_call(ast::Function& call) {
  // The helper sorts out which argument is the value and which the format. Null means it could
  // not, and the call stays as written.
  auto parts = strftime_arguments(call);
  if (!parts) return std::nullopt;
  return postgres_time_to_char(std::move(parts->value), parts->format);
}

Result<Expression> postgres_rewrite_function(ast::Function call) {
  // Built once, on first use, and never destroyed, so it can still be read while the program
  // exits.
  static const CallTable& table = *new CallTable({postgres_functions::kRules});
  // The table goes first, so CURRENT_USER and SESSION_USER without arguments are settled by their
  // rows before the current-value helper is asked. When a rule declines, the call must still be
  // whole for the steps after it.
  TESSORAN_TRY(ast::OptExpr ruled, table.apply(upper_name(call.name), call));
  if (ruled) return std::move(*ruled);
  if (ast::OptExpr out = current_value_call(DialectType::Postgres, call)) return std::move(*out);
  // Date addition has no row in the table, so it is tried last, before the call is given back
  // unchanged.
  if (ast::OptExpr out = date_add_call_as_arithmetic(call)) return std::move(*out);
  return Expression::make<Kind::Function>(std::move(call));
}

Expression postgres_rewrite_aggregate(ast::AggregateFunction agg) {
  // Guards the reads of args[0] below; an aggregate without arguments has nothing to rewrite.
  if (agg.args.empty()) return Expression::make<Kind::AggregateFunction>(std::move(agg));
  const std::string name = upper_name(agg.name);
  for (const postgres_functions::AggTarget& t : postgres_functions::kAggregates) {
    if (name != t.from) continue;
    // Unlike a plain call, an aggregate can carry DISTINCT and a FILTER clause, so both are copied
    // to the typed node: VAR(DISTINCT x) stays distinct.
    Expression out = Expression::make<Kind::Sum>(ast::AggFunc{.this_ = std::move(agg.args[0]),
                                                              .distinct = agg.distinct,
                                                              .filter = std::move(agg.filter)});
    out.retag(t.to);
    return out;
  }
  if (name == "COUNT_IF")
    return make_count_if_sum(std::move(agg.args[0]), agg.distinct, std::move(agg.filter));
  // Spark's set of the group's values: the array of its distinct values.
  if (name == "COLLECT_SET" && agg.args.size() == 1)
    return Expression::make<Kind::ArrayAgg>(ast::AggFunc{
        .this_ = std::move(agg.args[0]), .distinct = true, .filter = std::move(agg.filter)});
  if (name == "GROUP_CONCAT" || name == "LISTAGG") {
    // STRING_AGG in PostgreSQL cannot be called without a delimiter, so a one-argument call gets
    // ','.
    if (agg.args.size() == 1) agg.args.push_back(make_string(","));
    // STRING_AGG takes text, so a number has to be cast. With both DISTINCT and ORDER BY the cast
    // is left out: PostgreSQL then wants the sort expression to be among the arguments, and a cast
    // argument would no longer equal it.
    if (!agg.distinct || agg.order_by.empty()) agg.args[0] = as_text(std::move(agg.args[0]));
    agg.name = "STRING_AGG";
    return Expression::make<Kind::AggregateFunction>(std::move(agg));
  }
  // Snowflake's BOOLAND_AGG and BOOLOR_AGG take numbers too (0 is false), which PostgreSQL's
  // aggregates read only as truth values.
  if ((name == "BOOLAND_AGG" || name == "BOOLOR_AGG") && agg.args.size() == 1)
    agg.args[0] = make_cast(std::move(agg.args[0]), DataType(DataType::Boolean{}));
  // Only the names change from here on, so DISTINCT, FILTER and ordering stay with the aggregate.
  // BOOLAND_AGG(x) ends as BOOL_AND(CAST(x AS BOOLEAN)), and a name that none of the rules knows
  // is returned as it came.
  if (name == "LOGICAL_AND" || name == "BOOLAND_AGG")
    agg.name = "BOOL_AND";
  else if (name == "LOGICAL_OR" || name == "BOOLOR_AGG")
    agg.name = "BOOL_OR";
  return Expression::make<Kind::AggregateFunction>(std::move(agg));
}

namespace postgres_functions {

// REAL, FLOAT4 and FLOAT(1) to FLOAT(24) are four-byte floats; a plain FLOAT is PostgreSQL's
// eight-byte one.
bool single_precision(const DataType::Float& f) {
  // FLOAT(24) is REAL and FLOAT(25) is not; a missing precision counts as double unless the type
  // was spelled REAL.
  return f.real_spelling || (f.precision && *f.precision <= 24);
}

}  // namespace postgres_functions

Expression postgres_rewrite_data_type(DataType type) {
  // For names PostgreSQL spells in its own way, given as the exact text to write.
  auto custom = [](std::string_view name) {
    return DataType(DataType::Custom{.name = std::string(name)});
  };
  DataType out = std::move(type);
  // PostgreSQL has no one-byte integer, so the next wider type is used. The order of the tests
  // matters for floats: the single-precision one has to come before the general Float test, which
  // would otherwise make each of them DOUBLE PRECISION.
  if (out.is<DataType::TinyInt>())
    out = DataType::SmallInt{};
  else if (const auto* f = out.if_<DataType::Float>();
           f && postgres_functions::single_precision(*f))
    out = custom("REAL");
  else if (out.is<DataType::Float>() || out.is<DataType::Double>())
    out = custom("DOUBLE PRECISION");
  else if (out.is<DataType::Binary>() || out.is<DataType::VarBinary>() || out.is<DataType::Blob>())
    out = custom("BYTEA");
  else if (auto* c = out.if_<DataType::Custom>()) {
    // A separate copy, because each assignment to `out` below replaces the custom type that `c`
    // points into.
    const std::string name = gen::to_upper(c->name);
    // The digit in these names counts bytes, not bits: INT8 is BIGINT and FLOAT4 is REAL.
    if (name == "INT8")
      out = DataType::BigInt{};
    else if (name == "INT4")
      out = DataType::Int{};
    else if (name == "INT2")
      out = DataType::SmallInt{};
    else if (name == "FLOAT8")
      out = custom("DOUBLE PRECISION");
    else if (name == "FLOAT4")
      out = custom("REAL");
    else if (name == "DATETIME" || name == "DATETIME2" || name == "SMALLDATETIME")
      out = DataType::Timestamp{};
    else if (name == "DATETIMEOFFSET")
      out = DataType::Timestamp{.timezone = true};
  }
  // A type that matched no branch is wrapped unchanged.
  return Expression::make<Kind::DataType>(std::move(out));
}

// True for a parsed path, a string or a number without a leading minus: 'a' and 0 pass, -1 does
// not. A column or any other expression is refused.
bool postgres_is_json_path_argument(const Expression& path) {
  if (path.is(Kind::JSONPath)) return true;
  const auto* literal = path.try_get<Kind::Literal>();
  if (!literal) return false;
  if (literal->kind == ast::LiteralKind::String) return true;
  return literal->kind == ast::LiteralKind::Number &&
         (literal->text.empty() || literal->text.front() != '-');
}

}  // namespace tessoran::rewrites
