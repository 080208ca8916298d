// DuckDB output through `transpile_sql`: renames, conditionals, date formats and parsing, date
// arithmetic, aggregates, types and intervals.
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace {

TEST(DuckdbRewrites, Functions) {
  const Case cases[] = {
      {"SELECT SKEW(x), REGEXP_SPLIT(s, ',')", D::Generic, D::DuckDb,
       "SELECT SKEWNESS(x), STR_SPLIT_REGEX(s, ',')"},
      {"SELECT IFF(a > 1, 'x', 'y')", D::Snowflake, D::DuckDb, "SELECT IF(a > 1, 'x', 'y')"},
      {"SELECT NVL2(a, b, c)", D::Generic, D::DuckDb,
       "SELECT CASE WHEN NOT a IS NULL THEN b ELSE c END"},
      {"SELECT EQUAL_NULL(a, b)", D::Generic, D::DuckDb, "SELECT a IS NOT DISTINCT FROM b"},
      {"SELECT TO_CHAR(ts, '%F')", D::Generic, D::DuckDb, "SELECT STRFTIME(ts, '%Y-%m-%d')"},
      {"SELECT DATE_FORMAT(ts, '%H:%i')", D::Generic, D::DuckDb, "SELECT STRFTIME(ts, '%H:%M')"},
      {"SELECT TO_CHAR(ts)", D::Generic, D::DuckDb, "SELECT TO_CHAR(ts)"},
      {"SELECT TO_DATE(s, 'YYYY-MM-DD')", D::Generic, D::DuckDb,
       "SELECT CAST(STRPTIME(s, '%Y-%m-%d') AS DATE)"},
      {"SELECT TO_TIMESTAMP(s, 'DD-Mon-YY HH24:MI')", D::Generic, D::DuckDb,
       "SELECT STRPTIME(s, '%d-%b-%y %H:%M')"},
      {"SELECT PARSE_TIMESTAMP('%Y-%m-%d %H:%M:%E6S', s)", D::Generic, D::DuckDb,
       "SELECT STRPTIME(s, '%Y-%m-%d %H:%M:%S.%f')"},
      {"SELECT ADD_MONTHS(d, 3)", D::Generic, D::DuckDb, "SELECT d + INTERVAL 3 MONTH"},
      {"SELECT NOW()", D::Generic, D::DuckDb, "SELECT CURRENT_TIMESTAMP"},
      {"SELECT DATEADD(qtr, 2, d)", D::Generic, D::DuckDb, "SELECT d + INTERVAL (2 * 3) MONTH"},
      {"SELECT DATEADD(ns, 5, d)", D::Generic, D::DuckDb,
       "SELECT MAKE_TIMESTAMP_NS(EPOCH_NS(CAST(d AS TIMESTAMP_NS)) + 5)"},
      {"SELECT DATEDIFF(week, a, b)", D::Generic, D::DuckDb,
       "SELECT DATE_DIFF('WEEK', DATE_TRUNC('WEEK', CAST(a AS DATE)), DATE_TRUNC('WEEK', CAST(b AS "
       "DATE)))"},
      {"SELECT DATEDIFF('mm', '2020-01-01', b)", D::Generic, D::DuckDb,
       "SELECT DATE_DIFF('MM', CAST('2020-01-01' AS DATE), b)"},
      {"SELECT SQUARE(x), RANGE(5)", D::Generic, D::DuckDb, "SELECT POWER(x, 2), RANGE(0, 5)"},
      {"SELECT REPLACE(s, 'a')", D::Generic, D::DuckDb, "SELECT REPLACE(s, 'a', '')"},
      {"SELECT TO_HEX(x)", D::Generic, D::DuckDb, "SELECT LOWER(HEX(x))"},
      {"SELECT MAX_BY(a, b)", D::Generic, D::DuckDb, "SELECT ARG_MAX(a, b)"},
      {"SELECT x NOT IN (1, 2)", D::Generic, D::DuckDb, "SELECT NOT x IN (1, 2)"},
      {"SELECT a # b", D::Postgres, D::DuckDb, "SELECT XOR(a, b)"},
      {"SELECT ISNAN(x), DAYOFWEEK(d)", D::Generic, D::DuckDb, "SELECT ISNAN(x), DAYOFWEEK(d)"},
  };
  check_all(cases);
}

TEST(DuckdbRewrites, TypesIntervalsAndJson) {
  const Case cases[] = {
      {"SELECT CAST(a AS VARCHAR(100))", D::Generic, D::DuckDb, "SELECT CAST(a AS TEXT)"},
      {"SELECT INTERVAL '5 days'", D::Postgres, D::DuckDb, "SELECT INTERVAL '5' DAY"},
      {"SELECT INTERVAL '  3   MONS '", D::Postgres, D::DuckDb, "SELECT INTERVAL '3' MONTH"},
      // DuckDB's prefix alias is read as an alias; a variant path read elsewhere stays a path.
      {"SELECT x: 'a.b.c' FROM t", D::DuckDb, D::DuckDb, "SELECT 'a.b.c' AS x FROM t"},
      {"SELECT INTERVAL '5 fortnights'", D::Postgres, D::DuckDb, "SELECT INTERVAL '5 fortnights'"},
      {"SELECT INTERVAL '5 days 3 hours'", D::Postgres, D::DuckDb,
       "SELECT INTERVAL '5 days 3 hours'"},
      {"SELECT j -> '$[\"a\"][\"b\"]' = 1", D::Postgres, D::DuckDb,
       "SELECT (j -> '$.\"a\".\"b\"') = 1"},
  };
  check_all(cases);
}

TEST(DuckdbRewrites, DatePartsTypesAndAggregates) {
  const Case cases[] = {
      {"SELECT CASE WHEN ISNAN(CORR(x, y)) THEN 0 ELSE CORR(x, y) END OVER (PARTITION BY g) "
       "FROM t",
       D::Generic, D::DuckDb,
       "SELECT CASE WHEN ISNAN(CORR(x, y) OVER (PARTITION BY g)) THEN 0 ELSE CORR(x, y) END "
       "OVER (PARTITION BY g) FROM t"},
      {"SELECT DATE_PART('dow', d)", D::Generic, D::DuckDb, "SELECT EXTRACT(DAYOFWEEK FROM d)"},
      {"SELECT DATE_PART(yyyy, d)", D::Snowflake, D::DuckDb, "SELECT EXTRACT(YEAR FROM d)"},
      {"SELECT DATE_PART(epoch_millisecond, d)", D::Generic, D::DuckDb, "SELECT EPOCH_MS(d)"},
      {"SELECT DATE_PART('weekiso', d)", D::Generic, D::DuckDb,
       "SELECT CAST(STRFTIME(d, '%V') AS INT)"},
      {"SELECT DATE_PART('foo', d)", D::Generic, D::DuckDb, "SELECT EXTRACT(FOO FROM d)"},
      {"SELECT CAST(a AS CHAR(3)), CAST(b AS JSONB), CAST(c AS INT8)", D::Postgres, D::DuckDb,
       "SELECT CAST(a AS TEXT), CAST(b AS JSON), CAST(c AS BIGINT)"},
      {"SELECT INTERVAL '-1.5 hours'", D::Postgres, D::DuckDb, "SELECT INTERVAL '-1.5' HOUR"},
      {"SELECT INTERVAL '10 m'", D::Postgres, D::DuckDb, "SELECT INTERVAL '10' MINUTE"},
      {"SELECT INTERVAL '5'", D::Postgres, D::DuckDb, "SELECT INTERVAL '5'"},
      {"SELECT BOOLXOR_AGG(f) FROM t", D::Snowflake, D::DuckDb,
       "SELECT COUNT_IF(CAST(f AS BOOLEAN)) = 1 FROM t"},
      {"SELECT BOOLAND_AGG(f) FROM t", D::Snowflake, D::DuckDb,
       "SELECT BOOL_AND(CAST(f AS BOOLEAN)) FROM t"},
  };
  check_all(cases);
}

}  // namespace
}  // namespace tessoran::rewrites_test
