// DuckDB output through `transpile_sql`: renames, conditionals, date formats and parsing, date
// arithmetic, aggregates, types and intervals.
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace {

TEST(DuckdbRewrites, Functions) {
  const Case cases[] = {
      {"SELECT SKEW(x), REGEXP_SPLIT(s, ',')", D::Generic, D::DuckDb,
       "SELECT SKEWNESS(x), STR_SPLIT_REGEX(s, ',')"},
      {"SELECT IFF(a > 1, 'x', 'y')", D::Snowflake, D::DuckDb,
       "SELECT IF(a > 1, 'x', 'y')"},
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
      {"SELECT SQUARE(x), RANGE(5)", D::Generic, D::DuckDb, "SELECT POWER(x, 2), RANGE(0, 5)"},
      {"SELECT REPLACE(s, 'a')", D::Generic, D::DuckDb, "SELECT REPLACE(s, 'a', '')"},
      {"SELECT TO_HEX(x)", D::Generic, D::DuckDb, "SELECT LOWER(HEX(x))"},
      {"SELECT MAX_BY(a, b)", D::Generic, D::DuckDb, "SELECT ARG_MAX(a, b)"},
  };
  check_all(cases);
}

TEST(DuckdbRewrites, TypesIntervalsAndJson) {
  const Case cases[] = {
      {"SELECT CAST(a AS VARCHAR(100))", D::Generic, D::DuckDb, "SELECT CAST(a AS TEXT)"},
      {"SELECT INTERVAL '5 days'", D::Postgres, D::DuckDb, "SELECT INTERVAL '5' DAY"},
      {"SELECT INTERVAL '  3   MONS '", D::Postgres, D::DuckDb, "SELECT INTERVAL '3' MONTH"},
      {"SELECT INTERVAL '5 fortnights'", D::Postgres, D::DuckDb, "SELECT INTERVAL '5 fortnights'"},
      {"SELECT INTERVAL '5 days 3 hours'", D::Postgres, D::DuckDb,
       "SELECT INTERVAL '5 days 3 hours'"},
      {"SELECT j -> '$[\"a\"][\"b\"]' = 1", D::Postgres, D::DuckDb,
       "SELECT (j -> '$.\"a\".\"b\"') = 1"},
  };
  check_all(cases);
}

}  // namespace
}  // namespace tessoran::rewrites_test
