// DuckDB rules of date and time construction, parsing and time zones: the TRY_ and TO_ parsers
// with and without a format, dates and timestamps from parts, epoch scales and zone conversions.
#include <utility>

#include "rewrites/common/date_formats.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/duckdb/duckdb_rules.h"
#include "rewrites/duckdb/duckdb_transform.h"

namespace tessoran::rewrites {

using ast::DataType;
using ast::Expression;
using ast::IntervalUnit;
using ast::Kind;
using ast::OptExpr;

namespace duckdb_datetime {
constexpr std::size_t N = kAnyCount;

DataType date() { return DataType::Date{}; }
DataType time() { return DataType::Time{}; }
DataType timestamp() { return DataType::Timestamp{}; }

Expression at_time_zone(Expression e, Expression zone) {
  return Expression::make<Kind::AtTimeZone>(
      ast::AtTimeZone{.this_ = std::move(e), .zone = std::move(zone)});
}

// NAME(x, format) with the format model converted to strftime codes.
Expression parse_with(std::string_view name, Expression value, Expression format) {
  return make_call(name, std::move(value), duckdb_convert_format_literal(std::move(format)));
}

Result<OptExpr> try_to_date(std::string_view, ast::Function& call) {
  auto& a = call.args;
  if (a.size() == 1) return duckdb_try_cast(std::move(a[0]), date());
  return duckdb_cast(
      duckdb_cast(parse_with("TRY_STRPTIME", std::move(a[0]), std::move(a[1])), timestamp()),
      date());
}

Result<OptExpr> try_to_time(std::string_view, ast::Function& call) {
  auto& a = call.args;
  if (a.size() == 1) return duckdb_try_cast(std::move(a[0]), time());
  return duckdb_try_cast(parse_with("TRY_STRPTIME", std::move(a[0]), std::move(a[1])), time());
}

Result<OptExpr> try_to_timestamp(std::string_view, ast::Function& call) {
  auto& a = call.args;
  if (a.size() == 1) return duckdb_try_cast(std::move(a[0]), timestamp());
  return duckdb_cast(parse_with("TRY_STRPTIME", std::move(a[0]), std::move(a[1])), timestamp());
}

Result<OptExpr> to_time(std::string_view, ast::Function& call) {
  auto& a = call.args;
  if (a.size() == 1) return duckdb_cast(std::move(a[0]), time());
  return duckdb_cast(parse_with("STRPTIME", std::move(a[0]), std::move(a[1])), time());
}

Result<OptExpr> date_call(std::string_view, ast::Function& call) {
  auto& a = call.args;
  if (a.size() == 3) return make_call("MAKE_DATE", std::move(a));
  if (a.size() == 1) return duckdb_cast(std::move(a[0]), date());
  return duckdb_cast(parse_with("STRPTIME", std::move(a[0]), std::move(a[1])), date());
}

Result<OptExpr> make_time(std::string_view, ast::Function& call) {
  return make_call("MAKE_TIME", std::move(call.args));
}

Result<OptExpr> timestamp_call(std::string_view, ast::Function& call) {
  return duckdb_cast(std::move(call.args[0]), DataType(DataType::Custom{.name = "TIMESTAMPTZ"}));
}

Result<OptExpr> make_timestamp(std::string_view, ast::Function& call) {
  return make_call("MAKE_TIMESTAMP", std::move(call.args));
}

// TO_TIMESTAMP(x, scale) counts units of 10^-scale seconds since the epoch, in UTC; with a
// format it parses text.
// With one argument, a text is cast and a number is DuckDB's own seconds since the epoch.
Result<OptExpr> to_timestamp(std::string_view, ast::Function& call) {
  auto& a = call.args;
  if (a.size() == 1) {
    const bool number = number_literal(a[0]) || a[0].is(Kind::Div) || a[0].is(Kind::Mul) ||
                        a[0].is(Kind::Add) || a[0].is(Kind::Sub);
    if (number) return OptExpr{};
    return duckdb_cast(std::move(a[0]), timestamp());
  }
  if (!number_literal(a[1])) return parse_with("STRPTIME", std::move(a[0]), std::move(a[1]));
  Expression seconds = make_binary(Kind::Div, std::move(a[0]),
                                   make_call("POWER", make_number("10"), std::move(a[1])));
  return at_time_zone(make_call("TO_TIMESTAMP", std::move(seconds)), make_string("UTC"));
}

// PARSE_TIMESTAMP(format, text [, zone]): the format comes first, the zone is dropped.
Result<OptExpr> parse_timestamp(std::string_view, ast::Function& call) {
  auto& a = call.args;
  Expression format = expand_fractional_seconds_format(std::move(a[0]));
  return make_call("STRPTIME", std::move(a[1]), std::move(format));
}

Result<OptExpr> unix_date(std::string_view, ast::Function& call) {
  std::vector<Expression> args;
  args.push_back(make_string("DAY"));
  args.push_back(duckdb_cast(make_string("1970-01-01"), date()));
  args.push_back(std::move(call.args[0]));
  return make_call("DATE_DIFF", std::move(args));
}

Result<OptExpr> sysdate(std::string_view, ast::Function&) {
  return at_time_zone(Expression::make<Kind::CurrentTimestamp>({}), make_string("UTC"));
}

// CONVERT_TIMEZONE([source,] target, ts): a wall-clock time read in the source zone (the
// session's without one) and shown in the target zone. Without a source the instant is the
// value as a TIMESTAMPTZ: a plain timestamp read in the target zone would shift nothing.
Result<OptExpr> convert_timezone(std::string_view, ast::Function& call) {
  auto& a = call.args;
  if (a.size() == 2)
    return at_time_zone(
        duckdb_cast(std::move(a[1]), DataType(DataType::Timestamp{.timezone = true})),
        std::move(a[0]));
  Expression in_source = at_time_zone(duckdb_cast(std::move(a[2]), timestamp()), std::move(a[0]));
  return at_time_zone(std::move(in_source), std::move(a[1]));
}

// DATE_FROM_PARTS(y, m, d) counts months and days from January 1st, so that out-of-range parts
// carry over as in the source.
Result<OptExpr> date_from_parts(std::string_view, ast::Function& call) {
  auto& a = call.args;
  std::vector<Expression> base_args;
  base_args.push_back(std::move(a[0]));
  base_args.push_back(make_number("1"));
  base_args.push_back(make_number("1"));
  Expression base = make_call("MAKE_DATE", std::move(base_args));
  auto less_one = [](Expression e) {
    return make_paren(make_binary(Kind::Sub, paren_if_arithmetic(std::move(e)), make_number("1")));
  };
  Expression months = duckdb_interval(less_one(std::move(a[1])), IntervalUnit::Month);
  Expression days = duckdb_interval(less_one(std::move(a[2])), IntervalUnit::Day);
  return duckdb_cast(
      make_binary(Kind::Add, make_binary(Kind::Add, std::move(base), std::move(months)),
                  std::move(days)),
      date());
}

// TIMESTAMP_FROM_PARTS(date, time) is the date plus the time; six parts are MAKE_TIMESTAMP.
Result<OptExpr> timestamp_from_parts(std::string_view, ast::Function& call) {
  auto& a = call.args;
  if (a.size() == 6) return make_call("MAKE_TIMESTAMP", std::move(a));
  if (a.size() != 2) return OptExpr{};
  return make_binary(Kind::Add, std::move(a[0]), std::move(a[1]));
}

Result<OptExpr> timestamp_ltz_from_parts(std::string_view, ast::Function& call) {
  return duckdb_cast(make_call("MAKE_TIMESTAMP", std::move(call.args)),
                     DataType(DataType::Timestamp{.timezone = true}));
}

// Eight parts: the sixth-part timestamp in the zone of the eighth; the nanoseconds are dropped.
Result<OptExpr> timestamp_tz_from_parts(std::string_view, ast::Function& call) {
  auto& a = call.args;
  Expression zone = std::move(a[7]);
  a.resize(6);
  return at_time_zone(make_call("MAKE_TIMESTAMP", std::move(a)), std::move(zone));
}

constexpr CallRow kRules[] = {
    {"TRY_TO_DATE", 1, 2, {}, {}, try_to_date},
    {"TRY_TO_TIME", 1, 2, {}, {}, try_to_time},
    {"TRY_TO_TIMESTAMP", 1, 2, {}, {}, try_to_timestamp},
    {"TO_TIME", 1, 2, {}, {}, to_time},
    {"DATE", 1, 3, {}, {}, date_call},
    {"TIME", 3, 3, {}, {}, make_time},
    {"TIMESTAMP", 1, 1, {}, {}, timestamp_call},
    {"DATETIME", 6, 6, {}, {}, make_timestamp},
    {"TO_TIMESTAMP", 1, 2, {}, {}, to_timestamp},
    {"TO_TIMESTAMP_NTZ", 2, 2, {}, {}, to_timestamp},
    {"PARSE_TIMESTAMP", 2, N, {}, {}, parse_timestamp},
    {"UNIX_DATE", 1, 1, {}, {}, unix_date},
    {"SYSDATE", 0, N, {}, {}, sysdate},
    {"CONVERT_TIMEZONE", 2, 3, {}, {}, convert_timezone},
    {"DATE_FROM_PARTS", 3, 3, {}, {}, date_from_parts},
    {"DATEFROMPARTS", 3, 3, {}, {}, date_from_parts},
    {"TIMESTAMP_FROM_PARTS", 2, 6, {}, {}, timestamp_from_parts},
    {"TIMESTAMPFROMPARTS", 2, 6, {}, {}, timestamp_from_parts},
    {"TIMESTAMP_NTZ_FROM_PARTS", 2, 2, {}, {}, timestamp_from_parts},
    {"TIMESTAMP_LTZ_FROM_PARTS", 6, 6, {}, {}, timestamp_ltz_from_parts},
    {"TIMESTAMP_TZ_FROM_PARTS", 8, 8, {}, {}, timestamp_tz_from_parts},
};

}  // namespace duckdb_datetime

std::span<const CallRow> duckdb_datetime_rules() { return duckdb_datetime::kRules; }

}  // namespace tessoran::rewrites
