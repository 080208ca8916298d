// BigQuery output through `transpile_sql`.
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace bigquery_test {

TEST(BigqueryRewrites, NodesCallsAndTypes) {
  const Case cases[] = {
      // MySQL's 0x0A is a binary string as X'0A' is, and `0x0g` a name.
      {"SELECT 0x0A, 0x0g", D::MySql, D::BigQuery, "SELECT FROM_HEX('0A'), `0x0g`"},
      {"SELECT 0x0A", D::MySql, D::MySql, "SELECT x'0A'"},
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
      {"SELECT GROUP_CONCAT(x)", D::MySql, D::BigQuery,
       "SELECT STRING_AGG(CAST(x AS STRING), ',')"},
      {"SELECT IFF(a, 1, 2)", D::Snowflake, D::BigQuery, "SELECT IF(a, 1, 2)"},
      {"SELECT x + 1 AS y, COUNT(*) FROM t GROUP BY x + 1, 2 ORDER BY y", D::Generic, D::BigQuery,
       "SELECT x + 1 AS y, COUNT(*) FROM t GROUP BY y, 2 ORDER BY y"},
      {"SELECT x + 1 AS y FROM t GROUP BY x + 1", D::Generic, D::BigQuery,
       "SELECT x + 1 AS y FROM t GROUP BY x + 1"},
      {"SELECT ARRAY_CONTAINS(arr, 3)", D::Spark, D::BigQuery,
       "SELECT EXISTS(SELECT 1 FROM UNNEST(arr) AS _col WHERE _col = 3)"},
      // The MySQL family's 64-bit cast targets, and a one-bit BIT as BigQuery's boolean.
      {"SELECT CAST(b AS SIGNED), CAST(c AS UNSIGNED) FROM t", D::MySql, D::BigQuery,
       "SELECT CAST(b AS INT64), CAST(c AS INT64) FROM t"},
      {"SELECT CAST(a AS BIT), b::bit(1) FROM t", D::Postgres, D::BigQuery,
       "SELECT CAST(a AS BOOL), CAST(b AS BOOL) FROM t"},
  };
  check_all(cases);
  for (const Case& c : cases) {
    auto back = transpile_sql(c.expected, c.write, c.write);
    ASSERT_TRUE(back) << c.expected << ": " << back.error().to_string();
    EXPECT_EQ(back->front(), c.expected) << "not idempotent";
  }
  // A bit string of more bits has no BigQuery or ClickHouse type: BOOLEAN would change it.
  for (D target : {D::BigQuery, D::ClickHouse}) {
    auto out = transpile_sql("SELECT b::bit(15) FROM t", D::Postgres, target);
    ASSERT_FALSE(out);
    EXPECT_EQ(out.error().to_string(),
              "Unsupported: a bit string type BIT(n) is not supported in " +
                  std::string(dialect_name(target)));
  }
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

// BigQuery functions: BigQuery types, a returned table's columns as TABLE <...>, a table
// function's text body parsed (its first statement), a SQL scalar body as a parenthesised
// expression; other languages keep their text.
TEST(BigqueryRewrites, CreateFunction) {
  const Case cases[] = {
      {"CREATE FUNCTION f(a INT, b VARCHAR) RETURNS TABLE (a INT, b TEXT) AS 'SELECT 1, 2'",
       D::Postgres, D::BigQuery,
       "CREATE TABLE FUNCTION f(a INT64, b STRING) RETURNS TABLE <a INT64, b STRING> AS SELECT 1, "
       "2"},
      // Only INTEGER before a comma or parenthesis is respelt, and the list ends before ")".
      {"CREATE FUNCTION f(a INT) RETURNS TABLE(x INTEGER) AS 'SELECT 1'", D::Postgres, D::BigQuery,
       "CREATE TABLE FUNCTION f(a INT64) RETURNS TABLE <x INTEGER> AS SELECT 1"},
      {"CREATE FUNCTION f(a INT) RETURNS TABLE(x INT) AS 'SELECT 1; SELECT 2'", D::Postgres,
       D::BigQuery, "CREATE TABLE FUNCTION f(a INT64) RETURNS TABLE <x INT64> AS SELECT 1"},
      {"CREATE FUNCTION f(a INT) RETURNS TABLE (x INT) AS 'SELEC ((' LANGUAGE sql", D::Postgres,
       D::BigQuery, "CREATE TABLE FUNCTION f(a INT64) RETURNS TABLE <x INT64> AS 'SELEC (('"},
      {"CREATE FUNCTION f(x TEXT) RETURNS BOOLEAN AS $$ SELECT x IS NULL $$ LANGUAGE sql",
       D::Postgres, D::BigQuery,
       "CREATE FUNCTION f(x STRING) RETURNS BOOLEAN AS ((SELECT x IS NULL))"},
      {"CREATE FUNCTION f(a INT) RETURNS INT RETURN a + 1", D::Postgres, D::BigQuery,
       "CREATE FUNCTION f(a INT64) RETURNS INT AS (a + 1)"},
      {"CREATE FUNCTION f(x FLOAT64) RETURNS FLOAT64 LANGUAGE js AS 'return x;'", D::BigQuery,
       D::BigQuery, "CREATE FUNCTION f(x FLOAT64) RETURNS FLOAT64 LANGUAGE js AS 'return x;'"},
  };
  check_all(cases);
}

}  // namespace bigquery_test
}  // namespace tessoran::rewrites_test
