// Weekday and week numbers and days added to dates, as each dialect reads them: one row of these
// facts per dialect (`calendar_of`) and the rewrites that keep the reader's numbers where the
// writer counts otherwise (DAYOFWEEK, WEEKDAY, EXTRACT(DAYOFWEEK), WEEK, EXTRACT(WEEK),
// DATEPART(weekday | week), YEARWEEK, DATEDIFF by week, a DATE moved or truncated staying a DATE,
// the first year of a truncation's centuries, the fraction of EXTRACT(SECOND) and what
// EXTRACT(MICROSECOND) counts, the week and weekday fields of date formats, `date + n`). Run by
// `keep_source_meaning` through the rules of `source_meanings`.
#pragma once

#include <cstdint>
#include <string_view>

#include "ast/expression.h"
#include "tessoran/dialect_type.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

// The number a weekday call gives: Sunday 0 or 1, or Monday 0 (Sunday 6).
enum class WeekdayFrom : std::uint8_t { Unknown, SundayZero, SundayOne, MondayZero };

// A week of the year: the ISO week (Monday first, week 1 holds January 4, 1 to 53, the last days
// of December may be week 1 and the first of January week 52 or 53); the week counted from the
// year's first Sunday (0 before it, 0 to 53); or counted from Sunday with January 1 in week 1 (1
// to 54).
enum class WeekOfYear : std::uint8_t { Unknown, Iso, FromFirstSunday, SundayFromJanuaryFirst };

// The notation of a dialect's date-formatting call (DATE_FORMAT, STRFTIME, TO_CHAR, FORMAT_DATE),
// as far as its week and weekday fields go: strftime (SQLite's before 3.44 without %U, %V, %G and
// %u), MySQL's codes, or a format model.
// A Java pattern (Spark's) is the notation of no week field the rules below rewrite.
enum class DateFields : std::uint8_t {
  Unknown,
  Strftime,
  OldSqliteStrftime,
  MySql,
  FormatModel,
  JavaPattern
};

// What DATE_TRUNC gives (to a day or longer): always a timestamp (a DATE is truncated as one), a
// value of its argument's type, or (a writer's forms) a DATE.
enum class Truncated : std::uint8_t { Unknown, Timestamp, ArgumentType, Date };

// Where DATE_TRUNC's centuries and millennia begin: in a year ending in 1 (2001-01-01, as the
// calendar counts them) or in one ending in 0 (2000-01-01).
enum class PeriodsFrom : std::uint8_t { Unknown, YearOne, YearZero };

// What EXTRACT(SECOND) and DATE_PART('second') give: the whole seconds, or the seconds with
// their fraction.
enum class Seconds : std::uint8_t { Unknown, Whole, WithFraction };

// What EXTRACT(MICROSECOND) counts: the microseconds of the second (0 to 999999), or those of the
// minute, the seconds included.
enum class Microseconds : std::uint8_t { Unknown, OfSecond, OfMinute };

// What DATEDIFF by week counts: the boundaries of weeks starting on Sunday or on Monday, or the
// whole weeks in the days between the two dates.
enum class WeekStart : std::uint8_t { Unknown, Sunday, Monday, WholeWeeks };

struct Calendar {
  WeekdayFrom dayofweek = WeekdayFrom::Unknown;  // DAYOFWEEK(d)
  // EXTRACT(DAYOFWEEK FROM d) and DATEPART(weekday, d) (T-SQL's under its default DATEFIRST 7);
  // for a writer, the tree's EXTRACT of that field as it writes it.
  WeekdayFrom extract_dayofweek = WeekdayFrom::Unknown;
  WeekdayFrom weekday = WeekdayFrom::Unknown;  // WEEKDAY(d)
  WeekOfYear week_call = WeekOfYear::Unknown;  // WEEK(d) and YEARWEEK(d)
  // EXTRACT(WEEK FROM d), DATEPART(week, d) and DATE_PART('week', d); for a writer, the tree's
  // EXTRACT of that field as it writes it.
  WeekOfYear extract_week = WeekOfYear::Unknown;
  WeekStart datediff_week = WeekStart::Unknown;
  WeekStart datediff_week_written = WeekStart::Unknown;  // as a writer, where it differs
  DateFields formatting = DateFields::Unknown;           // as a writer
  // `date + n` and `date - n` move by n days, `date - date` counts days; a writer without that
  // reading (false where it is not known either way) gets the interval and difference forms.
  bool date_plus_days = false;
  bool no_date_plus_days = false;
  // DATEADD, DATE_ADD, DATE_SUB and DATE_TRUNC of a DATE by days or longer give a
  // DATE; for a writer, give a timestamp (the reader's DATE is then cast back).
  bool steps_keep_dates = false;
  bool steps_give_timestamps = false;
  Truncated truncated = Truncated::Unknown;
  PeriodsFrom centuries = PeriodsFrom::Unknown;
  // A DATE truncated gives a timestamp with a time zone (as the writer spells DATE_TRUNC).
  bool truncated_dates_zoned = false;
  bool add_months_gives_timestamp = false;  // ADD_MONTHS of a DATE gives a TIMESTAMP
  // TIMESTAMPDIFF counts unit boundaries crossed, as DATEDIFF does; elsewhere (and in the tree)
  // it counts whole units elapsed.
  bool timestampdiff_boundaries = false;
  bool title_case_names = false;  // a format model's DY and MON give 'Tue' and 'Mar' in any case
  // A format model's FM toggles fill mode for the elements after it (Oracle's); elsewhere FM
  // takes the padding off the next element alone.
  bool fill_mode_toggles = false;
  // DATE(d, modifier ...) and DATETIME(d, modifier ...) move d by the modifiers' texts.
  bool date_modifiers = false;
  bool timestamp_call_local = false;  // TIMESTAMP(x) is x as a timestamp without a time zone
  bool calls_from_parts = false;      // DATE(y, m, d) and TIME(h, m, s) build a value of parts
  // TO_TIMESTAMP(text, format) gives a timestamp with a time zone; elsewhere one without.
  bool parsed_timestamps_zoned = false;
  // FROM_UNIXTIME(n) gives the session zone's local time without a zone, and UNIX_TIMESTAMP(x)
  // reads x (a text, a DATE or a timestamp) as a local time of that zone.
  bool epoch_calls_local = false;
  DateFields epoch_format = DateFields::Unknown;  // the notation of FROM_UNIXTIME(n, format)
  // The notation of DATE_FORMAT(x, format) as the dialect reads it (MySQL's codes, where a format
  // without a code is text to copy; a Java pattern, where letters are fields).
  DateFields date_format_call = DateFields::Unknown;
  // DATE_SUB(unit, a, b) counts the whole units from a to b; by months, quarters and years a
  // month's last day ends a month begun on a later day of the month.
  bool date_sub_counts_units = false;
  Seconds extract_second = Seconds::Unknown;
  Microseconds extract_microsecond = Microseconds::Unknown;
  // The EXTRACT field that counts the microseconds of the minute (DuckDB's MICROSECOND, MySQL's
  // SECOND_MICROSECOND); empty where there is none.
  std::string_view microseconds_field;
  // As a writer, its own rules read a DATE_FORMAT without %-codes as a Java pattern.
  bool java_date_format_written = false;
};

Calendar calendar_of(DialectType dialect);

// The calendar rules of one pair of dialects.
class CalendarMeanings {
 public:
  CalendarMeanings(DialectType read, DialectType write);
  // The node (after the nodes below it) with the reader's numbers in the writer's form, or the
  // unsupported error of a form the writer has no counterpart for.
  Result<void> rewrite(ast::Expression& node);
  // TO_TIMESTAMP(text, format), once its format is the writer's, cast to a timestamp without a
  // time zone where the reader's gives one and the writer's one with a zone.
  void parsed_timestamp(ast::Expression& node) const;
  // The unsupported error of a truncation whose type the walk could not tell and no cast above
  // it made plain.
  Result<void> finish() const;

 private:
  Result<void> call(ast::Expression& node) const;
  Result<void> units_between(ast::Expression& node) const;
  Result<void> formatted_epoch(ast::Expression& node) const;
  Result<void> java_date_format(ast::Expression& node) const;
  void weekday(ast::Expression& node) const;
  void extract_weekday(ast::Expression& node) const;
  Result<void> seconds(ast::Expression& node) const;
  Result<void> microseconds(ast::Expression& node) const;
  int weekday_shift() const;
  Result<void> week_number(ast::Expression& node, ast::Expression& date, WeekOfYear from,
                           WeekOfYear written) const;
  void date_plus_days(ast::Expression& node) const;
  void keep_date(ast::Expression& node) const;
  Result<void> truncation(ast::Expression& node);
  bool undecided_truncation(const ast::Expression& node) const;
  bool undecided_types() const;
  Result<void> date_modifiers(ast::Expression& node) const;
  void title_case_names(ast::Expression& format) const;
  Result<void> week_fields(const ast::Expression& format, DateFields read) const;

  DialectType read_;
  DialectType write_;
  Calendar from_;
  Calendar to_;
  // Truncations of a value of unknown type, from a reader whose truncation keeps the type, for a
  // writer whose form gives a DATE: right only under a cast to DATE.
  int undecided_truncations_ = 0;
};

}  // namespace tessoran::rewrites
