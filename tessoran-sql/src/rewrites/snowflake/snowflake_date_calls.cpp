// Snowflake rules for date and time calls: canonical units and format models, date-time texts as
// casts, other dialects' date arithmetic and constructors in Snowflake's names.
#include <utility>

#include "generator/text_case.h"
#include "rewrites/common/date_arithmetic.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/snowflake/snowflake_dates.h"
#include "rewrites/snowflake/snowflake_rules.h"
#include "rewrites/snowflake/snowflake_transform.h"

namespace tessoran::rewrites {

using ast::DataType;
using ast::Expression;
using ast::Kind;

namespace snowflake_date_calls {
constexpr std::size_t N = kAnyCount;

// A format-model literal in canonical form; any other node unchanged.
Expression canonical_format(Expression format) {
  if (const std::string* text = string_literal_text(format))
    return make_string(snowflake_normalize_format_model(*text));
  return format;
}

bool looks_like_datetime_text(std::string_view text) {
  return text.find_first_of("-: /") != std::string_view::npos;
}

// Digits and dots only: an epoch given as text.
bool is_numeric_text(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789.") == std::string_view::npos;
}

Expression try_cast(Expression e, DataType type) {
  Expression out = make_cast(std::move(e), std::move(type));
  out.retag(Kind::TryCast);
  return out;
}

Result<ast::OptExpr> current_date(std::string_view, ast::Function&) {
  return Expression::make<Kind::CurrentDate>({});
}

// DATEDIFF(end, start) counts days: Snowflake names the unit first and subtracts the other way.
Result<ast::OptExpr> day_difference(std::string_view, ast::Function& call) {
  return day_difference_unit_first(std::move(call.args[0]), std::move(call.args[1]));
}

Result<ast::OptExpr> unit_first(std::string_view name, ast::Function& call) {
  call.args[0] = snowflake_canonical_unit(std::move(call.args[0]));
  return rename_call(std::move(call), name);
}

// TIMESTAMPADD, TIMESTAMPDIFF and Snowflake's TIMEDIFF: DATEADD and DATEDIFF with the unit written
// as those write it, so the output reads back the same.
Result<ast::OptExpr> unit_first_add(std::string_view, ast::Function& call) {
  return unit_first("DATEADD", call);
}
Result<ast::OptExpr> unit_first_diff(std::string_view, ast::Function& call) {
  return unit_first("DATEDIFF", call);
}

// DATE_DIFF('day', start, end) with the unit first counts as Snowflake's DATEDIFF does.
Result<ast::OptExpr> unit_text_first(std::string_view, ast::Function& call) {
  if (unit_text(call.args[0]).empty()) return std::nullopt;
  return unit_first_diff("DATEDIFF", call);
}

Result<ast::OptExpr> date_trunc(std::string_view name, ast::Function& call) {
  Expression unit = snowflake_canonical_unit(call.args[0].clone());
  if (auto* id = unit.try_get<Kind::Identifier>()) call.args[0] = make_string(id->name);
  return rename_call(std::move(call), name);
}

// LAST_DAY(d, MONTH) is LAST_DAY(d).
Result<ast::OptExpr> last_day(std::string_view name, ast::Function& call) {
  std::string part;
  if (const auto* id = call.args[1].try_get<Kind::Identifier>()) part = id->name;
  if (const auto* column = call.args[1].try_get<Kind::Column>()) part = column->name.name;
  if (gen::to_upper(part) == "MONTH") call.args.pop_back();
  return rename_call(std::move(call), name);
}

// DATE_ADD(d, INTERVAL n UNIT), DATE_SUB(...) and the unit-first DATE_ADD('month', n, d) as
// DATEADD(UNIT, n, d), n negated for DATE_SUB; DATE_ADD(d, n) of the Spark family adds days.
Result<ast::OptExpr> date_add(std::string_view name, ast::Function& call) {
  auto& a = call.args;
  if (a.size() == 3) {
    if (unit_text(a[0]).empty()) return std::nullopt;
    a[0] = snowflake_canonical_unit(std::move(a[0]));
    if (name.ends_with("_SUB")) a[1] = negated_amount(std::move(a[1]));
    return rename_call(std::move(call), "DATEADD");
  }
  Expression amount = a[1].clone();
  std::string unit_text_kept;
  std::string_view unit = "DAY";
  if (auto* interval = amount.try_get<Kind::Interval>()) {
    // The interval is already one text of amount and unit ('3 DAY').
    const std::string* text =
        interval->this_ && !interval->unit ? string_literal_text(*interval->this_) : nullptr;
    const std::size_t blank = text ? text->find(' ') : std::string::npos;
    if (blank == std::string::npos ||
        !is_numeric_text(std::string_view(*text).substr(text->front() == '-' ? 1 : 0,
                                                        blank - (text->front() == '-'))))
      return std::nullopt;
    unit_text_kept = text->substr(blank + 1);
    amount = make_number(text->substr(0, blank));
    unit = unit_text_kept;
  }
  if (name.ends_with("_SUB"))
    amount = make_binary(Kind::Mul, std::move(amount),
                         Expression::make<Kind::Neg>(ast::UnaryOp{.this_ = make_number("1")}));
  std::vector<Expression> args;
  args.push_back(make_identifier(std::string(unit)));
  args.push_back(std::move(amount));
  args.push_back(std::move(a[0]));
  return make_call("DATEADD", std::move(args));
}

// TO_DATE('2020-01-01') and TRY_TO_DATE of such a text as a cast; with a format, the format in
// canonical form.
Result<ast::OptExpr> to_date(std::string_view name, ast::Function& call) {
  auto& a = call.args;
  const std::string* text = a.size() == 1 ? string_literal_text(a[0]) : nullptr;
  if (text && text->find('-') != std::string::npos && text->size() >= 8 && text->size() <= 12)
    return name == "TO_DATE" ? make_cast(std::move(a[0]), DataType::Date{})
                             : try_cast(std::move(a[0]), DataType::Date{});
  if (a.size() >= 2) a[1] = canonical_format(std::move(a[1]));
  return rename_call(std::move(call), name);
}

Result<ast::OptExpr> to_time(std::string_view name, ast::Function& call) {
  auto& a = call.args;
  if (a.size() == 1 && string_literal_text(a[0]))
    return name == "TO_TIME" ? make_cast(std::move(a[0]), DataType::Time{})
                             : try_cast(std::move(a[0]), DataType::Time{});
  if (a.size() >= 2) a[1] = canonical_format(std::move(a[1]));
  return rename_call(std::move(call), name);
}

// DATE(x [, format]) is TO_DATE.
Result<ast::OptExpr> date(std::string_view, ast::Function& call) {
  if (call.args.size() >= 2) call.args[1] = canonical_format(std::move(call.args[1]));
  return rename_call(std::move(call), "TO_DATE");
}

// TO_TIMESTAMP: a date-time text as a cast, an epoch or a scale kept, a format canonical.
Result<ast::OptExpr> to_timestamp(std::string_view name, ast::Function& call) {
  auto& a = call.args;
  if (a.size() == 1)
    if (const std::string* text = string_literal_text(a[0]);
        text && looks_like_datetime_text(*text))
      return make_cast(std::move(a[0]), DataType::Timestamp{});
  if (a.size() == 2 && string_literal_text(a[1])) a[1] = canonical_format(std::move(a[1]));
  return rename_call(std::move(call), name);
}

Result<ast::OptExpr> try_to_timestamp(std::string_view name, ast::Function& call) {
  auto& a = call.args;
  if (a.size() == 1)
    if (const std::string* text = string_literal_text(a[0]); text && !is_numeric_text(*text))
      return try_cast(std::move(a[0]), DataType::Timestamp{});
  if (a.size() >= 2) a[1] = canonical_format(std::move(a[1]));
  return rename_call(std::move(call), name);
}

// TO_TIMESTAMP_TZ / _NTZ / _LTZ of a text as a cast to the zone-typed timestamp.
Result<ast::OptExpr> zoned_timestamp(std::string_view name, ast::Function& call) {
  if (!string_literal_text(call.args[0])) return std::nullopt;
  std::string type = "TIMESTAMP" + std::string(name.substr(name.rfind('_') + 1));
  return make_cast(std::move(call.args[0]), DataType::Custom{std::move(type)});
}

// TIMESTAMP(x) is a zoned timestamp; TIMESTAMP(x, zone) the local time of x in that zone.
Result<ast::OptExpr> timestamp(std::string_view, ast::Function& call) {
  auto& a = call.args;
  if (a.size() == 1) return make_cast(std::move(a[0]), DataType::Custom{"TIMESTAMPTZ"});
  return make_call("CONVERT_TIMEZONE", std::move(a[1]),
                   make_cast(std::move(a[0]), DataType::Timestamp{}));
}

// FROM_UTC_TIMESTAMP(ts, zone) reads ts in UTC and gives the time in zone; TO_UTC_TIMESTAMP the
// other way.
Result<ast::OptExpr> utc_conversion(std::string_view name, ast::Function& call) {
  std::vector<Expression> args;
  Expression utc = make_string("UTC");
  const bool from = name == "FROM_UTC_TIMESTAMP";
  args.push_back(from ? std::move(utc) : std::move(call.args[1]));
  args.push_back(from ? std::move(call.args[1]) : std::move(utc));
  args.push_back(std::move(call.args[0]));
  return make_call("CONVERT_TIMEZONE", std::move(args));
}

Result<ast::OptExpr> date_format(std::string_view, ast::Function& call) {
  auto& a = call.args;
  if (string_literal_text(a[0])) a[0] = make_cast(std::move(a[0]), DataType::Timestamp{});
  if (const std::string* text = string_literal_text(a[1]))
    a[1] = make_string(snowflake_date_format_to_format_model(*text));
  return rename_call(std::move(call), "TO_CHAR");
}

// Another dialect's STRFTIME: Snowflake has no such call, and its formats are not strftime's.
Result<ast::OptExpr> strftime_call(std::string_view name, ast::Function&) {
  return unsupported(std::string(name) + " with this format", DialectType::Snowflake);
}

constexpr CallRow kRules[] = {
    {"CURRENT_DATE", 0, N, {}, {}, current_date},
    {"STRFTIME", 2, 2, {}, {}, strftime_call},
    {"DATEDIFF", 2, 2, {}, {}, day_difference},
    {"DATEDIFF", 1, N, {}, {}, unit_first},
    {"DATEADD", 1, N, {}, {}, unit_first},
    {"DATE_PART", 1, N, {}, {}, unit_first},
    {"DATE_TRUNC", 1, N, {}, {}, date_trunc},
    {"LAST_DAY", 2, 2, {}, {}, last_day},
    {"DATE_ADD", 2, 3, {}, {}, date_add},
    {"DATE_SUB", 2, 3, {}, {}, date_add},
    {"TIMESTAMP_ADD", 2, 2, {}, {}, date_add},
    {"TIMESTAMP_SUB", 2, 2, {}, {}, date_add},
    {"DATETIME_ADD", 2, 2, {}, {}, date_add},
    {"DATETIME_SUB", 2, 2, {}, {}, date_add},
    {"TIME_ADD", 2, 2, {}, {}, date_add},
    {"TIME_SUB", 2, 2, {}, {}, date_add},
    {"DATE_DIFF", 3, 3, {}, {}, unit_text_first},
    {"TO_DATE", 0, N, {}, {}, to_date},
    {"TRY_TO_DATE", 0, N, {}, {}, to_date},
    {"TO_TIME", 0, N, {}, {}, to_time},
    {"TRY_TO_TIME", 0, N, {}, {}, to_time},
    {"DATE", 1, N, {}, {}, date},
    {"TO_TIMESTAMP", 0, N, {}, {}, to_timestamp},
    {"TRY_TO_TIMESTAMP", 0, N, {}, {}, try_to_timestamp},
    {"TO_TIMESTAMP_TZ", 1, 1, {}, {}, zoned_timestamp},
    {"TO_TIMESTAMP_NTZ", 1, 1, {}, {}, zoned_timestamp},
    {"TO_TIMESTAMP_LTZ", 1, 1, {}, {}, zoned_timestamp},
    {"TIMESTAMP", 1, 2, {}, {}, timestamp},
    {"FROM_UTC_TIMESTAMP", 2, 2, {}, {}, utc_conversion},
    {"TO_UTC_TIMESTAMP", 2, 2, {}, {}, utc_conversion},
    {"DATE_FORMAT", 2, N, {}, {}, date_format},
    {"TIMESTAMPADD", 1, N, {}, {}, unit_first_add},
    // Snowflake's TIMEDIFF names a unit; MySQL's TIMEDIFF(a, b) is a time value, no count.
    {"TIMEDIFF", 3, 3, {}, {}, unit_first_diff},
    {"TIMESTAMPDIFF", 1, N, {}, {}, unit_first_diff},
    {"EXTRACT", 2, 2, "DATE_PART"},
    {"WEEKOFYEAR", 0, N, "WEEK"},
    {"YEAR_OF_WEEK", 1, 1, "YEAROFWEEKISO"},
    {"ISODOW", 1, 1, "DAYOFWEEKISO"},
    {"DATEFROMPARTS", 0, N, "DATE_FROM_PARTS"},
    {"TIMEFROMPARTS", 0, N, "TIME_FROM_PARTS"},
    {"TIME", 3, 3, "TIME_FROM_PARTS"},
    {"TIMESTAMPFROMPARTS", 0, N, "TIMESTAMP_FROM_PARTS"},
    {"TIMESTAMPNTZFROMPARTS", 0, N, "TIMESTAMP_FROM_PARTS"},
    {"TIMESTAMP_NTZ_FROM_PARTS", 0, N, "TIMESTAMP_FROM_PARTS"},
    {"TIMESTAMPTZFROMPARTS", 0, N, "TIMESTAMP_TZ_FROM_PARTS"},
    {"TIMESTAMPLTZFROMPARTS", 0, N, "TIMESTAMP_LTZ_FROM_PARTS"},
};

}  // namespace snowflake_date_calls

Expression snowflake_canonical_unit(Expression unit) {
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

std::span<const CallRow> snowflake_date_rules() { return snowflake_date_calls::kRules; }

}  // namespace tessoran::rewrites
