// BigQuery output through `transpile_sql`.
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace {

TEST(BigqueryRewrites, NodesCallsAndTypes) {
  const Case cases[] = {
      {"SELECT CAST(a AS INT), CAST(b AS VARCHAR(10)), CAST(c AS DOUBLE)", D::Generic, D::BigQuery,
       "SELECT CAST(a AS INT64), CAST(b AS STRING), CAST(c AS FLOAT64)"},
      {"SELECT TRY_CAST(a AS BOOLEAN)", D::Generic, D::BigQuery, "SELECT SAFE_CAST(a AS BOOL)"},
      {"SELECT CAST(j AS JSON)", D::Generic, D::BigQuery, "SELECT PARSE_JSON(j)"},
      {"SELECT NVL(a, b), LEN(s)", D::Generic, D::BigQuery, "SELECT IFNULL(a, b), LENGTH(s)"},
      {"SELECT LEVENSHTEIN(a, b)", D::Generic, D::BigQuery, "SELECT EDIT_DISTANCE(a, b)"},
      {"SELECT UUID()", D::Generic, D::BigQuery, "SELECT GENERATE_UUID()"},
      {"SELECT REGEXP_REPLACE(s, 'a', 'b', 1)", D::Generic, D::BigQuery,
       "SELECT REGEXP_REPLACE(s, 'a', 'b')"},
      {"SELECT COUNT_IF(x > 0)", D::Generic, D::BigQuery, "SELECT COUNTIF(x > 0)"},
      {"SELECT GROUP_CONCAT(x)", D::MySql, D::BigQuery, "SELECT STRING_AGG(x, ',')"},
      {"SELECT IFF(a, 1, 2)", D::Snowflake, D::BigQuery, "SELECT IF(a, 1, 2)"},
      {"SELECT x + 1 AS y, COUNT(*) FROM t GROUP BY x + 1, 2 ORDER BY y", D::Generic, D::BigQuery,
       "SELECT x + 1 AS y, COUNT(*) FROM t GROUP BY y, 2 ORDER BY y"},
      {"SELECT x + 1 AS y FROM t GROUP BY x + 1", D::Generic, D::BigQuery,
       "SELECT x + 1 AS y FROM t GROUP BY x + 1"},
      {"SELECT ARRAY_CONTAINS(arr, 3)", D::Spark, D::BigQuery,
       "SELECT EXISTS(SELECT 1 FROM UNNEST(arr) AS _col WHERE _col = 3)"},
  };
  check_all(cases);
}

TEST(BigqueryRewrites, DateParsingFormatsUseShorthands) {
  const Case cases[] = {
      {"SELECT SAFE.PARSE_DATE('%Y-%m-%d', x)", D::BigQuery, D::BigQuery,
       "SELECT SAFE.PARSE_DATE('%F', x)"},
      {"SELECT PARSE_TIMESTAMP('%Y-%m-%d %H:%M:%S', x)", D::BigQuery, D::BigQuery,
       "SELECT PARSE_TIMESTAMP('%F %T', x)"},
      // Only SAFE. calls of the three parsing functions.
      {"SELECT other.PARSE_DATE('%Y-%m-%d', x), SAFE.FORMAT_DATE('%Y-%m-%d', x)", D::BigQuery,
       D::BigQuery, "SELECT other.PARSE_DATE('%Y-%m-%d', x), SAFE.FORMAT_DATE('%Y-%m-%d', x)"},
  };
  check_all(cases);
}

}  // namespace
}  // namespace tessoran::rewrites_test
