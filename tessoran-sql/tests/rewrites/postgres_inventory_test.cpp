// The rule inventory of PostgreSQL, Redshift, RisingWave, Materialize and CockroachDB: every rule
// of their node transforms and of the PostgreSQL and Redshift call, aggregate and type rewrites,
// written as SQL in a dialect that has the call, with the target's output. A call with another
// argument count than its rule takes stays as written. Rows with a comment differ on purpose from
// a plain reading of the rule. More rows (date differences, date formats, CONVERT styles, APPLY
// joins, variant paths, typed time and series nodes) are in postgres_test.cpp.
//
// Rules written otherwise, and why:
// - DATEDIFF(a, b) of two arguments counts days (CAST(a AS DATE) - CAST(b AS DATE)): AGE gives an
//   interval, not the count; DATEDIFF with a unit counts the year, quarter and month boundaries
//   crossed, as DATEDIFF does; DAYS and DD count days; TIMESTAMPDIFF counts whole units (the AGE
//   forms) rather than returning AGE.
// - DATEADD(unit, n, d) adds n units (d + INTERVAL 'n' UNIT), not n days.
// - INSTR and CHARINDEX with a start search from there (STRPOS over SUBSTRING); an occurrence past
//   the first is refused. SHA2 is the hex text of the digest of its length, as elsewhere.
// - REGEXP_REPLACE(s, p, r, 1, 0, flags) is written REGEXP_REPLACE(s, p, r, flags + 'g'), which
//   every version reads, when the search starts at 1.
// - CURRENT_USER is written without parentheses, which PostgreSQL does not read after it.
// - JSON calls with a `$` path (JSON_EXTRACT(j, '$.a')) are the key array of `#>` and `#>>`; the
//   arrows would read the path as one key. Wildcards and filters are refused.
// - Redshift: TRY_CAST and SAFE_CAST are refused unless to a text type (Redshift has no cast that
//   gives NULL); TOP with PERCENT or WITH TIES is refused (no LIMIT form); DATE_ADD(d, n) and
//   DATEDIFF(end, start) name the day unit first, as Redshift's DATEADD and DATEDIFF take it.
// - The `$` paths of JSON_EXTRACT and GET_JSON_OBJECT are the keys JSON_EXTRACT_PATH_TEXT takes.
// - LENGTH stays LENGTH for Redshift (its synonym of LEN), as the parser reads it into the length
//   node.
// - RisingWave, Materialize and CockroachDB: SIZE(a) is CARDINALITY(a), as ARRAY_LENGTH there
//   needs the dimension; the typed calls those engines lack are refused, and the ones PostgreSQL
//   spells otherwise (ARRAY_CONTAINS, ARRAY_PREPEND, NVL2, IF, LAST_DAY, EXPLODE) take its form.
//
// Rules no SQL text reaches, and why:
// - typed nodes no reader builds from text: TimeToUnix, JSONPathRoot, MakeTimestamp with a zone,
//   Xor without both operands, the JsonExtract path test's number paths (the readers give `->`
//   numbers as positions themselves);
// - RisingWave and Materialize RLIKE: the call is read as the regular-expression match node every
//   target spells, REGEXP_LIKE there.
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace postgres_inventory_test {

// The PostgreSQL node transform.
TEST(PostgresRuleInventory, TransformNodes) {
  const Case cases[] = {
      {"SELECT x -> '$.a' = 1, NOT x -> 'b', x -> 'c' IN (1, 2), x -> 'a' || 'b' FROM t", D::DuckDb,
       D::Postgres,
       "SELECT x #> '{\"a\"}' = 1, NOT (x -> 'b'), (x -> 'c') IN (1, 2), x -> 'a' || 'b' FROM t"},
      {"SELECT a ^ b, a XOR b, a DIV b", D::MySql, D::Postgres,
       "SELECT CASE WHEN (a # b) < 0 THEN CAST(a # b AS DECIMAL(38, 0)) + 18446744073709551616 "
       "ELSE (a # b) END, (a <> 0) <> (b <> 0), DIV(a, NULLIF(b, 0))"},
      {"SELECT a <@ b, a @> b FROM t", D::Postgres, D::Postgres, "SELECT b @> a, a @> b FROM t"},
      {"SELECT SAFE_CAST(x AS STRING), b'abc'", D::BigQuery, D::Postgres,
       "SELECT CAST(x AS TEXT), CAST('\\x616263' AS BYTEA)"},
      {"SELECT COALESCE(a, b), IFNULL(a, b), NVL(a, b)", D::Snowflake, D::Postgres,
       "SELECT COALESCE(a, b), COALESCE(a, b), COALESCE(a, b)"},
      {"SELECT TRIM(BOTH 'x' FROM s), TRIM(s)", D::Spark, D::Postgres,
       "SELECT TRIM(BOTH 'x' FROM s), TRIM(s)"},
      {"SELECT UNICODE(s), NEWID(), CURRENT_USER", D::TSql, D::Postgres,
       "SELECT ASCII(s), GEN_RANDOM_UUID(), CURRENT_USER"},
      {"SELECT CURRENT_USER(), RAND(), RAND(5)", D::MySql, D::Postgres,
       "SELECT CURRENT_USER, RANDOM(), RANDOM()"},
      {"SELECT CURRENT_DATE, CURRENT_TIMESTAMP", D::Generic, D::Postgres,
       "SELECT CURRENT_DATE, CURRENT_TIMESTAMP"},
      {"SELECT TO_DATE(s, 'YYYY-MM-DD'), TO_TIMESTAMP(s, 'YYYY-MM-DD HH24:MI') FROM dual",
       D::Oracle, D::Postgres,
       "SELECT TO_DATE(s, 'YYYY-MM-DD'), CAST(TO_TIMESTAMP(s, 'YYYY-MM-DD HH24:MI') AS TIMESTAMP)"},
      {"SELECT TO_TIMESTAMP(x), MAKE_TIMESTAMP(2020, 1, 2, 3, 4, 5), ARRAY_PREPEND(1, arr)",
       D::DuckDb, D::Postgres,
       "SELECT TO_TIMESTAMP(x), MAKE_TIMESTAMP(2020, 1, 2, 3, 4, 5), ARRAY_PREPEND(1, arr)"},
      {"SELECT UNIX_TIMESTAMP(d), FROM_UNIXTIME(x)", D::MySql, D::Postgres,
       "SELECT EXTRACT(EPOCH FROM CAST(d AS TIMESTAMPTZ)), CAST(TO_TIMESTAMP(x) AS TIMESTAMP)"},
      {"SELECT TIMESTAMP_TRUNC(ts, MONTH), TIMESTAMP_TRUNC(ts, WEEK(MONDAY))", D::BigQuery,
       D::Postgres, "SELECT DATE_TRUNC('month', ts), DATE_TRUNC('week', ts)"},
      {"SELECT LOGICAL_AND(x), LOGICAL_OR(x), COUNTIF(x)", D::BigQuery, D::Postgres,
       "SELECT BOOL_AND(x), BOOL_OR(x), SUM(CASE WHEN x THEN 1 ELSE 0 END)"},
      // MySQL's VARIANCE is the population variance.
      {"SELECT BIT_AND(x), BIT_OR(x), BIT_XOR(x), VAR_POP(x), VARIANCE(x)", D::MySql, D::Postgres,
       "SELECT BIT_AND(x), BIT_OR(x), BIT_XOR(x), VAR_POP(x), VAR_POP(x)"},
      {"SELECT JSON_OBJECTAGG(k, v), JSON_ARRAYAGG(x)", D::MySql, D::Postgres,
       "SELECT JSON_OBJECT_AGG(k, v), JSON_AGG(x)"},
      {"SELECT ARRAY_CONCAT(a, b), ARRAY_CONCAT(a, b, c)", D::BigQuery, D::Postgres,
       "SELECT ARRAY_CAT(a, b), ARRAY_CAT(ARRAY_CAT(a, b), c)"},
      {"SELECT EXPLODE(a), EXPLODE_OUTER(a)", D::Spark, D::Postgres, "SELECT UNNEST(a), UNNEST(a)"},
      {"SELECT ARRAY_CONTAINS(arr, 1), ARRAY_CONTAINS(arr, a + 1)", D::Spark, D::Postgres,
       "SELECT 1 = ANY(arr), a + 1 = ANY(arr)"},
      // Paths of the call form: keys, not one key.
      {"SELECT JSON_EXTRACT(j, '$.a'), JSON_EXTRACT(j, '$.a[0].\"x y\"'), JSON_EXTRACT(j, '$')",
       D::MySql, D::Postgres, "SELECT j #> '{\"a\"}', j #> '{\"a\",\"0\",\"x y\"}', j"},
      {"SELECT JSON_EXTRACT_SCALAR(j, '$.a')", D::BigQuery, D::Postgres,
       "SELECT CASE WHEN SUBSTRING(CAST(j #> '{\"a\"}' AS TEXT), 1, 1) NOT IN ('{', '[') THEN j "
       "#>> "
       "'{\"a\"}' END"},
      {"SELECT j -> 'a', j ->> '$.a', j #>> '{a}' FROM t", D::Postgres, D::Postgres,
       "SELECT j -> 'a', j ->> '$.a', j #>> '{a}' FROM t"},
      {"SELECT v:a[0].b, v:\"x y\", GET_PATH(v, 'a.b') FROM t", D::Snowflake, D::Postgres,
       "SELECT JSON_EXTRACT_PATH(v, 'a', '0', 'b'), JSON_EXTRACT_PATH(v, 'x y'), "
       "JSON_EXTRACT_PATH(v, 'a', 'b') FROM t"},
  };
  check_all(cases);
  const Refusal refused[] = {
      {"SELECT JSON_EXTRACT(j, '$[*]')", D::MySql, D::Postgres,
       "Unsupported: a JSON path with wildcards or filters is not supported in postgres"},
  };
  check_all(refused);
}

// The PostgreSQL call rules, with their count guards.
TEST(PostgresRuleInventory, Calls) {
  const Case cases[] = {
      {"SELECT NVL(a, b), IFNULL(a, b), ISNULL(a, b), NVL(a)", D::Generic, D::Postgres,
       "SELECT COALESCE(a, b), COALESCE(a, b), COALESCE(a, b), NVL(a)"},
      {"SELECT LEN(s), CHAR_LENGTH(s), CHARACTER_LENGTH(s), CEILING(x), LEN(a, b)", D::Generic,
       D::Postgres, "SELECT LENGTH(s), LENGTH(s), LENGTH(s), CEIL(x), LEN(a, b)"},
      {"SELECT NOW(), GETDATE(), SYSDATETIME(), RAND(), RAND(5)", D::Generic, D::Postgres,
       "SELECT CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, RANDOM(), RANDOM()"},
      {"SELECT TRIM(s, 'x'), TRIM(s)", D::Generic, D::Postgres, "SELECT TRIM('x' FROM s), TRIM(s)"},
      {"SELECT INSTR(s, 'x'), CHARINDEX('x', s, 3)", D::Generic, D::Postgres,
       "SELECT STRPOS(s, 'x'), CASE WHEN STRPOS(SUBSTRING(s, 3), 'x') > 0 THEN STRPOS(SUBSTRING(s, "
       "3), 'x') + 3 - 1 ELSE 0 END"},
      {"SELECT DATEADD(month, 2, d)", D::Generic, D::Postgres, "SELECT d + INTERVAL '2' MONTH"},
      {"SELECT SUBSTR(s, 1), SHA256(x), EDITDISTANCE(a, b), EDITDISTANCE(a, b, 3), "
       "FROM_UNIXTIME(x)",
       D::Generic, D::Postgres,
       "SELECT SUBSTRING(s, 1), SHA256(x), LEVENSHTEIN(a, b), LEVENSHTEIN_LESS_EQUAL(a, b, 3), "
       "TO_TIMESTAMP(x)"},
      {"SELECT GROUP_CONCAT(x)", D::MySql, D::Postgres, "SELECT STRING_AGG(CAST(x AS TEXT), ',')"},
      {"SELECT UUID(), NEWID(1), GENERATE_UUID(), SHA2(x, 512), SHA2(x, 100)", D::Generic,
       D::Postgres,
       "SELECT GEN_RANDOM_UUID(), GEN_RANDOM_UUID(), GEN_RANDOM_UUID(), "
       "ENCODE(SHA512(CONVERT_TO(x, 'UTF8')), 'hex'), SHA2(x, 100)"},
      {"SELECT DATEDIFF(a, b)", D::Generic, D::Postgres,
       "SELECT (CAST(a AS DATE) - CAST(b AS DATE))"},
      {"SELECT DATEDIFF(second, s, e), DATEDIFF(minute, s, e), DATEDIFF(day, s, e)", D::Generic,
       D::Postgres,
       "SELECT CAST(EXTRACT(EPOCH FROM DATE_TRUNC('second', CAST(e AS TIMESTAMP)) - "
       "DATE_TRUNC('second', CAST(s AS TIMESTAMP))) AS BIGINT), CAST(EXTRACT(EPOCH FROM "
       "DATE_TRUNC('minute', CAST(e AS TIMESTAMP)) - DATE_TRUNC('minute', CAST(s AS TIMESTAMP))) / "
       "60 AS BIGINT), CAST(EXTRACT(EPOCH FROM DATE_TRUNC('day', CAST(e AS TIMESTAMP)) - "
       "DATE_TRUNC('day', CAST(s AS TIMESTAMP))) / 86400 AS BIGINT)"},
      {"SELECT DATEDIFF(week, s, e), DATEDIFF(millisecond, s, e), DATEDIFF(microsecond, s, e)",
       D::Generic, D::Postgres,
       "SELECT CAST(EXTRACT(EPOCH FROM DATE_TRUNC('week', CAST(e AS TIMESTAMP)) - "
       "DATE_TRUNC('week', CAST(s AS TIMESTAMP))) / 604800 AS BIGINT), CAST(EXTRACT(EPOCH FROM "
       "DATE_TRUNC('millisecond', CAST(e AS TIMESTAMP)) - DATE_TRUNC('millisecond', CAST(s AS "
       "TIMESTAMP))) / 0.001 AS BIGINT), CAST(EXTRACT(EPOCH FROM DATE_TRUNC('microsecond', CAST(e "
       "AS TIMESTAMP)) - DATE_TRUNC('microsecond', CAST(s AS TIMESTAMP))) / 0.000001 AS BIGINT)"},
      {"SELECT DATEDIFF(year, s, e), DATEDIFF(quarter, s, e), DATEDIFF('week', s, e), "
       "DATEDIFF(t.day, s, e)",
       D::Generic, D::Postgres,
       "SELECT CAST((EXTRACT(YEAR FROM e) - EXTRACT(YEAR FROM s)) AS BIGINT), CAST(((EXTRACT(YEAR "
       "FROM e) - EXTRACT(YEAR FROM s)) * 4 + (EXTRACT(QUARTER FROM e) - EXTRACT(QUARTER FROM s))) "
       "AS BIGINT), CAST(EXTRACT(EPOCH FROM DATE_TRUNC('week', CAST(e AS TIMESTAMP)) - "
       "DATE_TRUNC('week', CAST(s AS TIMESTAMP))) / 604800 AS BIGINT), CAST(EXTRACT(EPOCH FROM "
       "DATE_TRUNC('day', CAST(e AS TIMESTAMP)) - DATE_TRUNC('day', CAST(s AS TIMESTAMP))) / 86400 "
       "AS BIGINT)"},
      {"SELECT TIMESTAMPDIFF(day, s, e), TIMESTAMPDIFF(year, s, e)", D::Generic, D::Postgres,
       "SELECT CAST(TRUNC(EXTRACT(EPOCH FROM CAST(e AS TIMESTAMP) - CAST(s AS TIMESTAMP)) / 86400) "
       "AS BIGINT), CAST(TRUNC(EXTRACT(YEAR FROM AGE(CAST(e AS TIMESTAMP), CAST(s AS TIMESTAMP)))) "
       "AS BIGINT)"},
      {"SELECT UNIX_TIMESTAMP()", D::Generic, D::Postgres,
       "SELECT EXTRACT(EPOCH FROM CURRENT_TIMESTAMP)"},
      {"SELECT REGEXP_REPLACE(s, p, r, 1, 0, 'i'), REGEXP_REPLACE(s, p, r, 1, 0, c), "
       "REGEXP_REPLACE(s, p, r, 1, 0, 'gi')",
       D::Generic, D::Postgres,
       "SELECT REGEXP_REPLACE(s, p, r, 'ig'), REGEXP_REPLACE(s, p, r, 'g'), "
       "REGEXP_REPLACE(s, p, r, 'gi')"},
      {"SELECT REGEXP_REPLACE(s, p, r, 2, 0, 'i'), REGEXP_REPLACE(s, p, r, 1, 2, 'i'), "
       "REGEXP_REPLACE(s, p, r)",
       D::Generic, D::Postgres,
       "SELECT REGEXP_REPLACE(s, p, r, 2, 0, 'ig'), REGEXP_REPLACE(s, p, r, 1, 2, 'i'), "
       "REGEXP_REPLACE(s, p, r)"},
      {"SELECT GENERATE_SERIES(1, 3), CONCAT_WS(',', a), LEVENSHTEIN(a, b)", D::Generic,
       D::Postgres, "SELECT GENERATE_SERIES(1, 3), CONCAT_WS(',', a), LEVENSHTEIN(a, b)"},
  };
  check_all(cases);
  const Refusal refused[] = {
      {"SELECT INSTR(s, 'x', 1, 2)", D::Generic, D::Postgres,
       "Unsupported: a position search with an occurrence is not supported in postgres"},
  };
  check_all(refused);
}

// PostgreSQL's types and aggregates.
TEST(PostgresRuleInventory, TypesAndAggregates) {
  const Case cases[] = {
      {"SELECT CAST(x AS INT8), CAST(x AS int4), CAST(x AS INT2), CAST(x AS FLOAT8), "
       "CAST(x AS Float4)",
       D::Generic, D::Postgres,
       "SELECT CAST(x AS BIGINT), CAST(x AS INT), CAST(x AS SMALLINT), CAST(x AS DOUBLE "
       "PRECISION), CAST(x AS REAL)"},
      // FLOAT(24) is the four-byte REAL.
      {"SELECT CAST(x AS FLOAT(24)), CAST(x AS DOUBLE), CAST(x AS TINYINT(3)), "
       "CAST(x AS VARBINARY), CAST(x AS BINARY(4))",
       D::Generic, D::Postgres,
       "SELECT CAST(x AS REAL), CAST(x AS DOUBLE PRECISION), CAST(x AS SMALLINT), CAST(x AS "
       "BYTEA), CAST(x AS BYTEA)"},
      {"SELECT COUNT_IF(x > 1) FILTER (WHERE y), LOGICAL_OR(b), LOGICAL_AND(b), STDEV()",
       D::Generic, D::Postgres,
       "SELECT SUM(CASE WHEN x > 1 THEN 1 ELSE 0 END) FILTER(WHERE y), BOOL_OR(b), "
       "BOOL_AND(b), STDEV()"},
      {"SELECT VAR(x), VARP(x), STDEV(x), STDEVP(x), VARIANCE(x), BOOL_AND(b)", D::Generic,
       D::Postgres,
       "SELECT VAR_SAMP(x), VAR_POP(x), STDDEV(x), STDDEV_POP(x), VAR_SAMP(x), BOOL_AND(b)"},
  };
  check_all(cases);
}

// The Redshift transform and call rules.
TEST(RedshiftRuleInventory, TransformAndCalls) {
  const Case cases[] = {
      {"SELECT TOP 5 a FROM t", D::TSql, D::Redshift, "SELECT a FROM t LIMIT 5"},
      {"SELECT STRING_AGG(x, ','), COUNT_IF(x > 1) FILTER (WHERE y)", D::Generic, D::Redshift,
       "SELECT LISTAGG(x, ','), SUM(CASE WHEN x > 1 THEN 1 ELSE 0 END) FILTER(WHERE y)"},
      {"SELECT TRY_CAST(x AS TEXT), SAFE_CAST(x AS VARCHAR)", D::Generic, D::Redshift,
       "SELECT CAST(x AS VARCHAR), CAST(x AS VARCHAR)"},
      {"SELECT NVL(a, b, c), IFNULL(a, b), ISNULL(a, b), NVL(a)", D::Generic, D::Redshift,
       "SELECT COALESCE(a, b, c), COALESCE(a, b), COALESCE(a, b), NVL(a)"},
      {"SELECT RAND(5), RLIKE(s, 'a'), REGEXP(s, 'a')", D::Generic, D::Redshift,
       "SELECT RANDOM(), REGEXP_LIKE(s, 'a'), REGEXP_LIKE(s, 'a')"},
      {"SELECT CONVERT(varchar, x), CONVERT(integer, x), CONVERT(int, x), CONVERT('varchar', x), "
       "CONVERT(money, x)",
       D::Generic, D::Redshift,
       "SELECT CAST(x AS VARCHAR), CAST(x AS INTEGER), CAST(x AS INTEGER), CONVERT('varchar', x), "
       "CONVERT(money, x)"},
      {"SELECT CONVERT(tinyint, x), CONVERT(smallint, x), CONVERT(bigint, x), CONVERT(real, x), "
       "CONVERT(float, x), CONVERT(double, x), CONVERT(decimal, x), CONVERT(numeric, x)",
       D::Generic, D::Redshift,
       "SELECT CAST(x AS SMALLINT), CAST(x AS SMALLINT), CAST(x AS BIGINT), CAST(x AS FLOAT), "
       "CAST(x AS FLOAT), CAST(x AS DOUBLE PRECISION), CAST(x AS DECIMAL), CAST(x AS DECIMAL)"},
      {"SELECT CONVERT(bool, x), CONVERT(boolean, x), CONVERT(char, x), CONVERT(text, x), "
       "CONVERT(date, x), CONVERT(timestamp, x)",
       D::Generic, D::Redshift,
       "SELECT CAST(x AS BOOLEAN), CAST(x AS BOOLEAN), CAST(x AS CHAR), CAST(x AS VARCHAR), "
       "CAST(x AS DATE), CAST(x AS TIMESTAMP)"},
      {"SELECT SUBSTR(s, 1), LENGTH(s), SPLIT(s, ','), STRING_TO_ARRAY(s, ','), FROM_BASE(s, 16)",
       D::Generic, D::Redshift,
       "SELECT SUBSTRING(s, 1), LENGTH(s), SPLIT_TO_ARRAY(s, ','), SPLIT_TO_ARRAY(s, ','), "
       "STRTOL(s, 16)"},
      {"SELECT DATE_ADD(d, 1), DATEDIFF(a, b), DATE_DIFF('day', a, b), DATEADD(day, 1, d)",
       D::Generic, D::Redshift,
       "SELECT DATEADD(DAY, 1, d), DATEDIFF(DAY, b, a), DATEDIFF(DAY, a, b), DATEADD(DAY, 1, d)"},
      {"SELECT DATE_FORMAT(d, '%Y'), JSON_EXTRACT(j, 'a'), JSON_EXTRACT_SCALAR(j, 'a'), "
       "GET_JSON_OBJECT(j, 'a'), JSON_EXTRACT(j, '$.a.b')",
       D::Generic, D::Redshift,
       "SELECT TO_CHAR(d, 'YYYY'), JSON_EXTRACT_PATH_TEXT(j, 'a'), JSON_EXTRACT_PATH_TEXT(j, 'a'), "
       "JSON_EXTRACT_PATH_TEXT(j, 'a'), JSON_EXTRACT_PATH_TEXT(j, 'a', 'b')"},
      {"SELECT GET_JSON_OBJECT(j, '$.a[0]')", D::Spark, D::Redshift,
       "SELECT JSON_EXTRACT_PATH_TEXT(j, 'a', '0')"},
      // INSTR, STRPOS, LOCATE and POSITION are the position node, which Redshift spells STRPOS.
      {"SELECT NOW(), GETDATE(), INSTR(s, 'a'), STRPOS(s, 'a'), LOCATE('a', s), POSITION('a', s)",
       D::Generic, D::Redshift,
       "SELECT GETDATE(), GETDATE(), STRPOS(s, 'a'), STRPOS(s, 'a'), STRPOS(s, 'a'), "
       "STRPOS(s, 'a')"},
      {"SELECT STRFTIME('%Y', d), ADD_MONTHS(d, 3), CONVERT_TIMEZONE('PST', ts), "
       "CONVERT_TIMEZONE('UTC', 'PST', ts)",
       D::Generic, D::Redshift,
       "SELECT TO_CHAR(d, 'YYYY'), ADD_MONTHS(d, 3), CONVERT_TIMEZONE('UTC', 'PST', ts), "
       "CONVERT_TIMEZONE('UTC', 'PST', ts)"},
      // Names Redshift has, kept; LEN and CHARINDEX are read into the length and position
      // nodes, written as Redshift's LENGTH and STRPOS of the same meaning.
      {"SELECT LEN(s), STRTOL(s, 16), LISTAGG(x, ','), TO_DATE(s, 'YYYY'), TO_CHAR(d, 'YYYY'), "
       "CHARINDEX('a', s), LEVENSHTEIN(a, b), SPLIT_TO_ARRAY(s, ',')",
       D::Redshift, D::Redshift,
       "SELECT LENGTH(s), STRTOL(s, 16), LISTAGG(x, ','), TO_DATE(s, 'YYYY'), TO_CHAR(d, 'YYYY'), "
       "STRPOS(s, 'a'), LEVENSHTEIN(a, b), SPLIT_TO_ARRAY(s, ',')"},
      {"SELECT CONVERT(x, SIGNED)", D::MySql, D::Redshift, "SELECT CAST(x AS BIGINT)"},
  };
  check_all(cases);
  const Refusal refused[] = {
      {"SELECT TRY_CAST(x AS INT)", D::Generic, D::Redshift,
       "Unsupported: TRY_CAST or SAFE_CAST is not supported in redshift"},
      // A value PostgreSQL cannot convert fails the cast where the source gives NULL.
      {"SELECT SAFE_CAST(x AS INT64)", D::BigQuery, D::Postgres,
       "Unsupported: TRY_CAST or SAFE_CAST is not supported in postgres"},
      {"SELECT TRY_CAST(x AS DATE)", D::DuckDb, D::CockroachDb,
       "Unsupported: TRY_CAST or SAFE_CAST is not supported in cockroachdb"},
      {"SELECT TOP 5 PERCENT a FROM t", D::TSql, D::Redshift,
       "Unsupported: TOP with PERCENT or WITH TIES is not supported in redshift"},
  };
  check_all(refused);
}

// RisingWave, Materialize and CockroachDB: one rule set, three JSON and RLIKE rows apart.
// Typed calls Redshift has no function of, in its terms or refused.
TEST(RedshiftRuleInventory, TypedCalls) {
  const Case cases[] = {
      // LISTAGG keeps the order and DISTINCT; GROUP_CONCAT joins with ",".
      {"SELECT STRING_AGG(s, ',' ORDER BY s)", D::Postgres, D::Redshift,
       "SELECT LISTAGG(s, ',') WITHIN GROUP (ORDER BY s)"},
      {"SELECT GROUP_CONCAT(s), GROUP_CONCAT(DISTINCT s ORDER BY s SEPARATOR ';')", D::MySql,
       D::Redshift,
       "SELECT LISTAGG(s, ','), LISTAGG(DISTINCT s, ';') WITHIN GROUP (ORDER BY s NULLS FIRST)"},
      {"SELECT APPROX_COUNT_DISTINCT(s), PARSE_JSON(s), IF(i > 1, 'a', 'b')", D::Generic,
       D::Redshift,
       "SELECT APPROXIMATE COUNT(DISTINCT s), JSON_PARSE(s), CASE WHEN i > 1 THEN 'a' ELSE 'b' "
       "END"},
      {"SELECT YEAR(d), DAYOFWEEK(d), WEEKOFYEAR(d)", D::Generic, D::Redshift,
       "SELECT EXTRACT(YEAR FROM d), (EXTRACT(DOW FROM d) + 1), EXTRACT(WEEK FROM d)"},
  };
  check_all(cases);
  const Refusal refused[] = {
      {"SELECT ARRAY_AGG(i) FROM t", D::Generic, D::Redshift,
       "Unsupported: ARRAY_AGG is not supported in redshift"},
      {"SELECT BIT_XOR(i) FROM t", D::Generic, D::Redshift,
       "Unsupported: BITWISE_XOR_AGG is not supported in redshift"},
      {"SELECT SECOND(ts)", D::Generic, D::Redshift,
       "Unsupported: SECOND is not supported in redshift"},
      {"SELECT TO_NUMBER(s)", D::Snowflake, D::Redshift,
       "Unsupported: TO_NUMBER without a format is not supported in redshift"},
      {"SELECT COLLECT_SET(i) FROM t", D::Spark, D::Redshift,
       "Unsupported: COLLECT_SET is not supported in redshift"},
  };
  check_all(refused);
}

// Typed calls the PostgreSQL-compatible engines write as PostgreSQL does, or have no form of.
TEST(PostgresFamilyRuleInventory, TypedCalls) {
  for (D target : {D::CockroachDb, D::RisingWave, D::Materialize}) {
    const Case cases[] = {
        {"SELECT ARRAY_CONTAINS(arr, 1), ARRAY_PREPEND(arr, 1), NVL2(s, 'a', 'b')", D::Generic,
         target,
         "SELECT 1 = ANY (arr), ARRAY_PREPEND(1, arr), CASE WHEN s IS NOT NULL THEN 'a' ELSE 'b' "
         "END"},
        {"SELECT YEAR(d), DAYOFWEEK(d), APPROX_DISTINCT(s), TO_JSON(s)", D::Generic, target,
         "SELECT EXTRACT(YEAR FROM d), (EXTRACT(DOW FROM d) + 1), COUNT(DISTINCT s), TO_JSONB(s)"},
        {"SELECT EXPLODE(arr), IF(i > 1, 'a', 'b')", D::Spark, target,
         "SELECT UNNEST(arr), CASE WHEN i > 1 THEN 'a' ELSE 'b' END"},
    };
    check_all(cases);
    const Lacked lacked[] = {
        {"SELECT MEDIAN(x) FROM t", D::Generic, "MEDIAN"},
        {"SELECT ADD_MONTHS(d, 1)", D::Generic, "ADD_MONTHS"},
        {"SELECT TO_NUMBER(s)", D::Snowflake, "TO_NUMBER"},
        {"SELECT COLLECT_LIST(i) FROM t", D::Spark, "COLLECT_LIST"},
        {"SELECT SHA2(s, 256)", D::Spark, "SHA2"},
    };
    check_lacked(lacked, target);
  }
  const Case cases[] = {
      {"SELECT ARRAY_LENGTH(arr), DATEDIFF(a, b)", D::Generic, D::CockroachDb,
       "SELECT CARDINALITY(arr), (CAST(a AS DATE) - CAST(b AS DATE))"},
      {"SELECT JSON_ARRAYAGG(i), JSON_OBJECTAGG(s, i) FROM t", D::Generic, D::CockroachDb,
       "SELECT JSON_AGG(i), JSON_OBJECT_AGG(s, i) FROM t"},
      {"SELECT CARDINALITY(arr), DATEDIFF(a, b)", D::Spark, D::RisingWave,
       "SELECT CARDINALITY(arr), (CAST(a AS DATE) - CAST(b AS DATE))"},
  };
  check_all(cases);
  const Refusal refused[] = {
      {"SELECT DATEDIFF(a, b)", D::Spark, D::Materialize,
       "Unsupported: DATEDIFF is not supported in materialize"},
      {"SELECT JSON_ARRAYAGG(i) FROM t", D::Generic, D::RisingWave,
       "Unsupported: JSONARRAY_AGG is not supported in risingwave"},
  };
  check_all(refused);
}

TEST(PostgresFamilyRuleInventory, SharedRulesAndDifferences) {
  const char* sql =
      "SELECT NVL(a, b), IFNULL(a, b), ISNULL(a, b), ISNULL(a), NVL(a, b, c), NOW(3), GETDATE(), "
      "RAND(5), LEN(s), LEN(s, t), SIZE(a), SIZE(a, 1), SUBSTR(s, 1), INSTR(s, 'a'), "
      "LOCATE('a', s, 3), CHARINDEX('a', s), STRFTIME('%Y', d), DATE_FORMAT(d, '%Y'), "
      "LISTAGG(x, ','), GROUP_CONCAT(x), COUNT_IF(x), TRY_CAST(x AS TEXT), COALESCE(a, b)";
  const char* common =
      "SELECT COALESCE(a, b), COALESCE(a, b), COALESCE(a, b), ISNULL(a), COALESCE(a, b, c), "
      "CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, RANDOM(), LENGTH(s), LEN(s, t), CARDINALITY(a), "
      "SIZE(a, 1), SUBSTRING(s, 1), STRPOS(s, 'a'), CASE WHEN STRPOS(SUBSTRING(s, 3), 'a') > 0 "
      "THEN STRPOS(SUBSTRING(s, 3), 'a') + 3 - 1 ELSE 0 END, STRPOS(s, 'a'), TO_CHAR(d, 'YYYY'), "
      "TO_CHAR(d, 'YYYY'), STRING_AGG(x, ','), STRING_AGG(CAST(x AS TEXT), ','), SUM(CASE WHEN x "
      "THEN 1 ELSE 0 END), CAST(x AS TEXT), COALESCE(a, b)";
  const Case cases[] = {
      {sql, D::Generic, D::RisingWave, common},
      {sql, D::Generic, D::Materialize, common},
      {sql, D::Generic, D::CockroachDb, common},
      {"SELECT JSON_EXTRACT(j, 'a'), GET_JSON_OBJECT(j, 'a'), JSON_EXTRACT(j, '$.a.b')", D::Generic,
       D::RisingWave,
       "SELECT JSON_EXTRACT_PATH_TEXT(j, 'a'), JSON_EXTRACT_PATH_TEXT(j, 'a'), "
       "JSON_EXTRACT_PATH_TEXT(j, 'a', 'b')"},
      {"SELECT JSON_EXTRACT(j, 'a'), GET_JSON_OBJECT(j, 'a')", D::Generic, D::Materialize,
       "SELECT JSON_EXTRACT_PATH_TEXT(j, 'a'), JSON_EXTRACT_PATH_TEXT(j, 'a')"},
      {"SELECT JSON_EXTRACT(j, 'a'), GET_JSON_OBJECT(j, 'a'), RLIKE(s, 'x')", D::Generic,
       D::CockroachDb,
       "SELECT JSONB_EXTRACT_PATH(j, 'a'), JSONB_EXTRACT_PATH_TEXT(j, 'a'), REGEXP_LIKE(s, 'x')"},
      {"SELECT GET_JSON_OBJECT(j, '$.a.b')", D::Hive, D::CockroachDb,
       "SELECT JSONB_EXTRACT_PATH_TEXT(j, 'a', 'b')"},
      {"SELECT COUNT_IF(x > 1) FILTER (WHERE y), RAND()", D::Generic, D::Materialize,
       "SELECT SUM(CASE WHEN x > 1 THEN 1 ELSE 0 END) FILTER(WHERE y), RANDOM()"},
      // RisingWave's JSON type is JSONB.
      {"SELECT CAST(x AS JSON), CAST(y AS JSONB)", D::Postgres, D::RisingWave,
       "SELECT CAST(x AS JSONB), CAST(y AS JSONB)"},
  };
  check_all(cases);
}

}  // namespace postgres_inventory_test
}  // namespace tessoran::rewrites_test
