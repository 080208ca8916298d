// Forms spelt alike in two dialects but read otherwise: transpiled, each keeps the meaning it had
// where it was read, or is refused; written back to its own dialect it stays as it was.
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace source_meanings_test {

TEST(SourceMeanings, LimitByAsRowNumber) {
  const Case cases[] = {
      {"SELECT a, b AS c FROM t ORDER BY c DESC, 1 LIMIT 2 BY a", D::ClickHouse, D::Postgres,
       "SELECT a, c FROM (SELECT a, b AS c, ROW_NUMBER() OVER (PARTITION BY a ORDER BY b DESC "
       "NULLS LAST, a) AS _row_in_group FROM t) AS _limited WHERE _row_in_group <= 2 ORDER BY c "
       "DESC NULLS LAST, a"},
      // A key named by its alias is the aliased value inside; no ORDER BY, no outer one.
      {"SELECT x % 10 AS k, y FROM t LIMIT 1 BY k", D::ClickHouse, D::DuckDb,
       "SELECT k, y FROM (SELECT x % 10 AS k, y, ROW_NUMBER() OVER (PARTITION BY x % 10) AS "
       "_row_in_group FROM t) AS _limited WHERE _row_in_group <= 1"},
      // A qualified ordering is the projected column it names, whatever its output name.
      {"SELECT t.a, u.a AS c FROM t, u ORDER BY u.a LIMIT 1 BY t.a", D::ClickHouse, D::Sqlite,
       "SELECT a, c FROM (SELECT t.a, u.a AS c, ROW_NUMBER() OVER (PARTITION BY t.a ORDER BY "
       "u.a NULLS LAST) AS _row_in_group FROM t CROSS JOIN u) AS _limited WHERE _row_in_group "
       "<= 1 ORDER BY c NULLS LAST"},
      {"SELECT a, b FROM t ORDER BY b LIMIT 2 BY a", D::ClickHouse, D::ClickHouse,
       "SELECT a, b FROM t ORDER BY b LIMIT 2 BY a"},
  };
  check_all(cases);
  const Refusal refused[] = {
      // The outer query could not name these values, or the limit would count other rows.
      {"SELECT * FROM t LIMIT 1 BY a", D::ClickHouse, D::Postgres,
       "Unsupported: LIMIT BY is not supported in postgres"},
      {"SELECT a, count() FROM t GROUP BY a LIMIT 1 BY a", D::ClickHouse, D::Sqlite,
       "Unsupported: LIMIT BY is not supported in sqlite"},
      {"SELECT a FROM t ORDER BY b LIMIT 1 BY a", D::ClickHouse, D::MySql,
       "Unsupported: LIMIT BY is not supported in mysql"},
      {"SELECT t.a, u.b FROM t, u ORDER BY u.a LIMIT 1 BY t.a", D::ClickHouse, D::MySql,
       "Unsupported: LIMIT BY is not supported in mysql"},
      {"SELECT DISTINCT a, b FROM t LIMIT 1 BY a", D::ClickHouse, D::DuckDb,
       "Unsupported: LIMIT BY is not supported in duckdb"},
  };
  check_all(refused);
}

TEST(SourceMeanings, LikeBracketClassesAndCase) {
  const Case cases[] = {
      {"SELECT a FROM t WHERE a LIKE '[A-C]%' AND b NOT LIKE 'x[^0-9]_.' AND c LIKE 'p%'", D::TSql,
       D::Postgres,
       "SELECT a FROM t WHERE a ~ '(?i)^[A-C].*$' AND NOT b ~ '(?i)^x[^0-9].\\.$' AND c ILIKE "
       "'p%'"},
      // Under T-SQL's default collation the classes ignore case. `[%]` is a literal percent sign;
      // `(` and `+` are no pattern characters in LIKE.
      {"SELECT a LIKE '50[%]+(x)' FROM t", D::TSql, D::DuckDb,
       "SELECT REGEXP_MATCHES(a, '(?i)^50[%]\\+\\(x\\)$') FROM t"},
      {"SELECT a FROM t WHERE a LIKE '[A-C]%'", D::TSql, D::TSql,
       "SELECT a FROM t WHERE a LIKE '[A-C]%'"},
  };
  check_all(cases);
  const Refusal refused[] = {
      {"SELECT a FROM t WHERE a LIKE '[A-C]%'", D::TSql, D::Sqlite,
       "Unsupported: LIKE with [...] is not supported in sqlite"},
      {"SELECT a FROM t WHERE a LIKE 'a[bc'", D::TSql, D::Postgres,
       "Unsupported: LIKE with [...] is not supported in postgres"},
      {"SELECT a FROM t WHERE a LIKE '[a]!%' ESCAPE '!'", D::TSql, D::Postgres,
       "Unsupported: LIKE with [...] is not supported in postgres"},
  };
  check_all(refused);
}

TEST(SourceMeanings, NullArguments) {
  const Case cases[] = {
      // T-SQL's CONCAT reads NULL as empty text; MySQL's gives NULL.
      {"SELECT CONCAT(a, NULL, '-', b) FROM t", D::TSql, D::MySql,
       "SELECT CONCAT(COALESCE(a, ''), '', '-', COALESCE(b, '')) FROM t"},
      {"SELECT CONCAT(a, '-', b) FROM t", D::MySql, D::Postgres,
       "SELECT CASE WHEN a IS NULL OR b IS NULL THEN NULL ELSE CONCAT(a, '-', b) END FROM t"},
      {"SELECT CONCAT(a, '-', b) FROM t", D::MySql, D::MySql, "SELECT CONCAT(a, '-', b) FROM t"},
      {"SELECT CONCAT(a, b) FROM t", D::TSql, D::DuckDb, "SELECT CONCAT(a, b) FROM t"},
      // MySQL's GREATEST is NULL with any NULL argument; DuckDB's and PostgreSQL's skip them.
      {"SELECT GREATEST(a, b), LEAST(a, 1) FROM t", D::MySql, D::DuckDb,
       "SELECT CASE WHEN a IS NULL OR b IS NULL THEN NULL ELSE GREATEST(a, b) END, CASE WHEN a IS "
       "NULL THEN NULL ELSE LEAST(a, 1) END FROM t"},
      {"SELECT GREATEST(a, b, 3) FROM t", D::Postgres, D::MySql,
       "SELECT GREATEST(COALESCE(a, b, 3), COALESCE(b, a, 3), 3) FROM t"},
      {"SELECT GREATEST(a, b) FROM t", D::MySql, D::Oracle, "SELECT GREATEST(a, b) FROM t"},
  };
  check_all(cases);
}

TEST(SourceMeanings, Casts) {
  const Case cases[] = {
      // Spark truncates a cast to a whole number; DuckDB, PostgreSQL and MySQL round.
      {"SELECT CAST(x AS INT), CAST(2.7 AS BIGINT), CAST(3 AS INT) FROM t", D::Spark, D::DuckDb,
       "SELECT CAST(TRUNC(x) AS INT), CAST(TRUNC(2.7) AS BIGINT), CAST(3 AS INT) FROM t"},
      // Truth values, texts and whole numbers have no fraction (TRUNC would not take the first
      // two).
      {"SELECT CAST(a > b AS INT), CAST(TRUE AS INT), CAST('12' AS INT) FROM t", D::Spark,
       D::Postgres, "SELECT CAST(a > b AS INT), CAST(TRUE AS INT), CAST('12' AS INT) FROM t"},
      {"SELECT CAST(x AS INT) FROM t", D::Spark, D::MySql,
       "SELECT CAST(TRUNCATE(x, 0) AS SIGNED) FROM t"},
      {"SELECT CAST(x AS INT) FROM t", D::Spark, D::Sqlite, "SELECT CAST(x AS INTEGER) FROM t"},
      {"SELECT CAST(x AS INT) FROM t", D::Postgres, D::DuckDb, "SELECT CAST(x AS INT) FROM t"},
      // The other way, rounded as decimals round, halves away from zero.
      {"SELECT CAST(x AS INT), CAST(x AS BIGINT) FROM t", D::Postgres, D::Sqlite,
       "SELECT CAST(ROUND(x, 0) AS INTEGER), CAST(ROUND(x, 0) AS BIGINT) FROM t"},
      {"SELECT CAST(x AS INT) FROM t", D::MySql, D::Spark,
       "SELECT CAST(ROUND(x, 0) AS INT) FROM t"},
      // SQLite keeps every digit of a decimal cast.
      {"SELECT CAST(x AS DECIMAL(10, 1)), CAST(x AS NUMERIC(5)), CAST(x AS DECIMAL) FROM t",
       D::Postgres, D::Sqlite,
       "SELECT ROUND(x, 1), CAST(ROUND(x) AS BIGINT), CAST(x AS DECIMAL) FROM t"},
      {"SELECT CAST(x AS DECIMAL(10, 1)) FROM t", D::Sqlite, D::Sqlite,
       "SELECT CAST(x AS DECIMAL(10, 1)) FROM t"},
      // Text conversions cannot fail.
      {"SELECT TRY_CAST(x AS VARCHAR) FROM t", D::DuckDb, D::Sqlite,
       "SELECT CAST(x AS TEXT) FROM t"},
  };
  check_all(cases);
  const Refusal refused[] = {
      {"SELECT TRY_CAST(x AS INTEGER) FROM t", D::DuckDb, D::Sqlite,
       "Unsupported: TRY_CAST is not supported in sqlite"},
      // SQLite's DATE keeps '2024-02-30' and cuts a time off, where TRY_CAST gives NULL.
      {"SELECT TRY_CAST(x AS DATE) FROM t", D::DuckDb, D::Sqlite,
       "Unsupported: TRY_CAST is not supported in sqlite"},
  };
  check_all(refused);
}

TEST(SourceMeanings, RegexpReplacementGroups) {
  const Case cases[] = {
      // A backslash is `\\` in both notations; a dollar sign is `\\$` in Trino's and Spark's and
      // itself in PostgreSQL's.
      {"SELECT REGEXP_REPLACE(s, '(a)(b)', '$2$1'), REGEXP_REPLACE(s, 'a', 'x\\\\y') FROM t",
       D::Trino, D::Postgres,
       "SELECT REGEXP_REPLACE(s, '(a)(b)', '\\2\\1', 'g'), REGEXP_REPLACE(s, 'a', 'x\\\\y', 'g') "
       "FROM t"},
      {"SELECT REGEXP_REPLACE(s, '(a)', '\\1$', 'g') FROM t", D::Postgres, D::Spark,
       "SELECT REGEXP_REPLACE(s, '(a)', '$1\\\\$') FROM t"},
      {"SELECT REGEXP_REPLACE(s, 'a', 'b') FROM t", D::Trino, D::MySql,
       "SELECT REGEXP_REPLACE(s, 'a', 'b') FROM t"},
  };
  check_all(cases);
  const Refusal refused[] = {
      // MySQL and MariaDB read group references differently.
      {"SELECT REGEXP_REPLACE(s, '(a)', '$1') FROM t", D::Trino, D::MySql,
       "Unsupported: REGEXP_REPLACE group references is not supported in mysql"},
      {"SELECT REGEXP_REPLACE(s, '(a)', '$10') FROM t", D::Trino, D::DuckDb,
       "Unsupported: REGEXP_REPLACE group references is not supported in duckdb"},
      // PostgreSQL replaces the first match unless told 'g'; Trino replaces every one.
      {"SELECT REGEXP_REPLACE(s, 'a', 'b') FROM t", D::Postgres, D::Trino,
       "Unsupported: REGEXP_REPLACE of the first match only is not supported in trino"},
      {"SELECT REGEXP_REPLACE(s, '(a)', r) FROM t", D::Trino, D::Postgres,
       "Unsupported: REGEXP_REPLACE with a computed replacement is not supported in postgres"},
  };
  check_all(refused);
}

TEST(SourceMeanings, DatesAndSubstrings) {
  const Case cases[] = {
      // DATEDIFF(unit, a, b) counts the unit boundaries crossed.
      {"SELECT DATEDIFF('day', a, b), DATEDIFF(year, a, b) FROM t", D::Snowflake, D::Sqlite,
       "SELECT CAST(ROUND((JULIANDAY(STRFTIME('%Y-%m-%d', b)) - JULIANDAY(STRFTIME('%Y-%m-%d', "
       "a)))) AS INTEGER), (CAST(STRFTIME('%Y', b) AS INTEGER) - CAST(STRFTIME('%Y', a) AS "
       "INTEGER)) FROM t"},
      {"SELECT TO_DATE(s, 'DD/MM/YYYY HH24:MI') FROM t", D::Oracle, D::MySql,
       "SELECT STR_TO_DATE(s, '%d/%m/%Y %H:%i') FROM t"},
      {"SELECT TO_DATE(s, 'yyyy-MM-dd HH:mm') FROM t", D::Spark, D::MySql,
       "SELECT STR_TO_DATE(s, '%Y-%m-%d %H:%i') FROM t"},
      // From the end: '' (Presto), NULL (Oracle) or the whole text (Spark) when s is shorter.
      {"SELECT SUBSTRING(s, -3, 2) FROM t", D::Presto, D::Postgres,
       "SELECT CASE WHEN LENGTH(s) < 3 THEN '' ELSE SUBSTRING(s, LENGTH(s) - 2, 2) END FROM t"},
      {"SELECT SUBSTRING(s, -3) FROM t", D::Presto, D::DuckDb,
       "SELECT CASE WHEN LENGTH(s) < 3 THEN '' ELSE SUBSTRING(s, -3) END FROM t"},
      {"SELECT SUBSTR(s, -1) FROM t", D::Oracle, D::Postgres,
       "SELECT NULLIF(CASE WHEN LENGTH(s) < 1 THEN NULL ELSE SUBSTRING(s, LENGTH(s)) END, '') FROM "
       "t"},
      {"SELECT SUBSTRING(s, -2) FROM t", D::Spark, D::Postgres,
       "SELECT SUBSTRING(s, LENGTH(s) - 1) FROM t"},
      {"SELECT SUBSTRING(s, -2) FROM t", D::Postgres, D::Postgres,
       "SELECT SUBSTRING(s, -2) FROM t"},
      // The second argument of SQLite's and DuckDB's group_concat is the separator.
      {"SELECT group_concat(x, '; ') FROM t", D::Sqlite, D::Postgres,
       "SELECT STRING_AGG(CAST(x AS TEXT), '; ') FROM t"},
      {"SELECT group_concat(x, '; ') FROM t", D::Sqlite, D::Sqlite,
       "SELECT GROUP_CONCAT(x, '; ') FROM t"},
      {"SELECT group_concat(x, '; ') FROM t", D::DuckDb, D::MySql,
       "SELECT GROUP_CONCAT(x SEPARATOR '; ') FROM t"},
      // Spark's ADD_MONTHS keeps the day, clamped to the month's end, and gives a DATE.
      {"SELECT add_months(d, 1), add_months(d, n) FROM t", D::Spark, D::DuckDb,
       "SELECT CAST(d + INTERVAL '1' MONTH AS DATE), CAST(d + n * INTERVAL '1' MONTH AS DATE) "
       "FROM t"},
      {"SELECT add_months(d, 1) FROM t", D::Spark, D::Databricks, "SELECT ADD_MONTHS(d, 1) FROM t"},
      // A dialect's own calls, for targets whose rules do not know them; quotients are real.
      {"SELECT ZEROIFNULL(x), DIV0(a, b - 1) FROM t", D::Snowflake, D::Postgres,
       "SELECT COALESCE(x, 0), CASE WHEN b - 1 = 0 AND NOT a IS NULL THEN 0 ELSE CAST(a AS "
       "DECIMAL) / (b - 1) END FROM t"},
      {"SELECT SAFE_DIVIDE(a, b) FROM t", D::BigQuery, D::Sqlite,
       "SELECT CAST(a AS DOUBLE) / NULLIF(b, 0) FROM t"},
      {"SELECT SAFE_DIVIDE(a, b) FROM t", D::BigQuery, D::MySql, "SELECT a / NULLIF(b, 0) FROM t"},
      // The remainder takes the divisor's sign: pmod(-7, 3) is 2, pmod(7, -3) is -2.
      {"SELECT pmod(a, 3) FROM t", D::Spark, D::Postgres,
       "SELECT CASE WHEN ((a) % (3)) * (3) < 0 THEN (((a) % (3)) + (3)) % (3) ELSE ((a) % (3)) END "
       "FROM t"},
      {"SELECT MID(s, 2, 3) FROM t", D::MySql, D::Sqlite, "SELECT SUBSTR(s, 2, 3) FROM t"},
      {"SELECT lowerUTF8(s), toYear(d), uniqExact(s), multiIf(a > 1, 'x', a > 0, 'y', 'z') FROM t",
       D::ClickHouse, D::Postgres,
       "SELECT LOWER(s), EXTRACT(YEAR FROM d), COUNT(DISTINCT s), CASE WHEN a > 1 THEN 'x' WHEN a "
       "> "
       "0 THEN 'y' ELSE 'z' END FROM t"},
      {"SELECT total(x) FROM t", D::Sqlite, D::MySql, "SELECT COALESCE(SUM(x), 0) FROM t"},
      {"SELECT TO_VARCHAR(x) FROM t", D::Snowflake, D::MySql, "SELECT CAST(x AS CHAR) FROM t"},
      {"SELECT toStartOfMonth(d) FROM t", D::ClickHouse, D::Postgres,
       "SELECT CAST(DATE_TRUNC('month', d) AS DATE) FROM t"},
      {"SELECT RATIO_TO_REPORT(x) OVER (PARTITION BY g) FROM t", D::Redshift, D::Postgres,
       "SELECT CAST(x AS DECIMAL) / SUM(x) OVER (PARTITION BY g) FROM t"},
      // A dialect without them keeps the call.
      {"SELECT pmod(a, 3) FROM t", D::Postgres, D::MySql, "SELECT PMOD(a, 3) FROM t"},
  };
  check_all(cases);
  const Refusal refused[] = {
      {"SELECT DATEDIFF(week, a, b) FROM t", D::Snowflake, D::Sqlite,
       "Unsupported: DATEDIFF by week is not supported in sqlite"},
      {"SELECT TO_DATE(s, f) FROM t", D::Oracle, D::MySql,
       "Unsupported: TO_DATE with this format is not supported in mysql"},
  };
  check_all(refused);
}

// Weeks and weekdays as the reader counts them: MySQL's WEEK (mode 0) and BigQuery's WEEK from
// the year's first Sunday, T-SQL's with January 1 in week 1, the ISO week elsewhere; WEEKDAY from
// Monday 0; format fields kept or refused; a DATE plus days where numbers and dates do not add.
TEST(SourceMeanings, WeeksAndDays) {
  const Case cases[] = {
      {"SELECT WEEK(d), WEEK(d, 3), WEEKDAY(d) FROM t", D::MySql, D::Postgres,
       "SELECT CAST(FLOOR((EXTRACT(DOY FROM d) + 6 - EXTRACT(DOW FROM d)) / 7) AS BIGINT), "
       "EXTRACT(WEEK FROM d), (EXTRACT(ISODOW FROM d) - 1) FROM t"},
      {"SELECT WEEK(d), WEEK(d, 1), YEARWEEK(d) FROM t", D::MySql, D::MySql,
       "SELECT WEEK(d), WEEK(d, 1), YEARWEEK(d) FROM t"},
      {"SELECT DATEPART(week, d), DATEPART(iso_week, d) FROM t", D::TSql, D::Postgres,
       "SELECT CAST(FLOOR((EXTRACT(DOY FROM d) + 5 - EXTRACT(DOW FROM d)) / 7) + 1 AS BIGINT), "
       "EXTRACT(WEEK FROM d) FROM t"},
      {"SELECT EXTRACT(WEEK FROM d), EXTRACT(ISOWEEK FROM d) FROM t", D::BigQuery, D::MySql,
       "SELECT EXTRACT(WEEK FROM d), WEEKOFYEAR(d) FROM t"},
      {"SELECT EXTRACT(WEEK FROM d), EXTRACT(DOY FROM d), EXTRACT(ISODOW FROM d), "
       "EXTRACT(ISOYEAR FROM d) FROM t",
       D::Postgres, D::MySql,
       "SELECT WEEKOFYEAR(d), DAYOFYEAR(d), (WEEKDAY(d) + 1), YEARWEEK(d, 3) DIV 100 FROM t"},
      {"SELECT STRFTIME(d, '%V %G %U %w') FROM t", D::DuckDb, D::MySql,
       "SELECT DATE_FORMAT(d, '%v %x %U %w') FROM t"},
      {"SELECT DATE_FORMAT(d, '%v-%x %e') FROM t", D::MySql, D::DuckDb,
       "SELECT STRFTIME(d, '%V-%G %-d') FROM t"},
      {"SELECT DATE_FORMAT(d, '%v-%x %e') FROM t", D::MySql, D::Postgres,
       "SELECT TO_CHAR(d, 'IW-IYYY FMDD') FROM t"},
      {"SELECT TO_CHAR(d, 'IYYY-IW ID') FROM t", D::Postgres, D::DuckDb,
       "SELECT STRFTIME(d, '%G-%V %u') FROM t"},
      // MMMM is the month's number twice in PostgreSQL's model, its name in Snowflake's.
      {"SELECT TO_CHAR(d, 'MM-MMMM'), TO_DATE(s, 'MMMMYYYY') FROM t", D::Postgres, D::DuckDb,
       "SELECT STRFTIME(d, '%m-%m%m'), CAST(STRPTIME(s, '%m%m%Y') AS DATE) FROM t"},
      {"SELECT TO_CHAR(d, 'MMMM') FROM t", D::Postgres, D::MySql,
       "SELECT DATE_FORMAT(d, '%m%m') FROM t"},
      {"SELECT TO_CHAR(d, 'MMMM') FROM t", D::Snowflake, D::DuckDb,
       "SELECT STRFTIME(d, '%B') FROM t"},
      // A column's type is not known: d + 1 may add numbers.
      {"SELECT DATE '2024-02-28' + 1, 2 + CURRENT_DATE, DATE '2024-03-01' - DATE '2024-02-28', "
       "d + 1 FROM t",
       D::Postgres, D::MySql,
       "SELECT CAST('2024-02-28' AS DATE) + INTERVAL '1' DAY, CURRENT_DATE + INTERVAL '2' DAY, "
       "DATEDIFF(CAST('2024-03-01' AS DATE), CAST('2024-02-28' AS DATE)), d + 1 FROM t"},
      {"SELECT LAST_DAY(d) + 1, (DATE '2024-01-31' + 10) + (-3) FROM t", D::DuckDb, D::MySql,
       "SELECT LAST_DAY(d) + INTERVAL '1' DAY, (CAST('2024-01-31' AS DATE) + INTERVAL '10' DAY) + "
       "INTERVAL '-3' DAY FROM t"},
      {"SELECT MONTH(d) * DAYOFWEEK(d) FROM t", D::MySql, D::Sqlite,
       "SELECT CAST(STRFTIME('%m', d) AS INTEGER) * (CAST(STRFTIME('%w', d) AS INTEGER) + 1) FROM "
       "t"},
      {"SELECT DATE_ADD(DATE '2024-01-31', INTERVAL 1 MONTH), DATE_ADD(d, INTERVAL 1 MONTH) FROM t",
       D::MySql, D::Postgres,
       "SELECT CAST(CAST('2024-01-31' AS DATE) + INTERVAL '1' MONTH AS DATE), d + INTERVAL '1' "
       "MONTH FROM t"},
  };
  check_all(cases);
  const Refusal refused[] = {
      {"SELECT WEEK(d, 1) FROM t", D::MySql, D::Postgres,
       "Unsupported: WEEK with this mode is not supported in postgres"},
      {"SELECT YEARWEEK(d) FROM t", D::MySql, D::DuckDb,
       "Unsupported: YEARWEEK is not supported in duckdb"},
      {"SELECT DATE_FORMAT(d, '%V') FROM t", D::MySql, D::DuckDb,
       "Unsupported: the date format field %V is not supported in duckdb"},
      {"SELECT TO_CHAR(d, 'WW') FROM t", D::Postgres, D::DuckDb,
       "Unsupported: the date format field WW is not supported in duckdb"},
      // IDDD is the ISO day of the year, not ID followed by DD.
      {"SELECT TO_CHAR(d, 'IDDD/Mon'), TO_CHAR(d, 'MMIDDD') FROM t", D::Postgres, D::DuckDb,
       "Unsupported: the date format field IDDD is not supported in duckdb"},
      {"SELECT TO_CHAR(d, 'MMIDDD') FROM t", D::Postgres, D::MySql,
       "Unsupported: the date format field IDDD is not supported in mysql"},
      {"SELECT STRFTIME(d, '%U') FROM t", D::DuckDb, D::Postgres,
       "Unsupported: the date format field %U is not supported in postgres"},
      {"SELECT STRFTIME(d, '%V') FROM t", D::DuckDb, D::Sqlite,
       "Unsupported: the date format field %V is not supported in sqlite"},
      {"SELECT STRFTIME(d, '%a') FROM t", D::DuckDb, D::Sqlite,
       "Unsupported: the date format field %a is not supported in sqlite"},
      {"SELECT TO_CHAR(d, 'Day') FROM t", D::Postgres, D::DuckDb,
       "Unsupported: a date format element without a %-code is not supported in duckdb"},
      {"SELECT DATE_DIFF('week', a, b) FROM t", D::DuckDb, D::Postgres,
       "Unsupported: DATEDIFF by week is not supported in postgres"},
      {"SELECT DATE_DIFF(a, b, WEEK) FROM t", D::BigQuery, D::Postgres,
       "Unsupported: DATEDIFF by week is not supported in postgres"},
  };
  check_all(refused);
}

// Subscripts counted from 0 (Spark, Hive, Snowflake) or from 1 (DuckDB, PostgreSQL, Trino), and
// ARRAY_POSITION's 0 or NULL for a value the array lacks.
TEST(SourceMeanings, ArrayIndexes) {
  const Case cases[] = {
      {"SELECT arr[0], arr[i], m['k'], arr[0][2] FROM t", D::Spark, D::DuckDb,
       "SELECT arr[1], arr[i + 1], m['k'], arr[1][3] FROM t"},
      {"SELECT arr[1] FROM t", D::Hive, D::Postgres, "SELECT arr[2] FROM t"},
      {"SELECT arr[0] FROM t", D::Databricks, D::Trino, "SELECT arr[1] FROM t"},
      {"SELECT arr[0] FROM t", D::Snowflake, D::DuckDb, "SELECT arr[1] FROM t"},
      {"SELECT arr[1], arr[i] FROM t", D::Trino, D::Spark, "SELECT arr[0], arr[i - 1] FROM t"},
      {"SELECT arr[0] FROM t", D::Spark, D::Snowflake, "SELECT arr[0] FROM t"},
      // A map's keys are its own, whatever their type.
      {"SELECT MAP(1, 2)[1] FROM t", D::Spark, D::DuckDb, "SELECT MAP {1: 2}[1] FROM t"},
      {"SELECT ARRAY_POSITION(arr, 3) FROM t", D::Spark, D::DuckDb,
       "SELECT CASE WHEN arr IS NULL THEN NULL ELSE COALESCE(ARRAY_POSITION(arr, 3), 0) END FROM "
       "t"},
      {"SELECT ARRAY_POSITION(arr, x) FROM t", D::Trino, D::Postgres,
       "SELECT CASE WHEN arr IS NULL OR x IS NULL THEN NULL ELSE COALESCE(ARRAY_POSITION(arr, x), "
       "0) END FROM t"},
      {"SELECT ARRAY_POSITION(arr, 3) FROM t", D::DuckDb, D::Spark,
       "SELECT NULLIF(ARRAY_POSITION(arr, 3), 0) FROM t"},
      {"SELECT ARRAY_POSITION(arr, 3) FROM t", D::Spark, D::Trino,
       "SELECT ARRAY_POSITION(arr, 3) FROM t"},
      // Snowflake's ARRAY_AGG leaves NULLs out.
      {"SELECT ARRAY_AGG(x) FILTER (WHERE y) FROM t", D::Snowflake, D::Postgres,
       "SELECT ARRAY_AGG(x) FILTER(WHERE (y) AND x IS NOT NULL) FROM t"},
  };
  check_all(cases);
  const Refusal refused[] = {
      // NULL (or an error) in the reader, an element counted from the end in DuckDB.
      {"SELECT arr[-1] FROM t", D::Spark, D::DuckDb,
       "Unsupported: an array subscript before the first element is not supported in duckdb"},
      {"SELECT arr[0] FROM t", D::Trino, D::Spark,
       "Unsupported: an array subscript before the first element is not supported in spark"},
  };
  check_all(refused);
}

// A backslash in a LIKE pattern escapes where the reader's LIKE has that default escape, and
// stands for itself where it has none; Spark and Hive strings keep the backslash of \% and \_.
TEST(SourceMeanings, LikeBackslashEscape) {
  const Case cases[] = {
      {"SELECT x LIKE 'a\\%', x LIKE y, x ILIKE 'a\\_b', x LIKE 'ab' FROM t", D::Spark, D::DuckDb,
       "SELECT x LIKE 'a\\%' ESCAPE '\\', x LIKE y ESCAPE '\\', x ILIKE 'a\\_b' ESCAPE '\\', x "
       "LIKE 'ab' FROM t"},
      {"SELECT x LIKE 'a\\%' FROM t", D::Hive, D::Trino, "SELECT x LIKE 'a\\%' ESCAPE '\\' FROM t"},
      {"SELECT x LIKE '1\\%' FROM t", D::Postgres, D::Sqlite,
       "SELECT x LIKE '1\\%' ESCAPE '\\' FROM t"},
      {"SELECT x LIKE '1\\%' FROM t", D::Spark, D::MySql, "SELECT x LIKE '1\\\\%' FROM t"},
      {"SELECT x LIKE 'a\\%' ESCAPE '!' FROM t", D::Spark, D::DuckDb,
       "SELECT x LIKE 'a\\%' ESCAPE '!' FROM t"},
      // The other way the backslash is doubled, so it stays a character of its own.
      {"SELECT x LIKE 'a\\%', x LIKE y FROM t", D::DuckDb, D::Postgres,
       "SELECT x LIKE 'a\\\\%', x LIKE y FROM t"},
      {"SELECT '\\%', '\\d' FROM t", D::Spark, D::DuckDb, "SELECT '\\%', 'd' FROM t"},
  };
  check_all(cases);
}

// Snowflake's RANDOM draws 64-bit integers: refused where RANDOM draws fractions, unless it only
// seeds a draw or shuffles.
TEST(SourceMeanings, IntegerRandom) {
  const Case cases[] = {
      {"SELECT a FROM t ORDER BY RANDOM()", D::Snowflake, D::Postgres,
       "SELECT a FROM t ORDER BY RANDOM()"},
      {"SELECT ROW_NUMBER() OVER (ORDER BY RANDOM()) FROM t", D::Snowflake, D::DuckDb,
       "SELECT ROW_NUMBER() OVER (ORDER BY RANDOM()) FROM t"},
      {"SELECT UNIFORM(1, 6, RANDOM())", D::Snowflake, D::DuckDb,
       "SELECT CAST(FLOOR(1 + RANDOM() * (6 - 1 + 1)) AS BIGINT)"},
      {"SELECT RANDOM()", D::Snowflake, D::Sqlite, "SELECT RANDOM()"},
  };
  check_all(cases);
  const Refusal refused[] = {
      {"SELECT RANDOM()", D::Snowflake, D::Postgres,
       "Unsupported: RANDOM as a 64-bit integer is not supported in postgres"},
      {"SELECT RANDOM(42) % 6", D::Snowflake, D::Spark,
       "Unsupported: RANDOM as a 64-bit integer is not supported in spark"},
      {"SELECT a FROM t ORDER BY RANDOM() + 1", D::Snowflake, D::DuckDb,
       "Unsupported: RANDOM as a 64-bit integer is not supported in duckdb"},
  };
  check_all(refused);
}

// Decimal casts hold whole numbers as integers in SQLite, which `/` truncates; a quotient over
// one is a fraction where the reader's decimals divide exactly.
TEST(SourceMeanings, DecimalQuotients) {
  const Case cases[] = {
      {"SELECT a / CAST(b AS DECIMAL), CAST(a AS NUMERIC) / b FROM t", D::Postgres, D::Sqlite,
       "SELECT CAST(a AS DOUBLE) / CAST(b AS DECIMAL), CAST(a AS DOUBLE) / b FROM t"},
      {"SELECT a / CAST(b AS DECIMAL(10, 0)) FROM t", D::MySql, D::Sqlite,
       "SELECT CAST(a AS DOUBLE) / CAST(ROUND(b) AS BIGINT) FROM t"},
      // ROUND gives a fraction already.
      {"SELECT a / CAST(b AS DECIMAL(10, 2)) FROM t", D::Postgres, D::Sqlite,
       "SELECT a / ROUND(b, 2) FROM t"},
      {"SELECT a / CAST(ROUND(b, 0) AS BIGINT) FROM t", D::Postgres, D::Sqlite,
       "SELECT a / CAST(ROUND(ROUND(b, 0), 0) AS BIGINT) FROM t"},
  };
  check_all(cases);
}

// JSON_EXTRACT unquotes a text in SQLite and keeps the JSON text elsewhere; PostgreSQL's `#>>`
// takes a list of keys, a key of digits naming an array position or an object key.
TEST(SourceMeanings, JsonExtraction) {
  const Case cases[] = {
      {"SELECT JSON_EXTRACT(j, '$.a') FROM t", D::Sqlite, D::DuckDb, "SELECT j ->> '$.a' FROM t"},
      {"SELECT JSON_EXTRACT(j, '$.a') FROM t", D::Sqlite, D::MySql,
       "SELECT JSON_UNQUOTE(JSON_EXTRACT(j, '$.a')) FROM t"},
      {"SELECT JSON_EXTRACT(j, '$.a') FROM t", D::MySql, D::Sqlite, "SELECT j -> '$.a' FROM t"},
      {"SELECT JSON_EXTRACT(j, '$.a') FROM t", D::Sqlite, D::Sqlite,
       "SELECT JSON_EXTRACT(j, '$.a') FROM t"},
      {"SELECT j #>> '{a,\"b c\"}' FROM t", D::Postgres, D::DuckDb,
       "SELECT j ->> '$.a.\"b c\"' FROM t"},
      {"SELECT j #>> '{a,b}' FROM t", D::Postgres, D::MySql, "SELECT j ->> '$.a.b' FROM t"},
      {"SELECT j #>> '{a,b}' FROM t", D::Postgres, D::Postgres, "SELECT j #>> '{a,b}' FROM t"},
  };
  check_all(cases);
  const Refusal refused[] = {
      {"SELECT j #>> '{a,1}' FROM t", D::Postgres, D::Sqlite,
       "Unsupported: #>> with this path is not supported in sqlite"},
      {"SELECT j #>> p FROM t", D::Postgres, D::DuckDb,
       "Unsupported: #>> with this path is not supported in duckdb"},
  };
  check_all(refused);
}

// Calls one reader alone reads so: T-SQL's LEN without trailing spaces and its ROUND whose third
// argument truncates, Snowflake's three-letter month names, two-argument REPLACE and TO_DATE
// without a format, the day of the year under T-SQL's letters and its AVG of whole numbers,
// BigQuery's DATE_ADD that gives a DATE and its Sunday weeks, Trino's date_diff of whole elapsed
// units.
TEST(SourceMeanings, CallsOfOneReader) {
  const Case cases[] = {
      {"SELECT LEN(s), ROUND(x, 1, 0) FROM t", D::TSql, D::DuckDb,
       "SELECT LENGTH(RTRIM(s)), ROUND(x, 1) FROM t"},
      {"SELECT LEN(s), ROUND(x, 1, 1), DATEPART(week, d) FROM t", D::TSql, D::TSql,
       "SELECT LEN(s), ROUND(x, 1, 1), DATEPART(week, d) FROM t"},
      {"SELECT MONTHNAME(d), REPLACE(s, 'a') FROM t", D::Snowflake, D::MySql,
       "SELECT LEFT(MONTHNAME(d), 3), REPLACE(s, 'a', '') FROM t"},
      {"SELECT DATE_ADD(d, INTERVAL 1 MONTH), DATE_SUB(d, INTERVAL 2 DAY) FROM t", D::BigQuery,
       D::Postgres,
       "SELECT CAST(d + INTERVAL '1' MONTH AS DATE), CAST(d - INTERVAL '2' DAY AS DATE) FROM t"},
      {"SELECT DATEADD(day, -1, d) FROM t", D::Snowflake, D::DuckDb,
       "SELECT d + INTERVAL (-1) DAY FROM t"},
      {"SELECT TO_DATE(s), DATEPART(dayofyear, d) FROM t", D::Snowflake, D::Postgres,
       "SELECT CAST(s AS DATE), EXTRACT(DOY FROM d) FROM t"},
      {"SELECT DATEPART(y, d) FROM t", D::TSql, D::Postgres, "SELECT EXTRACT(DOY FROM d) FROM t"},
      // T-SQL's AVG of whole numbers is one, cut toward zero, in a window too.
      {"SELECT AVG(CAST(x AS INT)), AVG(x * 1.0), AVG(COUNT(*)) OVER (PARTITION BY g) FROM t "
       "GROUP BY g",
       D::TSql, D::MySql,
       "SELECT TRUNCATE(AVG(CAST(TRUNCATE(x, 0) AS SIGNED)), 0), AVG(x * 1.0), "
       "TRUNCATE(AVG(COUNT(*)) OVER (PARTITION BY g), 0) FROM t GROUP BY g"},
  };
  check_all(cases);
  const Refusal refused[] = {
      // A column may hold whole numbers, whose average is one, or fractions.
      {"SELECT AVG(x) FROM t", D::TSql, D::Sqlite,
       "Unsupported: AVG of a value that may be a whole number is not supported in sqlite"},
      {"SELECT ROUND(x, 1, 1) FROM t", D::TSql, D::DuckDb,
       "Unsupported: ROUND with a truncating third argument is not supported in duckdb"},
      {"SELECT date_diff('day', a, b) FROM t", D::Trino, D::DuckDb,
       "Unsupported: DATE_DIFF in whole elapsed units is not supported in duckdb"},
      {"SELECT DATE_DIFF(a, b, WEEK) FROM t", D::BigQuery, D::Postgres,
       "Unsupported: DATEDIFF by week is not supported in postgres"},
  };
  check_all(refused);
}

// A cast to a type with a length keeps the first n characters (or bytes) in T-SQL; a writer whose
// cast keeps the whole value cuts it, one whose cast cuts keeps the length in its own type.
TEST(SourceMeanings, CastsToALength) {
  const Case cases[] = {
      {"SELECT CAST(x AS NVARCHAR(2)), CAST(x AS NCHAR(3))", D::TSql, D::Sqlite,
       "SELECT SUBSTR(CAST(x AS TEXT), 1, 2), SUBSTR(CAST(x AS CHAR(3)), 1, 3)"},
      {"SELECT CONVERT(VARCHAR(2), x)", D::TSql, D::DuckDb,
       "SELECT SUBSTRING(CAST(x AS TEXT), 1, 2)"},
      {"SELECT CONVERT(VARCHAR(2), x)", D::TSql, D::Postgres, "SELECT CAST(x AS VARCHAR(2))"},
      {"SELECT CAST(x AS NVARCHAR(2))", D::TSql, D::MySql, "SELECT CAST(x AS CHAR(2))"},
      // Bytes: PostgreSQL's BYTEA and SQLite's BLOB take no length; DuckDB's SUBSTRING no BLOB.
      {"SELECT CAST(x AS VARBINARY(2))", D::TSql, D::Postgres,
       "SELECT SUBSTRING(CAST(x AS BYTEA), 1, 2)"},
      {"SELECT CAST(x AS VARBINARY(2))", D::TSql, D::Sqlite,
       "SELECT SUBSTR(CAST(x AS BLOB), 1, 2)"},
      {"SELECT CAST(x AS VARBINARY(2))", D::TSql, D::DuckDb,
       "SELECT UNHEX(SUBSTRING(HEX(CAST(x AS BLOB)), 1, 4))"},
      {"SELECT CAST(x AS VARBINARY(2))", D::TSql, D::MySql, "SELECT LEFT(CAST(x AS BINARY), 2)"},
      {"SELECT CAST(x AS BINARY(2))", D::TSql, D::MySql, "SELECT CAST(x AS BINARY(2))"},
  };
  check_all(cases);
  const Refusal refused[] = {
      {"SELECT CAST(x AS BINARY(2))", D::TSql, D::Postgres,
       "Unsupported: CAST to BINARY(n), padded with zero bytes is not supported in postgres"},
      {"SELECT CAST(x AS BINARY(4))", D::TSql, D::DuckDb,
       "Unsupported: CAST to BINARY(n), padded with zero bytes is not supported in duckdb"},
  };
  check_all(refused);
}

}  // namespace source_meanings_test
}  // namespace tessoran::rewrites_test
