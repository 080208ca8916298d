// Spark, Databricks and Hive output through `transpile_sql`.
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace {

TEST(SparkRewrites, NodesAndCalls) {
  const Case cases[] = {
      {"SELECT a || b, CAST(x AS TEXT), CAST(x AS VARCHAR(10)), RANDOM()", D::Postgres, D::Spark,
       "SELECT CONCAT(a, b), CAST(x AS STRING), CAST(x AS VARCHAR(10)), RAND()"},
      {"SELECT NVL(a, b), SAFE_CAST(x AS INT)", D::Generic, D::Spark,
       "SELECT COALESCE(a, b), TRY_CAST(x AS INT)"},
      {"SELECT GET_PATH(v, 'a.b'), GET_PATH(v, '[0]'), GET_PATH(v, '$.x'), GET_PATH(v, '')",
       D::Generic, D::Spark,
       "SELECT GET_JSON_OBJECT(v, '$.a.b'), GET_JSON_OBJECT(v, '$[0]'), "
       "GET_JSON_OBJECT(v, '$.x'), GET_JSON_OBJECT(v, '$.')"},
      {"SELECT OBJECT_CONSTRUCT('a', 1, 'b', x)", D::Generic, D::Spark,
       "SELECT STRUCT(1 AS a, x AS b)"},
      {"SELECT CHARINDEX('x', s, 5), strpos(s, 'x')", D::Generic, D::Spark,
       "SELECT LOCATE('x', s, 5), LOCATE('x', s)"},
      {"SELECT DATE_PART('fortnight', d), DATE_PART(t.unit, d)", D::Generic, D::Spark,
       "SELECT EXTRACT(FORTNIGHT FROM d), DATE_PART(t.unit, d)"},
      {"SELECT TO_DATE(s, 'yyyy-MM-dd'), TO_DATE(s, 'dd/MM/yyyy')", D::Generic, D::Spark,
       "SELECT TO_DATE(s), TO_DATE(s, 'dd/MM/yyyy')"},
      {"SELECT REGEXP_SUBSTR(s, p, 1, 1, 'e', 1), REGEXP_SUBSTR(s, p, 1, 1, 'e', 2)", D::Generic,
       D::Spark, "SELECT REGEXP_EXTRACT(s, p), REGEXP_EXTRACT(s, p, 2)"},
      {"SELECT PARSE_JSON(s)", D::Generic, D::Spark, "SELECT s"},
      // STRUCT fields named: a column after itself, anything else by its position.
      {"SELECT STRUCT(a, b + 1, t.c), STRUCT(x AS k, *, y, 2)", D::Generic, D::Spark,
       "SELECT STRUCT(a AS a, b + 1 AS col2, t.c AS c), STRUCT(x AS k, *, y AS y, 2 AS col4)"},
      {"SELECT TO_ARRAY(x), TO_ARRAY([1, 2])", D::Snowflake, D::Spark,
       "SELECT IF(x IS NULL, NULL, ARRAY(x)), ARRAY(1, 2)"},
      // GROUP_CONCAT has no Spark form; the collected values are joined by the separator.
      {"SELECT GROUP_CONCAT(x)", D::Generic, D::Spark, "SELECT ARRAY_JOIN(COLLECT_LIST(x), ',')"},
      // A whole-text match anchors the pattern with CONCAT, as Spark's rules join texts.
      {"SELECT REGEXP_LIKE(a, p) FROM t", D::Snowflake, D::Spark,
       "SELECT a RLIKE CONCAT('^(', p, ')$') FROM t"},
  };
  check_all(cases);
}

TEST(DatabricksRewrites, NodesAndCalls) {
  const Case cases[] = {
      {"SELECT DATE_ADD(d, 5), DATE_ADD(d, n), DATE_ADD(day, 3, d)", D::Generic, D::Databricks,
       "SELECT DATE_ADD(d, 5), DATEADD(DAY, n, d), DATE_ADD(DAY, 3, d)"},
      {"SELECT DATEDIFF(e, s), DATEDIFF(month, s, e)", D::Generic, D::Databricks,
       "SELECT DATEDIFF(DAY, s, e), DATEDIFF(MONTH, s, e)"},
      {"SELECT STRFTIME('%Y', d), CHARINDEX('a', s, 3)", D::Generic, D::Databricks,
       "SELECT DATE_FORMAT(d, 'yyyy'), LOCATE('a', s, 3)"},
      {"SELECT FROM_UTC_TIMESTAMP(ts, 'UTC')", D::Generic, D::Databricks,
       "SELECT FROM_UTC_TIMESTAMP(CAST(ts AS TIMESTAMP), 'UTC')"},
      {"SELECT UNIFORM(1, 10, RANDOM()), UNIFORM(1, 10, 42)", D::Generic, D::Databricks,
       "SELECT UNIFORM(1, 10), UNIFORM(1, 10, 42)"},
      {"SELECT GET_JSON_OBJECT(j, '$.a.b')", D::Generic, D::Databricks, "SELECT j:a.b"},
      {"SELECT SAFE_CAST(x AS INT), NVL(a, b)", D::Generic, D::Databricks,
       "SELECT TRY_CAST(x AS INT), COALESCE(a, b)"},
  };
  check_all(cases);
}

TEST(HiveRewrites, NodesAndCalls) {
  const Case cases[] = {
      {"SELECT DATE_SUB(d, 3), DATE_SUB(d, a + b)", D::Generic, D::Hive,
       "SELECT DATE_ADD(d, 3 * -1), DATE_ADD(d, (a + b) * -1)"},
      {"SELECT REGEXP_REPLACE(s, p, r, 'g'), REGEXP_REPLACE(s, p, r)", D::Generic, D::Hive,
       "SELECT REGEXP_REPLACE(s, p, r), REGEXP_REPLACE(s, p, r)"},
      {"SELECT CHARINDEX('a', s, 2), DATE_TRUNC('MONTH', d)", D::Generic, D::Hive,
       "SELECT LOCATE('a', s, 2), TRUNC('MONTH', d)"},
      {"SELECT a ILIKE 'x%', SAFE_CAST(x AS INT), NVL(a, b), UNNEST(arr)", D::Generic, D::Hive,
       "SELECT LOWER(a) LIKE LOWER('x%'), CAST(x AS INT), COALESCE(a, b), EXPLODE(arr)"},
      {"SELECT DATE_PART('month', d), GETDATE()", D::Generic, D::Hive,
       "SELECT EXTRACT(month FROM d), CURRENT_TIMESTAMP"},
      // COLLECT_LIST takes one argument: string aggregation joins the list by its separator.
      {"SELECT STRING_AGG(x, ';'), GROUP_CONCAT(x)", D::Generic, D::Hive,
       "SELECT CONCAT_WS(';', COLLECT_LIST(x)), CONCAT_WS(',', COLLECT_LIST(x))"},
  };
  check_all(cases);
}

}  // namespace
}  // namespace tessoran::rewrites_test
