// BigQuery rewrites of calls, aggregates and data types.
#include <utility>

#include "generator/text_case.h"
#include "generator/text_replace.h"
#include "parser/try.h"
#include "rewrites/bigquery/bigquery_transform.h"
#include "rewrites/common/call_table.h"
#include "rewrites/common/current_values.h"
#include "rewrites/common/date_arithmetic.h"
#include "rewrites/common/date_formats.h"
#include "rewrites/common/shared_rewrites.h"

namespace tessoran::rewrites {

using ast::DataType;
using ast::Expression;
using ast::Kind;

namespace bigquery_functions {
// As a row's upper bound this leaves the argument count open, so {"GROUP_CONCAT", 1, N, ...} takes
// one or more arguments, while a row such as 3, 3 takes exactly three. The handlers index their
// arguments without checking and rely on these bounds.
constexpr std::size_t N = kAnyCount;

// Renames, arguments kept or reordered.
constexpr CallRow kCalls[] = {
    {"APPROX_DISTINCT", 0, N, "APPROX_COUNT_DISTINCT"},
    {"ARRAY_SIZE", 1, 1, "ARRAY_LENGTH"},
    {"BITAND_AGG", 1, 1, "BIT_AND"},
    {"BITOR_AGG", 1, 1, "BIT_OR"},
    {"BITXOR_AGG", 1, 1, "BIT_XOR"},
    {"CARDINALITY", 1, 1, "ARRAY_LENGTH"},
    {"CHARACTER_LENGTH", 0, N, "LENGTH"},
    {"CHAR_LENGTH", 0, N, "LENGTH"},
    {"COUNT_IF", 0, N, "COUNTIF"},
    {"CURRENT_DATE", 1, N, "CURRENT_DATE"},
    {"DATEDIFF", 0, N, "DATE_DIFF"},
    {"DATEFROMPARTS", 3, 3, "DATE"},
    {"DATE_ADD", 0, N, "DATE_ADD"},
    {"DATE_FORMAT", 0, N, "FORMAT_DATE"},
    {"DATE_FROM_PARTS", 3, 3, "DATE"},
    {"EDITDISTANCE", 2, 2, "EDIT_DISTANCE"},
    {"FROM_UNIXTIME", 0, N, "TIMESTAMP_SECONDS"},
    {"GENERATE_SERIES", 0, N, "GENERATE_ARRAY"},
    {"GROUP_CONCAT", 1, N, "STRING_AGG"},
    {"HEX_DECODE_BINARY", 0, N, "FROM_HEX"},
    {"JSON_EXTRACT_STRING_ARRAY", 0, N, "JSON_VALUE_ARRAY"},
    {"LEVENSHTEIN", 0, N, "EDIT_DISTANCE"},
    {"MAKE_DATE", 3, 3, "DATE"},
    {"MD5", 0, N, "MD5"},
    {"NEWID", 0, N, "GENERATE_UUID", "-"},
    {"OBJECT_CONSTRUCT_KEEP_NULL", 0, N, "JSON_OBJECT"},
    {"OCTET_LENGTH", 0, N, "BYTE_LENGTH"},
    {"POSITION", 2, 2, "STRPOS", "21"},
    {"SHA", 0, N, "SHA1"},
    {"SUBSTR", 0, N, "SUBSTRING"},
    {"TIMESTAMPDIFF", 0, N, "TIMESTAMP_DIFF"},
    {"TO_TIME", 1, 1, "TIME"},
    {"UNHEX", 1, 1, "FROM_HEX"},
    {"UNIX_TIMESTAMP", 0, N, "UNIX_SECONDS"},
    {"UUID", 0, N, "GENERATE_UUID", "-"},
};

// Built-in types → BigQuery's names.
DataType custom(std::string_view name) { return DataType::Custom{.name = std::string(name)}; }

// The comparison is exact, so the caller passes a name already put through upper_name and without
// a "SAFE." prefix.
bool is_date_parsing(std::string_view upper) {
  return upper == "PARSE_DATE" || upper == "PARSE_DATETIME" || upper == "PARSE_TIMESTAMP";
}

// SHA2(x [, bits]) as the hex text of BigQuery's digest of those bits (its digests are bytes, the
// other dialects' SHA2 a hex text); 0 means 256, as in the dialects that take it. Another length
// has no digest here: refused.
Result<Expression> sha2_as_hex_digest(std::vector<Expression>& a) {
  // A single argument means 256 bits. With two, only a whole number written as a literal gives a
  // value; a computed length leaves the optional empty.
  std::optional<long long> bits = a.size() == 1 ? 256 : whole_number_literal(a[1]);
  // An empty optional does not equal 0, so a computed length is not turned into 256 here.
  if (bits == 0) bits = 256;
  // An empty optional differs from both numbers, so a computed length is refused here along with a
  // literal such as 224.
  if (bits != 256 && bits != 512)
    return std::unexpected(
        SqlError::unsupported("SHA2 of another length than 256 or 512", "bigquery"));
  // SHA2(x, 0) ends as TO_HEX(SHA256(x)) and SHA2(x, 512) as TO_HEX(SHA512(x)).
  return make_call("TO_HEX", make_call(bits == 256 ? "SHA256" : "SHA512", std::move(a[0])));
}

// DATEADD's unit words.
struct UnitWord {
  // Compared exactly with what unit_text returns, so a new entry must use the same spelling as the
  // others, in upper case.
  std::string_view word;
  ast::IntervalUnit unit;
};
// Several spellings share one unit, and the short ones are easy to confuse: M and MM are months,
// while MI and N are minutes. A word missing here makes DATEADD and TIMESTAMPADD fail, and makes
// the unit-first differences fall through to the plain renames.
constexpr UnitWord kUnitWords[] = {
    {"YY", ast::IntervalUnit::Year},
    {"YEAR", ast::IntervalUnit::Year},
    {"YYYY", ast::IntervalUnit::Year},
    {"YEARS", ast::IntervalUnit::Year},
    {"Q", ast::IntervalUnit::Quarter},
    {"QQ", ast::IntervalUnit::Quarter},
    {"QUARTER", ast::IntervalUnit::Quarter},
    {"QUARTERS", ast::IntervalUnit::Quarter},
    {"M", ast::IntervalUnit::Month},
    {"MM", ast::IntervalUnit::Month},
    {"MONTH", ast::IntervalUnit::Month},
    {"MONTHS", ast::IntervalUnit::Month},
    {"WK", ast::IntervalUnit::Week},
    {"WW", ast::IntervalUnit::Week},
    {"WEEK", ast::IntervalUnit::Week},
    {"WEEKS", ast::IntervalUnit::Week},
    {"D", ast::IntervalUnit::Day},
    {"DD", ast::IntervalUnit::Day},
    {"DAY", ast::IntervalUnit::Day},
    {"DAYS", ast::IntervalUnit::Day},
    {"HH", ast::IntervalUnit::Hour},
    {"HOUR", ast::IntervalUnit::Hour},
    {"HOURS", ast::IntervalUnit::Hour},
    {"N", ast::IntervalUnit::Minute},
    {"MI", ast::IntervalUnit::Minute},
    {"MINUTE", ast::IntervalUnit::Minute},
    {"MINUTES", ast::IntervalUnit::Minute},
    {"S", ast::IntervalUnit::Second},
    {"SS", ast::IntervalUnit::Second},
    {"SECOND", ast::IntervalUnit::Second},
    {"SECONDS", ast::IntervalUnit::Second},
    {"MS", ast::IntervalUnit::Millisecond},
    {"MILLISECOND", ast::IntervalUnit::Millisecond},
    {"MILLISECONDS", ast::IntervalUnit::Millisecond},
    {"US", ast::IntervalUnit::Microsecond},
    {"MICROSECOND", ast::IntervalUnit::Microsecond},
    {"MICROSECONDS", ast::IntervalUnit::Microsecond},
};

// The unit a unit argument names (a word, an unqualified column or a text); none for any other
// argument or word: adding or counting it in days would give another date.
std::optional<ast::IntervalUnit> unit_word(const Expression& arg) {
  const std::string word = unit_text(arg);
  for (const UnitWord& u : kUnitWords)
    if (u.word == word) return u.unit;
  // The callers treat this differently: dateadd_as_date_add turns it into an error,
  // unit_first_difference into a null answer.
  return std::nullopt;
}

Result<Expression> refuse(std::string_view what) {
  return std::unexpected(SqlError::unsupported(std::string(what), "bigquery"));
}

// DATEADD(unit, n, d) as BigQuery's DATE_ADD(d, INTERVAL n unit).
Result<Expression> dateadd_as_date_add(std::vector<Expression>& a) {
  // The unit is settled before any argument is moved. The three elements read here are guaranteed
  // by the 3, 3 rows of DATEADD and TIMESTAMPADD.
  std::optional<ast::IntervalUnit> unit = unit_word(a[0]);
  if (!unit) return refuse("DATEADD with a unit other than YEAR to MICROSECOND");
  // DATEADD(MM, 2, d) gives this_ = d, interval = 2 and unit = Month: the date comes from the last
  // argument and the amount from the middle one.
  return Expression::make<Kind::DateAdd>(
      ast::DateAddFunc{.this_ = std::move(a[2]), .interval = std::move(a[1]), .unit = *unit});
}

// DATEDIFF(unit, start, end) and TIMESTAMPDIFF(unit, start, end), unit first, as BigQuery's
// `name`(end, start, unit); null when the first argument names no unit (BigQuery's own order).
ast::OptExpr unit_first_difference(std::string_view name, std::vector<Expression>& a) {
  std::optional<ast::IntervalUnit> unit = unit_word(a[0]);
  // This must come before the moves below, because after a null answer the same call goes on to
  // the renames. DATEDIFF(e, s, DAY) leaves here when e is no unit word, and then becomes
  // DATE_DIFF with its arguments in the order they had.
  if (!unit) return std::nullopt;
  std::vector<Expression> args;
  // DATEDIFF(DD, s, e) is rebuilt from the back: e, then s, then the unit. The unit is written
  // from the enum value, so DD, DAY and DAYS all give the same word.
  args.push_back(std::move(a[2]));
  args.push_back(std::move(a[1]));
  args.push_back(make_identifier(std::string(interval_unit_name(*unit))));
  return make_call(name, std::move(args));
}

// TO_DATE and TO_TIMESTAMP of a text: a cast without a format; with a format model, BigQuery's
// PARSE_DATE / PARSE_TIMESTAMP, which take the format first and in strftime. TO_TIMESTAMP with a
// number scale reads epoch units. A computed format has no notation to convert: refused.
Result<Expression> parse_call(bool date, std::vector<Expression>& a) {
  // The timestamp is marked as having a time zone so that bigquery_rewrite_data_type names it
  // TIMESTAMP; without the mark it would become DATETIME.
  if (a.size() == 1)
    return make_cast(std::move(a[0]), date ? DataType(DataType::Date{})
                                           : DataType(DataType::Timestamp{.timezone = true}));
  // TO_DATE(x, 'model') becomes PARSE_DATE(converted model, x), so the two arguments change places
  // as well as the format changing notation.
  if (const std::string* model = string_literal_text(a[1]))
    return make_call(date ? "PARSE_DATE" : "PARSE_TIMESTAMP",
                     make_string(format_model_to_strftime(*model)), std::move(a[0]));
  // TO_TIMESTAMP(x, 3) becomes TIMESTAMP_MILLIS(x). A number means a scale for timestamps only, so
  // TO_DATE(x, 3) goes on to the refusal.
  if (std::optional<long long> scale = whole_number_literal(a[1]); scale && !date)
    return epoch_as_timestamp(std::move(a[0]), *scale);
  return refuse(date ? "TO_DATE with a computed format" : "TO_TIMESTAMP with a computed format");
}

Result<ast::OptExpr> length_node(std::string_view, ast::Function& call) {
  // Reading args[0] relies on the 1, 1 row of LEN; a row that allowed zero arguments would read
  // past the end.
  return Expression::make<Kind::Length>(ast::UnaryFunc{.this_ = std::move(call.args[0])});
}
Result<ast::OptExpr> ceil_node(std::string_view, ast::Function& call) {
  return Expression::make<Kind::Ceil>(ast::CeilFunc{.this_ = std::move(call.args[0])});
}
Result<ast::OptExpr> rand_node(std::string_view, ast::Function&) {
  // The node is built empty, so arguments given to RANDOM are not carried over.
  return Expression::make<Kind::Rand>({});
}
Result<ast::OptExpr> split_node(std::string_view, ast::Function& call) {
  auto& a = call.args;
  // SPLIT(x) gets a comma as its delimiter, so the node has one in either case. The row's range of
  // 1 to 2 arguments makes the size test sufficient.
  return Expression::make<Kind::Split>(ast::SplitFunc{
      .this_ = std::move(a[0]), .delimiter = a.size() == 2 ? std::move(a[1]) : make_string(",")});
}
Result<ast::OptExpr> date_add_node(std::string_view, ast::Function& call) {
  return dateadd_as_date_add(call.args);
}
Result<ast::OptExpr> json_extract_node(std::string_view, ast::Function& call) {
  return get_path_as_json_extract(std::move(call.args[0]), std::move(call.args[1]));
}
Result<ast::OptExpr> edit_distance_with_maximum(std::string_view, ast::Function& call) {
  // BigQuery takes the limit by name, so EDITDISTANCE(a, b, 5) becomes EDIT_DISTANCE(a, b,
  // max_distance => 5). The form with two arguments does not come here but matches its row in
  // kCalls.
  call.args[2] = Expression::make<Kind::NamedArgument>(ast::NamedArgument{
      .name = ast::Identifier::new_("max_distance"), .value = std::move(call.args[2])});
  return rename_call(std::move(call), "EDIT_DISTANCE");
}
Result<ast::OptExpr> parse_date_or_timestamp(std::string_view name, ast::Function& call) {
  // One handler serves two rows and tells them apart by name: anything other than TO_DATE is
  // treated as a timestamp, which matters when adding a row.
  return parse_call(name == "TO_DATE", call.args);
}
Result<ast::OptExpr> sha2_node(std::string_view, ast::Function& call) {
  return sha2_as_hex_digest(call.args);
}
// DATEDIFF(end, start) counts the days from start to end, DATE_DIFF's order with its unit last.
Result<ast::OptExpr> day_difference(std::string_view, ast::Function& call) {
  // DATEDIFF(e, s) becomes DATE_DIFF(e, s, DAY). The unit is an identifier, not a string, because
  // BigQuery expects a bare word there.
  call.args.push_back(make_identifier("DAY"));
  return rename_call(std::move(call), "DATE_DIFF");
}
Result<ast::OptExpr> unit_first(std::string_view name, ast::Function& call) {
  // Every name but DATEDIFF gives TIMESTAMP_DIFF, so another row using this handler needs its own
  // case.
  return unit_first_difference(name == "DATEDIFF" ? "DATE_DIFF" : "TIMESTAMP_DIFF", call.args);
}

// Another dialect's STRFTIME: BigQuery has no such call, its FORMAT_* calls take the format first.
Result<ast::OptExpr> strftime_call(std::string_view name, ast::Function&) {
  // The answer is an error rather than null, which stops the rewrite instead of letting the call
  // through under its old name.
  return unsupported(std::string(name) + " with this format", DialectType::BigQuery);
}

// Rules that build a node or reorder the arguments; a rule answers null to leave the call to the
// renames.
constexpr CallRow kRules[] = {
    {"CEILING", 1, 1, {}, {}, ceil_node},
    {"DATEADD", 3, 3, {}, {}, date_add_node},
    {"DATEDIFF", 2, 2, {}, {}, day_difference},
    {"DATEDIFF", 3, 3, {}, {}, unit_first},
    {"EDITDISTANCE", 3, 3, {}, {}, edit_distance_with_maximum},
    {"GET_PATH", 2, 2, {}, {}, json_extract_node},
    {"LEN", 1, 1, {}, {}, length_node},
    {"RANDOM", 0, N, {}, {}, rand_node},
    {"SHA2", 1, 2, {}, {}, sha2_node},
    {"SPLIT", 1, 2, {}, {}, split_node},
    {"STRFTIME", 2, 2, {}, {}, strftime_call},
    {"TIMESTAMPADD", 3, 3, {}, {}, date_add_node},
    {"TIMESTAMPDIFF", 3, 3, {}, {}, unit_first},
    {"TO_DATE", 1, 2, {}, {}, parse_date_or_timestamp},
    {"TO_TIMESTAMP", 1, 2, {}, {}, parse_date_or_timestamp},
};

}  // namespace bigquery_functions

// Scale is the number of decimal digits below a second: 0, 3 and 6 have their own BigQuery calls,
// and other scales are first divided down to seconds.
Expression epoch_as_timestamp(Expression value, long long scale) {
  if (scale == 0) return make_call("TIMESTAMP_SECONDS", std::move(value));
  if (scale == 3) return make_call("TIMESTAMP_MILLIS", std::move(value));
  if (scale == 6) return make_call("TIMESTAMP_MICROS", std::move(value));
  // With scale 9, 1700000000000000000 is divided by POWER(10, 9) and gives 1700000000 seconds.
  Expression power = make_call("POWER", make_number("10"), make_number(std::to_string(scale)));
  Expression seconds = make_binary(Kind::Div, std::move(value), std::move(power));
  // The division yields a floating-point value while TIMESTAMP_SECONDS takes INT64, hence the
  // cast; fractions of a second are lost in it.
  return make_call("TIMESTAMP_SECONDS",
                   make_cast(std::move(seconds), bigquery_functions::custom("INT64")));
}

// Only a literal path can be given its root here; a computed path is passed on as it stands.
Expression get_path_as_json_extract(Expression object, Expression path) {
  if (const std::string* text = string_literal_text(path))
    path = make_string(json_path_with_root(*text));
  return Expression::make<Kind::JsonExtract>(
      ast::JsonExtractFunc{.this_ = std::move(object), .path = std::move(path)});
}

// Only the first argument is looked at, since that is where the PARSE_ calls hold their format. An
// empty list or a computed format comes back unchanged.
std::vector<Expression> collapse_strftime_shorthands(std::vector<Expression> args) {
  if (args.empty()) return args;
  auto* literal = args[0].try_get<Kind::Literal>();
  if (!literal || literal->kind != ast::LiteralKind::String) return args;
  // "%Y-%m-%d %H:%M:%S" becomes "%F %T", while a partial pattern such as "%Y-%m" stays. The two
  // patterns share no text, so the order of the replacements does not matter.
  literal->text =
      gen::replace_all(gen::replace_all(literal->text, "%Y-%m-%d", "%F"), "%H:%M:%S", "%T");
  return args;
}

Expression bigquery_rewrite_method_call(ast::MethodCall call) {
  const auto* column = call.this_.try_get<Kind::Column>();
  // SAFE.PARSE_DATE(...) can arrive as a method call on a column named safe, in any letter case.
  // It gets the same format treatment as the plain call in bigquery_rewrite_function; other method
  // calls are rebuilt as they were.
  if (column && gen::iequals(column->name.name, "safe") &&
      bigquery_functions::is_date_parsing(upper_name(call.method.name)))
    call.args = collapse_strftime_shorthands(std::move(call.args));
  return Expression::make<Kind::MethodCall>(std::move(call));
}

Result<Expression> bigquery_rewrite_function(ast::Function call) {
  const std::string name = upper_name(call.name);
  // The checks run in a fixed order and the first answer wins: null replacements, current values,
  // date parsing, then the table. A table row for a name that an earlier check answers is
  // therefore not reached.
  if (ast::OptExpr out = null_replacement_call_as_coalesce(call, {})) return std::move(*out);
  if (ast::OptExpr out = current_value_call(DialectType::BigQuery, call)) return std::move(*out);
  // "SAFE." has five characters, so substr(5) turns SAFE.PARSE_DATE into PARSE_DATE for the check.
  // The call itself keeps its full name.
  if (bigquery_functions::is_date_parsing(name) ||
      (name.starts_with("SAFE.") && bigquery_functions::is_date_parsing(name.substr(5)))) {
    call.args = collapse_strftime_shorthands(std::move(call.args));
    return Expression::make<Kind::Function>(std::move(call));
  }
  // Built once, on the first call that gets this far, and deliberately not deleted, so no
  // destructor runs at program exit. Names such as DATEDIFF and TIMESTAMPDIFF are in both lists:
  // the rules handle special forms and the renames the rest.
  static const CallTable& table =
      *new CallTable({bigquery_functions::kRules, bigquery_functions::kCalls});
  TESSORAN_TRY(ast::OptExpr out, table.apply(name, call));
  if (out) return std::move(*out);
  // The call is used again here, so a handler that answers null must not have moved anything out
  // of it.
  return Expression::make<Kind::Function>(std::move(call));
}

Expression bigquery_rewrite_aggregate(ast::AggregateFunction agg) {
  const std::string name = upper_name(agg.name);
  if (name == "GROUP_CONCAT" && !agg.args.empty())
    return make_call("STRING_AGG", std::move(agg.args));
  // Other dialects' names of BigQuery's aggregates of two arguments, their clauses kept.
  static constexpr Rename kAggregates[] = {
      {"APPROX_TOP_K", "APPROX_TOP_COUNT"}, {"ARG_MAX", "MAX_BY"}, {"ARG_MIN", "MIN_BY"}};
  // The count matters: ARG_MAX(x, y) becomes MAX_BY(x, y), but with a third argument the name
  // stays as it is. Only the name is changed, which is how the other parts of the aggregate
  // survive.
  if (std::string_view to = find_rename(kAggregates, name); !to.empty() && agg.args.size() == 2)
    agg.name = std::string(to);
  return Expression::make<Kind::AggregateFunction>(std::move(agg));
}

DataType bigquery_rewrite_data_type(DataType type) {
  if (type.is<DataType::Boolean>()) return bigquery_functions::custom("BOOL");
  // The integer widths merge because BigQuery has a single integer type, INT64.
  if (type.is<DataType::TinyInt>() || type.is<DataType::SmallInt>() || type.is<DataType::Int>() ||
      type.is<DataType::BigInt>())
    return bigquery_functions::custom("INT64");
  if (type.is<DataType::Float>() || type.is<DataType::Double>())
    return bigquery_functions::custom("FLOAT64");
  // The result carries a name only, so a precision, scale or length held by the source type is not
  // written out; the same goes for the string and byte types below.
  if (type.is<DataType::Decimal>()) return bigquery_functions::custom("NUMERIC");
  if (type.is<DataType::Char>() || type.is<DataType::VarChar>() || type.is<DataType::String>() ||
      type.is<DataType::Text>() || type.is<DataType::Uuid>())
    return bigquery_functions::custom("STRING");
  if (type.is<DataType::Binary>() || type.is<DataType::VarBinary>() || type.is<DataType::Blob>())
    return bigquery_functions::custom("BYTES");
  // BigQuery's TIMESTAMP is an instant; a timestamp without a zone is its DATETIME.
  if (const auto* ts = type.if_<DataType::Timestamp>())
    return bigquery_functions::custom(ts->timezone ? "TIMESTAMP" : "DATETIME");
  // Names without a built-in type arrive as Custom and are compared without regard to case.
  if (auto* c = type.if_<DataType::Custom>()) {
    if (gen::iequals(c->name, "timestamptz")) return bigquery_functions::custom("TIMESTAMP");
    if (gen::iequals(c->name, "record")) return bigquery_functions::custom("STRUCT");
    // BYTEINT, and the MySQL family's UNSIGNED cast target (written as the target's BIGINT).
    if (gen::iequals(c->name, "byteint") || gen::iequals(c->name, "unsigned"))
      return bigquery_functions::custom("INT64");
  }
  // Types with no rule, such as Date, pass through. So do the names produced above, none of which
  // matches a custom name tested here, so rewriting a type twice gives the same result as once.
  return type;
}

}  // namespace tessoran::rewrites
