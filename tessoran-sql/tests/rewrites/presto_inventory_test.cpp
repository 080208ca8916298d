// The Presto, Trino, Dune and Athena rule inventory: every call, aggregate and node rule of the
// four targets, and Athena's identifier quote by statement, written as SQL in a dialect where the
// call is written, with the target's output. A call with another argument count than its rule
// takes stays as written. Rows with a comment differ on purpose from a plain reading of the rule.
// Presto's rows already in presto_test.cpp (each GET_PATH path form, the unqualified DELETE
// conditions, REGEXP_SUBSTR's forms, positions searched from a start) are not repeated here.
//
// Rules no SQL text reaches, and why:
// - TO_DATE() and TO_TIMESTAMP() without arguments, VAR() and the other aggregates without one:
//   no reader takes the empty call;
// - VAR(x) without FILTER is read as a plain call and kept (T-SQL's VAR is the sample variance,
//   so VAR_POP would change its meaning); with FILTER it is the aggregate the rule renames;
// - a COALESCE carrying the name it was read from: every reader's NVL and IFNULL reach the
//   targets as the typed nodes or calls whose rows are below, and their COALESCE is written as
//   such whatever name it kept;
// - Athena's quote of method names: a quoted call name is written with the identifier quote
//   of its statement (the row with a quoted call below);
// - EXPLODE in a projection: a statement pass makes it a join over UNNEST before the node rules
//   run, so the node rule shows outside a projection.
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace presto_inventory_test {

constexpr const char* kExplodeJoin =
    "SELECT IF(_u.pos = _u_2.pos_2, _u_2.col) AS col FROM UNNEST(SEQUENCE(1, "
    "GREATEST(CARDINALITY(arr)))) AS _u(pos) CROSS JOIN UNNEST(arr) WITH ORDINALITY AS "
    "_u_2(col, pos_2) WHERE _u.pos = _u_2.pos_2 OR (_u.pos > CARDINALITY(arr) AND _u_2.pos_2 = "
    "CARDINALITY(arr))";

// Presto's call rules.
TEST(PrestoRuleInventory, Calls) {
  const Case cases[] = {
      {"SELECT NVL(a, b)", D::Oracle, D::Presto, "SELECT COALESCE(a, b)"},
      {"SELECT IFNULL(a, b)", D::MySql, D::Presto, "SELECT COALESCE(a, b)"},
      {"SELECT ISNULL(a, b)", D::TSql, D::Presto, "SELECT COALESCE(a, b)"},
      {"SELECT NOW()", D::MySql, D::Presto, "SELECT CURRENT_TIMESTAMP"},
      {"SELECT GETDATE()", D::TSql, D::Presto, "SELECT CURRENT_TIMESTAMP"},
      {"SELECT LEN(s)", D::TSql, D::Presto, "SELECT LENGTH(RTRIM(s))"},
      {"SELECT LEN(s, t)", D::Generic, D::Presto, "SELECT LEN(s, t)"},
      {"SELECT TO_DATE(x)", D::Oracle, D::Presto, "SELECT CAST(x AS DATE)"},
      {"SELECT TO_TIMESTAMP(x)", D::Postgres, D::Presto, "SELECT CAST(x AS TIMESTAMP)"},
      {"SELECT GET_PATH(v, 'a.b')", D::Snowflake, D::Presto, "SELECT JSON_EXTRACT(v, '$.a.b')"},
      {"SELECT GET_PATH(v)", D::Generic, D::Presto, "SELECT GET_PATH(v)"},
      {"SELECT DATE_PART(epoch_seconds, ts)", D::Snowflake, D::Presto,
       "SELECT TO_UNIXTIME(CAST(ts AS TIMESTAMP))"},
      {"SELECT DATE_PART(epoch_milliseconds, ts)", D::Snowflake, D::Presto,
       "SELECT TO_UNIXTIME(CAST(ts AS TIMESTAMP)) * 1000"},
      {"SELECT SIZE(arr)", D::Spark, D::Presto, "SELECT CARDINALITY(arr)"},
      {"SELECT ARRAY_LENGTH(arr)", D::BigQuery, D::Presto, "SELECT CARDINALITY(arr)"},
      {"SELECT INSTR(s, 'a')", D::Spark, D::Presto, "SELECT STRPOS(s, 'a')"},
      {"SELECT RLIKE(s, 'a')", D::Spark, D::Presto, "SELECT REGEXP_LIKE(s, 'a')"},
      {"SELECT REGEXP(s, 'a')", D::Spark, D::Presto, "SELECT REGEXP_LIKE(s, 'a')"},
      {"SELECT SUBSTR(s, 2, 3)", D::Oracle, D::Presto, "SELECT NULLIF(SUBSTRING(s, 2, 3), '')"},
      {"SELECT TO_DATE(x, 'yyyy-MM-dd')", D::Spark, D::Presto,
       "SELECT DATE_PARSE(x, 'yyyy-MM-dd')"},
      {"SELECT TO_TIMESTAMP(x, 'yyyy-MM-dd')", D::Spark, D::Presto,
       "SELECT DATE_PARSE(x, 'yyyy-MM-dd')"},
      {"SELECT PARSE_JSON(s)", D::Snowflake, D::Presto, "SELECT JSON_PARSE(s)"},
      {"SELECT LEVENSHTEIN(a, b)", D::Postgres, D::Presto, "SELECT LEVENSHTEIN_DISTANCE(a, b)"},
      {"SELECT COLLECT_LIST(x)", D::Hive, D::Presto, "SELECT ARRAY_AGG(x)"},
      {"SELECT ARRAY_CONTAINS(arr, 1)", D::Spark, D::Presto, "SELECT CONTAINS(arr, 1)"},
      {"SELECT GET_JSON_OBJECT(j, '$.a')", D::Hive, D::Presto,
       "SELECT JSON_EXTRACT_SCALAR(j, '$.a')"},
      {"SELECT TO_CHAR(d, 'yyyy')", D::Oracle, D::Presto, "SELECT DATE_FORMAT(d, '%Y')"},
      {"SELECT RAND()", D::MySql, D::Presto, "SELECT RANDOM()"},
      {"SELECT LOCATE('b', s)", D::MySql, D::Presto, "SELECT STRPOS(s, 'b')"},
      {"SELECT CHARINDEX('b', s)", D::TSql, D::Presto, "SELECT STRPOS(s, 'b')"},
      {"SELECT STRFTIME('%Y', d)", D::Sqlite, D::Presto, "SELECT DATE_FORMAT(d, '%Y')"},
      {"SELECT REPLACE(s, 'a')", D::Snowflake, D::Presto, "SELECT REPLACE(s, 'a', '')"},
      {"SELECT REGEXP_REPLACE(s, 'a')", D::Oracle, D::Presto,
       "SELECT NULLIF(REGEXP_REPLACE(s, 'a', ''), '')"},
      {"SELECT LISTAGG(x, ';')", D::Oracle, D::Presto, "SELECT ARRAY_JOIN(ARRAY_AGG(x), ';')"},
      {"SELECT STRING_AGG(x, ';')", D::Postgres, D::Presto, "SELECT ARRAY_JOIN(ARRAY_AGG(x), ';')"},
      {"SELECT GROUP_CONCAT(x, ';')", D::Sqlite, D::Presto, "SELECT ARRAY_JOIN(ARRAY_AGG(x), ';')"},
      {"SELECT COLLECT_SET(x)", D::Spark, D::Presto, "SELECT ARRAY_DISTINCT(ARRAY_AGG(x))"},
      {"SELECT REGEXP_SUBSTR(s, 'a', 1)", D::Oracle, D::Presto,
       "SELECT NULLIF(REGEXP_EXTRACT(s, 'a'), '')"},
      // Names Presto has, kept as written.
      {"SELECT date_format(d, '%Y'), flatten(a), json_extract(j, '$.a')", D::Presto, D::Presto,
       "SELECT DATE_FORMAT(d, '%Y'), FLATTEN(a), JSON_EXTRACT(j, '$.a')"},
  };
  check_all(cases);
}

// TO_CHAR's format model: each token, and what is not one.
TEST(PrestoRuleInventory, FormatModel) {
  const Case cases[] = {
      {"SELECT TO_CHAR(d, 'yyyy')", D::Oracle, D::Presto, "SELECT DATE_FORMAT(d, '%Y')"},
      {"SELECT TO_CHAR(d, 'yy')", D::Oracle, D::Presto, "SELECT DATE_FORMAT(d, '%y')"},
      {"SELECT TO_CHAR(d, 'hh24')", D::Oracle, D::Presto, "SELECT DATE_FORMAT(d, '%H')"},
      // hh is the hour of a 12-hour clock.
      {"SELECT TO_CHAR(d, 'hh')", D::Oracle, D::Presto, "SELECT DATE_FORMAT(d, '%h')"},
      {"SELECT TO_CHAR(d, 'mi')", D::Oracle, D::Presto, "SELECT DATE_FORMAT(d, '%i')"},
      {"SELECT TO_CHAR(d, 'mm')", D::Oracle, D::Presto, "SELECT DATE_FORMAT(d, '%m')"},
      {"SELECT TO_CHAR(d, 'dd')", D::Oracle, D::Presto, "SELECT DATE_FORMAT(d, '%d')"},
      {"SELECT TO_CHAR(d, 'ss')", D::Oracle, D::Presto, "SELECT DATE_FORMAT(d, '%S')"},
      // Upper case is the same model.
      {"SELECT TO_CHAR(d, 'YYYY-MM-DD')", D::Oracle, D::Presto,
       "SELECT DATE_FORMAT(d, '%Y-%m-%d')"},
      // A model with an element DATE_FORMAT has no field for (yyy, mon's lower case), or one that
      // is not a literal, is kept: a copied model would print its letters.
      {"SELECT TO_CHAR(d, 'yyy')", D::Oracle, D::Presto, "SELECT TO_CHAR(d, 'yyy')"},
      {"SELECT TO_CHAR(d, 'mon')", D::Oracle, D::Presto, "SELECT TO_CHAR(d, 'mon')"},
      {"SELECT TO_CHAR(d, f)", D::Oracle, D::Presto, "SELECT TO_CHAR(d, f)"},
  };
  check_all(cases);
}

// Presto's node rules: division, string aggregation, counting, aggregates, DELETE and paths.
TEST(PrestoRuleInventory, Nodes) {
  const Case cases[] = {
      {"SELECT a / b", D::MySql, D::Presto, "SELECT CAST(a AS DOUBLE) / NULLIF(b, 0)"},
      // Integer division in the source stays integer division.
      {"SELECT a / b", D::Postgres, D::Presto, "SELECT a / b"},
      {"SELECT CAST(a AS FLOAT) / b", D::Generic, D::Presto, "SELECT CAST(a AS FLOAT) / b"},
      {"SELECT CAST(a AS REAL) / b", D::Postgres, D::Presto, "SELECT CAST(a AS REAL) / b"},
      // The cast alone would round; DIV cuts toward zero.
      {"SELECT a DIV b", D::MySql, D::Presto,
       "SELECT CAST(TRUNCATE(CAST(a AS DOUBLE) / NULLIF(b, 0)) AS INTEGER)"},
      {"SELECT x ILIKE 'a%'", D::Postgres, D::Presto, "SELECT LOWER(x) LIKE LOWER('a%')"},
      {"SELECT IFNULL(a, b)", D::Generic, D::Presto, "SELECT COALESCE(a, b)"},
      {"SELECT NVL(a, b)", D::Generic, D::Presto, "SELECT COALESCE(a, b)"},
      {"SELECT SAFE_CAST(x AS INT64)", D::BigQuery, D::Presto, "SELECT TRY_CAST(x AS BIGINT)"},
      {"SELECT TRY_CAST(x AS INT)", D::TSql, D::Presto, "SELECT TRY_CAST(x AS INTEGER)"},
      // In a projection EXPLODE is a join over UNNEST (a statement pass before the node rules).
      {"SELECT EXPLODE(arr)", D::Spark, D::Presto, kExplodeJoin},
      {"SELECT * FROM t WHERE EXPLODE(arr) > 1", D::Spark, D::Presto,
       "SELECT * FROM t WHERE UNNEST(arr) > 1"},
      {"SELECT * FROM t WHERE EXPLODE_OUTER(arr) > 1", D::Spark, D::Presto,
       "SELECT * FROM t WHERE UNNEST(arr) > 1"},
      {"SELECT GROUP_CONCAT(x SEPARATOR ';')", D::MySql, D::Presto,
       "SELECT ARRAY_JOIN(ARRAY_AGG(x), ';')"},
      // DISTINCT and the ordering go into ARRAY_AGG, which takes them.
      {"SELECT GROUP_CONCAT(DISTINCT x ORDER BY x SEPARATOR ';')", D::MySql, D::Presto,
       "SELECT ARRAY_JOIN(ARRAY_AGG(DISTINCT x ORDER BY x NULLS FIRST), ';')"},
      {"SELECT STRING_AGG(x, ';' ORDER BY x)", D::Postgres, D::Presto,
       "SELECT ARRAY_JOIN(ARRAY_AGG(x ORDER BY x), ';')"},
      {"SELECT LISTAGG(x, ';') WITHIN GROUP (ORDER BY x)", D::Snowflake, D::Presto,
       "SELECT ARRAY_JOIN(ARRAY_AGG(x ORDER BY x), ';')"},
      {"SELECT LISTAGG(x, ';') WITHIN GROUP (ORDER BY x DESC)", D::Oracle, D::Presto,
       "SELECT ARRAY_JOIN(ARRAY_AGG(x ORDER BY x DESC), ';')"},
      {"SELECT COUNT_IF(x > 1)", D::Snowflake, D::Presto,
       "SELECT SUM(CASE WHEN x > 1 THEN 1 ELSE 0 END)"},
      {"SELECT VAR(x) FILTER (WHERE y)", D::Generic, D::Presto,
       "SELECT VAR_POP(x) FILTER(WHERE y)"},
      {"SELECT VARIANCE(x)", D::Snowflake, D::Presto, "SELECT VAR_SAMP(x)"},
      {"SELECT ANY_VALUE(x)", D::Snowflake, D::Presto, "SELECT ARBITRARY(x)"},
      {"DELETE FROM t AS x WHERE x.a = 1", D::Postgres, D::Presto, "DELETE FROM t WHERE a = 1"},
      {"SELECT v:a.b", D::Snowflake, D::Presto, "SELECT JSON_EXTRACT(v, '$.a.b')"},
  };
  check_all(cases);
}

// Presto, Trino and Dune read nested comment openers as text and QUALIFY as a name; double
// quotes and backticks both quote names.
TEST(PrestoRuleInventory, Tokenizer) {
  const Case cases[] = {
      {"SELECT /* a /* b */ 1", D::Presto, D::Presto, "/* a /* b */ SELECT 1"},
      {"SELECT /* a /* b */ 1", D::Trino, D::Trino, "/* a /* b */ SELECT 1"},
      {"SELECT /* a /* b */ 1", D::Dune, D::Dune, "/* a /* b */ SELECT 1"},
      {"SELECT qualify FROM t", D::Presto, D::Presto, "SELECT qualify FROM t"},
      {"SELECT qualify FROM t", D::Trino, D::Trino, "SELECT qualify FROM t"},
      {"SELECT `a b`, \"c d\" FROM t", D::Presto, D::Presto, "SELECT \"a b\", \"c d\" FROM t"},
  };
  check_all(cases);
}

// Trino's (and Dune's) call rules.
TEST(TrinoRuleInventory, Calls) {
  const Case cases[] = {
      {"SELECT NVL(a, b)", D::Oracle, D::Trino, "SELECT COALESCE(a, b)"},
      {"SELECT IFNULL(a, b)", D::MySql, D::Trino, "SELECT COALESCE(a, b)"},
      {"SELECT ISNULL(a, b)", D::TSql, D::Trino, "SELECT COALESCE(a, b)"},
      {"SELECT NOW()", D::MySql, D::Trino, "SELECT CURRENT_TIMESTAMP"},
      {"SELECT GETDATE()", D::TSql, D::Trino, "SELECT CURRENT_TIMESTAMP"},
      {"SELECT LEN(s)", D::TSql, D::Trino, "SELECT LENGTH(RTRIM(s))"},
      {"SELECT RAND()", D::MySql, D::Trino, "SELECT RANDOM()"},
      {"SELECT SIZE(arr)", D::Spark, D::Trino, "SELECT CARDINALITY(arr)"},
      {"SELECT ARRAY_LENGTH(arr)", D::BigQuery, D::Trino, "SELECT CARDINALITY(arr)"},
      {"SELECT INSTR(s, 'a')", D::Spark, D::Trino, "SELECT STRPOS(s, 'a')"},
      {"SELECT LOCATE('a', s)", D::MySql, D::Trino, "SELECT STRPOS(s, 'a')"},
      {"SELECT CHARINDEX('a', s)", D::TSql, D::Trino, "SELECT STRPOS(s, 'a')"},
      {"SELECT RLIKE(s, 'a')", D::Spark, D::Trino, "SELECT REGEXP_LIKE(s, 'a')"},
      {"SELECT REGEXP(s, 'a')", D::Spark, D::Trino, "SELECT REGEXP_LIKE(s, 'a')"},
      {"SELECT SUBSTR(s, 2)", D::Oracle, D::Trino, "SELECT NULLIF(SUBSTRING(s, 2), '')"},
      {"SELECT TO_DATE(x)", D::Oracle, D::Trino, "SELECT CAST(x AS DATE)"},
      {"SELECT TO_DATE(x, 'yyyy-MM-dd')", D::Spark, D::Trino, "SELECT DATE_PARSE(x, 'yyyy-MM-dd')"},
      {"SELECT TO_TIMESTAMP(x)", D::Postgres, D::Trino, "SELECT CAST(x AS TIMESTAMP)"},
      {"SELECT TO_TIMESTAMP(x, 'yyyy-MM-dd')", D::Spark, D::Trino,
       "SELECT DATE_PARSE(x, 'yyyy-MM-dd')"},
      // The model is written in DATE_FORMAT's codes (copied, it would print its letters).
      {"SELECT TO_CHAR(d, 'yyyy')", D::Oracle, D::Trino, "SELECT DATE_FORMAT(d, '%Y')"},
      {"SELECT STRFTIME('%Y', d)", D::Sqlite, D::Trino, "SELECT DATE_FORMAT(d, '%Y')"},
      {"SELECT STRING_AGG(x, ';')", D::Postgres, D::Trino, "SELECT LISTAGG(x, ';')"},
      {"SELECT GROUP_CONCAT(x)", D::Sqlite, D::Trino, "SELECT LISTAGG(x, ',')"},
      {"SELECT LEVENSHTEIN(a, b)", D::Postgres, D::Trino, "SELECT LEVENSHTEIN_DISTANCE(a, b)"},
      {"SELECT COLLECT_LIST(x)", D::Spark, D::Trino, "SELECT ARRAY_AGG(x)"},
      {"SELECT COLLECT_SET(x)", D::Spark, D::Trino, "SELECT ARRAY_DISTINCT(ARRAY_AGG(x))"},
      {"SELECT ARRAY_CONTAINS(arr, 1)", D::Spark, D::Trino, "SELECT CONTAINS(arr, 1)"},
      {"SELECT GET_JSON_OBJECT(j, '$.a')", D::Hive, D::Trino,
       "SELECT JSON_EXTRACT_SCALAR(j, '$.a')"},
      {"SELECT LISTAGG(x, ';'), ARRAY_SUM(arr)", D::Trino, D::Trino,
       "SELECT LISTAGG(x, ';'), ARRAY_SUM(arr)"},
      {"SELECT RLIKE(s, 'a', 'i'), GET_JSON_OBJECT(j), ISNULL(a)", D::Generic, D::Trino,
       "SELECT RLIKE(s, 'a', 'i'), GET_JSON_OBJECT(j), ISNULL(a)"},
  };
  check_all(cases);
}

// Trino's aggregate and node rules, and the unit words of intervals.
TEST(TrinoRuleInventory, NodesAndIntervals) {
  const Case cases[] = {
      {"SELECT VAR(x) FILTER (WHERE y)", D::Generic, D::Trino, "SELECT VAR_POP(x) FILTER(WHERE y)"},
      {"SELECT VARIANCE(DISTINCT x)", D::Snowflake, D::Trino, "SELECT VAR_SAMP(DISTINCT x)"},
      {"SELECT COUNT_IF(x > 1) FILTER (WHERE y)", D::Generic, D::Trino,
       "SELECT SUM(CASE WHEN x > 1 THEN 1 ELSE 0 END) FILTER(WHERE y)"},
      {"SELECT ANY_VALUE(x)", D::Snowflake, D::Trino, "SELECT ARBITRARY(x)"},
      {"SELECT GROUP_CONCAT(x SEPARATOR ';')", D::MySql, D::Trino, "SELECT LISTAGG(x, ';')"},
      {"SELECT IFNULL(a, b)", D::Generic, D::Trino, "SELECT COALESCE(a, b)"},
      {"SELECT SAFE_CAST(x AS INT64)", D::BigQuery, D::Trino, "SELECT TRY_CAST(x AS BIGINT)"},
      {"SELECT x ILIKE 'a%' ESCAPE '!'", D::Postgres, D::Trino,
       "SELECT LOWER(x) LIKE LOWER('a%') ESCAPE '!'"},
      {"SELECT * FROM t WHERE EXPLODE(arr) > 1", D::Spark, D::Trino,
       "SELECT * FROM t WHERE UNNEST(arr) > 1"},
      {"SELECT * FROM t WHERE EXPLODE_OUTER(arr) > 1", D::Spark, D::Trino,
       "SELECT * FROM t WHERE UNNEST(arr) > 1"},
      {"SELECT TRIM('x' FROM s)", D::Postgres, D::Trino, "SELECT TRIM('x' FROM s)"},
      {"SELECT TRIM(s, 'x')", D::Snowflake, D::Trino, "SELECT TRIM('x' FROM s)"},
      // LISTAGG without a separator joins with nothing.
      {"SELECT LISTAGG(x) WITHIN GROUP (ORDER BY x)", D::Snowflake, D::Trino,
       "SELECT LISTAGG(x, '') WITHIN GROUP (ORDER BY x)"},
      {"SELECT VARIANCE(x)", D::Postgres, D::Trino, "SELECT VAR_SAMP(x)"},
      {"SELECT INTERVAL '2 years'", D::Postgres, D::Trino, "SELECT INTERVAL '2' YEAR"},
      {"SELECT INTERVAL '1 year'", D::Postgres, D::Trino, "SELECT INTERVAL '1' YEAR"},
      {"SELECT INTERVAL '2 months'", D::Postgres, D::Trino, "SELECT INTERVAL '2' MONTH"},
      {"SELECT INTERVAL '1 month'", D::Postgres, D::Trino, "SELECT INTERVAL '1' MONTH"},
      {"SELECT INTERVAL '2 days'", D::Postgres, D::Trino, "SELECT INTERVAL '2' DAY"},
      {"SELECT INTERVAL '1 day'", D::Postgres, D::Trino, "SELECT INTERVAL '1' DAY"},
      {"SELECT INTERVAL '2 hours'", D::Postgres, D::Trino, "SELECT INTERVAL '2' HOUR"},
      {"SELECT INTERVAL '1 hour'", D::Postgres, D::Trino, "SELECT INTERVAL '1' HOUR"},
      {"SELECT INTERVAL '2 minutes'", D::Postgres, D::Trino, "SELECT INTERVAL '2' MINUTE"},
      {"SELECT INTERVAL '1 minute'", D::Postgres, D::Trino, "SELECT INTERVAL '1' MINUTE"},
      {"SELECT INTERVAL '2 seconds'", D::Postgres, D::Trino, "SELECT INTERVAL '2' SECOND"},
      {"SELECT INTERVAL '1 second'", D::Postgres, D::Trino, "SELECT INTERVAL '1' SECOND"},
      {"SELECT INTERVAL '2 milliseconds'", D::Postgres, D::Trino,
       "SELECT INTERVAL '2' MILLISECOND"},
      {"SELECT INTERVAL '1 millisecond'", D::Postgres, D::Trino, "SELECT INTERVAL '1' MILLISECOND"},
      {"SELECT INTERVAL '2 microseconds'", D::Postgres, D::Trino,
       "SELECT INTERVAL '2' MICROSECOND"},
      {"SELECT INTERVAL '1 microsecond'", D::Postgres, D::Trino, "SELECT INTERVAL '1' MICROSECOND"},
      {"SELECT INTERVAL '1 quarter'", D::Postgres, D::Trino, "SELECT INTERVAL '1 quarter'"},
      {"SELECT INTERVAL '5 days'", D::Postgres, D::Dune, "SELECT INTERVAL '5' DAY"},
      {"SELECT EXPLODE(arr)", D::Spark, D::Dune, kExplodeJoin},
  };
  check_all(cases);
}

// Athena's call and aggregate rules.
TEST(AthenaRuleInventory, Calls) {
  const Case cases[] = {
      {"SELECT NVL(a, b)", D::Oracle, D::Athena, "SELECT COALESCE(a, b)"},
      {"SELECT IFNULL(a, b)", D::MySql, D::Athena, "SELECT COALESCE(a, b)"},
      {"SELECT ISNULL(a, b)", D::TSql, D::Athena, "SELECT COALESCE(a, b)"},
      {"SELECT NOW()", D::MySql, D::Athena, "SELECT CURRENT_TIMESTAMP"},
      {"SELECT GETDATE()", D::TSql, D::Athena, "SELECT CURRENT_TIMESTAMP"},
      {"SELECT LEN(s)", D::TSql, D::Athena, "SELECT LENGTH(RTRIM(s))"},
      {"SELECT RAND()", D::MySql, D::Athena, "SELECT RANDOM()"},
      {"SELECT SIZE(arr)", D::Spark, D::Athena, "SELECT CARDINALITY(arr)"},
      {"SELECT ARRAY_LENGTH(arr)", D::BigQuery, D::Athena, "SELECT CARDINALITY(arr)"},
      {"SELECT INSTR(s, 'a')", D::Spark, D::Athena, "SELECT STRPOS(s, 'a')"},
      {"SELECT LOCATE('a', s)", D::MySql, D::Athena, "SELECT STRPOS(s, 'a')"},
      {"SELECT CHARINDEX('a', s)", D::TSql, D::Athena, "SELECT STRPOS(s, 'a')"},
      {"SELECT SUBSTR(s, 2)", D::Oracle, D::Athena, "SELECT NULLIF(SUBSTRING(s, 2), '')"},
      {"SELECT TO_DATE(x)", D::Oracle, D::Athena, "SELECT CAST(x AS DATE)"},
      {"SELECT TO_DATE(x, 'yyyy-MM-dd')", D::Spark, D::Athena,
       "SELECT DATE_PARSE(x, 'yyyy-MM-dd')"},
      {"SELECT TO_TIMESTAMP(x)", D::Postgres, D::Athena, "SELECT CAST(x AS TIMESTAMP)"},
      {"SELECT TO_TIMESTAMP(x, 'yyyy-MM-dd')", D::Spark, D::Athena,
       "SELECT DATE_PARSE(x, 'yyyy-MM-dd')"},
      // The model is written in DATE_FORMAT's codes (copied, it would print its letters).
      {"SELECT TO_CHAR(d, 'yyyy')", D::Oracle, D::Athena, "SELECT DATE_FORMAT(d, '%Y')"},
      {"SELECT STRFTIME('%Y', d)", D::Sqlite, D::Athena, "SELECT DATE_FORMAT(d, '%Y')"},
      {"SELECT STRING_AGG(x, ';')", D::Postgres, D::Athena, "SELECT LISTAGG(x, ';')"},
      // GROUP_CONCAT's separator is a comma by default.
      {"SELECT GROUP_CONCAT(x)", D::Sqlite, D::Athena, "SELECT LISTAGG(x, ',')"},
      {"SELECT COLLECT_LIST(x)", D::Spark, D::Athena, "SELECT ARRAY_AGG(x)"},
      {"SELECT GET_JSON_OBJECT(j, '$.a')", D::Hive, D::Athena,
       "SELECT JSON_EXTRACT_SCALAR(j, '$.a')"},
      {"SELECT COUNT_IF(x > 1)", D::Snowflake, D::Athena,
       "SELECT SUM(CASE WHEN x > 1 THEN 1 ELSE 0 END)"},
      {"SELECT ANY_VALUE(x)", D::Snowflake, D::Athena, "SELECT ARBITRARY(x)"},
      {"SELECT GROUP_CONCAT(x SEPARATOR ';')", D::MySql, D::Athena, "SELECT LISTAGG(x, ';')"},
      {"SELECT STRING_AGG(x, ';') WITHIN GROUP (ORDER BY x)", D::TSql, D::Athena,
       "SELECT LISTAGG(x, ';') WITHIN GROUP (ORDER BY x)"},
      {"SELECT x ILIKE 'a%'", D::Postgres, D::Athena, "SELECT LOWER(x) LIKE LOWER('a%')"},
      {"SELECT IFNULL(a, b), NVL(a, b)", D::Generic, D::Athena,
       "SELECT COALESCE(a, b), COALESCE(a, b)"},
      {"SELECT TRY_CAST(x AS INT)", D::TSql, D::Athena, "SELECT TRY_CAST(x AS INT)"},
      {"SELECT COLLECT_SET(x), COLLECT_LIST(x)", D::Spark, D::Athena,
       "SELECT ARRAY_DISTINCT(ARRAY_AGG(x)), ARRAY_AGG(x)"},
      // Athena's engine is Trino's: the same aggregate rules.
      {"SELECT VAR(x) FILTER (WHERE y), VARIANCE(x)", D::Generic, D::Athena,
       "SELECT VAR_POP(x) FILTER(WHERE y), VAR_SAMP(x)"},
      {"SELECT SAFE_CAST(x AS INT64)", D::BigQuery, D::Athena, "SELECT TRY_CAST(x AS BIGINT)"},
      {"SELECT EXPLODE(arr)", D::Spark, D::Athena, kExplodeJoin},
      {"SELECT * FROM t WHERE EXPLODE(arr) > 1", D::Spark, D::Athena,
       "SELECT * FROM t WHERE UNNEST(arr) > 1"},
      {"SELECT * FROM t WHERE EXPLODE_OUTER(arr) > 1", D::Spark, D::Athena,
       "SELECT * FROM t WHERE UNNEST(arr) > 1"},
  };
  check_all(cases);
}

// Calls with another argument count than their rule takes stay as written; NVL of three
// arguments, which none of the targets has, is a COALESCE all the same.
TEST(PrestoRuleInventory, ArgumentCountGuards) {
  const Case cases[] = {
      {"SELECT SIZE(a, b), RLIKE(s, 'a', 'i')", D::Generic, D::Presto,
       "SELECT SIZE(a, b), RLIKE(s, 'a', 'i')"},
      {"SELECT REPLACE(s, 'a', 'b'), GET_JSON_OBJECT(j)", D::Snowflake, D::Presto,
       "SELECT REPLACE(s, 'a', 'b'), GET_JSON_OBJECT(j)"},
      {"SELECT LEN(s, t), SIZE(a, b), ISNULL(a)", D::Generic, D::Trino,
       "SELECT LEN(s, t), SIZE(a, b), ISNULL(a)"},
      {"SELECT LEN(s, t), SIZE(a, b), ISNULL(a), GET_JSON_OBJECT(j)", D::Generic, D::Athena,
       "SELECT LEN(s, t), SIZE(a, b), ISNULL(a), GET_JSON_OBJECT(j)"},
      {"SELECT NVL(a, b, c)", D::Oracle, D::Presto, "SELECT COALESCE(a, b, c)"},
      {"SELECT NVL(a, b, c)", D::Oracle, D::Trino, "SELECT COALESCE(a, b, c)"},
      {"SELECT NVL(a, b, c)", D::Oracle, D::Athena, "SELECT COALESCE(a, b, c)"},
  };
  check_all(cases);
}

// Athena quotes names with backticks in its DDL and catalog statements, with double quotes
// elsewhere.
TEST(AthenaRuleInventory, IdentifierQuoteByStatement) {
  const Case cases[] = {
      {"DROP TABLE \"a b\"", D::Generic, D::Athena, "DROP TABLE `a b`"},
      {"ALTER TABLE \"a b\" ADD COLUMN c INT", D::Generic, D::Athena,
       "ALTER TABLE `a b` ADD COLUMNS (c INT)"},
      {"DROP INDEX \"a b\"", D::Generic, D::Athena, "DROP INDEX `a b`"},
      {"ALTER VIEW \"a b\" AS SELECT 1", D::Generic, D::Athena, "ALTER VIEW `a b` AS SELECT 1"},
      {"CREATE SCHEMA \"a b\"", D::Generic, D::Athena, "CREATE SCHEMA `a b`"},
      {"DROP SCHEMA \"a b\"", D::Generic, D::Athena, "DROP SCHEMA `a b`"},
      {"CREATE DATABASE \"a b\"", D::Generic, D::Athena, "CREATE DATABASE `a b`"},
      {"DROP DATABASE \"a b\"", D::Generic, D::Athena, "DROP DATABASE `a b`"},
      {"DROP FUNCTION \"a b\"", D::Generic, D::Athena, "DROP FUNCTION `a b`"},
      {"DROP PROCEDURE \"a b\"", D::Generic, D::Athena, "DROP PROCEDURE `a b`"},
      {"DROP SEQUENCE \"a b\"", D::Generic, D::Athena, "DROP SEQUENCE `a b`"},
      {"ALTER SEQUENCE \"a b\" RESTART", D::Generic, D::Athena, "ALTER SEQUENCE `a b` RESTART"},
      {"DESCRIBE \"a b\"", D::Generic, D::Athena, "DESCRIBE `a b`"},
      {"CREATE EXTERNAL TABLE `a b` (c INT) LOCATION 's3://x/'", D::Hive, D::Athena,
       "CREATE EXTERNAL TABLE `a b` (c INT) LOCATION 's3://x/'"},
      {"CREATE external TABLE `a b` AS SELECT 1", D::Hive, D::Athena,
       "CREATE EXTERNAL TABLE `a b` AS SELECT 1"},
      {"CREATE TABLE \"a b\" (c INT)", D::Generic, D::Athena, "CREATE TABLE `a b` (c INT)"},
      {"CREATE TABLE \"a b\" AS SELECT 1", D::Generic, D::Athena,
       "CREATE TABLE \"a b\" AS SELECT 1"},
      {"CREATE TABLE t (c INT) COMMENT='x'", D::MySql, D::Athena,
       "CREATE TABLE t (c INT) COMMENT 'x'"},
      {"SELECT \"a b\", \"my f\"(x) FROM t", D::Generic, D::Athena,
       "SELECT \"a b\", \"my f\"(x) FROM t"},
      {"CREATE TABLE \"a b\" (c INT DEFAULT \"my f\"(1))", D::Generic, D::Athena,
       "CREATE TABLE `a b` (c INT DEFAULT `my f`(1))"},
      {"CREATE VIEW \"a b\" AS SELECT 1", D::Generic, D::Athena, "CREATE VIEW \"a b\" AS SELECT 1"},
      {"DROP VIEW \"a b\"", D::Generic, D::Athena, "DROP VIEW \"a b\""},
      {"UPDATE \"a b\" SET c = 1", D::Generic, D::Athena, "UPDATE \"a b\" SET c = 1"},
  };
  check_all(cases);
}

}  // namespace presto_inventory_test
}  // namespace tessoran::rewrites_test
