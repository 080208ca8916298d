// DuckDB rewrites of function calls and aggregates: renames as data, then the calls whose
// arguments change (conditionals, date formats and parsing, date arithmetic, strings).
#include <array>
#include <utility>

#include "rewrites/common/current_values.h"
#include "rewrites/common/date_arithmetic.h"
#include "rewrites/common/date_formats.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/common/str_to_map.h"
#include "rewrites/duckdb/duckdb_transform.h"

namespace tessoran::rewrites {
namespace {

using ast::DataType;
using ast::Expression;
using ast::Kind;
constexpr std::size_t N = kAnyCount;

// Renames whatever the argument count, then the guarded ones.
constexpr CallRule kCalls[] = {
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
    {"TO_UNIXTIME", 1, N, "EPOCH"},
    {"UNIX_TIMESTAMP", 1, N, "EPOCH"},
    {"PARSE_JSON", 0, N, "JSON"},
    {"ARRAY_SIZE", 0, N, "ARRAY_LENGTH"},
    {"CARDINALITY", 0, N, "ARRAY_LENGTH"},
    {"LIST_CONTAINS", 0, N, "ARRAY_CONTAINS"},
    {"ARRAY_AGG", 0, N, "list"},
    {"ARRAY_CONSTRUCT", 0, N, "list_value"},
    {"STRING_AGG", 1, N, "LISTAGG"},
    {"GROUP_CONCAT", 1, N, "LISTAGG"},
    {"FROM_UNIXTIME", 1, N, "TO_TIMESTAMP"},
    {"ARRAY_SORT", 1, N, "ARRAY_SORT", "1"},
    {"RANGE", 1, 1, "RANGE", "01"},
    {"GENERATE_SERIES", 1, 1, "GENERATE_SERIES", "01"},
};

Expression case_of(Expression when, Expression then, Expression otherwise) {
  ast::Case c;
  c.whens.emplace_back(std::move(when), std::move(then));
  c.else_ = std::move(otherwise);
  return Expression::make<Kind::Case>(std::move(c));
}

Expression cast_to(Expression e, DataType type) { return make_cast(std::move(e), std::move(type)); }

// The argument-order rules use the digits '0'..'9'; '0' stands for a literal 0 put in front.
ast::OptExpr apply_duckdb_rules(std::string_view name, ast::Function& call) {
  for (const CallRule& rule : kCalls) {
    if (rule.from != name || rule.order.empty() || rule.order.front() != '0') continue;
    const std::size_t n = call.args.size();
    if (n < rule.min || n > rule.max) continue;
    std::vector<Expression> args;
    args.push_back(make_number("0"));
    args.push_back(std::move(call.args[0]));
    return make_call(rule.to, std::move(args));
  }
  if (name == "SQUARE" && call.args.size() == 1)
    return make_call("POWER", std::move(call.args[0]), make_number("2"));
  return apply_call_rules(kCalls, name, call);
}

// STRPTIME(a, format) with the format model converted to strftime codes.
Expression strptime_of(Expression value, Expression format, std::string_view name = "STRPTIME") {
  return make_call(name, std::move(value), duckdb_convert_format_literal(std::move(format)));
}

// Unit words of DATEADD-style calls: the interval unit and the factor the amount is scaled by.
struct AddUnit {
  std::string_view word;
  ast::IntervalUnit unit;
  std::string_view factor;  // empty: the amount as given
};
constexpr AddUnit kAddUnits[] = {
    {"YEAR", ast::IntervalUnit::Year, ""},
    {"YYYY", ast::IntervalUnit::Year, ""},
    {"YY", ast::IntervalUnit::Year, ""},
    {"MONTH", ast::IntervalUnit::Month, ""},
    {"MON", ast::IntervalUnit::Month, ""},
    {"MM", ast::IntervalUnit::Month, ""},
    {"HOUR", ast::IntervalUnit::Hour, ""},
    {"HH", ast::IntervalUnit::Hour, ""},
    {"MINUTE", ast::IntervalUnit::Minute, ""},
    {"MIN", ast::IntervalUnit::Minute, ""},
    {"MI", ast::IntervalUnit::Minute, ""},
    {"SECOND", ast::IntervalUnit::Second, ""},
    {"SEC", ast::IntervalUnit::Second, ""},
    {"SS", ast::IntervalUnit::Second, ""},
    {"MILLISECOND", ast::IntervalUnit::Millisecond, ""},
    {"MS", ast::IntervalUnit::Millisecond, ""},
    {"MICROSECOND", ast::IntervalUnit::Microsecond, ""},
    {"US", ast::IntervalUnit::Microsecond, ""},
    {"MCS", ast::IntervalUnit::Microsecond, ""},
    {"DAY", ast::IntervalUnit::Day, ""},
    {"DD", ast::IntervalUnit::Day, ""},
    {"D", ast::IntervalUnit::Day, ""},
    {"WEEK", ast::IntervalUnit::Day, "7"},
    {"WK", ast::IntervalUnit::Day, "7"},
    {"WW", ast::IntervalUnit::Day, "7"},
    {"QUARTER", ast::IntervalUnit::Month, "3"},
    {"QTR", ast::IntervalUnit::Month, "3"},
    {"QQ", ast::IntervalUnit::Month, "3"},
    {"Q", ast::IntervalUnit::Month, "3"},
};

DataType timestamp_ns() { return DataType::Custom{.name = "TIMESTAMP_NS"}; }

// DATEADD(unit, amount, ts) as ts + INTERVAL amount UNIT (nanoseconds through EPOCH_NS).
Expression date_add(std::vector<Expression> a) {
  const std::string unit = unit_text(a[0]);
  Expression amount = std::move(a[1]);
  Expression ts = std::move(a[2]);
  if (unit == "NANOSECOND" || unit == "NS")
    return make_call(
        "MAKE_TIMESTAMP_NS",
        make_binary(Kind::Add, make_call("EPOCH_NS", cast_to(std::move(ts), timestamp_ns())),
                    std::move(amount)));
  const AddUnit* found = nullptr;
  for (const AddUnit& u : kAddUnits)
    if (u.word == unit) found = &u;
  if (!found) {
    // A unit word not known here (a day of the year, a weekday ...) keeps the call as written.
    std::vector<Expression> args;
    args.push_back(std::move(a[0]));
    args.push_back(std::move(amount));
    args.push_back(std::move(ts));
    return make_call("DATEADD", std::move(args));
  }
  const ast::IntervalUnit interval_unit = found->unit;
  if (!found->factor.empty())
    amount = make_binary(Kind::Mul, std::move(amount), make_number(std::string(found->factor)));
  return make_binary(Kind::Add, std::move(ts), duckdb_interval(std::move(amount), interval_unit));
}

// DATEDIFF(unit, start, end) as DATE_DIFF('UNIT', start, end), weeks counted between week starts.
Expression date_diff(std::vector<Expression> a) {
  const std::string unit = unit_text(a[0]);
  Expression start = std::move(a[1]);
  Expression end = std::move(a[2]);
  if (unit == "WEEK" || unit == "WK") {
    auto week_start = [](Expression e) {
      return make_call("DATE_TRUNC", make_string("WEEK"),
                       cast_to(std::move(e), DataType(DataType::Date{})));
    };
    std::vector<Expression> args;
    args.push_back(make_string("WEEK"));
    args.push_back(week_start(std::move(start)));
    args.push_back(week_start(std::move(end)));
    return make_call("DATE_DIFF", std::move(args));
  }
  if (unit == "NS" || unit == "NANOSECOND")
    return make_binary(Kind::Sub, make_call("EPOCH_NS", cast_to(std::move(end), timestamp_ns())),
                       make_call("EPOCH_NS", cast_to(std::move(start), timestamp_ns())));
  auto as_date = [](Expression e) {
    return string_literal_text(e) ? cast_to(std::move(e), DataType(DataType::Date{}))
                                  : std::move(e);
  };
  std::vector<Expression> args;
  args.push_back(make_string(unit));
  args.push_back(as_date(std::move(start)));
  args.push_back(as_date(std::move(end)));
  return make_call("DATE_DIFF", std::move(args));
}

}  // namespace

Result<Expression> duckdb_rewrite_function(ast::Function call) {
  const std::string name = upper_name(call.name);
  auto& a = call.args;
  const std::size_t n = a.size();
  if (ast::OptExpr out = null_replacement_call_as_coalesce(call, kDuckDbNullReplacements))
    return std::move(*out);
  if (ast::OptExpr out = current_value_call(DialectType::DuckDb, call)) return std::move(*out);
  if (ast::OptExpr out = duckdb_calendar_call(name, call)) return std::move(*out);
  if (ast::OptExpr out = duckdb_value_call(name, call)) return std::move(*out);
  if (name == "IFF" && n == 3) return case_of(std::move(a[0]), std::move(a[1]), std::move(a[2]));
  if (name == "NVL2" && n == 3) {
    Expression is_null = Expression::make<Kind::IsNull>(ast::IsNull{.this_ = std::move(a[0])});
    Expression not_null = Expression::make<Kind::Not>(ast::UnaryOp{.this_ = std::move(is_null)});
    return case_of(std::move(not_null), std::move(a[1]), std::move(a[2]));
  }
  if (name == "EQUAL_NULL" && n == 2)
    return make_binary(Kind::NullSafeEq, std::move(a[0]), std::move(a[1]));
  if (name == "LEN" && n == 1)
    return Expression::make<Kind::Length>(ast::UnaryFunc{.this_ = std::move(a[0])});
  if (name == "REPLACE" && n == 2) {
    a.push_back(make_string(""));
    return rename_call(std::move(call), "REPLACE");
  }
  if (name == "TO_HEX" && n == 1)
    return Expression::make<Kind::Lower>(
        ast::UnaryFunc{.this_ = make_call("HEX", std::move(a[0]))});
  // DuckDB's own TO_TIMESTAMP of a number counts seconds since the epoch.
  const bool epoch_seconds = name == "TO_TIMESTAMP" && n == 1 && a[0].is(Kind::Literal) &&
                             string_literal_text(a[0]) == nullptr;
  if ((name == "TO_DATE" || name == "TO_TIMESTAMP") && n == 1 && !epoch_seconds)
    return cast_to(std::move(a[0]), name == "TO_DATE" ? DataType(DataType::Date{})
                                                      : DataType(DataType::Timestamp{}));
  if ((name == "TO_DATE" || name == "TRY_TO_DATE") && n == 2)
    return cast_to(strptime_of(std::move(a[0]), std::move(a[1]),
                               name == "TO_DATE" ? "STRPTIME" : "TRY_STRPTIME"),
                   DataType(DataType::Date{}));
  if ((name == "TO_TIMESTAMP" || name == "TRY_TO_TIMESTAMP") && n == 2)
    return strptime_of(std::move(a[0]), std::move(a[1]),
                       name == "TO_TIMESTAMP" ? "STRPTIME" : "TRY_STRPTIME");
  // DATE_FORMAT's %-codes are MySQL's (%M the month's name, %i minutes).
  if (name == "DATE_FORMAT" && n >= 2)
    if (const std::string* text = string_literal_text(a[1]);
        text && text->find('%') != std::string::npos)
      a[1] = make_string(mysql_codes_to_strftime(*text));
  if ((name == "TO_CHAR" || name == "DATE_FORMAT" || name == "FORMAT_DATE") && n >= 2) {
    a[1] = duckdb_strftime_argument(
        a[1], name == "TO_CHAR" ? DateNotation::kFormatModel : DateNotation::kJavaPattern);
    return rename_call(std::move(call), "STRFTIME");
  }
  if (name == "DATE_PARSE" && n >= 2) {
    a[1] = duckdb_expand_format_shorthands(a[1]);
    return rename_call(std::move(call), "STRPTIME");
  }
  if (name == "PARSE_TIMESTAMP" && n >= 2) {
    // The format comes first in the source notation, the value second.
    Expression format = expand_fractional_seconds_format(std::move(a[0]));
    return make_call("STRPTIME", std::move(a[1]), std::move(format));
  }
  // The seconds of the current time.
  if (name == "UNIX_TIMESTAMP" && n == 0)
    return make_call("EPOCH", Expression::make<Kind::CurrentTimestamp>({}));
  if (name == "STR_TO_MAP") {
    if (ast::OptExpr split = str_to_map_as_split(call, MapSplitForm::kKeyAndValueLists))
      return std::move(*split);
    return std::unexpected(
        SqlError::unsupported("STR_TO_MAP with these delimiters", std::string("duckdb")));
  }
  // ClickHouse's arraySum(arr) and arraySum(f, arr) (the sum of f over the elements).
  if (name == "ARRAYSUM" && n == 1) return make_call("LIST_SUM", std::move(a[0]));
  if (name == "ARRAYSUM" && n == 2 && a[0].is(Kind::Lambda))
    return make_call("LIST_SUM", make_call("LIST_TRANSFORM", std::move(a[1]), std::move(a[0])));
  // DuckDB's own DATE_SUB(unit, start, end) counts the units between two dates (a number as the
  // amount marks the other dialects' subtraction); its DATE_ADD(d, INTERVAL ...) stays.
  const bool own_form = (name == "DATE_SUB" && n == 3 && !a[1].is(Kind::Literal)) ||
                        (name == "DATE_ADD" && n == 2 && a[1].is(Kind::Interval));
  if ((name == "DATE_ADD" || name == "DATE_SUB") && !own_form)
    if (ast::OptExpr out = date_add_call_as_arithmetic(call)) return std::move(*out);
  if ((name == "DATEADD" || name == "TIMEADD" || name == "TIMESTAMPADD") && n == 3)
    return date_add(std::move(a));
  if ((name == "DATEDIFF" || name == "TIMEDIFF" || name == "TIMESTAMPDIFF") && n == 3)
    return date_diff(std::move(a));
  if ((name == "DATE_PART" || name == "DATEPART") && n == 2)
    return duckdb_rewrite_date_part(std::move(a));
  if (name == "CEILING" && n == 1)
    return Expression::make<Kind::Ceil>(ast::CeilFunc{.this_ = std::move(a[0])});
  if ((name == "TRY_TO_DOUBLE" || name == "TRY_TO_NUMBER" || name == "TRY_TO_NUMERIC" ||
       name == "TRY_TO_DECIMAL") &&
      n == 1)
    return Expression::make<Kind::TryCast>(
        ast::Cast{.this_ = std::move(a[0]), .to = DataType(DataType::Double{})});
  if ((name == "LOGICAL_OR" || name == "BOOLOR_AGG") && n == 1)
    return make_call("BOOL_OR", cast_to(std::move(a[0]), DataType(DataType::Boolean{})));
  if (name == "LOGICAL_AND" && n == 1)
    return make_call("BOOL_AND", cast_to(std::move(a[0]), DataType(DataType::Boolean{})));
  if (ast::OptExpr out = apply_duckdb_rules(name, call)) return std::move(*out);
  return Expression::make<Kind::Function>(std::move(call));
}

Result<Expression> duckdb_rewrite_aggregate(ast::AggregateFunction agg) {
  const std::string name = upper_name(agg.name);
  auto& a = agg.args;
  const std::size_t n = a.size();
  if (name == "SKEW") return make_call("SKEWNESS", std::move(a));
  if (name == "BITMAP_CONSTRUCT_AGG" && n == 1) return duckdb_bitmap_construct_agg(a[0]);
  if ((name == "MAX_BY" || name == "MIN_BY") && n == 2) {
    agg.name = name == "MAX_BY" ? "ARG_MAX" : "ARG_MIN";
    return Expression::make<Kind::AggregateFunction>(std::move(agg));
  }
  if (name == "ARRAY_AGG" && n >= 1) return make_call("list", std::move(a));
  if ((name == "STRING_AGG" || name == "GROUP_CONCAT") && n >= 1)
    return make_call("LISTAGG", std::move(a));
  if ((name == "LOGICAL_OR" || name == "BOOLOR_AGG") && n >= 1)
    return make_call("BOOL_OR", cast_to(std::move(a[0]), DataType(DataType::Boolean{})));
  if ((name == "LOGICAL_AND" || name == "BOOLAND_AGG") && n >= 1)
    return make_call("BOOL_AND", cast_to(std::move(a[0]), DataType(DataType::Boolean{})));
  if (name == "BOOLXOR_AGG" && n >= 1)
    return make_binary(
        Kind::Eq, make_call("COUNT_IF", cast_to(std::move(a[0]), DataType(DataType::Boolean{}))),
        make_number("1"));
  if ((name == "REGR_VALX" || name == "REGR_VALY") && n == 2) {
    Expression tested = std::move(a[name == "REGR_VALX" ? 0 : 1]);
    Expression result = std::move(a[name == "REGR_VALX" ? 1 : 0]);
    return case_of(Expression::make<Kind::IsNull>(ast::IsNull{.this_ = std::move(tested)}),
                   cast_to(Expression::make<Kind::Null>({}), DataType(DataType::Double{})),
                   std::move(result));
  }
  return Expression::make<Kind::AggregateFunction>(std::move(agg));
}

}  // namespace tessoran::rewrites
