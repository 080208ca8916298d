// Formatting a date as text in each target's call and notation: the conversions from strftime and
// MySQL's codes, and TIME_TO_STR, STRFTIME and DATE_FORMAT through `transpile_sql`.
#include "rewrites/common/date_formats.h"
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace date_formatting_test {

using rewrites::DateCodes;

TEST(DateFormatting, StrftimeInEachNotation) {
  struct Row {
    const char* strftime;
    DateCodes codes;
    const char* expected;
  };
  const Row rows[] = {
      {"%Y-%m-%d %H:%M:%S.%f", DateCodes::kFormatModel, "YYYY-MM-DD HH24:MI:SS.FF6"},
      {"%Y-%m-%d %H:%M:%S.%f", DateCodes::kJavaPattern, "yyyy-MM-dd HH:mm:ss.SSSSSS"},
      {"%Y-%m-%d %H:%M:%S.%f", DateCodes::kMySql, "%Y-%m-%d %H:%i:%S.%f"},
      {"%Y-%m-%d %H:%M:%S.%f", DateCodes::kClickHouse, "%Y-%m-%d %H:%i:%S.%f"},
      {"%Y-%m-%d %H:%M:%S.%f", DateCodes::kDotNet, "yyyy-MM-dd HH\\:mm\\:ss.ffffff"},
      {"%Y-%m-%d %H:%M", DateCodes::kExasolModel, "YYYY-MM-DD HH:MI"},
      // Names, 12-hour clocks and the shorthands.
      {"%A %d %B, %I %p", DateCodes::kFormatModel, "FMDayFM DD FMMonthFM, HH12 AM"},
      {"%a %b %j %F %T", DateCodes::kJavaPattern, "EEE MMM DDD yyyy-MM-dd HH:mm:ss"},
      {"%A %B %I %T", DateCodes::kMySql, "%W %M %h %T"},
      {"%a %A %I %p", DateCodes::kDotNet, "ddd dddd hh tt"},
      // Literal text in each notation's quoting; %% is a percent sign; unknown codes copied.
      {"%Y at %H o'clock", DateCodes::kFormatModel, "YYYY\" at \"HH24\" o'clock\""},
      {"%Y at %H o'clock", DateCodes::kJavaPattern, "yyyy' at 'HH' o''clock'"},
      {"%H:%M 'h'", DateCodes::kJavaPattern, "HH:mm' ''h'''"},
      {"%d/%m 100%%", DateCodes::kDotNet, "dd\\/MM 100\\%"},
      {"%d 100%% %Q", DateCodes::kMySql, "%d 100%% %Q"},
      {"%d 100%%", DateCodes::kFormatModel, "DD 100%"},
      // One letter alone is a standard .NET format (`d` the short date).
      {"%-d", DateCodes::kDotNet, "%d"},
      {"%Y-%m", DateCodes::kStrftime, "%Y-%m"},
      {"", DateCodes::kJavaPattern, ""},
      {"50%", DateCodes::kJavaPattern, "50%"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(rewrites::strftime_to_codes(r.strftime, r.codes), r.expected) << r.strftime;
}

// TO_CHAR's format models in another notation only where every element writes the same text.
TEST(DateFormatting, DateModelsInOtherNotations) {
  struct Row {
    const char* model;
    DateCodes codes;
    bool date;
    const char* converted;  // null: not converted
  };
  const Row rows[] = {
      {"YYYY-MM-DD HH24:MI:SS", DateCodes::kJavaPattern, true, "yyyy-MM-dd HH:mm:ss"},
      {"yyyy-mm-dd hh24:mi:ss", DateCodes::kMySql, true, "%Y-%m-%d %T"},
      {"Dy, DD Mon YYYY HH12 AM", DateCodes::kDotNet, true, "ddd, dd MMM yyyy hh tt"},
      {"HH:MI:SS.FF6", DateCodes::kClickHouse, true, "%I:%i:%S.%f"},
      // FM takes the padding off the month's name: Java's full name has none.
      {"FMMonth YYYY", DateCodes::kJavaPattern, true, "MMMM yyyy"},
      // Capital or padded names, other fractions, quoted text: written otherwise there. Without
      // FM a full name is padded to the longest one (`March    `).
      {"DD MON YYYY", DateCodes::kJavaPattern, true, nullptr},
      {"Month YYYY", DateCodes::kDotNet, true, nullptr},
      {"Day, DD", DateCodes::kMySql, true, nullptr},
      {"FMDAY", DateCodes::kMySql, true, nullptr},
      {"fmday", DateCodes::kJavaPattern, true, nullptr},
      {"FMDay, DD FMMonth", DateCodes::kDotNet, true, "dddd, dd MMMM"},
      {"HH24:MI:SS.FF3", DateCodes::kJavaPattern, true, nullptr},
      {"YYYY \"Q\"", DateCodes::kJavaPattern, true, nullptr},
      {"YYYY TZH", DateCodes::kJavaPattern, true, nullptr},
      // Number formats and strftime's codes are no date models.
      {"999.99", DateCodes::kJavaPattern, false, nullptr},
      {"FM0000", DateCodes::kJavaPattern, false, nullptr},
      {"%Y-%m", DateCodes::kJavaPattern, false, nullptr},
  };
  for (const Row& r : rows) {
    const rewrites::ModelConversion out = rewrites::convert_date_model(r.model, r.codes);
    EXPECT_EQ(out.date, r.date) << r.model;
    EXPECT_EQ(out.converted.has_value(), r.converted != nullptr) << r.model;
    if (out.converted && r.converted) {
      EXPECT_EQ(*out.converted, r.converted) << r.model;
    }
  }
}

TEST(DateFormatting, MySqlCodesAsStrftime) {
  EXPECT_EQ(rewrites::mysql_codes_to_strftime("%d.%m.%Y %H:%i:%s"), "%d.%m.%Y %H:%M:%S");
  EXPECT_EQ(rewrites::mysql_codes_to_strftime("%W, %M %e %T %r"), "%A, %B %e %H:%M:%S %I:%M:%S %p");
  EXPECT_EQ(rewrites::mysql_codes_to_strftime("%h 100%% %"), "%I 100%% %");
}

TEST(DateFormatting, EachTargetsCall) {
  const Case cases[] = {
      {"SELECT TIME_TO_STR(d, '%Y-%m-%d %H:%M')", D::Generic, D::Teradata,
       "SELECT TO_CHAR(d, 'YYYY-MM-DD HH24:MI')"},
      {"SELECT TIME_TO_STR(d, '%Y-%m-%d %H:%M')", D::Generic, D::Oracle,
       "SELECT TO_CHAR(d, 'YYYY-MM-DD HH24:MI')"},
      {"SELECT TIME_TO_STR(d, '%Y-%m-%d %H:%M')", D::Generic, D::Spark,
       "SELECT DATE_FORMAT(d, 'yyyy-MM-dd HH:mm')"},
      {"SELECT TIME_TO_STR(d, '%Y-%m-%d %H:%M')", D::Generic, D::Trino,
       "SELECT DATE_FORMAT(d, '%Y-%m-%d %H:%i')"},
      {"SELECT TIME_TO_STR(d, '%Y-%m-%d %H:%M')", D::Generic, D::MySql,
       "SELECT DATE_FORMAT(d, '%Y-%m-%d %H:%i')"},
      {"SELECT TIME_TO_STR(d, '%Y-%m-%d %H:%M')", D::Generic, D::TSql,
       "SELECT FORMAT(d, 'yyyy-MM-dd HH\\:mm')"},
      {"SELECT TIME_TO_STR(d, '%Y-%m-%d %H:%M')", D::Generic, D::ClickHouse,
       "SELECT formatDateTime(d, '%Y-%m-%d %H:%i')"},
      {"SELECT TIME_TO_STR(d, '%Y-%m-%d %H:%M')", D::Generic, D::Exasol,
       "SELECT TO_CHAR(d, 'YYYY-MM-DD HH:MI')"},
      {"SELECT TIME_TO_STR(d, '%Y-%m-%d %H:%M')", D::Generic, D::Druid,
       "SELECT TIME_FORMAT(d, 'yyyy-MM-dd HH:mm')"},
      // STRFTIME's format is the string literal with %-codes, whichever side it is on. A
      // computed format tells neither its side nor its notation: the call is kept whole.
      {"SELECT STRFTIME(d, '%Y/%m'), STRFTIME('%d', d), STRFTIME(d, f)", D::Generic, D::Teradata,
       "SELECT TO_CHAR(d, 'YYYY/MM'), TO_CHAR(d, 'DD'), STRFTIME(d, f)"},
      {"SELECT STRFTIME(d, f), STRFTIME(f, d)", D::DuckDb, D::Redshift,
       "SELECT STRFTIME(d, f), STRFTIME(f, d)"},
      {"SELECT STRFTIME(d, f)", D::DuckDb, D::Databricks, "SELECT STRFTIME(d, f)"},
      {"SELECT STRFTIME('%Y', d)", D::Sqlite, D::Databricks, "SELECT DATE_FORMAT(d, 'yyyy')"},
      // SQLite's modifiers have no DATE_FORMAT form: the call is kept whole, not cut short.
      {"SELECT STRFTIME('%Y', d, 'start of month')", D::Sqlite, D::Databricks,
       "SELECT STRFTIME('%Y', d, 'start of month')"},
      // TO_CHAR with %-codes formats in strftime's notation (a format model has none).
      {"SELECT TO_CHAR(ts, '%F')", D::Generic, D::Spark, "SELECT DATE_FORMAT(ts, 'yyyy-MM-dd')"},
      {"SELECT TO_CHAR(ts, '%F')", D::Generic, D::Hive, "SELECT DATE_FORMAT(ts, 'yyyy-MM-dd')"},
      {"SELECT TO_CHAR(ts, '%d.%m.%Y')", D::Generic, D::Oracle, "SELECT TO_CHAR(ts, 'DD.MM.YYYY')"},
      {"SELECT TO_CHAR(ts, 'DD.MM.YYYY')", D::Postgres, D::Oracle,
       "SELECT TO_CHAR(ts, 'DD.MM.YYYY')"},
      // Format models for targets of other notations; TO_CHAR stays where none writes alike.
      {"SELECT TO_CHAR(ts, 'DD.MM.YYYY HH24:MI')", D::Oracle, D::MySql,
       "SELECT DATE_FORMAT(ts, '%d.%m.%Y %H:%i')"},
      {"SELECT TO_CHAR(ts, 'YYYY-MM-DD')", D::Postgres, D::Trino,
       "SELECT DATE_FORMAT(ts, '%Y-%m-%d')"},
      {"SELECT TO_CHAR(ts, 'YYYY-MM-DD'), TO_CHAR(ts, 'Mon YYYY')", D::Snowflake, D::TSql,
       "SELECT FORMAT(ts, 'yyyy-MM-dd'), FORMAT(ts, 'MMM yyyy')"},
      {"SELECT TO_CHAR(ts, 'DD MON YYYY'), TO_CHAR(ts, f)", D::Oracle, D::Athena,
       "SELECT TO_CHAR(ts, 'DD MON YYYY'), TO_CHAR(ts, f)"},
      // DATE_FORMAT with MySQL's codes (%i minutes) for targets that read other notations.
      {"SELECT DATE_FORMAT(d, '%d.%m.%Y %H:%i')", D::MySql, D::Oracle,
       "SELECT TO_CHAR(d, 'DD.MM.YYYY HH24:MI')"},
      {"SELECT DATE_FORMAT(d, '%d.%m.%Y %H:%i')", D::MySql, D::Hive,
       "SELECT DATE_FORMAT(d, 'dd.MM.yyyy HH:mm')"},
      {"SELECT DATE_FORMAT(d, '%d.%m.%Y %H:%i')", D::MySql, D::Presto,
       "SELECT DATE_FORMAT(d, '%d.%m.%Y %H:%i')"},
      // %M is the month's name in MySQL's codes and the minutes in strftime's.
      {"SELECT DATE_FORMAT(d, '%M %d, %H:%i')", D::MySql, D::DuckDb,
       "SELECT STRFTIME(d, '%B %d, %H:%M')"},
      {"SELECT DATE_FORMAT(d, '%M %d, %H:%i')", D::MySql, D::Postgres,
       "SELECT TO_CHAR(d, 'TMMonth DD, HH24:MI')"},
      // %e and %k: the day and the hour without a leading zero.
      {"SELECT DATE_FORMAT(d, '%M %e, %Y')", D::MySql, D::Fabric,
       "SELECT FORMAT(d, 'MMMM d, yyyy')"},
      {"SELECT DATE_FORMAT(d, '%M %e, %Y %k')", D::MySql, D::Hive,
       "SELECT DATE_FORMAT(d, 'MMMM d, yyyy H')"},
      {"SELECT DATE_FORMAT(d, '%d.%m.%Y %H:%i')", D::MySql, D::Exasol,
       "SELECT TO_CHAR(d, 'DD.MM.YYYY HH:MI')"},
      {"SELECT DATE_FORMAT(d, '%d.%m.%Y %H:%i')", D::MySql, D::DataFusion,
       "SELECT to_char(d, '%d.%m.%Y %H:%M')"},
      // Redshift's writer spells the tree's own node as TO_CHAR.
      {"SELECT STRFTIME('%d', d), TIME_TO_STR(d, '%A %H:%M'), DATE_FORMAT(d, '%Y %i')", D::Generic,
       D::Redshift, "SELECT TO_CHAR(d, 'DD'), TO_CHAR(d, 'TMDay HH24:MI'), TO_CHAR(d, 'YYYY MI')"},
      // A pattern without %-codes is the Hive family's own: untouched.
      {"SELECT DATE_FORMAT(d, 'yyyy-MM')", D::Spark, D::Databricks,
       "SELECT DATE_FORMAT(d, 'yyyy-MM')"},
  };
  check_all(cases);
}

// Oracle's FM is a toggle for the elements after it; PostgreSQL's takes the padding off the next
// element alone, as the conversions to other notations read it.
TEST(DateFormatting, OracleFillModeToggles) {
  const Case cases[] = {
      {"SELECT TO_CHAR(d, 'FMMonth DD, YYYY')", D::Oracle, D::Postgres,
       "SELECT TO_CHAR(d, 'FMMonth FMDD, FMYYYY')"},
      {"SELECT TO_CHAR(d, 'fmHH24:fmMI:SS \"fm\" Day')", D::Oracle, D::Postgres,
       "SELECT TO_CHAR(d, 'FMHH24:MI:SS \"fm\" Day')"},
      {"SELECT TO_CHAR(d, 'FMDD Mon')", D::Oracle, D::DuckDb, "SELECT STRFTIME(d, '%-d %b')"},
      {"SELECT TO_CHAR(d, 'FMDD MM')", D::Postgres, D::DuckDb, "SELECT STRFTIME(d, '%-d %m')"},
  };
  check_all(cases);
}

// T-SQL's FORMAT reads .NET patterns: another dialect's format is written as one where each field
// has a .NET field; otherwise FORMAT would read the letters as other fields or as text.
TEST(DateFormatting, DotNetPatternsOrRefused) {
  const Case cases[] = {
      {"SELECT TO_CHAR(d, 'DD/MM/YYYY HH24:MI')", D::Postgres, D::TSql,
       "SELECT FORMAT(d, 'dd\\/MM\\/yyyy HH\\:mm')"},
      // Oracle's second FM turns fill mode back on: the month keeps its zero.
      {"SELECT TO_CHAR(d, 'FMDD.FMMM.YY')", D::Oracle, D::TSql, "SELECT FORMAT(d, 'd.MM.yy')"},
      {"SELECT DATE_FORMAT(d, '%e %M %Y')", D::MySql, D::TSql, "SELECT FORMAT(d, 'd MMMM yyyy')"},
      // The Spark family's Java pattern.
      {"SELECT DATE_FORMAT(d, 'd MMM yyyy, h:mm a')", D::Spark, D::TSql,
       "SELECT FORMAT(d, 'd MMM yyyy, h\\:mm tt')"},
      {"SELECT DATE_FORMAT(d, 'd')", D::Databricks, D::Fabric, "SELECT FORMAT(d, '%d')"},
      {"SELECT STRFTIME(d, '%Y-%m')", D::DuckDb, D::TSql, "SELECT FORMAT(d, 'yyyy-MM')"},
  };
  check_all(cases);
  const Refusal refused[] = {
      // The quarter, the day of the year, ISO weeks and padded names have no .NET field.
      {"SELECT TO_CHAR(d, 'YYYY-Q')", D::Postgres, D::TSql,
       "Unsupported: TO_CHAR with this format is not supported in tsql"},
      {"SELECT TO_CHAR(d, 'DDD')", D::Oracle, D::TSql,
       "Unsupported: TO_CHAR with this format is not supported in tsql"},
      {"SELECT TO_CHAR(d, 'Day')", D::Postgres, D::Fabric,
       "Unsupported: TO_CHAR with this format is not supported in fabric"},
      {"SELECT TO_CHAR(d, fmt)", D::Postgres, D::TSql,
       "Unsupported: TO_CHAR with this format is not supported in tsql"},
      {"SELECT TO_CHAR(n, '999.99')", D::Postgres, D::TSql,
       "Unsupported: TO_CHAR with this format is not supported in tsql"},
      {"SELECT DATE_FORMAT(d, '%j')", D::MySql, D::TSql,
       "Unsupported: DATE_FORMAT with this format is not supported in tsql"},
      {"SELECT DATE_FORMAT(d, 'yyyy QQQ')", D::Spark, D::TSql,
       "Unsupported: DATE_FORMAT with this format is not supported in tsql"},
      {"SELECT STRFTIME('%W', d)", D::Sqlite, D::TSql,
       "Unsupported: STRFTIME with this format is not supported in tsql"},
  };
  check_all(refused);
}

// DATE_FORMAT reads a Java pattern in the Spark family and MySQL's codes elsewhere, where a format
// without a code is text to copy: each writer gets its own notation of the reader's fields, or
// the unsupported error.
TEST(DateFormatting, DateFormatAsTheReaderReadsIt) {
  const Case cases[] = {
      {"SELECT DATE_FORMAT(d, 'd MMM yyyy HH:mm:ss')", D::Spark, D::Trino,
       "SELECT DATE_FORMAT(d, '%e %b %Y %T')"},
      {"SELECT DATE_FORMAT(d, 'yyyy-MM-dd')", D::Hive, D::ClickHouse,
       "SELECT formatDateTime(d, '%Y-%m-%d')"},
      {"SELECT DATE_FORMAT(d, 'd/M/yy ''at'' H')", D::Databricks, D::Oracle,
       "SELECT TO_CHAR(d, 'FMDDFM/FMMMFM/YY\" at \"FMHH24FM')"},
      {"SELECT DATE_FORMAT(d, 'yyyy-MM HH:mm')", D::Spark, D::Doris,
       "SELECT DATE_FORMAT(d, '%Y-%m %H:%i')"},
      {"SELECT DATE_FORMAT(d, 'yyyy-MM-dd')", D::Spark, D::Sqlite,
       "SELECT STRFTIME('%Y-%m-%d', d)"},
      // Readers of one notation keep the call.
      {"SELECT DATE_FORMAT(d, 'yyyy')", D::Spark, D::Hive, "SELECT DATE_FORMAT(d, 'yyyy')"},
      {"SELECT DATE_FORMAT(d, 'day')", D::MySql, D::Trino, "SELECT DATE_FORMAT(d, 'day')"},
      {"SELECT DATE_FORMAT(d, 'day')", D::MySql, D::MySql, "SELECT DATE_FORMAT(d, 'day')"},
  };
  check_all(cases);
  const Refusal refused[] = {
      {"SELECT DATE_FORMAT(d, 'yyyy QQQ')", D::Spark, D::Trino,
       "Unsupported: DATE_FORMAT with this format is not supported in trino"},
      {"SELECT DATE_FORMAT(d, f)", D::Spark, D::Oracle,
       "Unsupported: DATE_FORMAT with a computed format is not supported in oracle"},
      // ClickHouse's %e pads the day with a space: it has no day without padding.
      {"SELECT DATE_FORMAT(d, 'd/M/yy')", D::Spark, D::ClickHouse,
       "Unsupported: STRFTIME with this format is not supported in clickhouse"},
      // No STRFTIME, and formatting calls of other notations.
      {"SELECT DATE_FORMAT(d, 'yyyy-MM-dd')", D::Spark, D::Snowflake,
       "Unsupported: STRFTIME with this format is not supported in snowflake"},
      {"SELECT STRFTIME(d, '%Y')", D::DuckDb, D::BigQuery,
       "Unsupported: STRFTIME with this format is not supported in bigquery"},
      // SQLite before 3.44 writes no unpadded day.
      {"SELECT DATE_FORMAT(d, 'd')", D::Spark, D::Sqlite,
       "Unsupported: DATE_FORMAT with this format is not supported in sqlite"},
      // Text alone: MySQL copies it, the other notations read its letters as fields.
      {"SELECT DATE_FORMAT(d, 'day')", D::MySql, D::TSql,
       "Unsupported: DATE_FORMAT without a date field is not supported in tsql"},
      {"SELECT DATE_FORMAT(d, 'day')", D::MySql, D::Spark,
       "Unsupported: DATE_FORMAT without a date field is not supported in spark"},
      {"SELECT DATE_FORMAT(d, '''at''')", D::Spark, D::MySql,
       "Unsupported: DATE_FORMAT without a date field is not supported in mysql"},
  };
  check_all(refused);
}

}  // namespace date_formatting_test
}  // namespace tessoran::rewrites_test
