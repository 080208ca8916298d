// Spark, Databricks and Hive output through `transpile_sql`.
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace spark_family_test {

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

// Calls whose long forms the three take only in part: an argument without a place is dropped
// only at its default value, else the call is refused.
TEST(SparkFamilyRewrites, CallsTakenInPart) {
  const Case cases[] = {
      // REGEXP_EXTRACT without a group gives group 1: the whole match is group 0.
      {"SELECT REGEXP_SUBSTR(s, 'a(b)'), REGEXP_SUBSTR(s, 'a(b)', 1, 1, 'e'), "
       "REGEXP_SUBSTR(s, p, 1, 1, 'c', 2)",
       D::Snowflake, D::Databricks,
       "SELECT CASE WHEN s RLIKE 'a(b)' THEN REGEXP_EXTRACT(s, 'a(b)', 0) END, REGEXP_EXTRACT(s, "
       "'a(b)', 1), REGEXP_EXTRACT(s, p, 2)"},
      {"SELECT REGEXP_SUBSTR(s, 'x+', 1, 1)", D::Oracle, D::Hive,
       "SELECT NULLIF(REGEXP_EXTRACT(s, 'x+', 0), '')"},
      // Occurrence 0 replaces every match, as all three do; Spark and Databricks keep a start.
      {"SELECT REGEXP_REPLACE(s, 'a', 'b', 1, 0, 'c'), REGEXP_REPLACE(s, 'a', 'b', 3, 0)",
       D::Oracle, D::Spark,
       "SELECT NULLIF(REGEXP_REPLACE(s, 'a', 'b'), ''), NULLIF(REGEXP_REPLACE(s, 'a', 'b', 3), "
       "'')"},
      {"SELECT REGEXP_REPLACE(s, 'a', 'b', 'g')", D::Postgres, D::Databricks,
       "SELECT REGEXP_REPLACE(s, 'a', 'b')"},
      {"SELECT REGEXP_REPLACE(s, 'a', 'b', 1, 0)", D::Snowflake, D::Hive,
       "SELECT REGEXP_REPLACE(s, 'a', 'b')"},
      // TO_CHAR's date format models as Java patterns; number formats stay with TO_CHAR.
      {"SELECT TO_CHAR(d, 'YYYY-MM-DD HH24:MI:SS'), TO_CHAR(d, 'Dy DD Mon hh12 AM')", D::Postgres,
       D::Spark, "SELECT DATE_FORMAT(d, 'yyyy-MM-dd HH:mm:ss'), DATE_FORMAT(d, 'EEE dd MMM hh a')"},
      {"SELECT TO_CHAR(d, 'DD.MM.YYYY'), TO_CHAR(n, '999.99'), TO_CHAR(d, f)", D::Oracle,
       D::Databricks, "SELECT DATE_FORMAT(d, 'dd.MM.yyyy'), TO_CHAR(n, '999.99'), TO_CHAR(d, f)"},
      {"SELECT TO_CHAR(d, 'YYYY-MM-01')", D::Snowflake, D::Hive,
       "SELECT DATE_FORMAT(d, 'yyyy-MM-01')"},
      // FM takes the padding off the month's name alone, as Java's MMMM writes it.
      {"SELECT TO_CHAR(d, 'FMMonth DD')", D::Postgres, D::Databricks,
       "SELECT DATE_FORMAT(d, 'MMMM dd')"},
  };
  check_all(cases);
  const Refusal refused[] = {
      {"SELECT REGEXP_SUBSTR(s, 'a', 2)", D::Oracle, D::Databricks,
       "Unsupported: REGEXP_SUBSTR from a position is not supported in databricks"},
      {"SELECT REGEXP_SUBSTR(s, 'a', 1, n)", D::Snowflake, D::Spark,
       "Unsupported: REGEXP_SUBSTR of a later occurrence is not supported in spark"},
      {"SELECT REGEXP_SUBSTR(s, p, 1, 1, 'i')", D::Snowflake, D::Hive,
       "Unsupported: REGEXP_SUBSTR with match flags is not supported in hive"},
      {"SELECT REGEXP_REPLACE(s, 'a', 'b', 2)", D::Oracle, D::Hive,
       "Unsupported: REGEXP_REPLACE from a position is not supported in hive"},
      {"SELECT REGEXP_REPLACE(s, 'a', 'b', 1, 2)", D::Oracle, D::Databricks,
       "Unsupported: REGEXP_REPLACE of one occurrence is not supported in databricks"},
      {"SELECT REGEXP_REPLACE(s, 'a', 'b', 1, 0, 'i')", D::Snowflake, D::Spark,
       "Unsupported: REGEXP_REPLACE with match flags is not supported in spark"},
      {"SELECT REGEXP_REPLACE(s, 'a', 'b', 'i')", D::Postgres, D::Spark,
       "Unsupported: REGEXP_REPLACE of the first match only is not supported in spark"},
      // Capitals, padded names and fractions to three digits have no Java letters.
      {"SELECT TO_CHAR(d, 'DD MON YYYY')", D::Oracle, D::Spark,
       "Unsupported: TO_CHAR with this date format is not supported in spark"},
      {"SELECT TO_CHAR(ts, 'HH24:MI:SS.FF3')", D::Oracle, D::Hive,
       "Unsupported: TO_CHAR with this date format is not supported in hive"},
      // Hive has no TO_CHAR of its own.
      {"SELECT TO_CHAR(n, '999.99')", D::Oracle, D::Hive,
       "Unsupported: TO_CHAR of a number or a computed format is not supported in hive"},
  };
  check_all(refused);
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
      // TRUNC takes the date first.
      {"SELECT CHARINDEX('a', s, 2), DATE_TRUNC('MONTH', d)", D::Generic, D::Hive,
       "SELECT LOCATE('a', s, 2), TRUNC(d, 'MONTH')"},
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

}  // namespace spark_family_test
}  // namespace tessoran::rewrites_test
