// Snowflake rewrites of calls, aggregates, data types and intervals.
#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "generator/text_case.h"
#include "rewrites/common/current_values.h"
#include "rewrites/common/date_arithmetic.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/snowflake/snowflake_dates.h"
#include "rewrites/snowflake/snowflake_transform.h"

namespace tessoran::rewrites {
namespace {

using ast::DataType;
using ast::Expression;
using ast::Kind;
constexpr std::size_t N = kAnyCount;

constexpr CallRule kCalls[] = {
    {"SUBSTR", 0, N, "SUBSTRING"},
    {"LEVENSHTEIN", 0, N, "EDITDISTANCE"},
    {"REGEXP_SUBSTR_ALL", 0, N, "REGEXP_EXTRACT_ALL"},
    // RLIKE(s, p, flags) is Snowflake's whole-text match, named REGEXP_LIKE by its reader (with
    // two arguments it is a search for a match anywhere, written by the shared rule).
    {"RLIKE", 3, 3, "REGEXP_LIKE"},
    {"LOG", 1, 1, "LN"},
    {"CEILING", 2, N, "CEIL"},
    {"TO_DECIMAL", 0, N, "TO_NUMBER"},
    {"TO_NUMERIC", 0, N, "TO_NUMBER"},
    {"TRY_TO_DECIMAL", 0, N, "TRY_TO_NUMBER"},
    {"TRY_TO_NUMERIC", 0, N, "TRY_TO_NUMBER"},
    {"BIT_OR", 2, N, "BITOR"},
    {"BIT_AND", 2, N, "BITAND"},
    {"BIT_XOR", 2, N, "BITXOR"},
    {"BIT_NOT", 1, 1, "BITNOT"},
    {"BIT_SHIFTLEFT", 2, N, "BITSHIFTLEFT"},
    {"BIT_SHIFTRIGHT", 2, N, "BITSHIFTRIGHT"},
    {"STRING_AGG", 1, N, "LISTAGG"},
    {"GROUP_CONCAT", 1, N, "LISTAGG"},
    {"VAR_POP", 0, N, "VARIANCE_POP"},
    {"VAR_SAMP", 0, N, "VARIANCE"},
    {"STDDEV_SAMP", 0, N, "STDDEV"},
    {"ARBITRARY", 0, N, "ANY_VALUE"},
    {"APPROX_DISTINCT", 0, N, "APPROX_COUNT_DISTINCT"},
    {"APPROXIMATE_JACCARD_INDEX", 0, N, "APPROXIMATE_SIMILARITY"},
    {"ARRAY", 0, N, "ARRAY_CONSTRUCT"},
    {"ARRAY_LENGTH", 1, 1, "ARRAY_SIZE"},
    {"CARDINALITY", 1, 1, "ARRAY_SIZE"},
    {"UNNEST", 0, N, "FLATTEN"},
    {"EXPLODE", 0, N, "FLATTEN"},
    {"JSON_EXTRACT", 0, N, "GET_PATH"},
    {"JSON_EXTRACT_SCALAR", 0, N, "JSON_EXTRACT_PATH_TEXT"},
    {"JSON_PARSE", 0, N, "PARSE_JSON"},
    {"SHA", 0, N, "SHA1"},
    {"SHA1_HEX", 0, N, "SHA1"},
    {"SHA2_HEX", 0, N, "SHA2"},
    {"MD5_HEX", 0, N, "MD5"},
    {"STRTOK", 3, N, "SPLIT_PART"},
    // Date and time calls.
    {"TIMESTAMPADD", 0, N, "DATEADD"},
    {"TIMEDIFF", 0, N, "DATEDIFF"},
    {"TIMESTAMPDIFF", 0, N, "DATEDIFF"},
    {"EXTRACT", 2, 2, "DATE_PART"},
    {"WEEKOFYEAR", 0, N, "WEEK"},
    {"DATEFROMPARTS", 0, N, "DATE_FROM_PARTS"},
    {"TIMEFROMPARTS", 0, N, "TIME_FROM_PARTS"},
    {"TIME", 3, 3, "TIME_FROM_PARTS"},
    {"TIMESTAMPFROMPARTS", 0, N, "TIMESTAMP_FROM_PARTS"},
    {"TIMESTAMPNTZFROMPARTS", 0, N, "TIMESTAMP_FROM_PARTS"},
    {"TIMESTAMP_NTZ_FROM_PARTS", 0, N, "TIMESTAMP_FROM_PARTS"},
    {"TIMESTAMPTZFROMPARTS", 0, N, "TIMESTAMP_TZ_FROM_PARTS"},
    {"TIMESTAMPLTZFROMPARTS", 0, N, "TIMESTAMP_LTZ_FROM_PARTS"},
};

// Aggregates Snowflake names otherwise.
constexpr Rename kAggregateNames[] = {
    {"APPROX_DISTINCT", "APPROX_COUNT_DISTINCT"},
    {"BIT_AND", "BITAND_AGG"},
    {"BIT_OR", "BITOR_AGG"},
    {"BIT_XOR", "BITXOR_AGG"},
    {"BOOL_AND", "BOOLAND_AGG"},
    {"BOOL_OR", "BOOLOR_AGG"},
    {"GROUP_CONCAT", "LISTAGG"},
    {"LOGICAL_AND", "BOOLAND_AGG"},
    {"LOGICAL_OR", "BOOLOR_AGG"},
    {"SKEWNESS", "SKEW"},
    {"STRING_AGG", "LISTAGG"},
};

// Custom and vendor type names → Snowflake's spelling.
constexpr Rename kTypeNames[] = {
    {"BIGDECIMAL", "NUMBER"},          {"BYTEINT", "INT"},
    {"NCHAR VARYING", "VARCHAR"},      {"NESTED", "OBJECT"},
    {"NVARCHAR", "VARCHAR"},           {"NVARCHAR2", "VARCHAR"},
    {"TIMESTAMP_LTZ", "TIMESTAMPLTZ"}, {"TIMESTAMP_NTZ", "TIMESTAMPNTZ"},
    {"TIMESTAMP_TZ", "TIMESTAMPTZ"},   {"VARCHAR2", "VARCHAR"},
};

struct UnitWord {
  std::string_view word;
  ast::IntervalUnit unit;
};
using U = ast::IntervalUnit;
constexpr UnitWord kUnitWords[] = {
    {"YEAR", U::Year},
    {"YEARS", U::Year},
    {"QUARTER", U::Quarter},
    {"QUARTERS", U::Quarter},
    {"MONTH", U::Month},
    {"MONTHS", U::Month},
    {"WEEK", U::Week},
    {"WEEKS", U::Week},
    {"DAY", U::Day},
    {"DAYS", U::Day},
    {"HOUR", U::Hour},
    {"HOURS", U::Hour},
    {"MINUTE", U::Minute},
    {"MINUTES", U::Minute},
    {"SECOND", U::Second},
    {"SECONDS", U::Second},
    {"MILLISECOND", U::Millisecond},
    {"MILLISECONDS", U::Millisecond},
    {"MICROSECOND", U::Microsecond},
    {"MICROSECONDS", U::Microsecond},
};

Expression if_node(Expression condition, Expression then, ast::OptExpr otherwise) {
  return Expression::make<Kind::IfFunc>(ast::IfFunc{.condition = std::move(condition),
                                                    .true_value = std::move(then),
                                                    .false_value = std::move(otherwise),
                                                    .original_name = "IFF"});
}

Expression is_null(Expression e) {
  return Expression::make<Kind::IsNull>(ast::IsNull{.this_ = std::move(e)});
}

// The unit argument of a date call as Snowflake's canonical part: a bare name or a string
// becomes an unquoted identifier, an alias its canonical name, anything else stays.
Expression canonical_unit(Expression unit) {
  std::string name;
  if (auto* id = unit.try_get<Kind::Identifier>())
    name = id->name;
  else if (auto* column = unit.try_get<Kind::Column>(); column && !column->table)
    name = column->name.name;
  else if (const std::string* text = string_literal_text(unit))
    name = *text;
  else
    return unit;
  auto canonical = snowflake_normalize_date_part(name);
  return make_identifier(canonical ? std::string(*canonical) : gen::to_upper(name));
}

// A format-model literal in canonical form; any other node unchanged.
Expression canonical_format(Expression format) {
  if (const std::string* text = string_literal_text(format))
    return make_string(snowflake_normalize_format_model(*text));
  return format;
}

// '2020-01-01'-like texts that TO_DATE can read as a plain cast.
bool looks_like_date(const Expression& e) {
  const std::string* text = string_literal_text(e);
  return text && text->find('-') != std::string::npos && text->size() >= 8 && text->size() <= 12;
}

bool looks_like_datetime_text(std::string_view text) {
  return text.find_first_of("-: /") != std::string_view::npos;
}

// Digits and dots only: an epoch given as text.
bool is_numeric_text(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789.") == std::string_view::npos;
}

// TO_TIMESTAMP, TRY_TO_TIMESTAMP, TO_TIMESTAMP_TZ/NTZ/LTZ and TIMESTAMP: date-time texts as
// casts, epochs and scales kept as calls, format models normalised; null for other calls.
ast::OptExpr timestamp_call(std::string_view name, ast::Function& call) {
  auto& a = call.args;
  const std::size_t n = a.size();
  const std::string* text = n >= 1 ? string_literal_text(a[0]) : nullptr;
  auto cast_to = [&](DataType type) { return make_cast(std::move(a[0]), std::move(type)); };
  auto custom = [](std::string_view type) { return DataType(DataType::Custom{std::string(type)}); };
  if (name == "TO_TIMESTAMP" && n == 1 && text && looks_like_datetime_text(*text))
    return cast_to(DataType::Timestamp{});
  if (name == "TO_TIMESTAMP" && n == 2 && string_literal_text(a[1])) {
    a[1] = canonical_format(std::move(a[1]));
    return rename_call(std::move(call), "TO_TIMESTAMP");
  }
  if (name == "TO_TIMESTAMP" && n == 2 && whole_number_literal(a[1]))
    return rename_call(std::move(call), "TO_TIMESTAMP");
  if (name == "TRY_TO_TIMESTAMP" && n == 1 && text && !is_numeric_text(*text)) {
    Expression out = cast_to(DataType::Timestamp{});
    out.retag(Kind::TryCast);
    return out;
  }
  if (name == "TO_TIMESTAMP_TZ" && n == 1 && text) return cast_to(custom("TIMESTAMPTZ"));
  if (name == "TO_TIMESTAMP_NTZ" && n == 1 && text) return cast_to(custom("TIMESTAMPNTZ"));
  if (name == "TO_TIMESTAMP_LTZ" && n == 1 && text) return cast_to(custom("TIMESTAMPLTZ"));
  if (name == "TIMESTAMP" && n == 1) return cast_to(custom("TIMESTAMPTZ"));
  if (name == "TIMESTAMP" && n == 2)
    return make_call("CONVERT_TIMEZONE", std::move(a[1]), cast_to(DataType::Timestamp{}));
  return std::nullopt;
}

// DATE_ADD(d, INTERVAL n UNIT) and DATE_SUB(...) as DATEADD(UNIT, n, d), n negated for DATE_SUB;
// null when the second argument is no interval of one simple unit.
ast::OptExpr interval_arithmetic(std::string_view name, ast::Function& call) {
  auto& a = call.args;
  auto* interval = a[1].try_get<Kind::Interval>();
  const auto* unit = interval && interval->this_ && interval->unit
                         ? interval->unit->if_<ast::IntervalUnitSpec::Simple>()
                         : nullptr;
  if (!unit) return std::nullopt;
  Expression amount = std::move(*interval->this_);
  // INTERVAL '1' DAY: the amount as the number it is.
  if (const std::string* text = string_literal_text(amount); text && is_numeric_text(*text))
    amount = make_number(*text);
  if (name == "DATE_SUB")
    amount = make_binary(Kind::Mul, std::move(amount),
                         Expression::make<Kind::Neg>(ast::UnaryOp{.this_ = make_number("1")}));
  std::vector<Expression> args;
  args.push_back(make_identifier(std::string(interval_unit_name(unit->unit))));
  args.push_back(std::move(amount));
  args.push_back(std::move(a[0]));
  return make_call("DATEADD", std::move(args));
}

}  // namespace

std::string_view snowflake_date_unit_name(ast::IntervalUnit unit) {
  return interval_unit_name(unit);
}

std::string snowflake_normalize_json_path(std::string_view path) {
  if (path.find_first_of(".[:") != std::string_view::npos) {
    std::string dotted(path);
    std::replace(dotted.begin(), dotted.end(), ':', '.');
    return dotted;
  }
  auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; };
  auto word = [&](char c) { return letter(c) || std::isdigit(static_cast<unsigned char>(c)); };
  if (!path.empty() && letter(path.front()) && std::all_of(path.begin() + 1, path.end(), word))
    return std::string(path);
  return "[\"" + std::string(path) + "\"]";
}

Result<Expression> snowflake_rewrite_function(ast::Function call) {
  const std::string name = upper_name(call.name);
  auto& a = call.args;
  const std::size_t n = a.size();
  if (name == "GET_PATH" && n >= 2)
    if (const std::string* path = string_literal_text(a[1])) {
      a[1] = make_string(snowflake_normalize_json_path(*path));
      return rename_call(std::move(call), "GET_PATH");
    }
  if ((name == "IFF" || name == "IF") && n >= 2) {
    ast::OptExpr otherwise;
    if (n >= 3)
      otherwise = std::move(a[2]);
    else if (name == "IF")
      otherwise = Expression::make<Kind::Null>({});
    return if_node(std::move(a[0]), std::move(a[1]), std::move(otherwise));
  }
  if (name == "ZEROIFNULL" && n == 1) {
    Expression copy = a[0].clone();
    return if_node(is_null(std::move(a[0])), make_number("0"), std::move(copy));
  }
  if (name == "NULLIFZERO" && n == 1) {
    Expression copy = a[0].clone();
    return if_node(make_binary(Kind::Eq, std::move(a[0]), make_number("0")),
                   Expression::make<Kind::Null>({}), std::move(copy));
  }
  if (name == "SAFE_DIVIDE" && n == 2) {
    Expression divisor = a[1].clone();
    return if_node(make_binary(Kind::Neq, std::move(divisor), make_number("0")),
                   make_binary(Kind::Div, std::move(a[0]), std::move(a[1])),
                   Expression::make<Kind::Null>({}));
  }
  if (name == "LEN" && n == 1)
    return Expression::make<Kind::Length>(ast::UnaryFunc{.this_ = std::move(a[0])});
  if (name == "SQUARE" && n == 1)
    return Expression::make<Kind::Power>(
        ast::BinaryFunc{.this_ = std::move(a[0]), .expression = make_number("2")});
  if (name == "POW" && n == 2)
    return Expression::make<Kind::Power>(
        ast::BinaryFunc{.this_ = std::move(a[0]), .expression = std::move(a[1])});
  if (name == "CEILING" && n == 1)
    return Expression::make<Kind::Ceil>(ast::CeilFunc{.this_ = std::move(a[0])});
  if (name == "STRTOK" && (n == 1 || n == 2)) {
    if (n == 1) a.push_back(make_string(" "));
    a.push_back(make_number("1"));
    return rename_call(std::move(call), "SPLIT_PART");
  }
  if ((name == "REPLACE" || name == "REGEXP_REPLACE") && n == 2) {
    a.push_back(make_string(""));
    return rename_call(std::move(call), name);
  }
  if (name == "APPROX_TOP_K" && n == 1) {
    a.push_back(make_number("1"));
    return rename_call(std::move(call), name);
  }
  if (name == "CURRENT_DATE") return Expression::make<Kind::CurrentDate>({});
  // DATEDIFF(end, start) counts days: Snowflake names the unit first and subtracts the other way.
  if (name == "DATEDIFF" && n == 2)
    return day_difference_unit_first(std::move(a[0]), std::move(a[1]));
  if ((name == "DATEADD" || name == "DATEDIFF" || name == "DATE_PART") && n >= 1) {
    a[0] = canonical_unit(std::move(a[0]));
    return rename_call(std::move(call), name);
  }
  if (name == "DATE_TRUNC" && n >= 1) {
    Expression unit = canonical_unit(a[0].clone());
    if (auto* id = unit.try_get<Kind::Identifier>()) a[0] = make_string(id->name);
    return rename_call(std::move(call), name);
  }
  if (ast::OptExpr out = timestamp_call(name, call)) return std::move(*out);
  if (ast::OptExpr out = current_value_call(DialectType::Snowflake, call)) return std::move(*out);
  if (name == "DATE_ADD" || name == "DATE_SUB") {
    // The unit first (Trino's DATE_ADD('month', n, d)): Snowflake's DATEADD with the unit named.
    if (n == 3 && !unit_text(a[0]).empty()) {
      a[0] = canonical_unit(std::move(a[0]));
      if (name == "DATE_SUB") a[1] = negated_amount(std::move(a[1]));
      return rename_call(std::move(call), "DATEADD");
    }
    if (n != 2) return Expression::make<Kind::Function>(std::move(call));
    if (ast::OptExpr out = interval_arithmetic(name, call)) return std::move(*out);
  }
  if ((name == "TO_DATE" || name == "TRY_TO_DATE") && n == 1 && looks_like_date(a[0])) {
    Expression out = make_cast(std::move(a[0]), DataType(DataType::Date{}));
    if (name == "TRY_TO_DATE") out.retag(Kind::TryCast);
    return out;
  }
  if ((name == "TO_DATE" || name == "TRY_TO_DATE" || name == "TO_TIME" || name == "TRY_TO_TIME" ||
       name == "TRY_TO_TIMESTAMP") &&
      n >= 2) {
    a[1] = canonical_format(std::move(a[1]));
    return rename_call(std::move(call), name);
  }
  if (name == "DATE" && n >= 1) {
    if (n >= 2) a[1] = canonical_format(std::move(a[1]));
    return rename_call(std::move(call), "TO_DATE");
  }
  if (name == "DATE_FORMAT" && n >= 2) {
    if (string_literal_text(a[0]))
      a[0] = make_cast(std::move(a[0]), DataType(DataType::Timestamp{}));
    if (const std::string* text = string_literal_text(a[1]))
      a[1] = make_string(snowflake_date_format_to_format_model(*text));
    return rename_call(std::move(call), "TO_CHAR");
  }
  if (ast::OptExpr out = apply_call_rules(kCalls, name, call)) return std::move(*out);
  return Expression::make<Kind::Function>(std::move(call));
}

Expression snowflake_rewrite_aggregate(ast::AggregateFunction agg) {
  const std::string name = upper_name(agg.name);
  std::string_view to = find_rename(kAggregateNames, name);
  if (to.empty()) return Expression::make<Kind::AggregateFunction>(std::move(agg));
  agg.name = std::string(to);
  return Expression::make<Kind::AggregateFunction>(std::move(agg));
}

Expression snowflake_rewrite_data_type(DataType type) {
  if (type.is<DataType::Blob>()) type = DataType::VarBinary{};
  if (auto* c = type.if_<DataType::Custom>()) {
    std::string_view to = find_rename(kTypeNames, gen::to_upper(c->name));
    if (!to.empty()) type = DataType::Custom{.name = std::string(to)};
  }
  return Expression::make<Kind::DataType>(std::move(type));
}

Expression snowflake_rewrite_interval(ast::Interval interval) {
  if (interval.unit || !interval.this_)
    return Expression::make<Kind::Interval>(std::move(interval));
  const std::string* text = string_literal_text(*interval.this_);
  if (!text) return Expression::make<Kind::Interval>(std::move(interval));
  // '2 days' → '2' DAY
  std::string_view t = *text;
  const std::size_t space = t.find(' ');
  if (space == std::string_view::npos) return Expression::make<Kind::Interval>(std::move(interval));
  const std::string word = gen::to_upper(t.substr(t.find_first_not_of(' ', space)));
  for (const UnitWord& w : kUnitWords) {
    if (w.word != word) continue;
    interval.this_ = make_string(std::string(t.substr(0, space)));
    interval.unit = ast::IntervalUnitSpec::Simple{.unit = w.unit};
    break;
  }
  return Expression::make<Kind::Interval>(std::move(interval));
}

}  // namespace tessoran::rewrites
