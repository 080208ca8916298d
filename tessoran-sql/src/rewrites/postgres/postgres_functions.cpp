// PostgreSQL rewrites of function calls, aggregates and data types.
#include <array>
#include <utility>

#include "generator/text_case.h"
#include "rewrites/common/current_values.h"
#include "rewrites/common/date_arithmetic.h"
#include "rewrites/common/date_formats.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/postgres/postgres_transform.h"

namespace tessoran::rewrites {
namespace {

using ast::DataType;
using ast::Expression;
using ast::Kind;

// Renames that keep the argument list; `min_args`/`max_args` guard the count.
struct PgRename {
  std::string_view from;
  std::string_view to;
  std::size_t min_args;
  std::size_t max_args;
};
constexpr std::size_t kAny = ~std::size_t{0};
constexpr std::array<PgRename, 11> kRenames{{
    {"SUBSTR", "SUBSTRING", 0, kAny},
    // An array's element count; PostgreSQL's ARRAY_LENGTH names the dimension too.
    {"ARRAY_LENGTH", "CARDINALITY", 1, 1},
    {"ATAN", "ATAN2", 2, 2},
    {"SHA256", "SHA256", 1, 1},
    {"GROUP_CONCAT", "STRING_AGG", 1, kAny},
    {"EDITDISTANCE", "LEVENSHTEIN", 2, 2},
    {"EDITDISTANCE", "LEVENSHTEIN_LESS_EQUAL", 3, 3},
    {"FROM_UNIXTIME", "TO_TIMESTAMP", 0, kAny},
    {"TIME_FROM_PARTS", "MAKE_TIME", 3, 3},
    {"TIMEFROMPARTS", "MAKE_TIME", 3, 3},
    // The code point of the first character, as UNICODE gives it.
    {"UNICODE", "ASCII", 1, 1},
}};

Expression timestamp_cast(Expression e) {
  return make_cast(std::move(e), DataType(DataType::Timestamp{}));
}

Expression epoch_part(Expression e) {
  return make_call("DATE_PART", make_string("epoch"), std::move(e));
}

std::string unit_name(const Expression& unit) {
  if (std::optional<ast::IntervalUnit> known = unit_of_argument(unit))
    return std::string(interval_unit_name(*known));
  if (auto* id = unit.try_get<Kind::Identifier>()) return gen::to_upper(id->name);
  if (auto* column = unit.try_get<Kind::Column>(); column && !column->table)
    return gen::to_upper(column->name.name);
  return "DAY";
}

// Aggregates by name → the typed aggregate PostgreSQL writes.
struct AggTarget {
  std::string_view from;
  Kind to;
};
constexpr std::array<AggTarget, 6> kAggregates{{
    {"COLLECT_LIST", Kind::ArrayAgg},
    {"STDEV", Kind::Stddev},
    {"STDEVP", Kind::StddevPop},
    {"VAR", Kind::VarSamp},
    {"VARIANCE", Kind::VarSamp},
    {"VARP", Kind::VarPop},
}};

// SHA2(text, bits) is the hex text of the digest of that many bits (0 means 256), as in the
// dialects that have it; PostgreSQL's digests take and give bytes. Null for another length,
// which stays the call as written.
ast::OptExpr sha2_as_hex(std::vector<Expression>& a) {
  static constexpr std::pair<long long, std::string_view> kDigests[] = {
      {0, "SHA256"}, {224, "SHA224"}, {256, "SHA256"}, {384, "SHA384"}, {512, "SHA512"}};
  const std::optional<long long> bits = whole_number_literal(a[1]);
  for (const auto& [length, digest] : kDigests) {
    if (bits != length) continue;
    Expression bytes = make_call("CONVERT_TO", std::move(a[0]), make_string("UTF8"));
    return make_call("ENCODE", make_call(digest, std::move(bytes)), make_string("hex"));
  }
  return std::nullopt;
}

}  // namespace

Expression array_cat(std::vector<Expression> arrays) {
  Expression out = std::move(arrays[0]);
  for (std::size_t i = 1; i < arrays.size(); ++i)
    out = make_call("ARRAY_CAT", std::move(out), std::move(arrays[i]));
  return out;
}

Expression postgres_time_to_char(Expression value, const Expression& strftime_format) {
  const Expression expanded = duckdb_expand_format_shorthands(strftime_format);
  return Expression::make<Kind::TimeToStr>(
      ast::TimeToStr{.this_ = std::move(value), .format = *string_literal_text(expanded)});
}

ast::OptExpr postgres_date_format_call(ast::Function& call) {
  const std::string* text = call.args.size() == 2 ? string_literal_text(call.args[1]) : nullptr;
  if (!text) return std::nullopt;
  if (text->find('%') == std::string::npos)
    return make_call("TO_CHAR", std::move(call.args[0]),
                     make_string(java_pattern_to_format_model(*text)));
  // DATE_FORMAT's %-codes are MySQL's (%M the month's name, %i minutes).
  return postgres_time_to_char(std::move(call.args[0]),
                               make_string(mysql_codes_to_strftime(*text)));
}

ast::OptExpr postgres_strftime_call(ast::Function& call) {
  auto parts = strftime_arguments(call);
  if (!parts) return std::nullopt;
  return postgres_time_to_char(std::move(parts->value), parts->format);
}

Expression postgres_rewrite_function(ast::Function call) {
  const std::string name = upper_name(call.name);
  auto& a = call.args;
  const std::size_t n = a.size();
  for (const PgRename& r : kRenames) {
    if (name != r.from || n < r.min_args || n > r.max_args) continue;
    return rename_call(std::move(call), r.to);
  }
  if (name == "SHA2" && n == 2)
    if (ast::OptExpr digest = sha2_as_hex(a)) return std::move(*digest);
  for (const AggTarget& t : kAggregates) {
    if (name != t.from || n != 1) continue;
    Expression out = Expression::make<Kind::Sum>(ast::AggFunc{.this_ = std::move(a[0])});
    out.retag(t.to);
    return out;
  }
  if ((name == "LEN" || name == "CHAR_LENGTH" || name == "CHARACTER_LENGTH") && n == 1)
    return Expression::make<Kind::Length>(ast::UnaryFunc{.this_ = std::move(a[0])});
  if (name == "CEILING" && n == 1)
    return Expression::make<Kind::Ceil>(ast::CeilFunc{.this_ = std::move(a[0])});
  if (name == "DATE_FORMAT")
    if (ast::OptExpr out = postgres_date_format_call(call)) return std::move(*out);
  if (name == "STRFTIME")
    if (ast::OptExpr out = postgres_strftime_call(call)) return std::move(*out);
  if (ast::OptExpr out = current_value_call(DialectType::Postgres, call)) return std::move(*out);
  if (name == "RAND") return Expression::make<Kind::Random>({});
  if ((name == "CURRENT_USER" || name == "SESSION_USER") && n == 0) {
    // Keywords here: CURRENT_USER() does not parse.
    call.no_parens = true;
    return Expression::make<Kind::Function>(std::move(call));
  }
  if (name == "GET_PATH" && n == 2) {
    std::vector<Expression> args = postgres_path_keys(std::move(a[1]));
    args.insert(args.begin(), std::move(a[0]));
    return make_call("JSON_EXTRACT_PATH", std::move(args));
  }
  if (name == "ARRAY_CONCAT" && n >= 2) return array_cat(std::move(a));
  if (name == "UUID" || name == "NEWID" || name == "GENERATE_UUID")
    return make_call("GEN_RANDOM_UUID", std::vector<Expression>{});
  if (name == "TRIM" && n == 2)
    return Expression::make<Kind::Trim>(ast::TrimFunc{.this_ = std::move(a[0]),
                                                      .characters = std::move(a[1]),
                                                      .position = ast::TrimPosition::Both,
                                                      .sql_standard_syntax = true});
  if (ast::OptExpr out = date_add_call_as_arithmetic(call)) return std::move(*out);
  // DATEDIFF(end, start) of two arguments counts days, as date subtraction does.
  if (name == "DATEDIFF" && n == 2)
    return make_paren(make_binary(Kind::Sub, make_cast(std::move(a[0]), DataType::Date{}),
                                  make_cast(std::move(a[1]), DataType::Date{})));
  if (name == "DATEDIFF" && n >= 3) {
    if (ast::OptExpr diff = postgres_date_boundaries(unit_name(a[0]), a[2], a[1]))
      return std::move(*diff);
    return make_call("AGE", timestamp_cast(std::move(a[2])), timestamp_cast(std::move(a[1])));
  }
  // TIMESTAMPDIFF counts whole units, as the AGE forms of the difference do.
  if (name == "TIMESTAMPDIFF" && n == 3)
    if (ast::OptExpr diff = postgres_date_difference(unit_name(a[0]), a[2], a[1]))
      return std::move(*diff);
  // REGEXP_REPLACE(s, p, r, start, 0, flags): occurrence 0 replaces every match, which the
  // flag 'g' says here.
  if (name == "REGEXP_REPLACE" && n == 6 && whole_number_literal(a[4]) == 0) {
    const std::string* flags = string_literal_text(a[5]);
    std::string text = flags ? *flags : std::string();
    if (text.find('g') == std::string::npos) text += 'g';
    a[5] = make_string(std::move(text));
    // From the first character, the four-argument form every version reads says the same.
    if (whole_number_literal(a[3]) == 1) a.erase(a.begin() + 3, a.begin() + 5);
    return rename_call(std::move(call), "REGEXP_REPLACE");
  }
  if (name == "UNIX_TIMESTAMP" && n == 0)
    return epoch_part(Expression::make<Kind::CurrentTimestamp>({}));
  if (name == "UNIX_TIMESTAMP" && n == 1) return epoch_part(std::move(a[0]));
  return Expression::make<Kind::Function>(std::move(call));
}

Expression postgres_rewrite_aggregate(ast::AggregateFunction agg) {
  if (agg.args.empty()) return Expression::make<Kind::AggregateFunction>(std::move(agg));
  const std::string name = upper_name(agg.name);
  for (const AggTarget& t : kAggregates) {
    if (name != t.from) continue;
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
    if (agg.args.size() == 1) agg.args.push_back(make_string(","));
    if (!agg.distinct || agg.order_by.empty()) agg.args[0] = as_text(std::move(agg.args[0]));
    agg.name = "STRING_AGG";
    return Expression::make<Kind::AggregateFunction>(std::move(agg));
  }
  if (name == "LOGICAL_AND" || name == "BOOLAND_AGG")
    agg.name = "BOOL_AND";
  else if (name == "LOGICAL_OR" || name == "BOOLOR_AGG")
    agg.name = "BOOL_OR";
  return Expression::make<Kind::AggregateFunction>(std::move(agg));
}

namespace {

// REAL, FLOAT4 and FLOAT(1) to FLOAT(24) are four-byte floats; a plain FLOAT is PostgreSQL's
// eight-byte one.
bool single_precision(const DataType::Float& f) {
  return f.real_spelling || (f.precision && *f.precision <= 24);
}

}  // namespace

Expression postgres_rewrite_data_type(DataType type) {
  auto custom = [](std::string_view name) {
    return DataType(DataType::Custom{.name = std::string(name)});
  };
  DataType out = std::move(type);
  if (out.is<DataType::TinyInt>())
    out = DataType::SmallInt{};
  else if (const auto* f = out.if_<DataType::Float>(); f && single_precision(*f))
    out = custom("REAL");
  else if (out.is<DataType::Float>() || out.is<DataType::Double>())
    out = custom("DOUBLE PRECISION");
  else if (out.is<DataType::Binary>() || out.is<DataType::VarBinary>() || out.is<DataType::Blob>())
    out = custom("BYTEA");
  else if (auto* c = out.if_<DataType::Custom>()) {
    const std::string name = gen::to_upper(c->name);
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
  return Expression::make<Kind::DataType>(std::move(out));
}

bool postgres_is_json_path_argument(const Expression& path) {
  if (path.is(Kind::JSONPath)) return true;
  const auto* literal = path.try_get<Kind::Literal>();
  if (!literal) return false;
  if (literal->kind == ast::LiteralKind::String) return true;
  return literal->kind == ast::LiteralKind::Number &&
         (literal->text.empty() || literal->text.front() != '-');
}

}  // namespace tessoran::rewrites
