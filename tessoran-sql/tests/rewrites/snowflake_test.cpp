// Snowflake output through `transpile_sql`.
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace {

TEST(SnowflakeRewrites, NodesAndCalls) {
  const Case cases[] = {
      {"SELECT DATE '2020-01-01'", D::Generic, D::Snowflake, "SELECT CAST('2020-01-01' AS DATE)"},
      {"SELECT a::INT", D::Postgres, D::Snowflake, "SELECT CAST(a AS INT)"},
      {"SELECT a FROM t ORDER BY a, b DESC", D::Generic, D::Snowflake,
       "SELECT a FROM t ORDER BY a, b DESC"},
      {"SELECT a & b, a | b", D::Generic, D::Snowflake, "SELECT BITAND(a, b), BITOR(a, b)"},
      {"SELECT x NOT IN (1, 2)", D::Generic, D::Snowflake, "SELECT NOT x IN (1, 2)"},
      {"SELECT EXTRACT(YEAR FROM d)", D::Generic, D::Snowflake, "SELECT DATE_PART(YEAR, d)"},
      {"SELECT NVL(a, b)", D::Generic, D::Snowflake, "SELECT COALESCE(a, b)"},
      {"SELECT ZEROIFNULL(x)", D::Generic, D::Snowflake, "SELECT IFF(x IS NULL, 0, x)"},
      {"SELECT SAFE_DIVIDE(a, b)", D::BigQuery, D::Snowflake, "SELECT IFF(b <> 0, a / b, NULL)"},
      {"SELECT LEVENSHTEIN(a, b)", D::Generic, D::Snowflake, "SELECT EDITDISTANCE(a, b)"},
      {"SELECT STRTOK(s)", D::Generic, D::Snowflake, "SELECT SPLIT_PART(s, ' ', 1)"},
      {"SELECT SKEWNESS(x)", D::Generic, D::Snowflake, "SELECT SKEW(x)"},
      {"SELECT CAST(a AS TIMESTAMP_TZ)", D::Generic, D::Snowflake, "SELECT CAST(a AS TIMESTAMPTZ)"},
      {"SELECT INTERVAL '2 days'", D::Postgres, D::Snowflake, "SELECT INTERVAL '2' DAY"},
  };
  check_all(cases);
}

}  // namespace
}  // namespace tessoran::rewrites_test
