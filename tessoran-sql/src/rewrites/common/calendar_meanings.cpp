#include "rewrites/common/calendar_meanings.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ast/all.h"
#include "generator/text_replace.h"
#include "rewrites/common/date_arithmetic.h"
#include "rewrites/common/date_formats.h"
#include "rewrites/common/number_types.h"
#include "rewrites/common/shared_rewrites.h"

namespace tessoran::rewrites {

using ast::DataType;
using ast::DateTimeField;
using ast::Expression;
using ast::Kind;
using D = DialectType;

Calendar calendar_of(D dialect) {
  constexpr auto kSundayZero = WeekdayFrom::SundayZero;
  constexpr auto kSundayOne = WeekdayFrom::SundayOne;
  constexpr auto kMondayZero = WeekdayFrom::MondayZero;
  constexpr auto kIso = WeekOfYear::Iso;
  constexpr auto kFirstSunday = WeekOfYear::FromFirstSunday;
  constexpr auto kModel = DateFields::FormatModel;
  constexpr auto kTimestamp = Truncated::Timestamp;
  constexpr auto kOfArgument = Truncated::ArgumentType;
  switch (dialect) {
    case D::Postgres:
    case D::CockroachDb:
    case D::Materialize:
      return {.extract_dayofweek = kSundayZero,
              .extract_week = kIso,
              .datediff_week = WeekStart::Monday,
              .formatting = kModel,
              .date_plus_days = true,
              .steps_give_timestamps = true,
              .truncated = kTimestamp,
              .centuries = PeriodsFrom::YearOne,
              .truncated_dates_zoned = true,
              .parsed_timestamps_zoned = true,
              .extract_second = Seconds::WithFraction,
              .extract_microsecond = Microseconds::OfMinute,
              .java_date_format_written = true};
    case D::Redshift:
      return {.extract_dayofweek = kSundayZero,
              .extract_week = kIso,
              .formatting = kModel,
              .date_plus_days = true,
              .steps_give_timestamps = true,
              .truncated = kTimestamp,
              .add_months_gives_timestamp = true,
              .parsed_timestamps_zoned = true,
              .java_date_format_written = true};
    case D::DuckDb:
      return {.dayofweek = kSundayZero,
              .extract_dayofweek = kSundayZero,
              .weekday = kSundayZero,
              .week_call = kIso,
              .extract_week = kIso,
              // DATE_DIFF('week', a, b) counts the days between the dates by 7; written here as
              // DATE_DIFF between the values cut to their ISO weeks.
              .datediff_week = WeekStart::WholeWeeks,
              .datediff_week_written = WeekStart::Monday,
              .formatting = DateFields::Strftime,
              .date_plus_days = true,
              .steps_give_timestamps = true,
              .truncated = kTimestamp,
              .centuries = PeriodsFrom::YearZero,
              .date_sub_counts_units = true,
              .extract_second = Seconds::Whole,
              .extract_microsecond = Microseconds::OfMinute,
              .microseconds_field = "MICROSECOND",
              .java_date_format_written = true};
    // Under the default default_week_format 0.
    case D::MySql:
    case D::SingleStore:
    case D::TiDb:
      return {.dayofweek = kSundayOne,
              .extract_dayofweek = kSundayZero,  // as written here: DAYOFWEEK - 1
              .weekday = kMondayZero,
              .week_call = kFirstSunday,
              .extract_week = kFirstSunday,
              // As written here: the days between the two values' Sundays.
              .datediff_week = WeekStart::Sunday,
              .formatting = DateFields::MySql,
              .no_date_plus_days = true,
              .steps_keep_dates = true,
              .truncated = Truncated::Date,
              .timestamp_call_local = true,
              .epoch_calls_local = true,
              .epoch_format = DateFields::MySql,
              .date_format_call = DateFields::MySql,
              .extract_second = Seconds::Whole,
              .extract_microsecond = Microseconds::OfSecond,
              .microseconds_field = "SECOND_MICROSECOND"};
    case D::BigQuery:
      return {.extract_dayofweek = kSundayOne,
              .extract_week = kFirstSunday,
              .datediff_week = WeekStart::Sunday,
              .formatting = DateFields::Strftime,
              .no_date_plus_days = true,
              .steps_keep_dates = true,
              .truncated = kOfArgument,
              .calls_from_parts = true,
              .extract_second = Seconds::Whole,
              .extract_microsecond = Microseconds::OfSecond};
    // Under the default WEEK_START 0 and WEEK_OF_YEAR_POLICY 0.
    case D::Snowflake:
      return {.dayofweek = kSundayZero,
              .extract_dayofweek = kSundayZero,
              .week_call = kIso,
              .extract_week = kIso,
              .datediff_week = WeekStart::Monday,
              .date_plus_days = true,
              .steps_keep_dates = true,
              .truncated = kOfArgument,
              .timestampdiff_boundaries = true,
              .title_case_names = true,
              .extract_second = Seconds::Whole};
    case D::Oracle:
      return {.formatting = kModel,
              .date_plus_days = true,
              .steps_keep_dates = true,
              .fill_mode_toggles = true,
              .extract_second = Seconds::WithFraction};
    case D::Trino:
    case D::Presto:
    case D::Athena:
      return {.week_call = kIso,
              .extract_week = kIso,
              .no_date_plus_days = true,
              .steps_keep_dates = true,
              .truncated = kOfArgument,
              .date_format_call = DateFields::MySql,
              .extract_second = Seconds::Whole};
    case D::Spark:
    case D::Databricks:
      return {.dayofweek = kSundayOne,
              .extract_dayofweek = kSundayOne,
              .weekday = kMondayZero,
              .extract_week = kIso,
              .steps_keep_dates = true,
              .truncated = kTimestamp,
              .epoch_calls_local = true,
              .epoch_format = DateFields::JavaPattern,
              .date_format_call = DateFields::JavaPattern};
    // Under the default DATEFIRST 7.
    case D::TSql:
    case D::Fabric:
      return {.extract_dayofweek = kSundayOne,
              .extract_week = WeekOfYear::SundayFromJanuaryFirst,
              .datediff_week = WeekStart::Sunday,
              .no_date_plus_days = true,
              .steps_keep_dates = true,
              .truncated = kOfArgument,
              .extract_second = Seconds::Whole,
              .extract_microsecond = Microseconds::OfSecond};
    // FROM_UNIXTIME(n [, format]) gives the session zone's local time as text.
    case D::Hive:
      return {.epoch_calls_local = true,
              .epoch_format = DateFields::JavaPattern,
              .date_format_call = DateFields::JavaPattern};
    case D::Doris:
    case D::StarRocks:
      return {.epoch_calls_local = true,
              .epoch_format = DateFields::MySql,
              .date_format_call = DateFields::MySql};
    // DATE_FORMAT is formatDateTime, whose codes are MySQL's but for a few a format with codes
    // does not reach here with.
    case D::ClickHouse: return {.date_format_call = DateFields::MySql};
    case D::Sqlite:
      return {.extract_dayofweek = kSundayZero,
              .formatting = DateFields::OldSqliteStrftime,
              .no_date_plus_days = true,
              .truncated = Truncated::Date,
              .date_modifiers = true,
              .extract_second = Seconds::Whole};
    default: return {};
  }
}

namespace {

Expression extract(DateTimeField field, Expression date) {
  return Expression::make<Kind::Extract>(
      ast::ExtractFunc{.this_ = std::move(date), .field = std::move(field)});
}

template <Kind kind>
Expression unary(Expression date) {
  return Expression::make<kind>(ast::UnaryFunc{.this_ = std::move(date)});
}

// The week counted from Sunday as FLOOR((day of year + before - weekday from Sunday 0) / 7) +
// first: `before` 6 and `first` 0 give the week from the year's first Sunday (0 before it),
// 5 and 1 the week with January 1 in week 1.
Expression sunday_week(Expression date, int before, int first) {
  Expression day_of_year = unary<Kind::DayOfYear>(date.clone());
  Expression weekday = extract(DateTimeField::DayOfWeek{}, std::move(date));
  Expression days = make_binary(
      Kind::Sub,
      make_binary(Kind::Add, std::move(day_of_year), make_number(std::to_string(before))),
      std::move(weekday));
  Expression week =
      make_call("FLOOR", make_binary(Kind::Div, make_paren(std::move(days)), make_number("7")));
  if (first != 0)
    week = make_binary(Kind::Add, std::move(week), make_number(std::to_string(first)));
  return make_cast(std::move(week), DataType::BigInt{});
}

bool is_weekday_unit(const Expression& unit) {
  const std::string word = unit_text(unit);
  return word == "DW" || word == "WEEKDAY" || word == "DAYOFWEEK" || word == "DOW";
}

// The week a DATEPART or DATE_PART unit names, as `extract_week` reads it or ISO.
WeekOfYear week_of_unit(const Expression& unit, WeekOfYear extract_week) {
  const std::string word = unit_text(unit);
  if (word == "WEEK" || word == "WK" || word == "WW") return extract_week;
  if (word == "ISO_WEEK" || word == "ISOWK" || word == "ISOWW" || word == "ISOWEEK")
    return WeekOfYear::Iso;
  return WeekOfYear::Unknown;
}

// The week WEEK(d, mode) counts in MySQL: mode 0 from the first Sunday, mode 3 the ISO week.
WeekOfYear mysql_week_mode(const Expression& mode) {
  const std::optional<long long> m = whole_number_literal(mode);
  if (m == 0) return WeekOfYear::FromFirstSunday;
  if (m == 3) return WeekOfYear::Iso;
  return WeekOfYear::Unknown;
}

// The type a cast or T-SQL's CONVERT(type, x [, style]) makes its value; null for other nodes.
const DataType* converted_type(const Expression& e) {
  if (const auto* cast = e.try_as<ast::Cast>()) return &cast->to;
  const auto* f = e.try_get<Kind::Function>();
  if (!f || f->args.size() < 2 || !upper_name_is(f->name, "CONVERT") ||
      !f->args[0].is(Kind::DataType))
    return nullptr;
  return &f->args[0].as<DataType>();
}

// A value the tree shows to be a DATE: a cast or CONVERT to DATE, a DATE literal, CURRENT_DATE, one
// moved by an interval of days (as `date_plus_days` writes it), or a choice among values one of
// which is a DATE (COALESCE, CASE, NULLIF's first), whose type every value must then take.
bool is_date(const Expression& e) {
  if (const auto* paren = e.try_get<Kind::Paren>()) return is_date(paren->this_);
  if (e.is(Kind::Coalesce) || e.is(Kind::Greatest) || e.is(Kind::Least))
    return std::ranges::any_of(e.as<ast::VarArgFunc>().expressions, is_date);
  if (const auto* c = e.try_get<Kind::Case>())
    return (c->else_ && is_date(*c->else_)) ||
           std::ranges::any_of(c->whens, [](const auto& when) { return is_date(when.second); });
  if (const auto* nullif = e.try_get<Kind::NullIf>()) return is_date(nullif->this_);
  if (e.is(Kind::Add) || e.is(Kind::Sub)) {
    const auto& op = e.as<ast::BinaryOp>();
    return is_date(op.left) && op.right.is(Kind::Interval);
  }
  if (const DataType* type = converted_type(e)) return type->is<DataType::Date>();
  if (const auto* literal = e.try_get<Kind::Literal>())
    return literal->kind == ast::LiteralKind::Date;
  if (const auto* f = e.try_get<Kind::Function>()) {
    const std::string name = upper_name(f->name);
    if (name == "COALESCE" || name == "IFNULL" || name == "GREATEST" || name == "LEAST")
      return std::ranges::any_of(f->args, is_date);
    return f->args.empty() && name == "CURRENT_DATE";
  }
  return e.is(Kind::CurrentDate) || e.is(Kind::LastDay);
}

// A value the tree shows to be a timestamp without a time zone: a cast or CONVERT to one, or a
// TIMESTAMP or DATETIME literal.
bool is_zoneless_timestamp_type(const DataType& type) {
  if (const auto* ts = type.if_<DataType::Timestamp>()) return !ts->timezone;
  const auto* custom = type.if_<DataType::Custom>();
  return custom &&
         (upper_name(custom->name) == "DATETIME" || upper_name(custom->name) == "DATETIME2" ||
          upper_name(custom->name) == "TIMESTAMP_NTZ");
}

bool is_timestamp(const Expression& e) {
  if (const auto* paren = e.try_get<Kind::Paren>()) return is_timestamp(paren->this_);
  if (const DataType* type = converted_type(e)) return is_zoneless_timestamp_type(*type);
  const auto* literal = e.try_get<Kind::Literal>();
  return literal && (literal->kind == ast::LiteralKind::Timestamp ||
                     literal->kind == ast::LiteralKind::Datetime);
}

enum class ValueType : std::uint8_t { Unknown, Date, Timestamp };

ValueType value_type(const Expression& e) {
  if (is_date(e)) return ValueType::Date;
  return is_timestamp(e) ? ValueType::Timestamp : ValueType::Unknown;
}

// What a truncation gives for an argument of type `argument`.
ValueType truncated_type(Truncated truncated, ValueType argument) {
  switch (truncated) {
    case Truncated::Timestamp: return ValueType::Timestamp;
    case Truncated::Date: return ValueType::Date;
    case Truncated::ArgumentType: return argument;
    case Truncated::Unknown: break;
  }
  return ValueType::Unknown;
}

// The argument a truncation to a period cuts: DATE_TRUNC('unit', x) and T-SQL's DATETRUNC(unit,
// x) with the unit first, BigQuery's DATE_TRUNC(x, UNIT), TIMESTAMP_TRUNC and DATETIME_TRUNC with
// it last; none for other calls.
std::optional<std::size_t> truncated_argument(const ast::Function& f) {
  const std::string name = upper_name(f.name);
  if (f.args.size() != 2) return std::nullopt;
  if (name == "TIMESTAMP_TRUNC" || name == "DATETIME_TRUNC") return 0;
  if (name == "DATETRUNC") return 1;
  if (name != "DATE_TRUNC") return std::nullopt;
  const bool unit_first = string_literal_text(f.args[0]) || unit_of_argument(f.args[0]);
  return unit_first ? 1 : 0;
}

// DATE_TRUNC('century', x) or to millennia, whose first year the dialects count apart.
bool century_or_millennium(const ast::Function& f) {
  const std::string* unit = truncated_argument(f) == 1 ? string_literal_text(f.args[0]) : nullptr;
  if (unit == nullptr) return false;
  const std::string word = upper_name(*unit);
  return word == "CENTURY" || word == "CENTURIES" || word == "MILLENNIUM" || word == "MILLENNIA" ||
         word == "MILLENNIUMS";
}

// A whole number written out or cast to a whole-number type.
bool is_whole_number(const Expression& e) {
  if (const auto* paren = e.try_get<Kind::Paren>()) return is_whole_number(paren->this_);
  if (const auto* neg = e.try_get<Kind::Neg>()) return is_whole_number(neg->this_);
  if (const auto* cast = e.try_as<ast::Cast>())
    return data_type_number(cast->to) == NumberType::Integer;
  return whole_number_literal(e).has_value();
}

// What a week or weekday field of a date format gives.
enum class WeekField : std::uint8_t {
  IsoWeek,
  IsoYear,
  IsoYearDigits,  // its last three, two or one digits
  IsoWeekday,     // Monday 1 to Sunday 7
  IsoDayOfYear,   // 001 to 371, from the Monday of ISO week 1
  WeekdayFromSundayZero,
  WeekdayFromSundayOne,
  WeekFromFirstSunday,  // 00 to 53, 00 before the year's first Sunday
  WeekFromFirstMonday,
  MySqlMondayWeek,      // MySQL's %u: week 1 the first with four days of the year, 00 to 53
  MySqlSundayWeek,      // MySQL's %V: 01 to 53, days before the first Sunday in the last week
  MySqlSundayWeekYear,  // MySQL's %X, the year of %V
  WeekOfDayOfYear,      // WW: days 1 to 7 of the year are week 1
  WeekOfMonth,          // W: days 1 to 7 of the month are week 1
};

struct FieldSpelling {
  DateFields notation;
  std::string_view text;
  WeekField field;
};

// The week and weekday fields of each notation; every other field means the same in all of them.
// A format model's elements are listed longest first, as they are matched.
constexpr FieldSpelling kWeekFields[] = {
    {DateFields::Strftime, "%V", WeekField::IsoWeek},
    {DateFields::Strftime, "%G", WeekField::IsoYear},
    {DateFields::Strftime, "%u", WeekField::IsoWeekday},
    {DateFields::Strftime, "%w", WeekField::WeekdayFromSundayZero},
    {DateFields::Strftime, "%U", WeekField::WeekFromFirstSunday},
    {DateFields::Strftime, "%W", WeekField::WeekFromFirstMonday},
    {DateFields::OldSqliteStrftime, "%w", WeekField::WeekdayFromSundayZero},
    {DateFields::OldSqliteStrftime, "%W", WeekField::WeekFromFirstMonday},
    {DateFields::MySql, "%v", WeekField::IsoWeek},
    {DateFields::MySql, "%x", WeekField::IsoYear},
    {DateFields::MySql, "%w", WeekField::WeekdayFromSundayZero},
    {DateFields::MySql, "%U", WeekField::WeekFromFirstSunday},
    {DateFields::MySql, "%u", WeekField::MySqlMondayWeek},
    {DateFields::MySql, "%V", WeekField::MySqlSundayWeek},
    {DateFields::MySql, "%X", WeekField::MySqlSundayWeekYear},
    {DateFields::FormatModel, "IYYY", WeekField::IsoYear},
    {DateFields::FormatModel, "IYY", WeekField::IsoYearDigits},
    {DateFields::FormatModel, "IW", WeekField::IsoWeek},
    {DateFields::FormatModel, "IDDD", WeekField::IsoDayOfYear},
    {DateFields::FormatModel, "ID", WeekField::IsoWeekday},
    {DateFields::FormatModel, "IY", WeekField::IsoYearDigits},
    {DateFields::FormatModel, "I", WeekField::IsoYearDigits},
    {DateFields::FormatModel, "WW", WeekField::WeekOfDayOfYear},
    {DateFields::FormatModel, "W", WeekField::WeekOfMonth},
    {DateFields::FormatModel, "D", WeekField::WeekdayFromSundayOne},
};

// Format-model elements holding the letters of the week fields that are not week fields, and
// those ending in an M, which would otherwise start a false MI (MMIDDD is MM then IDDD).
constexpr std::string_view kOtherModelElements[] = {
    "DAY", "DDD", "DD", "DY", "DS", "DL", "MI", "A.D.", "AD", "TZD", "MM", "AM", "PM", "FM", "RM"};

bool spells(DateFields notation, WeekField field) {
  for (const FieldSpelling& f : kWeekFields)
    if (f.notation == notation && f.field == field) return true;
  return false;
}

const FieldSpelling* week_field_at(std::string_view format, std::size_t at, DateFields notation) {
  const std::string rest = upper_name(format.substr(at, 4));
  for (const FieldSpelling& f : kWeekFields) {
    if (f.notation != notation) continue;
    // %-codes are case-sensitive, format-model elements are not.
    const std::string_view text = format.substr(at, f.text.size());
    if (notation == DateFields::FormatModel ? rest.starts_with(f.text) : text == f.text) return &f;
  }
  return nullptr;
}

// The week and weekday fields of a date format, each with its length in the format.
template <class Visit>
void each_week_field(std::string_view format, DateFields notation, Visit visit) {
  std::size_t at = 0;
  while (at < format.size()) {
    if (notation != DateFields::FormatModel) {
      if (format[at] != '%' || at + 1 == format.size()) {
        ++at;
        continue;
      }
      if (const FieldSpelling* f = week_field_at(format, at, notation)) visit(*f);
      at += 2;
      continue;
    }
    if (format[at] == '"') {
      const std::size_t close = format.find('"', at + 1);
      at = close == std::string_view::npos ? format.size() : close + 1;
      continue;
    }
    const std::string rest = upper_name(format.substr(at, 4));
    std::size_t skip = 0;
    for (std::string_view other : kOtherModelElements)
      if (skip == 0 && rest.starts_with(other)) skip = other.size();
    if (skip == 0)
      if (const FieldSpelling* f = week_field_at(format, at, notation)) {
        visit(*f);
        skip = f->text.size();
      }
    at += skip == 0 ? 1 : skip;
  }
}

// Whether a format model holds an element the %-codes have no field for: a letter left outside
// double quotes once the model is converted, or a day or month name padded to its longest
// (DAY, MONTH without FM before them).
bool has_unconverted_element(std::string_view model) {
  std::string unquoted;
  bool quoted = false;
  for (char c : model) {
    if (c == '"')
      quoted = !quoted;
    else if (!quoted)
      unquoted += c;
  }
  const std::string upper = upper_name(unquoted);
  for (std::string_view name : {"DAY", "MONTH"})
    for (std::size_t at = upper.find(name); at != std::string::npos; at = upper.find(name, at + 1))
      if (at < 2 || upper.compare(at - 2, 2, "FM") != 0) return true;
  const std::string strftime = format_model_to_strftime(unquoted);
  for (std::size_t i = 0; i < strftime.size(); ++i) {
    if (strftime[i] == '%') {
      ++i;
      if (i < strftime.size() && strftime[i] == '-') ++i;
      continue;
    }
    const char c = strftime[i];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  }
  return false;
}

// The first %-code of a strftime format that SQLite before 3.44 does not write (it gives NULL).
std::string_view field_sqlite_lacks(std::string_view format) {
  constexpr std::string_view kWritten = "dfHjJmMsSwWY%";
  for (std::size_t at = format.find('%'); at != std::string_view::npos && at + 1 < format.size();
       at = format.find('%', at + 2))
    if (kWritten.find(format[at + 1]) == std::string_view::npos) return format.substr(at, 2);
  return {};
}

// MMMM of a format model that has no such element: the month's number twice, which the
// conversions to other notations would read as the month's name. An empty quoted text between
// the two keeps them apart.
void split_month_number_runs(Expression& format) {
  if (!string_literal_text(format)) return;
  std::string& text = format.get<Kind::Literal>().text;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '"') {
      at = text.find('"', at + 1);
      if (at == std::string::npos) return;
      continue;
    }
    if (upper_name(std::string_view(text).substr(at, 4)) != "MMMM") continue;
    text.insert(at + 2, "\"\"");
    at += 3;  // on to the second MM, which may start another run
  }
}

// The notation of a formatting call as `read` reads it, and its format argument; null for other
// calls.
std::pair<DateFields, const Expression*> date_format_of(const ast::Function& f, D read) {
  const std::string name = upper_name(f.name);
  const DateFields notation = calendar_of(read).formatting;
  if (f.args.size() != 2) return {DateFields::Unknown, nullptr};
  if (name == "DATE_FORMAT" && notation == DateFields::MySql) return {notation, &f.args[1]};
  if (name == "TO_CHAR" && notation == DateFields::FormatModel) return {notation, &f.args[1]};
  if (name == "STRFTIME" &&
      (notation == DateFields::Strftime || notation == DateFields::OldSqliteStrftime)) {
    const std::string* first = string_literal_text(f.args[0]);
    const bool format_first = first && first->find('%') != std::string::npos;
    return {DateFields::Strftime, &f.args[format_first ? 0 : 1]};
  }
  if ((name == "FORMAT_DATE" || name == "FORMAT_DATETIME" || name == "FORMAT_TIMESTAMP") &&
      read == D::BigQuery)
    return {DateFields::Strftime, &f.args[0]};
  return {DateFields::Unknown, nullptr};
}

// The unit a date step moves by: an interval's, or a unit word's.
std::optional<ast::IntervalUnit> step_unit(const Expression& arg) {
  if (const auto* interval = arg.try_get<Kind::Interval>()) {
    const auto* simple =
        interval->unit ? interval->unit->if_<ast::IntervalUnitSpec::Simple>() : nullptr;
    return simple ? std::optional(simple->unit) : std::nullopt;
  }
  return unit_of_argument(arg);
}

bool whole_days(ast::IntervalUnit unit) {
  using U = ast::IntervalUnit;
  return unit == U::Year || unit == U::Quarter || unit == U::Month || unit == U::Week ||
         unit == U::Day;
}

// A call moving a DATE argument by days or longer: DATEADD(unit, n, d), TIMESTAMPADD(unit, n, d),
// DATE_ADD(d, INTERVAL n unit), DATE_ADD(d, n) (days).
bool steps_a_date(const ast::Function& f) {
  const std::string name = upper_name(f.name);
  if (name != "DATEADD" && name != "DATE_ADD" && name != "DATE_SUB" && name != "ADDDATE" &&
      name != "SUBDATE" && name != "TIMESTAMPADD")
    return false;
  bool date = false;
  bool days = false;
  for (const Expression& arg : f.args) {
    if (is_date(arg)) {
      date = true;
      continue;
    }
    const std::optional<ast::IntervalUnit> unit = step_unit(arg);
    days = days || (unit && whole_days(*unit));
  }
  const bool day_count = f.args.size() == 2 && is_whole_number(f.args[1]);
  return date && (days || day_count);
}

// A whole number written out, with its sign and parentheses, as one literal.
std::optional<Expression> signed_number(const Expression& e) {
  if (const auto* paren = e.try_get<Kind::Paren>()) return signed_number(paren->this_);
  if (const auto* neg = e.try_get<Kind::Neg>()) {
    const std::optional<long long> n = whole_number_literal(neg->this_);
    return n ? std::optional(make_number(std::to_string(-*n))) : std::nullopt;
  }
  return whole_number_literal(e) ? std::optional(e.clone()) : std::nullopt;
}

// The text of a modifier of SQLite's DATE: a string literal, or a whole number joined to one
// (`n || ' days'`).
std::optional<std::string> modifier_text(const Expression& e) {
  if (const std::string* text = string_literal_text(e)) return *text;
  const auto* join = e.try_get<Kind::Concat>();
  const std::optional<Expression> number = join ? signed_number(join->left) : std::nullopt;
  const std::string* unit = join ? string_literal_text(join->right) : nullptr;
  if (!number || !unit) return std::nullopt;
  return number->get<Kind::Literal>().text + *unit;
}

// One modifier applied to a timestamp: a whole number of days, hours, minutes or seconds added,
// or the start of the day, month or year; null for any other.
ast::OptExpr apply_modifier(Expression value, std::string_view text) {
  const std::string word = upper_name(text);
  for (std::string_view period : {"DAY", "MONTH", "YEAR"})
    if (word == "START OF " + std::string(period))
      return make_call("DATE_TRUNC", make_string(std::string(period)), std::move(value));
  std::size_t at = word.find_first_not_of(' ');
  const std::size_t digits_at =
      at < word.size() && (word[at] == '+' || word[at] == '-') ? at + 1 : at;
  const std::size_t end = word.find_first_not_of("0123456789", digits_at);
  if (at == std::string::npos || end == digits_at || end == std::string::npos || word[end] != ' ')
    return std::nullopt;
  std::string unit = word.substr(word.find_first_not_of(' ', end));
  if (unit.ends_with('S')) unit.pop_back();
  if (unit != "DAY" && unit != "HOUR" && unit != "MINUTE" && unit != "SECOND") return std::nullopt;
  const std::string count = word.substr(at, end - at);
  Expression amount = make_number(count.starts_with('+') ? count.substr(1) : count);
  ast::OptExpr step = interval_of_unit_word(unit, amount);
  if (!step) return std::nullopt;
  return make_binary(Kind::Add, std::move(value), std::move(*step));
}

}  // namespace

CalendarMeanings::CalendarMeanings(D read, D write)
    : read_(read), write_(write), from_(calendar_of(read)), to_(calendar_of(write)) {}

Result<void> CalendarMeanings::rewrite(Expression& node) {
  switch (node.kind()) {
    case Kind::DayOfWeek: weekday(node); return {};
    case Kind::Extract: {
      auto& e = node.get<Kind::Extract>();
      if (e.field.is<DateTimeField::Second>()) return seconds(node);
      if (e.field.is<DateTimeField::Microsecond>()) return microseconds(node);
      if (e.field.is<DateTimeField::DayOfWeek>()) extract_weekday(node);
      if (e.field.is<DateTimeField::Week>())
        return week_number(node, e.this_, from_.extract_week, to_.extract_week);
      if (e.field == DateTimeField::Custom{"ISOWEEK"})
        return week_number(node, e.this_, WeekOfYear::Iso, WeekOfYear::Unknown);
      return {};
    }
    case Kind::Function:
      if (truncated_argument(node.get<Kind::Function>())) return truncation(node);
      return call(node);
    case Kind::Cast: {
      // A DATE or timestamp the cast makes of a truncation whatever type it gave.
      const auto& cast = node.as<ast::Cast>();
      const bool dated = cast.to.is<DataType::Date>() || is_timestamp(node);
      if (dated && undecided_truncation(cast.this_)) --undecided_truncations_;
      return {};
    }
    case Kind::AddMonths:
      if (from_.add_months_gives_timestamp && !to_.add_months_gives_timestamp)
        node = make_cast(std::move(node), DataType::Timestamp{});
      return {};
    case Kind::Add:
    case Kind::Sub: date_plus_days(node); return {};
    default: return {};
  }
}

Result<void> CalendarMeanings::call(Expression& node) const {
  auto& f = node.as<ast::Function>();
  // The reader's TIMESTAMPDIFF counts boundaries as its DATEDIFF does; the tree's counts whole
  // units.
  if (upper_name(f.name) == "TIMESTAMPDIFF" && f.args.size() == 3 &&
      from_.timestampdiff_boundaries && !to_.timestampdiff_boundaries)
    f.name = "DATEDIFF";
  if (from_.date_sub_counts_units && upper_name(f.name) == "DATE_SUB" && f.args.size() == 3 &&
      string_literal_text(f.args[0]))
    return units_between(node);
  if (steps_a_date(f)) {
    keep_date(node);
    return {};
  }
  const std::string name = upper_name(f.name);
  auto& a = f.args;
  if (from_.date_modifiers && (name == "DATE" || name == "DATETIME") && a.size() >= 2)
    return date_modifiers(node);
  // SQLite reads the arguments after the first as modifiers of the first.
  if ((name == "DATE" || name == "TIME") && a.size() == 3 && from_.calls_from_parts &&
      to_.date_modifiers)
    return unsupported(name + " of parts", write_);
  if (name == "TIMESTAMP" && a.size() == 1 && from_.timestamp_call_local &&
      !to_.timestamp_call_local) {
    node = make_cast(std::move(a[0]), DataType::Timestamp{});
    return {};
  }
  if (name == "FROM_UNIXTIME" && a.size() == 2 && from_.epoch_format != DateFields::Unknown &&
      from_.epoch_format != to_.epoch_format)
    return formatted_epoch(node);
  if (name == "DATE_FORMAT" && a.size() == 2 && from_.date_format_call != to_.date_format_call) {
    if (from_.date_format_call == DateFields::JavaPattern) return java_date_format(node);
    // A format without a code is text MySQL copies; elsewhere its letters read as fields.
    const std::string* format = string_literal_text(a[1]);
    if (from_.date_format_call == DateFields::MySql && format &&
        format->find('%') == std::string::npos)
      return unsupported("DATE_FORMAT without a date field", write_);
  }
  // The writers' forms give an instant, and read a value without a zone as UTC.
  const bool local_epoch = from_.epoch_calls_local && !to_.epoch_calls_local && a.size() == 1;
  if (local_epoch && name == "FROM_UNIXTIME") {
    node = make_cast(std::move(node), DataType::Timestamp{});
    return {};
  }
  if (local_epoch && name == "UNIX_TIMESTAMP" && !is_whole_number(a[0])) {
    a[0] = make_cast(std::move(a[0]), DataType::Timestamp{.timezone = true});
    return {};
  }
  if (name == "TO_CHAR" && a.size() == 2 && from_.title_case_names && !to_.title_case_names)
    title_case_names(a[1]);
  if (name == "TO_CHAR" && a.size() == 2 && from_.fill_mode_toggles && !to_.fill_mode_toggles &&
      string_literal_text(a[1]))
    a[1] = make_string(fill_mode_per_element(*string_literal_text(a[1])));
  const bool parses_or_formats = name == "TO_CHAR" || name == "TO_DATE" || name == "TO_TIMESTAMP";
  if (parses_or_formats && a.size() == 2 && from_.formatting == DateFields::FormatModel)
    split_month_number_runs(a[1]);
  if ((name == "DATEPART" || name == "DATE_PART") && a.size() == 2) {
    if (is_weekday_unit(a[0]) && weekday_shift() != 0) {
      node = extract(DateTimeField::DayOfWeek{}, std::move(a[1]));
      extract_weekday(node);
      return {};
    }
    // The writer spells DATEPART(week, d) as its EXTRACT(WEEK ...), and has no ISO week field.
    const WeekOfYear week = week_of_unit(a[0], from_.extract_week);
    const bool iso_unit = week_of_unit(a[0], WeekOfYear::Unknown) == WeekOfYear::Iso;
    return week_number(node, a[1], week,
                       iso_unit ? WeekOfYear::Unknown : week_of_unit(a[0], to_.extract_week));
  }
  const WeekStart written = to_.datediff_week_written != WeekStart::Unknown
                                ? to_.datediff_week_written
                                : to_.datediff_week;
  if ((name == "DATEDIFF" || name == "DATE_DIFF") && a.size() == 3 &&
      unit_of_argument(a[0]) == ast::IntervalUnit::Week &&
      from_.datediff_week != WeekStart::Unknown && from_.datediff_week != written)
    return unsupported("DATEDIFF by week", write_);
  if (name == "WEEK" && !a.empty() && a.size() <= 2) {
    const bool mysql_mode = a.size() == 2 && from_.week_call == WeekOfYear::FromFirstSunday;
    if (a.size() == 2 && !mysql_mode) return {};
    const WeekOfYear week = mysql_mode ? mysql_week_mode(a[1]) : from_.week_call;
    if (from_.week_call == to_.week_call) return {};
    if (week == WeekOfYear::Unknown && from_.week_call != WeekOfYear::Unknown)
      return unsupported("WEEK with this mode", write_);
    return week_number(node, a[0], week, WeekOfYear::Unknown);
  }
  if (name == "WEEKDAY" && a.size() == 1 && from_.weekday != WeekdayFrom::Unknown &&
      from_.weekday != to_.weekday) {
    node = from_.weekday == WeekdayFrom::SundayZero
               ? extract(DateTimeField::DayOfWeek{}, std::move(a[0]))
               : make_paren(make_binary(Kind::Sub, unary<Kind::DayOfWeekIso>(std::move(a[0])),
                                        make_number("1")));
    return {};
  }
  if (auto [notation, format] = date_format_of(f, read_); format)
    return week_fields(*format, notation);
  if (name == "YEARWEEK" && from_.week_call != WeekOfYear::Unknown &&
      from_.week_call != to_.week_call)
    return unsupported("YEARWEEK", write_);
  return {};
}

// DAYOFWEEK counted from another Sunday than the writer's: through EXTRACT's field, which every
// writer counts from Sunday 0.
void CalendarMeanings::weekday(Expression& node) const {
  const WeekdayFrom from = from_.dayofweek;
  const WeekdayFrom to = to_.dayofweek;
  if (from == to || from == WeekdayFrom::Unknown ||
      (from == WeekdayFrom::SundayOne && to != WeekdayFrom::SundayZero))
    return;
  Expression day = extract(DateTimeField::DayOfWeek{}, std::move(node.as<ast::UnaryFunc>().this_));
  node = from == WeekdayFrom::SundayZero
             ? std::move(day)
             : make_paren(make_binary(Kind::Add, std::move(day), make_number("1")));
}

// What to add to the writer's EXTRACT(DAYOFWEEK ...) for the reader's number; 0 when the two
// agree or either is not known.
int CalendarMeanings::weekday_shift() const {
  const WeekdayFrom from = from_.extract_dayofweek;
  const WeekdayFrom to = to_.extract_dayofweek;
  if (from == to || from == WeekdayFrom::Unknown || to == WeekdayFrom::Unknown) return 0;
  return from == WeekdayFrom::SundayOne ? 1 : -1;
}

// EXTRACT(DAYOFWEEK FROM d) counted from the reader's Sunday.
void CalendarMeanings::extract_weekday(Expression& node) const {
  const int shift = weekday_shift();
  if (shift == 0) return;
  node =
      make_paren(make_binary(shift > 0 ? Kind::Add : Kind::Sub, std::move(node), make_number("1")));
}

// A week of the year the reader counts as `from`, where the writer's spelling of the node counts
// `written`: the ISO week as the tree's WEEKOFYEAR (which every writer spells as ISO or refuses),
// a week from Sunday as the writer's EXTRACT where that counts it alike, else computed from the
// day of the year and the weekday.
Result<void> CalendarMeanings::week_number(Expression& node, Expression& date, WeekOfYear from,
                                           WeekOfYear written) const {
  if (from == WeekOfYear::Unknown || from == written) return {};
  switch (from) {
    case WeekOfYear::Iso: node = unary<Kind::WeekOfYear>(std::move(date)); return {};
    case WeekOfYear::FromFirstSunday:
      node = to_.extract_week == from ? extract(DateTimeField::Week{}, std::move(date))
                                      : sunday_week(std::move(date), 6, 0);
      return {};
    case WeekOfYear::SundayFromJanuaryFirst: node = sunday_week(std::move(date), 5, 1); return {};
    case WeekOfYear::Unknown: return {};
  }
  return {};
}

void CalendarMeanings::parsed_timestamp(Expression& node) const {
  const auto* f = node.try_get<Kind::Function>();
  if (f && upper_name_is(f->name, "TO_TIMESTAMP") && f->args.size() == 2 &&
      !from_.parsed_timestamps_zoned && to_.parsed_timestamps_zoned)
    node = make_cast(std::move(node), DataType::Timestamp{});
}

// DATE_SUB(unit, a, b) counting whole units as the tree's TIMESTAMPDIFF does; by months or
// longer the reader's month ends count otherwise (January 31 to February 29 is a month), which
// no writer's form spells.
Result<void> CalendarMeanings::units_between(Expression& node) const {
  auto& a = node.get<Kind::Function>().args;
  const std::optional<ast::IntervalUnit> unit = unit_of_argument(a[0]);
  using U = ast::IntervalUnit;
  if (!unit || *unit == U::Year || *unit == U::Quarter || *unit == U::Month)
    return unsupported("DATE_SUB by '" + unit_text(a[0]) + "'", write_);
  a[0] = make_identifier(unit_text(a[0]));
  node.get<Kind::Function>().name = "TIMESTAMPDIFF";
  return {};
}

// A DATE moved by the reader, which keeps it a DATE, cast back from the writer's timestamp.
void CalendarMeanings::keep_date(Expression& node) const {
  if (from_.steps_keep_dates && to_.steps_give_timestamps)
    node = make_cast(std::move(node), DataType::Date{});
}

// A truncation cast to the type the reader's gives where the writer's form gives another; one of
// a value whose type the tree does not show, where the two may differ, is left for a cast above
// it to settle (else `finish` refuses it).
Result<void> CalendarMeanings::truncation(Expression& node) {
  auto& f = node.get<Kind::Function>();
  Expression& value = f.args[*truncated_argument(f)];
  const ValueType argument = value_type(value);
  const std::string name = upper_name(f.name);
  const ValueType read = name == "TIMESTAMP_TRUNC" || name == "DATETIME_TRUNC"
                             ? ValueType::Timestamp
                             : truncated_type(from_.truncated, argument);
  const ValueType written = truncated_type(to_.truncated, argument);
  if (from_.centuries != to_.centuries && from_.centuries != PeriodsFrom::Unknown &&
      to_.centuries != PeriodsFrom::Unknown && century_or_millennium(f))
    return unsupported("DATE_TRUNC to centuries or millennia of another dialect", write_);
  if (read == ValueType::Unknown && undecided_types()) ++undecided_truncations_;
  if (read == ValueType::Timestamp && argument == ValueType::Date && to_.truncated_dates_zoned)
    value = make_cast(std::move(value), DataType::Timestamp{});
  if (read == ValueType::Unknown || written == ValueType::Unknown || read == written) return {};
  node = make_cast(std::move(node),
                   read == ValueType::Date ? DataType(DataType::Date{}) : DataType::Timestamp{});
  return {};
}

// EXTRACT(SECOND) with the fraction of the second where the reader's has it and the writer's
// gives whole seconds (the writer's microseconds of the minute times 0.000001, exact), cut to
// whole seconds the other way round. A DATE's seconds are 0 in every reading.
Result<void> CalendarMeanings::seconds(Expression& node) const {
  if (from_.extract_second == to_.extract_second || from_.extract_second == Seconds::Unknown ||
      to_.extract_second == Seconds::Unknown)
    return {};
  auto& e = node.get<Kind::Extract>();
  if (value_type(e.this_) == ValueType::Date) return {};
  if (from_.extract_second == Seconds::Whole) {
    node = make_call("FLOOR", std::move(node));
    return {};
  }
  if (to_.microseconds_field.empty())
    return unsupported("EXTRACT(SECOND) with the fraction of the second", write_);
  Expression microseconds =
      extract(DateTimeField::Custom{std::string(to_.microseconds_field)}, std::move(e.this_));
  node = make_paren(make_binary(Kind::Mul, std::move(microseconds), make_number("0.000001")));
  return {};
}

// EXTRACT(MICROSECOND) of the second where the writer's counts those of the minute: its
// remainder by a million; of the minute where the writer's counts those of the second: the
// writer's field of the minute, refused where there is none.
Result<void> CalendarMeanings::microseconds(Expression& node) const {
  if (from_.extract_microsecond == to_.extract_microsecond ||
      from_.extract_microsecond == Microseconds::Unknown ||
      to_.extract_microsecond == Microseconds::Unknown)
    return {};
  auto& e = node.get<Kind::Extract>();
  if (value_type(e.this_) == ValueType::Date) return {};
  if (from_.extract_microsecond == Microseconds::OfSecond) {
    node = make_paren(make_binary(Kind::Mod, std::move(node), make_number("1000000")));
    return {};
  }
  if (to_.microseconds_field.empty())
    return unsupported("EXTRACT(MICROSECOND) of the minute", write_);
  e.field = DateTimeField::Custom{std::string(to_.microseconds_field)};
  return {};
}

bool CalendarMeanings::undecided_truncation(const Expression& node) const {
  if (const auto* paren = node.try_get<Kind::Paren>()) return undecided_truncation(paren->this_);
  const auto* f = node.try_get<Kind::Function>();
  const std::optional<std::size_t> value = f ? truncated_argument(*f) : std::nullopt;
  return value && value_type(f->args[*value]) == ValueType::Unknown && undecided_types();
}

// The reader's truncation keeps its argument's type and the writer's gives a DATE whatever it
// cuts: the two agree for a DATE only.
bool CalendarMeanings::undecided_types() const {
  return from_.truncated == Truncated::ArgumentType && to_.truncated == Truncated::Date;
}

// DY and MON of a format model that the reader writes as 'Tue' and 'Mar' in any case, spelt Dy
// and Mon, which write them so in every notation.
void CalendarMeanings::title_case_names(Expression& format) const {
  if (!string_literal_text(format)) return;
  std::string& text = format.get<Kind::Literal>().text;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '"') {
      at = text.find('"', at + 1);
      if (at == std::string::npos) return;
      continue;
    }
    const std::string next = upper_name(std::string_view(text).substr(at, 5));
    if (next.starts_with("MON") && !next.starts_with("MONTH"))
      text.replace(at, 3, "Mon");
    else if (next.starts_with("DY"))
      text.replace(at, 2, "Dy");
  }
}

// SQLite's DATE(x, modifier ...) and DATETIME(x, modifier ...), which read x as a date and time
// and move it by each modifier in turn, as arithmetic on x cast to a timestamp and then to the
// call's type. Modifiers of months and years are refused: SQLite carries a day past the month's
// end into the next month (January 31 plus a month is March 2), where the writers' intervals
// stop at the month's last day.
Result<void> CalendarMeanings::date_modifiers(Expression& node) const {
  auto& f = node.get<Kind::Function>();
  std::vector<std::string> modifiers;
  for (std::size_t i = 1; i < f.args.size(); ++i) {
    std::optional<std::string> text = modifier_text(f.args[i]);
    if (!text)
      return unsupported(upper_name(f.name) + " with a modifier that is not a text", write_);
    modifiers.push_back(std::move(*text));
  }
  Expression value = make_cast(std::move(f.args[0]), DataType::Timestamp{});
  for (const std::string& modifier : modifiers) {
    ast::OptExpr moved = apply_modifier(std::move(value), modifier);
    if (!moved)
      return unsupported(upper_name(f.name) + " with the modifier '" + modifier + "'", write_);
    value = std::move(*moved);
  }
  const bool date = upper_name(f.name) == "DATE";
  node = make_cast(std::move(value), date ? DataType(DataType::Date{}) : DataType::Timestamp{});
  return {};
}

Result<void> CalendarMeanings::finish() const {
  if (undecided_truncations_ == 0) return {};
  return unsupported("DATE_TRUNC of a value whose type (DATE or TIMESTAMP) is not known", write_);
}

namespace {

// The notation the writer's formatting call takes a strftime format to (FROM_UNIXTIME's where it
// differs), where the calendar knows it; the writer's rules check the fields of the others.
std::optional<DateCodes> written_codes(const Calendar& to, std::string_view strftime) {
  switch (to.epoch_format != DateFields::Unknown ? to.epoch_format : to.formatting) {
    case DateFields::Strftime: return DateCodes::kStrftime;
    case DateFields::MySql: return DateCodes::kMySql;
    case DateFields::FormatModel: return DateCodes::kFormatModel;
    case DateFields::JavaPattern: return DateCodes::kJavaPattern;
    case DateFields::OldSqliteStrftime:
      if (field_sqlite_lacks(strftime).empty()) return DateCodes::kStrftime;
      return std::nullopt;
    case DateFields::Unknown: return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

// FROM_UNIXTIME(n, format): the text of the time n seconds after the epoch, read in the session's
// zone, in the reader's notation. The writer's forms of FROM_UNIXTIME(n) (a local time where the
// reader's is) formatted by STRFTIME with the format in strftime, which each writer's rules spell
// as its own formatting call; the unsupported error for a field the writer's notation lacks.
Result<void> CalendarMeanings::formatted_epoch(Expression& node) const {
  auto& f = node.as<ast::Function>();
  const std::string* format = string_literal_text(f.args[1]);
  if (!format) return unsupported("FROM_UNIXTIME with a computed format", write_);
  const std::optional<std::string> strftime = from_.epoch_format == DateFields::MySql
                                                  ? mysql_fields_to_strftime(*format)
                                                  : java_pattern_fields_to_strftime(*format);
  const std::optional<DateCodes> written = strftime ? written_codes(to_, *strftime) : std::nullopt;
  if (!strftime || !written || !strftime_fields_in(*strftime, *written))
    return unsupported("FROM_UNIXTIME with this format", write_);
  Expression time = make_call(f.name, std::move(f.args[0]));
  if (from_.epoch_calls_local && !to_.epoch_calls_local)
    time = make_cast(std::move(time), DataType::Timestamp{});
  node = make_call("STRFTIME", std::move(time), make_string(*strftime));
  return {};
}

// DATE_FORMAT(x, pattern) of a reader whose DATE_FORMAT takes a Java pattern, for a writer whose
// DATE_FORMAT reads it otherwise (or that has none): STRFTIME of x with the pattern in strftime,
// which each writer's rules spell as its own formatting call; the unsupported error for a field
// strftime or the writer's notation lacks, and for a pattern of text alone.
Result<void> CalendarMeanings::java_date_format(Expression& node) const {
  auto& f = node.as<ast::Function>();
  const std::string* pattern = string_literal_text(f.args[1]);
  if (!pattern) return unsupported("DATE_FORMAT with a computed format", write_);
  const std::optional<std::string> strftime = java_pattern_fields_to_strftime(*pattern);
  if (strftime && gen::replace_all(*strftime, "%%", "").find('%') == std::string::npos)
    return unsupported("DATE_FORMAT without a date field", write_);
  // A writer the calendar knows no notation of checks the fields in its own rules.
  const bool known =
      to_.epoch_format != DateFields::Unknown || to_.formatting != DateFields::Unknown;
  const std::optional<DateCodes> written = strftime ? written_codes(to_, *strftime) : std::nullopt;
  if (!strftime || (known && (!written || !strftime_fields_in(*strftime, *written))))
    return unsupported("DATE_FORMAT with this format", write_);
  if (to_.java_date_format_written) return {};
  // MySQL's codes write the time of day as one (%T), as its own rules do.
  node = make_call("STRFTIME", std::move(f.args[0]),
                   make_string(to_.date_format_call == DateFields::MySql
                                   ? gen::replace_all(*strftime, "%H:%M:%S", "%T")
                                   : *strftime));
  return {};
}

// A date format whose week and weekday fields the writer's formatting call spells, each with the
// reader's meaning; the unsupported error of a field it has no counterpart for.
Result<void> CalendarMeanings::week_fields(const Expression& format, DateFields read) const {
  const std::string* text = string_literal_text(format);
  const DateFields write = to_.formatting;
  if (!text || write == DateFields::Unknown || read == write) return {};
  std::string_view missing;
  each_week_field(*text, read, [&](const FieldSpelling& f) {
    if (missing.empty() && !spells(write, f.field)) missing = f.text;
  });
  if (write == DateFields::OldSqliteStrftime && read == DateFields::Strftime && missing.empty())
    missing = field_sqlite_lacks(*text);
  if (!missing.empty()) return unsupported("the date format field " + std::string(missing), write_);
  if (read == DateFields::FormatModel && has_unconverted_element(*text))
    return unsupported("a date format element without a %-code", write_);
  // The writer's notation (or, for MySQL, MariaDB's TO_CHAR) writes these in title case.
  if (read == DateFields::FormatModel && has_element_written_otherwise(*text))
    return unsupported("a date format element written otherwise there", write_);
  return {};
}

// `d + n`, `n + d` and `d - n` for a DATE d and a whole number n as d ± INTERVAL n DAY, `d - e`
// of two DATEs as the days between them, for a writer where a date and a number do not add.
void CalendarMeanings::date_plus_days(Expression& node) const {
  if (!from_.date_plus_days || !to_.no_date_plus_days) return;
  auto& op = node.as<ast::BinaryOp>();
  const bool add = node.is(Kind::Add);
  if (add && is_whole_number(op.left) && is_date(op.right)) std::swap(op.left, op.right);
  if (!is_date(op.left)) return;
  if (!add && is_date(op.right)) {
    std::vector<Expression> args;
    args.push_back(make_identifier("DAY"));
    args.push_back(std::move(op.right));
    args.push_back(std::move(op.left));
    node = make_call("DATEDIFF", std::move(args));
    return;
  }
  if (!is_whole_number(op.right)) return;
  // A signed number written out: a literal amount of days (INTERVAL '-1' DAY).
  Expression amount = signed_number(op.right).value_or(std::move(op.right));
  if (ast::OptExpr days = interval_of_unit_word("DAY", amount)) op.right = std::move(*days);
}

}  // namespace tessoran::rewrites
