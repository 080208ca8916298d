#include <gtest/gtest.h>

#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace clock_meanings_test {

// Snowflake's SYSDATE() is the UTC time without a zone, as each writer spells it.
TEST(ClockMeanings, UtcSysdate) {
  const Case cases[] = {
      {"SELECT SYSDATE()", D::Snowflake, D::DuckDb, "SELECT CURRENT_TIMESTAMP AT TIME ZONE 'UTC'"},
      {"SELECT SYSDATE()", D::Snowflake, D::Postgres,
       "SELECT CURRENT_TIMESTAMP AT TIME ZONE 'UTC'"},
      {"SELECT SYSDATE()", D::Snowflake, D::MySql, "SELECT UTC_TIMESTAMP()"},
      {"SELECT SYSDATE()", D::Snowflake, D::Sqlite, "SELECT CURRENT_TIMESTAMP"},
      // MySQL's SYSDATE() is the local time.
      {"SELECT SYSDATE()", D::MySql, D::Postgres, "SELECT CURRENT_TIMESTAMP"},
  };
  check_all(cases);
}

// Redshift's SYSDATE and GETDATE() are the session's local time, UTC only by default; it has no
// clock of the UTC time whatever the session's zone.
TEST(ClockMeanings, RedshiftSessionClock) {
  const Case cases[] = {
      {"SELECT SYSDATE, GETDATE()", D::Redshift, D::DuckDb,
       "SELECT CURRENT_TIMESTAMP, CURRENT_TIMESTAMP"},
      {"SELECT SYSDATE, GETDATE()", D::Redshift, D::Snowflake,
       "SELECT CURRENT_TIMESTAMP, CURRENT_TIMESTAMP"},
      {"SELECT SYSDATE, GETDATE()", D::Redshift, D::Oracle,
       "SELECT CURRENT_TIMESTAMP, CURRENT_TIMESTAMP"},
      {"SELECT SYSDATE, GETDATE()", D::Redshift, D::TSql, "SELECT GETDATE(), GETDATE()"},
      {"SELECT SYSDATE, GETDATE()", D::Redshift, D::Redshift, "SELECT SYSDATE, GETDATE()"},
      {"SELECT GETDATE()", D::TSql, D::Redshift, "SELECT GETDATE()"},
  };
  check_all(cases);
  const Refusal refused[] = {
      {"SELECT SYSDATE()", D::Snowflake, D::Redshift,
       "Unsupported: UTC_TIMESTAMP (the UTC time) is not supported in redshift"},
      {"SELECT UTC_DATE()", D::MySql, D::Redshift,
       "Unsupported: UTC_DATE (the UTC time) is not supported in redshift"},
      {"SELECT UTC_TIME()", D::MySql, D::Redshift,
       "Unsupported: UTC_TIME (the UTC time) is not supported in redshift"},
  };
  check_all(refused);
}

// The UTC time without a zone (Snowflake's SYSDATE(), MySQL's UTC calls) in the clock of each
// writer outside the six above, or the unsupported error where the writer has none.
TEST(ClockMeanings, UtcClockOfEachWriter) {
  const Case cases[] = {
      {"SELECT SYSDATE()", D::Snowflake, D::TSql, "SELECT SYSUTCDATETIME()"},
      {"SELECT SYSDATE()", D::Snowflake, D::Oracle, "SELECT SYS_EXTRACT_UTC(SYSTIMESTAMP)"},
      {"SELECT SYSDATE()", D::Snowflake, D::Databricks,
       "SELECT TO_UTC_TIMESTAMP(CURRENT_TIMESTAMP, CURRENT_TIMEZONE())"},
      {"SELECT SYSDATE()", D::Snowflake, D::Trino,
       "SELECT CAST(CURRENT_TIMESTAMP AT TIME ZONE 'UTC' AS TIMESTAMP)"},
      {"SELECT SYSDATE()", D::Snowflake, D::ClickHouse, "SELECT now64(6, 'UTC')"},
      {"SELECT SYSDATE()", D::Snowflake, D::Doris, "SELECT UTC_TIMESTAMP()"},
      {"SELECT UTC_DATE(), UTC_TIME()", D::MySql, D::Fabric,
       "SELECT CAST(SYSUTCDATETIME() AS DATE), CAST(SYSUTCDATETIME() AS TIME(6))"},
      // Oracle's DATE holds a time of day: the day is the UTC time truncated.
      {"SELECT UTC_DATE()", D::MySql, D::Oracle,
       "SELECT TRUNC(SYS_EXTRACT_UTC(SYSTIMESTAMP), 'DD')"},
      {"SELECT UTC_DATE()", D::MySql, D::StarRocks, "SELECT CAST(UTC_TIMESTAMP() AS DATE)"},
      {"SELECT UTC_DATE(), UTC_TIME()", D::MySql, D::TiDb, "SELECT UTC_DATE(), UTC_TIME()"},
  };
  check_all(cases);
  const Refusal refused[] = {
      {"SELECT SYSDATE()", D::Snowflake, D::Hive,
       "Unsupported: UTC_TIMESTAMP (the UTC time) is not supported in hive"},
      {"SELECT SYSDATE()", D::Snowflake, D::Presto,
       "Unsupported: UTC_TIMESTAMP (the UTC time) is not supported in presto"},
      {"SELECT UTC_TIMESTAMP()", D::MySql, D::Teradata,
       "Unsupported: UTC_TIMESTAMP (the UTC time) is not supported in teradata"},
      // No type of a time of day.
      {"SELECT UTC_TIME()", D::MySql, D::Spark,
       "Unsupported: UTC_TIME (the UTC time) is not supported in spark"},
      {"SELECT UTC_TIME()", D::MySql, D::Oracle,
       "Unsupported: UTC_TIME (the UTC time) is not supported in oracle"},
  };
  check_all(refused);
}

// FROM_UNIXTIME(n, format): the writer's text of the local time, its format in the writer's
// notation (Spark's Java patterns, MySQL's codes), or the unsupported error for a field it lacks.
TEST(ClockMeanings, FormattedEpoch) {
  const Case cases[] = {
      {"SELECT from_unixtime(n, 'yyyy-MM-dd HH:mm') FROM t", D::Spark, D::DuckDb,
       "SELECT STRFTIME(CAST(TO_TIMESTAMP(n) AS TIMESTAMP), '%Y-%m-%d %H:%M') FROM t"},
      {"SELECT from_unixtime(n, 'd/M/yy ''at'' H') FROM t", D::Spark, D::Postgres,
       "SELECT TO_CHAR(CAST(TO_TIMESTAMP(n) AS TIMESTAMP), 'FMDD/FMMM/YY \"at\" FMHH24') FROM t"},
      {"SELECT from_unixtime(n, 'dd/MM/yyyy') FROM t", D::Spark, D::MySql,
       "SELECT DATE_FORMAT(FROM_UNIXTIME(n), '%d/%m/%Y') FROM t"},
      {"SELECT FROM_UNIXTIME(n, '%Y-%m-%d %H:%i') FROM t", D::MySql, D::Spark,
       "SELECT DATE_FORMAT(FROM_UNIXTIME(n), 'yyyy-MM-dd HH:mm') FROM t"},
      // Both read the seconds in the session's zone and the format in one notation.
      {"SELECT from_unixtime(n, 'yyyy') FROM t", D::Spark, D::Hive,
       "SELECT FROM_UNIXTIME(n, 'yyyy') FROM t"},
      {"SELECT FROM_UNIXTIME(n, '%Y') FROM t", D::MySql, D::Doris,
       "SELECT FROM_UNIXTIME(n, '%Y') FROM t"},
  };
  check_all(cases);
  const Refusal refused[] = {
      {"SELECT from_unixtime(n, 'yyyy QQQ') FROM t", D::Spark, D::DuckDb,
       "Unsupported: FROM_UNIXTIME with this format is not supported in duckdb"},
      // MySQL writes no minutes without their leading zero.
      {"SELECT from_unixtime(n, 'H:m') FROM t", D::Spark, D::MySql,
       "Unsupported: FROM_UNIXTIME with this format is not supported in mysql"},
      // %u counts weeks from Monday in MySQL, the weekday in strftime.
      {"SELECT FROM_UNIXTIME(n, '%u') FROM t", D::MySql, D::DuckDb,
       "Unsupported: FROM_UNIXTIME with this format is not supported in duckdb"},
      {"SELECT from_unixtime(n, f) FROM t", D::Spark, D::Postgres,
       "Unsupported: FROM_UNIXTIME with a computed format is not supported in postgres"},
  };
  check_all(refused);
}

}  // namespace clock_meanings_test
}  // namespace tessoran::rewrites_test
