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
