// BigQuery rewrites of calls, aggregates and data types.
#include <utility>

#include "generator/text_case.h"
#include "rewrites/bigquery/bigquery_transform.h"
#include "rewrites/common/current_values.h"
#include "rewrites/common/shared_rewrites.h"

namespace tessoran::rewrites {
namespace {

using ast::DataType;
using ast::Expression;
using ast::Kind;
constexpr std::size_t N = kAnyCount;

constexpr CallRule kCalls[] = {
    {"SHA", 0, N, "SHA1"},
    {"MD5", 0, N, "MD5"},
    {"SUBSTR", 0, N, "SUBSTRING"},
    {"TO_DATE", 0, N, "PARSE_DATE"},
    {"TO_TIME", 1, 1, "TIME"},
    {"TO_TIMESTAMP", 0, N, "PARSE_TIMESTAMP"},
    {"COUNT_IF", 0, N, "COUNTIF"},
    {"DATE_ADD", 0, N, "DATE_ADD"},
    {"DATEDIFF", 0, N, "DATE_DIFF"},
    {"DATE_FORMAT", 0, N, "FORMAT_DATE"},
    {"TIMESTAMPDIFF", 0, N, "TIMESTAMP_DIFF"},
    {"FROM_UNIXTIME", 0, N, "TIMESTAMP_SECONDS"},
    {"UNIX_TIMESTAMP", 0, N, "UNIX_SECONDS"},
    {"CURRENT_DATE", 1, N, "CURRENT_DATE"},
    {"LEVENSHTEIN", 0, N, "EDIT_DISTANCE"},
    {"EDITDISTANCE", 2, 2, "EDIT_DISTANCE"},
    {"CHAR_LENGTH", 0, N, "LENGTH"},
    {"CHARACTER_LENGTH", 0, N, "LENGTH"},
    {"OCTET_LENGTH", 0, N, "BYTE_LENGTH"},
    {"GROUP_CONCAT", 1, N, "STRING_AGG"},
    {"GENERATE_SERIES", 0, N, "GENERATE_ARRAY"},
    {"APPROX_DISTINCT", 0, N, "APPROX_COUNT_DISTINCT"},
    {"HEX_DECODE_BINARY", 0, N, "FROM_HEX"},
    {"JSON_EXTRACT_STRING_ARRAY", 0, N, "JSON_VALUE_ARRAY"},
    {"OBJECT_CONSTRUCT_KEEP_NULL", 0, N, "JSON_OBJECT"},
    {"UUID", 0, N, "GENERATE_UUID", "-"},
    {"NEWID", 0, N, "GENERATE_UUID", "-"},
    {"POSITION", 2, 2, "STRPOS", "21"},
    {"CARDINALITY", 1, 1, "ARRAY_LENGTH"},
    {"ARRAY_SIZE", 1, 1, "ARRAY_LENGTH"},
};

// Built-in types → BigQuery's names.
DataType custom(std::string_view name) { return DataType::Custom{.name = std::string(name)}; }

// Replaces every `from` in `text` by `to`.
void replace_all(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

bool is_date_parsing(std::string_view upper) {
  return upper == "PARSE_DATE" || upper == "PARSE_DATETIME" || upper == "PARSE_TIMESTAMP";
}

// SHA2(x [, bits]) as the hex text of BigQuery's digest of those bits (its digests are bytes, the
// other dialects' SHA2 a hex text); 0 means 256, as in the dialects that take it. Another length
// has no digest here: refused.
Result<Expression> sha2_as_hex_digest(std::vector<Expression>& a) {
  std::optional<long long> bits = a.size() == 1 ? 256 : whole_number_literal(a[1]);
  if (bits == 0) bits = 256;
  if (bits != 256 && bits != 512)
    return std::unexpected(
        SqlError::unsupported("SHA2 of another length than 256 or 512", "bigquery"));
  return make_call("TO_HEX", make_call(bits == 256 ? "SHA256" : "SHA512", std::move(a[0])));
}

}  // namespace

std::vector<Expression> collapse_strftime_shorthands(std::vector<Expression> args) {
  if (args.empty()) return args;
  auto* literal = args[0].try_get<Kind::Literal>();
  if (!literal || literal->kind != ast::LiteralKind::String) return args;
  replace_all(literal->text, "%Y-%m-%d", "%F");
  replace_all(literal->text, "%H:%M:%S", "%T");
  return args;
}

Expression bigquery_rewrite_method_call(ast::MethodCall call) {
  const auto* column = call.this_.try_get<Kind::Column>();
  if (column && gen::iequals(column->name.name, "safe") &&
      is_date_parsing(upper_name(call.method.name)))
    call.args = collapse_strftime_shorthands(std::move(call.args));
  return Expression::make<Kind::MethodCall>(std::move(call));
}

Result<Expression> bigquery_rewrite_function(ast::Function call) {
  const std::string name = upper_name(call.name);
  auto& a = call.args;
  const std::size_t n = a.size();
  if (ast::OptExpr out = null_replacement_call_as_coalesce(call, {})) return std::move(*out);
  if (ast::OptExpr out = current_value_call(DialectType::BigQuery, call)) return std::move(*out);
  if (is_date_parsing(name) || (name.starts_with("SAFE.") && is_date_parsing(name.substr(5)))) {
    call.args = collapse_strftime_shorthands(std::move(call.args));
    return Expression::make<Kind::Function>(std::move(call));
  }
  if (name == "LEN" && n == 1)
    return Expression::make<Kind::Length>(ast::UnaryFunc{.this_ = std::move(a[0])});
  if (name == "CEILING" && n == 1)
    return Expression::make<Kind::Ceil>(ast::CeilFunc{.this_ = std::move(a[0])});
  if (name == "RANDOM") return Expression::make<Kind::Rand>({});
  if (name == "SHA2" && (n == 1 || n == 2)) return sha2_as_hex_digest(a);
  // DATEDIFF(end, start) counts the days from start to end, DATE_DIFF's order with its unit last.
  if (name == "DATEDIFF" && n == 2) {
    a.push_back(make_identifier("DAY"));
    return rename_call(std::move(call), "DATE_DIFF");
  }
  if (ast::OptExpr out = apply_call_rules(kCalls, name, call)) return std::move(*out);
  return Expression::make<Kind::Function>(std::move(call));
}

Expression bigquery_rewrite_aggregate(ast::AggregateFunction agg) {
  if (upper_name(agg.name) == "GROUP_CONCAT" && !agg.args.empty())
    return make_call("STRING_AGG", std::move(agg.args));
  return Expression::make<Kind::AggregateFunction>(std::move(agg));
}

DataType bigquery_rewrite_data_type(DataType type) {
  if (type.is<DataType::Boolean>()) return custom("BOOL");
  if (type.is<DataType::TinyInt>() || type.is<DataType::SmallInt>() || type.is<DataType::Int>() ||
      type.is<DataType::BigInt>())
    return custom("INT64");
  if (type.is<DataType::Float>() || type.is<DataType::Double>()) return custom("FLOAT64");
  if (type.is<DataType::Decimal>()) return custom("NUMERIC");
  if (type.is<DataType::Char>() || type.is<DataType::VarChar>() || type.is<DataType::String>() ||
      type.is<DataType::Text>() || type.is<DataType::Uuid>())
    return custom("STRING");
  if (type.is<DataType::Binary>() || type.is<DataType::VarBinary>() || type.is<DataType::Blob>())
    return custom("BYTES");
  // BigQuery's TIMESTAMP is an instant; a timestamp without a zone is its DATETIME.
  if (const auto* ts = type.if_<DataType::Timestamp>())
    return custom(ts->timezone ? "TIMESTAMP" : "DATETIME");
  if (auto* c = type.if_<DataType::Custom>()) {
    if (gen::iequals(c->name, "timestamptz")) return custom("TIMESTAMP");
    if (gen::iequals(c->name, "record")) return custom("STRUCT");
    // BYTEINT, and the MySQL family's UNSIGNED cast target (written as the target's BIGINT).
    if (gen::iequals(c->name, "byteint") || gen::iequals(c->name, "unsigned"))
      return custom("INT64");
  }
  return type;
}

}  // namespace tessoran::rewrites
