// The shared routines as the targets apply them, through `transpile_sql`: null replacements a
// target lacks become COALESCE, and positions searched from a start become offset arithmetic
// where the target's POSITION takes no start, and calls that read the clock are written in a form
// each target accepts (outputs checked on PostgreSQL, DuckDB and SQLite); date truncation in
// each target's argument order.
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace shared_transpile_test {

TEST(SharedRoutines, NullReplacementsTheTargetLacksBecomeCoalesce) {
  const Case cases[] = {
      // Two-argument ISNULL is T-SQL's alone.
      {"SELECT ISNULL(x, 0) FROM t", D::TSql, D::MySql, "SELECT COALESCE(x, 0) FROM t"},
      {"SELECT ISNULL(x, 0) FROM t", D::TSql, D::Snowflake, "SELECT COALESCE(x, 0) FROM t"},
      {"SELECT ISNULL(x, 0) FROM t", D::TSql, D::Postgres, "SELECT COALESCE(x, 0) FROM t"},
      {"SELECT ISNULL(x, 0) FROM t", D::TSql, D::Sqlite, "SELECT COALESCE(x, 0) FROM t"},
      {"SELECT ISNULL(x, 0) FROM t", D::TSql, D::DuckDb, "SELECT COALESCE(x, 0) FROM t"},
      {"SELECT ISNULL(x, 0) FROM t", D::TSql, D::BigQuery, "SELECT COALESCE(x, 0) FROM t"},
      {"SELECT ISNULL(x, 0) FROM t", D::TSql, D::Presto, "SELECT COALESCE(x, 0) FROM t"},
      {"SELECT ISNULL(x, 0) FROM t", D::TSql, D::Databricks, "SELECT COALESCE(x, 0) FROM t"},
      {"SELECT ISNULL(x, 0) FROM t", D::TSql, D::Redshift, "SELECT COALESCE(x, 0) FROM t"},
      {"SELECT NVL(a, b)", D::Oracle, D::DuckDb, "SELECT COALESCE(a, b)"},
      {"SELECT IFNULL(a, b)", D::MySql, D::DuckDb, "SELECT COALESCE(a, b)"},
      // Targets that have the name keep it.
      {"SELECT IFNULL(a, b)", D::MySql, D::Sqlite, "SELECT IFNULL(a, b)"},
      {"SELECT NVL(a, b)", D::Oracle, D::Sqlite, "SELECT IFNULL(a, b)"},
      {"SELECT ISNULL(x, 0) FROM t", D::TSql, D::TSql, "SELECT ISNULL(x, 0) FROM t"},
      // A COALESCE read under another name loses it where the target lacks that name.
      {"SELECT IFNULL(a, b)", D::MySql, D::Presto, "SELECT COALESCE(a, b)"},
      {"SELECT IFNULL(a, b)", D::MySql, D::Postgres, "SELECT COALESCE(a, b)"},
      {"SELECT IFNULL(a, b)", D::Snowflake, D::Postgres, "SELECT COALESCE(a, b)"},
      // One-argument ISNULL is a test, not a replacement.
      {"SELECT ISNULL(x) FROM t", D::MySql, D::Postgres, "SELECT ISNULL(x) FROM t"},
  };
  check_all(cases);
}

TEST(SharedRoutines, PositionsFromAStartKeepTheirStart) {
  const Case cases[] = {
      {"SELECT CHARINDEX('a', s, 3)", D::TSql, D::Postgres,
       "SELECT CASE WHEN STRPOS(SUBSTRING(s, 3), 'a') > 0 THEN STRPOS(SUBSTRING(s, 3), 'a') + 3 - "
       "1 ELSE 0 END"},
      // A start that is no positive number counts from 1 at least, as CHARINDEX and LOCATE do.
      {"SELECT CHARINDEX('a', s, n)", D::TSql, D::Postgres,
       "SELECT CASE WHEN STRPOS(SUBSTRING(s, GREATEST(n, 1)), 'a') > 0 THEN STRPOS(SUBSTRING(s, "
       "GREATEST(n, 1)), 'a') + GREATEST(n, 1) - 1 ELSE 0 END"},
      {"SELECT LOCATE('a', s, 2)", D::MySql, D::RisingWave,
       "SELECT CASE WHEN STRPOS(SUBSTRING(s, 2), 'a') > 0 THEN STRPOS(SUBSTRING(s, 2), 'a') + 2 - "
       "1 ELSE 0 END"},
      {"SELECT LOCATE('a', s, 2)", D::MySql, D::Postgres,
       "SELECT CASE WHEN STRPOS(SUBSTRING(s, 2), 'a') > 0 THEN STRPOS(SUBSTRING(s, 2), 'a') + 2 - "
       "1 ELSE 0 END"},
      {"SELECT INSTR(s, 'a', 2)", D::Oracle, D::Postgres,
       "SELECT CASE WHEN STRPOS(SUBSTRING(s, 2), 'a') > 0 THEN STRPOS(SUBSTRING(s, 2), 'a') + 2 - "
       "1 ELSE 0 END"},
      {"SELECT CHARINDEX('a', s, 3)", D::TSql, D::Redshift,
       "SELECT CASE WHEN STRPOS(SUBSTRING(s, 3), 'a') > 0 THEN STRPOS(SUBSTRING(s, 3), 'a') + 3 - "
       "1 ELSE 0 END"},
      {"SELECT CHARINDEX('a', s, 2)", D::Generic, D::CockroachDb,
       "SELECT CASE WHEN STRPOS(SUBSTRING(s, 2), 'a') > 0 THEN STRPOS(SUBSTRING(s, 2), 'a') + 2 - "
       "1 ELSE 0 END"},
      // Without a start the plain forms stay.
      {"SELECT CHARINDEX('a', s)", D::TSql, D::Postgres, "SELECT STRPOS(s, 'a')"},
      {"SELECT LOCATE('a', s)", D::MySql, D::RisingWave, "SELECT STRPOS(s, 'a')"},
  };
  check_all(cases);
}

TEST(SharedRoutines, ClockCallsTakeAFormTheTargetAccepts) {
  const Case cases[] = {
      // Oracle's SYSDATE, read without parentheses.
      {"SELECT SYSDATE FROM dual", D::Oracle, D::Postgres, "SELECT CURRENT_TIMESTAMP"},
      {"SELECT SYSDATE FROM dual", D::Oracle, D::DuckDb,
       "SELECT CURRENT_TIMESTAMP AT TIME ZONE 'UTC'"},
      {"SELECT SYSDATE FROM dual", D::Oracle, D::Sqlite, "SELECT CURRENT_TIMESTAMP"},
      {"SELECT SYSDATE FROM dual", D::Oracle, D::Snowflake, "SELECT SYSDATE()"},
      {"SELECT SYSDATE FROM dual", D::Oracle, D::BigQuery, "SELECT CURRENT_DATETIME()"},
      {"SELECT SYSDATE FROM dual", D::Oracle, D::Redshift, "SELECT SYSDATE"},
      {"SELECT SYSDATE FROM dual", D::Oracle, D::CockroachDb, "SELECT CURRENT_TIMESTAMP"},
      // Arguments of SYSDATE-like calls are dropped; SYSDATE() is no Redshift form.
      {"SELECT SYSDATE()", D::MySql, D::DuckDb, "SELECT CURRENT_TIMESTAMP AT TIME ZONE 'UTC'"},
      {"SELECT SYSDATE()", D::MySql, D::Redshift, "SELECT SYSDATE"},
      {"SELECT SYSTIMESTAMP FROM dual", D::Oracle, D::Sqlite, "SELECT CURRENT_TIMESTAMP"},
      {"SELECT SYSTIMESTAMP FROM dual", D::Oracle, D::Redshift, "SELECT GETDATE()"},
      {"SELECT SYSDATETIME()", D::TSql, D::BigQuery, "SELECT CURRENT_TIMESTAMP"},
      {"SELECT GETDATE()", D::TSql, D::Snowflake, "SELECT CURRENT_TIMESTAMP()"},
      {"SELECT NOW()", D::MySql, D::Redshift, "SELECT GETDATE()"},
      // MySQL's UTC values: SQLite's clock is already UTC.
      {"SELECT UTC_TIMESTAMP()", D::MySql, D::Postgres,
       "SELECT CURRENT_TIMESTAMP AT TIME ZONE 'UTC'"},
      {"SELECT UTC_DATE()", D::MySql, D::DuckDb,
       "SELECT CAST(CURRENT_TIMESTAMP AT TIME ZONE 'UTC' AS DATE)"},
      {"SELECT UTC_TIME()", D::MySql, D::Sqlite, "SELECT CURRENT_TIME"},
      {"SELECT UTC_DATE()", D::MySql, D::Snowflake, "SELECT CAST(SYSDATE() AS DATE)"},
      {"SELECT UTC_TIMESTAMP()", D::MySql, D::BigQuery, "SELECT CURRENT_DATETIME('UTC')"},
      {"SELECT UTC_TIME()", D::MySql, D::BigQuery, "SELECT CURRENT_TIME('UTC')"},
      {"SELECT CURDATE()", D::MySql, D::Sqlite, "SELECT CURRENT_DATE"},
      // A precision is not a clock-reading argument every target understands: left as written.
      {"SELECT UTC_TIMESTAMP(3)", D::MySql, D::Postgres, "SELECT UTC_TIMESTAMP(3)"},
      // Local values: kept where the target has them.
      {"SELECT LOCALTIMESTAMP", D::Postgres, D::DuckDb, "SELECT LOCALTIMESTAMP"},
      {"SELECT LOCALTIMESTAMP", D::Postgres, D::Sqlite, "SELECT CURRENT_TIMESTAMP"},
      {"SELECT LOCALTIME", D::Postgres, D::BigQuery, "SELECT CURRENT_TIME()"},
      {"SELECT LOCALTIMESTAMP", D::Postgres, D::Snowflake, "SELECT CURRENT_TIMESTAMP"},
      {"SELECT CURRENT_DATETIME()", D::BigQuery, D::Postgres, "SELECT LOCALTIMESTAMP"},
      {"SELECT PI", D::Generic, D::Sqlite, "SELECT PI()"},
      // A precision where the target takes none (DuckDB's microseconds cut to milliseconds);
      // BigQuery's argument is a time zone.
      {"SELECT CURRENT_TIMESTAMP(3), CURRENT_TIME(2)", D::Postgres, D::DuckDb,
       "SELECT DATE_TRUNC('millisecond', CURRENT_TIMESTAMP), CURRENT_TIME"},
      {"SELECT CURRENT_TIMESTAMP(0), CURRENT_TIMESTAMP(2)", D::Oracle, D::DuckDb,
       "SELECT DATE_TRUNC('second', CURRENT_TIMESTAMP), CURRENT_TIMESTAMP(2)"},
      {"SELECT CURRENT_TIMESTAMP(3)", D::Postgres, D::Sqlite, "SELECT CURRENT_TIMESTAMP"},
      {"SELECT CURRENT_TIMESTAMP(3)", D::Postgres, D::Snowflake, "SELECT CURRENT_TIMESTAMP(3)"},
      {"SELECT CURRENT_TIME(2)", D::Postgres, D::BigQuery, "SELECT CURRENT_TIME()"},
      {"SELECT CURRENT_TIME('America/New_York')", D::BigQuery, D::BigQuery,
       "SELECT CURRENT_TIME('America/New_York')"},
      // Names that are no clock calls are untouched.
      {"SELECT sysdate_col FROM t", D::Oracle, D::Postgres, "SELECT sysdate_col FROM t"},
      // Snowflake writes its LOCALTIMESTAMP as CURRENT_TIMESTAMP.
      {"SELECT CURRENT_DATETIME()", D::BigQuery, D::Snowflake, "SELECT CURRENT_TIMESTAMP"},
  };
  check_all(cases);
}

// JSON_OBJECTAGG as each target's own object aggregate (checked on DuckDB and SQLite); NULL and
// UNIQUE clauses, which those cannot express, keep the standard form.
TEST(SharedRoutines, ObjectAggregatesTakeTheTargetsName) {
  const Case cases[] = {
      {"SELECT JSON_OBJECTAGG(KEY k VALUE v) FROM t", D::Oracle, D::DuckDb,
       "SELECT JSON_GROUP_OBJECT(k, v) FROM t"},
      {"SELECT JSON_OBJECTAGG(k, v) FROM t", D::MySql, D::Sqlite,
       "SELECT JSON_GROUP_OBJECT(k, v) FROM t"},
      {"SELECT JSON_OBJECTAGG(k, v) FROM t", D::MySql, D::Snowflake,
       "SELECT OBJECT_AGG(k, v) FROM t"},
      {"SELECT JSON_OBJECTAGG(KEY k VALUE v ABSENT ON NULL) FROM t", D::Oracle, D::DuckDb,
       "SELECT JSON_OBJECTAGG(k, v ABSENT ON NULL) FROM t"},
  };
  check_all(cases);
}

// Truncation to a period, the unit first or (BigQuery) last, in the order and spelling each
// target reads; a week starts on Monday, and periods only one dialect has a unit for are refused.
TEST(SharedRoutines, DateTruncationInEachTargetsOrder) {
  const Case cases[] = {
      {"SELECT DATE_TRUNC(d, MONTH), TIMESTAMP_TRUNC(ts, HOUR), DATETIME_TRUNC(dt, DAY), "
       "DATE_TRUNC(d, WEEK(MONDAY)), DATE_TRUNC(d, ISOWEEK) FROM t",
       D::BigQuery, D::Postgres,
       "SELECT DATE_TRUNC('month', d), DATE_TRUNC('hour', ts), DATE_TRUNC('day', dt), "
       "DATE_TRUNC('week', d), DATE_TRUNC('week', d) FROM t"},
      {"SELECT DATE_TRUNC(d, DAY), DATE_TRUNC(d, MONTH), DATE_TRUNC(d, ISOWEEK) FROM t",
       D::BigQuery, D::Oracle, "SELECT TRUNC(d, 'DD'), TRUNC(d, 'MM'), TRUNC(d, 'IW') FROM t"},
      {"SELECT DATE_TRUNC(d, QUARTER), TIMESTAMP_TRUNC(ts, MINUTE) FROM t", D::BigQuery,
       D::Snowflake, "SELECT DATE_TRUNC('QUARTER', d), DATE_TRUNC('MINUTE', ts) FROM t"},
      {"SELECT DATE_TRUNC(d, YEAR), DATE_TRUNC(d, ISOWEEK) FROM t", D::BigQuery, D::TSql,
       "SELECT DATETRUNC(YEAR, d), DATETRUNC(ISO_WEEK, d) FROM t"},
      {"SELECT DATE_TRUNC(d, WEEK), DATETIME_TRUNC(dt, HOUR) FROM t", D::BigQuery, D::BigQuery,
       "SELECT DATE_TRUNC(d, WEEK), DATETIME_TRUNC(dt, HOUR) FROM t"},
      {"SELECT DATE_TRUNC(week, d), DATE_TRUNC(mon, d) FROM t", D::Snowflake, D::Postgres,
       "SELECT DATE_TRUNC('week', d), DATE_TRUNC('month', d) FROM t"},
      {"SELECT DATE_TRUNC(month, d), DATE_TRUNC('hour', ts) FROM t", D::Snowflake, D::BigQuery,
       "SELECT DATE_TRUNC(d, MONTH), TIMESTAMP_TRUNC(ts, HOUR) FROM t"},
      {"SELECT date_trunc('week', d) FROM t", D::Postgres, D::BigQuery,
       "SELECT DATE_TRUNC(d, ISOWEEK) FROM t"},
      {"SELECT date_trunc('month', d), date_trunc('week', d) FROM t", D::Postgres, D::TSql,
       "SELECT DATETRUNC(MONTH, d), DATETRUNC(ISO_WEEK, d) FROM t"},
      {"SELECT date_trunc('month', d), date_trunc('day', d), date_trunc('year', d) FROM t",
       D::Postgres, D::MySql,
       "SELECT TIMESTAMP(CAST(DATE_FORMAT(d, '%Y-%m-01') AS DATE)), TIMESTAMP(DATE(d)), "
       "TIMESTAMP(CAST(DATE_FORMAT(d, '%Y-01-01') AS DATE)) FROM t"},
      {"SELECT date_trunc('month', d), date_trunc('day', d), date_trunc('year', d) FROM t",
       D::Postgres, D::Sqlite,
       "SELECT DATETIME(DATE(d, 'start of month')), DATETIME(DATE(d)), DATETIME(DATE(d, 'start of "
       "year')) FROM t"},
      {"SELECT datetrunc('day', d) FROM t", D::DuckDb, D::Spark,
       "SELECT DATE_TRUNC('day', d) FROM t"},
      {"SELECT DATETRUNC(month, d), DATETRUNC(iso_week, d) FROM t", D::TSql, D::DuckDb,
       "SELECT DATE_TRUNC('month', d), DATE_TRUNC('week', d) FROM t"},
      {"SELECT DATETRUNC(week, d) FROM t", D::TSql, D::TSql, "SELECT DATETRUNC(WEEK, d) FROM t"},
      {"SELECT DATE_TRUNC('MONTH', d) FROM t", D::Spark, D::Oracle, "SELECT TRUNC(d, 'MM') FROM t"},
      // BigQuery would read a text first as the unit: the text date is cast.
      {"SELECT date_trunc(month, '2024-05-17'), date_trunc('hour', '2024-05-17 10:11')", D::Generic,
       D::BigQuery,
       "SELECT DATETIME_TRUNC(CAST('2024-05-17' AS DATETIME), MONTH), "
       "DATETIME_TRUNC(CAST('2024-05-17 10:11' AS DATETIME), HOUR)"},
  };
  check_all(cases);
  for (const Case& c : cases) {
    auto back = transpile_sql(c.expected, c.write, c.write);
    ASSERT_TRUE(back) << c.expected << ": " << back.error().to_string();
    EXPECT_EQ(back->front(), c.expected) << "not idempotent in " << dialect_name(c.write);
  }
  const Refusal refused[] = {
      {"SELECT DATE_TRUNC(d, WEEK) FROM t", D::BigQuery, D::Postgres,
       "Unsupported: DATE_TRUNC to weeks starting on Sunday is not supported in postgres"},
      {"SELECT DATETRUNC(week, d) FROM t", D::TSql, D::DuckDb,
       "Unsupported: DATE_TRUNC to weeks of the session's first day is not supported in duckdb"},
      {"SELECT DATE_TRUNC(d, ISOYEAR) FROM t", D::BigQuery, D::Snowflake,
       "Unsupported: DATE_TRUNC to ISO years is not supported in snowflake"},
      {"SELECT date_trunc('hour', d) FROM t", D::Postgres, D::MySql,
       "Unsupported: DATE_TRUNC to 'hour' is not supported in mysql"},
  };
  check_all(refused);
}

// A truncation keeps the type the reader's gives: a timestamp from PostgreSQL whatever it cuts, the
// argument's type from Trino, where a column's type is not known unless a cast above says what
// the value becomes. SQLite's date modifiers and Snowflake's TIMESTAMPDIFF and names are read as
// their dialects read them.
TEST(SharedRoutines, DateCallsKeepTheReadersMeaning) {
  const Case cases[] = {
      {"SELECT date_trunc('month', DATE '2024-03-05')", D::DuckDb, D::Postgres,
       "SELECT DATE_TRUNC('month', CAST(CAST('2024-03-05' AS DATE) AS TIMESTAMP))"},
      {"SELECT CAST(date_trunc('month', d) AS DATE) FROM t", D::Trino, D::Sqlite,
       "SELECT DATE(DATE(d, 'start of month')) FROM t"},
      {"SELECT date_trunc('month', CAST(x AS TIMESTAMP)) FROM t", D::Trino, D::Sqlite,
       "SELECT DATETIME(DATE(DATETIME(x), 'start of month')) FROM t"},
      {"SELECT DATE(d, '+1 day', 'start of month'), DATE(d, 2 || ' days')", D::Sqlite, D::Postgres,
       "SELECT CAST(DATE_TRUNC('MONTH', CAST(d AS TIMESTAMP) + INTERVAL '1' DAY) AS DATE), "
       "CAST(CAST(d AS TIMESTAMP) + INTERVAL '2' DAY AS DATE)"},
      {"SELECT TIMESTAMPDIFF(month, a, b), TO_CHAR(d, 'DY \"dy\" mon')", D::Snowflake, D::Postgres,
       "SELECT CAST(((EXTRACT(YEAR FROM b) - EXTRACT(YEAR FROM a)) * 12 + (EXTRACT(MONTH FROM b) - "
       "EXTRACT(MONTH FROM a))) AS BIGINT), TO_CHAR(d, 'Dy \"dy\" Mon')"},
  };
  check_all(cases);
  const Refusal refused[] = {
      {"SELECT date_trunc('month', d) FROM t", D::Trino, D::MySql,
       "Unsupported: DATE_TRUNC of a value whose type (DATE or TIMESTAMP) is not known is not "
       "supported in mysql"},
      {"SELECT DATE(d, '+1 month')", D::Sqlite, D::DuckDb,
       "Unsupported: DATE with the modifier '+1 month' is not supported in duckdb"},
      {"SELECT DATE(d, m)", D::Sqlite, D::Postgres,
       "Unsupported: DATE with a modifier that is not a text is not supported in postgres"},
  };
  check_all(refused);
}

// REGEXP_LIKE, RLIKE and REGEXP_CONTAINS written as calls search anywhere in the text, as the
// operators do: each target gets its own spelling of that search, never a call that reads as
// another (Snowflake's REGEXP_LIKE matches the whole text; Hive's RLIKE takes no flags).
TEST(SharedRoutines, RegexpSearchCallsTakeTheTargetsMatch) {
  const Case cases[] = {
      {"SELECT REGEXP_LIKE(a, 'x'), REGEXP_LIKE(a, 'y', 'i')", D::MySql, D::Postgres,
       "SELECT a ~* 'x', REGEXP_LIKE(a, 'y', 'i')"},
      {"SELECT REGEXP_LIKE(a, 'x'), REGEXP_LIKE(a, 'y', 'i')", D::Oracle, D::Hive,
       "SELECT a RLIKE 'x', a RLIKE CONCAT('(?i)', 'y')"},
      {"SELECT REGEXP_LIKE(a, 'x'), RLIKE(a, 'y')", D::Trino, D::Snowflake,
       "SELECT REGEXP_INSTR(a, 'x') > 0, REGEXP_INSTR(a, 'y') > 0"},
      {"SELECT REGEXP_CONTAINS(a, 'x')", D::BigQuery, D::Postgres, "SELECT a ~ 'x'"},
      {"SELECT RLIKE(a, 'x')", D::Spark, D::DuckDb, "SELECT REGEXP_MATCHES(a, 'x')"},
      // RE2 takes the flags inside the pattern.
      {"SELECT REGEXP_LIKE(a, 'y', 'i'), a ~* 'z'", D::Postgres, D::BigQuery,
       "SELECT REGEXP_CONTAINS(a, CONCAT('(?i)', 'y')), REGEXP_CONTAINS(a, CONCAT('(?i)', 'z'))"},
      // MySQL's operator, which MariaDB reads too (it has no REGEXP_LIKE).
      {"SELECT REGEXP_LIKE(a, 'x')", D::MySql, D::MySql, "SELECT a REGEXP 'x'"},
      // BigQuery's REGEXP_EXTRACT takes the position and occurrence; 'c' is its own matching.
      {"SELECT REGEXP_SUBSTR(s, 'a', 2, 3, 'c'), REGEXP_SUBSTR(s, 'b', 1)", D::Snowflake,
       D::BigQuery, "SELECT REGEXP_EXTRACT(s, 'a', 2, 3), REGEXP_EXTRACT(s, 'b', 1)"},
      {"SELECT REGEXP_SUBSTR(s, 'a', 1, 1, 'i')", D::Oracle, D::BigQuery,
       "SELECT NULLIF(REGEXP_EXTRACT(s, '(?i)a', 1, 1), '')"},
  };
  check_all(cases);
  const Refusal refused[] = {
      {"SELECT REGEXP_LIKE(a, 'x', f)", D::Oracle, D::BigQuery,
       "Unsupported: REGEXP_LIKE flags other than a text of i, c, m, n, s, x is not supported in "
       "bigquery"},
      {"SELECT REGEXP_REPLACE(s, 'a', 'b', 1, 2)", D::Oracle, D::BigQuery,
       "Unsupported: REGEXP_REPLACE of one occurrence is not supported in bigquery"},
      // It picks the group itself (the first, when the pattern has one) and takes no flags.
      {"SELECT REGEXP_SUBSTR(s, 'a(b)', 1, 1, 'c', 0)", D::Snowflake, D::BigQuery,
       "Unsupported: REGEXP_SUBSTR of a group is not supported in bigquery"},
      // Flags go into a literal pattern only.
      {"SELECT REGEXP_SUBSTR(s, p, 1, 1, 'i')", D::Oracle, D::BigQuery,
       "Unsupported: REGEXP_SUBSTR with match flags is not supported in bigquery"},
      {"SELECT REGEXP_SUBSTR(s, 'a(b)', 1, 1, 'e')", D::Snowflake, D::BigQuery,
       "Unsupported: REGEXP_SUBSTR with match flags is not supported in bigquery"},
  };
  check_all(refused);
}

// A node one rule builds meets the target's other rules in the same pass: the shared truncation's
// call and cast types in the target's spelling, a cast built from CONVERT with the target's cast
// types, an operator built from another. One pass writes what a second writes.
TEST(SharedRoutines, WhatARuleBuildsMeetsTheTargetsRules) {
  const Case cases[] = {
      {"SELECT TRUNC(d, 'MM'), TRUNC(d, 'HH') FROM t", D::Oracle, D::ClickHouse,
       "SELECT CAST(dateTrunc('month', d) AS DATE), CAST(dateTrunc('hour', d) AS DateTime) FROM t"},
      {"SELECT TRUNC(TRUNC(d, 'MM'), 'YYYY') FROM t", D::Oracle, D::ClickHouse,
       "SELECT CAST(dateTrunc('year', CAST(dateTrunc('month', d) AS DATE)) AS DATE) FROM t"},
      {"SELECT TRUNC(d, 'HH') FROM t", D::Oracle, D::Fabric,
       "SELECT CAST(DATETRUNC(HOUR, d) AS DATETIME2(6)) FROM t"},
      {"SELECT CONVERT(INT, x), CONVERT(VARCHAR(10), y) FROM t", D::TSql, D::MySql,
       "SELECT CAST(x AS SIGNED), CAST(y AS CHAR(10)) FROM t"},
      {"SELECT ~ ~ 1", D::Postgres, D::Snowflake, "SELECT BITNOT(BITNOT(1))"},
  };
  check_all(cases);
  for (const Case& c : cases) {
    auto back = transpile_sql(c.expected, c.write, c.write);
    ASSERT_TRUE(back) << c.expected << ": " << back.error().to_string();
    EXPECT_EQ(back->front(), c.expected) << "not idempotent in " << dialect_name(c.write);
  }
}

// A string aggregation's WITHIN GROUP order goes inside the call each target writes; DuckDB's
// LISTAGG is its STRING_AGG, joining with ',' unless told otherwise.
TEST(SharedTranspile, StringAggregationOrder) {
  const Case cases[] = {
      {"SELECT LISTAGG(x, ';') WITHIN GROUP (ORDER BY y DESC) FROM t", D::Oracle, D::Postgres,
       "SELECT STRING_AGG(x, ';' ORDER BY y DESC) FROM t"},
      {"SELECT LISTAGG(x, ';') WITHIN GROUP (ORDER BY y DESC) FROM t", D::Oracle, D::MySql,
       "SELECT GROUP_CONCAT(x ORDER BY y DESC SEPARATOR ';') FROM t"},
      {"SELECT LISTAGG(x) WITHIN GROUP (ORDER BY y) FROM t", D::Redshift, D::DuckDb,
       "SELECT STRING_AGG(x, '' ORDER BY y) FROM t"},
      {"SELECT LISTAGG(x) FROM t", D::DuckDb, D::Postgres, "SELECT STRING_AGG(x, ',') FROM t"},
      {"SELECT LISTAGG(x) FROM t", D::DuckDb, D::DuckDb, "SELECT STRING_AGG(x) FROM t"},
  };
  check_all(cases);
}

// JSON values: keys of a path as a MySQL path; a cast to JSON in SQLite, whose CAST would make a
// number of it, as its JSON call.
TEST(SharedTranspile, JsonKeysAndCasts) {
  const Case cases[] = {
      {"SELECT JSON_EXTRACT_PATH_TEXT(j, 'a', 'b') FROM t", D::Redshift, D::MySql,
       "SELECT JSON_UNQUOTE(JSON_EXTRACT(j, '$.\"a\".\"b\"')) FROM t"},
      // One key with a dot may be a path of its own, a key of digits a position: kept.
      {"SELECT JSON_EXTRACT_PATH_TEXT(j, 'a.b'), JSON_EXTRACT_PATH_TEXT(j, 'a', '0') FROM t",
       D::Redshift, D::MySql,
       "SELECT JSON_EXTRACT_PATH_TEXT(j, 'a.b'), JSON_EXTRACT_PATH_TEXT(j, 'a', '0') FROM t"},
      {"SELECT CAST(s AS JSON), CAST(s AS JSONB) FROM t", D::Postgres, D::Sqlite,
       "SELECT JSON(s), JSON(s) FROM t"},
      {"SELECT '{\"a\": 1}' ->> 'a'", D::Sqlite, D::Postgres,
       "SELECT CAST('{\"a\": 1}' AS JSON) ->> 'a'"},
  };
  check_all(cases);
}

}  // namespace shared_transpile_test
}  // namespace tessoran::rewrites_test
