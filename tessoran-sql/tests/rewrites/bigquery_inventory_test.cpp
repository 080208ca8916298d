// The BigQuery rule inventory: every rule of the BigQuery node transform and of its call,
// aggregate, type and method-call rewrites, written as SQL in a dialect that has the call
// (BigQuery, Snowflake, MySQL, Spark, or the generic reader for other dialects' names), with
// BigQuery's output. A call with another argument count than its rule takes stays as written.
// Rows with a comment differ on purpose from a plain reading of the rule. More rows (CREATE
// FUNCTION, the GROUP BY aliases, the bit types, the date-parsing shorthands) are in
// bigquery_test.cpp.
//
// Rules written otherwise, and why:
// - TO_DATE and TO_TIMESTAMP: PARSE_DATE and PARSE_TIMESTAMP take the format first and in
//   strftime, so the format model is converted and put first; one argument is a cast; a
//   TO_TIMESTAMP scale reads epoch units; a computed format is refused.
// - DATEDIFF and TIMESTAMPDIFF with the unit first (DATEDIFF(day, a, b)) become DATE_DIFF(b, a,
//   DAY) and TIMESTAMP_DIFF(b, a, DAY): BigQuery takes the unit last, and kept in place it would
//   read the unit as a column.
// - DATEADD with a unit outside its table (fortnight, a column) is refused, not counted in days.
// - SHA2 is the hex text of SHA256 or SHA512, as the other dialects' SHA2 (a length BigQuery has
//   no digest of is refused); POSITION is written INSTR(s, 'a'), BigQuery's search of the same
//   meaning, since the parser reads it into the position node.
// - REGEXP_SUBSTR's flags are not dropped: i, m and s go into a literal pattern as (?ims), other
//   flags, flags of a computed pattern and a group are refused.
// - RANDOM(n), RAND(n): the seed is dropped, as BigQuery's RAND takes none.
// - SPLIT(s, '') keeps its empty delimiter: it splits into characters in BigQuery and in the
//   dialects that have SPLIT, and a comma would split something else.
// - The TIMESTAMP type keeps its zone: a TIMESTAMP without one is BigQuery's DATETIME.
//
// Rules no SQL text reaches, and why:
// - typed nodes no reader builds from text: TsOrDsToDatetime, TsOrDsToTimestamp, FromTimeZone,
//   Int64, StringFunc, JSONKeysAtDepth, JSONValueArray, JSONBool, MD5Digest, SHA1Digest, Uuid,
//   ByteLength, HexStringExpr (a hex literal X'..' is FROM_HEX of its digits), TimestampDiff (the
//   calls of those names read as plain calls and are written as BigQuery has them, or by the call
//   rules below);
// - MOD((a + b), 3): no reader builds a MOD node, the call keeps its parentheses, which BigQuery
//   reads;
// - JSON_OBJECT of two arrays: BigQuery reads JSON_OBJECT(keys, values) itself, and the pairs are
//   kept as written;
// - the "Expected DataType" error: the type rewrite always answers a type.
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace bigquery_inventory_test {

// Nodes of the transform: casts, EXISTS over UNNEST, renamed typed nodes, retagged nodes.
TEST(BigqueryRuleInventory, TransformNodes) {
  const Case cases[] = {
      {"SELECT CAST(x AS JSONB), CAST(x AS json)", D::Generic, D::BigQuery,
       "SELECT PARSE_JSON(x), PARSE_JSON(x)"},
      {"SELECT x::jsonb FROM t", D::Postgres, D::BigQuery, "SELECT PARSE_JSON(x) FROM t"},
      {"SELECT TRY_CAST(x AS INT)", D::Generic, D::BigQuery, "SELECT SAFE_CAST(x AS INT64)"},
      // In the select list, Spark's explosion pass writes the rows as an UNNEST join first.
      {"SELECT EXPLODE(a) FROM t", D::Spark, D::BigQuery,
       "SELECT IF(pos = pos_2, col, NULL) AS col FROM t CROSS JOIN UNNEST(GENERATE_ARRAY(0, "
       "GREATEST(ARRAY_LENGTH(a)) - 1)) AS pos CROSS JOIN UNNEST(a) AS col WITH OFFSET AS pos_2 "
       "WHERE pos = pos_2 OR (pos > (ARRAY_LENGTH(a) - 1) AND pos_2 = (ARRAY_LENGTH(a) - 1))"},
      {"SELECT DATE_FROM_UNIX_DATE(x), UNIX_DATE(d), BIT_COUNT(x), OCTET_LENGTH(s)", D::BigQuery,
       D::BigQuery, "SELECT DATE_FROM_UNIX_DATE(x), UNIX_DATE(d), BIT_COUNT(x), BYTE_LENGTH(s)"},
      {"SELECT COUNT_IF(x > 0), VAR_POP(x), APPROX_DISTINCT(x)", D::Generic, D::BigQuery,
       "SELECT COUNTIF(x > 0), VAR_POP(x), APPROX_COUNT_DISTINCT(x)"},
      {"SELECT BIT_AND(x), BIT_OR(x), BIT_XOR(x)", D::Generic, D::BigQuery,
       "SELECT BIT_AND(x), BIT_OR(x), BIT_XOR(x)"},
      {"SELECT BITAND_AGG(x), BITOR_AGG(x), BITXOR_AGG(x)", D::Snowflake, D::BigQuery,
       "SELECT BIT_AND(x), BIT_OR(x), BIT_XOR(x)"},
      {"SELECT a DIV b, SHA(x), SHA1(x)", D::MySql, D::BigQuery,
       "SELECT DIV(a, NULLIF(b, 0)), SHA1(x), SHA1(x)"},
      {"SELECT REGEXP_LIKE(s, 'a', 'i')", D::Generic, D::BigQuery,
       "SELECT REGEXP_CONTAINS(s, CONCAT('(?i)', 'a'))"},
      {"SELECT IF(a, 1)", D::Generic, D::BigQuery, "SELECT IF(a, 1, NULL)"},
      {"SELECT DATEDIFF(a, b)", D::MySql, D::BigQuery, "SELECT DATE_DIFF(a, b, DAY)"},
      {"SELECT MAX_BY(a, b), MIN_BY(a, b)", D::Spark, D::BigQuery,
       "SELECT MAX_BY(a, b), MIN_BY(a, b)"},
      {"SELECT ARG_MAX(a, b), ARG_MIN(a, b)", D::DuckDb, D::BigQuery,
       "SELECT MAX_BY(a, b), MIN_BY(a, b)"},
      {"SELECT UNHEX(x), X'0A1B'", D::MySql, D::BigQuery, "SELECT FROM_HEX(x), FROM_HEX('0A1B')"},
      {"SELECT APPROX_TOP_K(x, 3)", D::Snowflake, D::BigQuery, "SELECT APPROX_TOP_COUNT(x, 3)"},
      {"SELECT GENERATE_SERIES(1, 10, 2)", D::Postgres, D::BigQuery,
       "SELECT GENERATE_ARRAY(1, 10, 2)"},
      {"SELECT DATE_FROM_PARTS(2020, 1, 2), MAKE_DATE(2020, 1, 2)", D::Snowflake, D::BigQuery,
       "SELECT DATE(2020, 1, 2), DATE(2020, 1, 2)"},
      {"SELECT MD5(x), SAFE_DIVIDE(a, b), UUID()", D::Generic, D::BigQuery,
       "SELECT MD5(x), SAFE_DIVIDE(a, b), GENERATE_UUID()"},
      {"SELECT UUID_STRING()", D::Snowflake, D::BigQuery, "SELECT GENERATE_UUID()"},
      // Epoch units by scale.
      {"SELECT TO_TIMESTAMP(x)", D::DuckDb, D::BigQuery, "SELECT TIMESTAMP_SECONDS(x)"},
      {"SELECT TO_TIMESTAMP(x, 3), TO_TIMESTAMP(x, 6), TO_TIMESTAMP(x, 0), TO_TIMESTAMP(x, 9)",
       D::Snowflake, D::BigQuery,
       "SELECT TIMESTAMP_MILLIS(x), TIMESTAMP_MICROS(x), TIMESTAMP_SECONDS(x), "
       "TIMESTAMP_SECONDS(CAST(x / POWER(10, 9) AS INT64))"},
      // A variant path: rooted at $.
      {"SELECT v:a.b, v:\"x y\", v['k'] FROM t", D::Snowflake, D::BigQuery,
       "SELECT JSON_EXTRACT(v, '$.a.b'), JSON_EXTRACT(v, '$[\"x y\"]'), v['k'] FROM t"},
      {"SELECT NVL(a, b), IFNULL(a, b), COALESCE(a, b)", D::Snowflake, D::BigQuery,
       "SELECT IFNULL(a, b), IFNULL(a, b), COALESCE(a, b)"},
      // STRING_AGG joins text only; GROUP_CONCAT any value.
      {"SELECT GROUP_CONCAT(x SEPARATOR ';'), GROUP_CONCAT(x)", D::MySql, D::BigQuery,
       "SELECT STRING_AGG(CAST(x AS STRING), ';'), STRING_AGG(CAST(x AS STRING), ',')"},
      {"SELECT RAND(), RAND(5)", D::MySql, D::BigQuery, "SELECT RAND(), RAND()"},
      {"SELECT RANDOM()", D::Postgres, D::BigQuery, "SELECT RAND()"},
      {"SELECT a ILIKE 'x%', a NOT ILIKE 'y' ESCAPE '!'", D::Postgres, D::BigQuery,
       "SELECT LOWER(a) LIKE LOWER('x%'), NOT LOWER(a) LIKE LOWER('y') ESCAPE '!'"},
      {"SELECT a ILIKE ANY ('x', 'y')", D::Snowflake, D::BigQuery,
       "SELECT LOWER(a) LIKE ANY (LOWER('x'), LOWER('y'))"},
      {"SELECT SPLIT(s, ''), SPLIT(s, ';')", D::BigQuery, D::BigQuery,
       "SELECT SPLIT(s, ''), SPLIT(s, ';')"},
  };
  check_all(cases);
}

// The call rules: dedicated nodes, renames, reordered arguments, with their count guards.
TEST(BigqueryRuleInventory, Calls) {
  const Case cases[] = {
      {"SELECT ifnull(a, b), NVL(a, b), ISNULL(a, b), IFNULL(a), NVL(a, b, c)", D::Generic,
       D::BigQuery,
       "SELECT IFNULL(a, b), IFNULL(a, b), COALESCE(a, b), IFNULL(a), COALESCE(a, b, c)"},
      {"SELECT LEN(s), LEN(s, 1), CARDINALITY(a), CEILING(x)", D::Generic, D::BigQuery,
       "SELECT LENGTH(s), LEN(s, 1), ARRAY_LENGTH(a), CEIL(x)"},
      {"SELECT NOW(3), GETDATE(), CURRENT_DATE(), CURRENT_DATE('UTC')", D::Generic, D::BigQuery,
       "SELECT CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, CURRENT_DATE(), CURRENT_DATE('UTC')"},
      {"SELECT RANDOM(42), RANDOM()", D::Generic, D::BigQuery, "SELECT RAND(), RAND()"},
      {"SELECT SPLIT(s), SPLIT(s, ';'), SPLIT(a, b, c)", D::Generic, D::BigQuery,
       "SELECT SPLIT(s, ','), SPLIT(s, ';'), SPLIT(a, b, c)"},
      {"SELECT SHA(x), MD5(x), md5(x), SUBSTR(s, 1, 2)", D::Generic, D::BigQuery,
       "SELECT SHA1(x), MD5(x), MD5(x), SUBSTRING(s, 1, 2)"},
      {"SELECT SHA2(x), SHA2(x, 512)", D::Generic, D::BigQuery,
       "SELECT TO_HEX(SHA256(x)), TO_HEX(SHA512(x))"},
      {"SELECT TO_DATE('2020-01-01', 'YYYY-MM-DD'), TO_DATE(s)", D::Snowflake, D::BigQuery,
       "SELECT PARSE_DATE('%Y-%m-%d', '2020-01-01'), CAST(s AS DATE)"},
      {"SELECT TO_TIMESTAMP(s, 'YYYY-MM-DD HH24:MI:SS'), TO_TIMESTAMP(s)", D::Snowflake,
       D::BigQuery, "SELECT PARSE_TIMESTAMP('%Y-%m-%d %H:%M:%S', s), CAST(s AS TIMESTAMP)"},
      {"SELECT TO_TIME(x), TO_TIME(x, f)", D::Snowflake, D::BigQuery,
       "SELECT TIME(x), TO_TIME(x, f)"},
      {"SELECT COUNT_IF(x), DATE_ADD(d, 1), DATE_FORMAT(d, f)", D::Generic, D::BigQuery,
       "SELECT COUNTIF(x), DATE_ADD(d, 1), FORMAT_DATE(d, f)"},
      {"SELECT DATEDIFF(day, a, b), DATEDIFF(month, a, b), TIMESTAMPDIFF(HOUR, a, b)", D::Snowflake,
       D::BigQuery, "SELECT DATE_DIFF(b, a, DAY), DATE_DIFF(b, a, MONTH), DATE_DIFF(b, a, HOUR)"},
      {"SELECT TIMESTAMPDIFF(DAY, a, b)", D::MySql, D::BigQuery,
       "SELECT TIMESTAMP_DIFF(b, a, DAY)"},
      {"SELECT FROM_UNIXTIME(x), UNIX_TIMESTAMP(x)", D::Generic, D::BigQuery,
       "SELECT TIMESTAMP_SECONDS(x), UNIX_SECONDS(x)"},
      {"SELECT LEVENSHTEIN(a, b), EDITDISTANCE(a, b), EDITDISTANCE(a, b, 3), EDITDISTANCE(a)",
       D::Generic, D::BigQuery,
       "SELECT EDIT_DISTANCE(a, b), EDIT_DISTANCE(a, b), EDIT_DISTANCE(a, b, max_distance => 3), "
       "EDITDISTANCE(a)"},
      {"SELECT CHAR_LENGTH(s), CHARACTER_LENGTH(s), OCTET_LENGTH(s)", D::Generic, D::BigQuery,
       "SELECT LENGTH(s), LENGTH(s), BYTE_LENGTH(s)"},
      {"SELECT GENERATE_SERIES(1, 5), APPROX_DISTINCT(x), HEX_DECODE_BINARY(x)", D::Generic,
       D::BigQuery, "SELECT GENERATE_ARRAY(1, 5), APPROX_COUNT_DISTINCT(x), FROM_HEX(x)"},
      {"SELECT JSON_EXTRACT_STRING_ARRAY(j), OBJECT_CONSTRUCT_KEEP_NULL('a', 1)", D::Generic,
       D::BigQuery, "SELECT JSON_VALUE_ARRAY(j), JSON_OBJECT('a', 1)"},
      {"SELECT UUID(), NEWID(), POSITION('a', s)", D::Generic, D::BigQuery,
       "SELECT GENERATE_UUID(), GENERATE_UUID(), INSTR(s, 'a')"},
      {"SELECT REGEXP_SUBSTR(s, 'a', 1, 2, 'i'), REGEXP_SUBSTR(s, 'a', 1, 1, 'msc')", D::Snowflake,
       D::BigQuery, "SELECT REGEXP_EXTRACT(s, '(?i)a', 1, 2), REGEXP_EXTRACT(s, '(?ms)a', 1, 1)"},
      {"SELECT REGEXP_SUBSTR(s, p), REGEXP_SUBSTR(s, p, 2)", D::Snowflake, D::BigQuery,
       "SELECT REGEXP_EXTRACT(s, p), REGEXP_EXTRACT(s, p, 2)"},
      {"SELECT REGEXP_REPLACE(s, p, r), REGEXP_REPLACE(s, p, r, 1)", D::Snowflake, D::BigQuery,
       "SELECT REGEXP_REPLACE(s, p, r), REGEXP_REPLACE(s, p, r)"},
      {"SELECT PARSE_DATE('%Y-%m-%d %H:%M:%S', x), parse_date('%Y-%m-%d', x), PARSE_DATE(f, x)",
       D::BigQuery, D::BigQuery,
       "SELECT PARSE_DATE('%F %T', x), parse_date('%F', x), PARSE_DATE(f, x)"},
      {"SELECT PARSE_DATETIME('%Y-%m-%d', x), SAFE.PARSE_TIMESTAMP('%H:%M:%S', x)", D::BigQuery,
       D::BigQuery, "SELECT PARSE_DATETIME('%F', x), SAFE.PARSE_TIMESTAMP('%T', x)"},
      {"SELECT GET_PATH(v, 'a.b'), GET_PATH(v, '[0].a'), GET_PATH(v, '$.x'), GET_PATH(v, ''), "
       "GET_PATH(v, p), GET_PATH(v)",
       D::Snowflake, D::BigQuery,
       "SELECT JSON_EXTRACT(v, '$.a.b'), JSON_EXTRACT(v, '$[0].a'), JSON_EXTRACT(v, '$.x'), "
       "JSON_EXTRACT(v, '$.'), JSON_EXTRACT(v, p), GET_PATH(v)"},
  };
  check_all(cases);
}

// DATEADD's unit words, as DATE_ADD(d, INTERVAL n unit).
TEST(BigqueryRuleInventory, DateaddUnits) {
  const Case cases[] = {
      {"SELECT DATEADD(yy, 1, d), DATEADD(yyyy, 1, d), DATEADD(years, 1, d)", D::Snowflake,
       D::BigQuery,
       "SELECT DATE_ADD(d, INTERVAL 1 YEAR), DATE_ADD(d, INTERVAL 1 YEAR), "
       "DATE_ADD(d, INTERVAL 1 YEAR)"},
      {"SELECT DATEADD(q, 1, d), DATEADD(qq, 1, d), DATEADD(quarters, 1, d)", D::Snowflake,
       D::BigQuery,
       "SELECT DATE_ADD(d, INTERVAL 1 QUARTER), DATE_ADD(d, INTERVAL 1 QUARTER), "
       "DATE_ADD(d, INTERVAL 1 QUARTER)"},
      // Snowflake's `m` is a minute.
      {"SELECT DATEADD(m, 2, d), DATEADD(mm, 2, d), DATEADD(months, 2, d)", D::Snowflake,
       D::BigQuery,
       "SELECT DATE_ADD(d, INTERVAL 2 MINUTE), DATE_ADD(d, INTERVAL 2 MONTH), "
       "DATE_ADD(d, INTERVAL 2 MONTH)"},
      {"SELECT DATEADD(wk, 1, d), DATEADD(ww, 1, d), DATEADD(weeks, 1, d)", D::Snowflake,
       D::BigQuery,
       "SELECT DATE_ADD(d, INTERVAL 1 WEEK), DATE_ADD(d, INTERVAL 1 WEEK), "
       "DATE_ADD(d, INTERVAL 1 WEEK)"},
      {"SELECT DATEADD(d, 1, x), DATEADD(dd, 1, x), DATEADD(days, 1, x)", D::Snowflake, D::BigQuery,
       "SELECT DATE_ADD(x, INTERVAL 1 DAY), DATE_ADD(x, INTERVAL 1 DAY), "
       "DATE_ADD(x, INTERVAL 1 DAY)"},
      {"SELECT DATEADD(hh, 1, d), DATEADD(hours, 1, d), DATEADD(n, 1, d), DATEADD(mi, 1, d)",
       D::Snowflake, D::BigQuery,
       "SELECT DATE_ADD(d, INTERVAL 1 HOUR), DATE_ADD(d, INTERVAL 1 HOUR), "
       "DATE_ADD(d, INTERVAL 1 MINUTE), DATE_ADD(d, INTERVAL 1 MINUTE)"},
      {"SELECT DATEADD(s, 1, d), DATEADD(ss, 1, d), DATEADD(ms, 1, d), DATEADD(us, 1, d)",
       D::Snowflake, D::BigQuery,
       "SELECT DATE_ADD(d, INTERVAL 1 SECOND), DATE_ADD(d, INTERVAL 1 SECOND), "
       "DATE_ADD(d, INTERVAL 1 MILLISECOND), DATE_ADD(d, INTERVAL 1 MICROSECOND)"},
      {"SELECT DATEADD('month', 1, d), TIMESTAMPADD(DAY, 1, d), DATEADD(day, 1)", D::Snowflake,
       D::BigQuery,
       "SELECT DATE_ADD(d, INTERVAL 1 MONTH), DATE_ADD(d, INTERVAL 1 DAY), DATEADD(day, 1)"},
  };
  check_all(cases);
  const Refusal refused[] = {
      {"SELECT DATEADD(fortnight, 1, d)", D::Snowflake, D::BigQuery,
       "Unsupported: DATEADD with a unit other than YEAR to MICROSECOND is not supported in "
       "bigquery"},
      {"SELECT DATEADD(t.unit, 1, d)", D::Generic, D::BigQuery,
       "Unsupported: DATEADD with a unit other than YEAR to MICROSECOND is not supported in "
       "bigquery"},
      {"SELECT TO_DATE(s, f)", D::Snowflake, D::BigQuery,
       "Unsupported: TO_DATE with a computed format is not supported in bigquery"},
      {"SELECT REGEXP_SUBSTR(s, p, 1, 1, 'i')", D::Snowflake, D::BigQuery,
       "Unsupported: REGEXP_SUBSTR with match flags is not supported in bigquery"},
      {"SELECT REGEXP_SUBSTR(s, 'a', 1, 1, 'x')", D::Snowflake, D::BigQuery,
       "Unsupported: REGEXP_SUBSTR with match flags is not supported in bigquery"},
  };
  check_all(refused);
}

// Types by BigQuery's names, and the aggregate rule.
TEST(BigqueryRuleInventory, TypesAndAggregates) {
  const Case cases[] = {
      {"SELECT CAST(a AS BOOLEAN), CAST(b AS TINYINT), CAST(c AS SMALLINT), CAST(d AS BIGINT)",
       D::Generic, D::BigQuery,
       "SELECT CAST(a AS BOOL), CAST(b AS INT64), CAST(c AS INT64), CAST(d AS INT64)"},
      {"SELECT CAST(a AS FLOAT), CAST(b AS DOUBLE), CAST(c AS DECIMAL(10, 2))", D::Generic,
       D::BigQuery, "SELECT CAST(a AS FLOAT64), CAST(b AS FLOAT64), CAST(c AS NUMERIC)"},
      {"SELECT CAST(a AS CHAR(2)), CAST(b AS VARCHAR(20)), CAST(c AS TEXT), CAST(d AS UUID)",
       D::Generic, D::BigQuery,
       "SELECT CAST(a AS STRING), CAST(b AS STRING), CAST(c AS STRING), CAST(d AS STRING)"},
      {"SELECT CAST(a AS BINARY), CAST(b AS VARBINARY(4)), CAST(c AS BLOB)", D::Generic,
       D::BigQuery, "SELECT CAST(a AS BYTES), CAST(b AS BYTES), CAST(c AS BYTES)"},
      {"SELECT CAST(a AS TIMESTAMPTZ), CAST(b AS TIMESTAMP), CAST(c AS RECORD), "
       "CAST(d AS ByteInt), CAST(e AS DATE)",
       D::Generic, D::BigQuery,
       "SELECT CAST(a AS TIMESTAMP), CAST(b AS DATETIME), CAST(c AS STRUCT), CAST(d AS INT64), "
       "CAST(e AS DATE)"},
      {"SELECT STRING_AGG(x, ',')", D::Postgres, D::BigQuery, "SELECT STRING_AGG(x, ',')"},
      {"SELECT GROUP_CONCAT(DISTINCT x ORDER BY x)", D::MySql, D::BigQuery,
       "SELECT STRING_AGG(DISTINCT x, ',' ORDER BY x)"},
  };
  check_all(cases);
  // BigQuery has no maps, and no call for an element's position.
  const Refusal refused[] = {
      {"SELECT MAP_FROM_ARRAYS(a, b)", D::Spark, D::BigQuery,
       "Unsupported: MAP_FROM_ARRAYS is not supported in bigquery"},
      {"SELECT MAP_FROM_ENTRIES(a)", D::Trino, D::BigQuery,
       "Unsupported: MAP_FROM_ENTRIES is not supported in bigquery"},
      {"SELECT ARRAY_POSITION(a, 1)", D::DuckDb, D::BigQuery,
       "Unsupported: ARRAY_POSITION is not supported in bigquery"},
  };
  check_all(refused);
}

}  // namespace bigquery_inventory_test
}  // namespace tessoran::rewrites_test
