// The rule inventory of Teradata, Exasol, Dremio, Tableau, DataFusion, Solr, Drill and Druid:
// every rule of their node transforms, written as SQL in a dialect where people write the call,
// with the target's output. A call with another argument count than its rule takes stays as
// written. Rows with a comment differ on purpose from a plain reading of the rule. The rows of
// teradata_test.cpp, exasol_test.cpp, dremio_test.cpp and small_dialects_test.cpp are not
// repeated here.
//
// Rules no SQL text reaches, and why:
// - plain calls that the readers build as typed nodes (LENGTH, CHARINDEX, POSITION, LOCATE,
//   CARDINALITY, ARRAY_CONTAINS, POWER, WEEKOFYEAR ...): their output is asserted for the node;
// - Exasol's ALL(x) (read as the ALL of a comparison) and SHA2() without an argument, and
//   Tableau's one-argument CHARINDEX (the readers take those calls with their arguments only);
// - Drill's CONTAINS: read as text containment, which REPEATED_CONTAINS (arrays) is not.
#include <gtest/gtest.h>

#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace misc_inventory_test {

TEST(TeradataRuleInventory, CallsAndNodes) {
  const Case cases[] = {
      {"SELECT NOW(), GETDATE()", D::Generic, D::Teradata,
       "SELECT CURRENT_TIMESTAMP, CURRENT_TIMESTAMP"},
      {"SELECT LENGTH(s), ARRAY_LENGTH(a)", D::Generic, D::Teradata,
       "SELECT LENGTH(s), CARDINALITY(a)"},
      {"SELECT CHARINDEX('a', s)", D::TSql, D::Teradata, "SELECT INSTR(s, 'a')"},
      {"SELECT LEAST(a, b), GREATEST(a, b)", D::Teradata, D::Teradata,
       "SELECT LEAST(a, b), GREATEST(a, b)"},
      {"SELECT COUNT_IF(x > 1)", D::Snowflake, D::Teradata,
       "SELECT SUM(CASE WHEN x > 1 THEN 1 ELSE 0 END)"},
      {"SELECT NVL(a, b)", D::Oracle, D::Teradata, "SELECT COALESCE(a, b)"},
      {"SELECT SAFE_CAST(x AS INT64)", D::BigQuery, D::Teradata, "SELECT TRYCAST(x AS BIGINT)"},
      {"SELECT SIZE(a, b)", D::Generic, D::Teradata, "SELECT SIZE(a, b)"},
  };
  check_all(cases);
}

// Typed calls in Teradata's terms, or refused where it has no counterpart.
TEST(TeradataRuleInventory, TypedCalls) {
  const Case cases[] = {
      // ATAN2(x, y) there is the angle of the point (x, y); PI is no function there.
      {"SELECT ATAN2(y, x), ATAN(y, x), PI()", D::Generic, D::Teradata,
       "SELECT ATAN2(x, y), ATAN2(x, y), ACOS(-1)"},
      {"SELECT RANDOM(1, 6)", D::Teradata, D::Teradata, "SELECT RANDOM(1, 6)"},
  };
  check_all(cases);
  // Its RANDOM needs bounds and gives a whole number; no NTH_VALUE; JSON through its own methods.
  const Lacked lacked[] = {
      {"SELECT RAND()", D::Generic, "RANDOM without bounds"},
      {"SELECT RANDOM()", D::Postgres, "RANDOM without bounds"},
      {"SELECT NTH_VALUE(i, 2) OVER (ORDER BY i)", D::Generic, "NTH_VALUE"},
      {"SELECT JSON_VALUE(j, '$.a')", D::Generic, "JSON_VALUE"},
      {"SELECT JSON_QUERY(j, '$.a')", D::Generic, "JSON_QUERY"},
      {"SELECT PARSE_JSON(s)", D::Snowflake, "PARSE_JSON"},
  };
  check_lacked(lacked, D::Teradata);
}

// Typed calls in Exasol's terms, or refused.
TEST(ExasolRuleInventory, TypedCalls) {
  const Case cases[] = {
      {"SELECT QUARTER(d)", D::Generic, D::Exasol, "SELECT CEIL(MONTH(d) / 3)"},
      // Its trims take the set of characters second.
      {"SELECT TRIM(LEADING 'xy' FROM s), TRIM(TRAILING 'x' FROM s), TRIM(BOTH 'x' FROM s), "
       "TRIM(s)",
       D::Postgres, D::Exasol, "SELECT LTRIM(s, 'xy'), RTRIM(s, 'x'), TRIM(s, 'x'), TRIM(s)"},
      {"SELECT LAST_DAY(d)", D::Generic, D::Exasol, "SELECT LAST_DAY(d)"},
  };
  check_all(cases);
  const Lacked lacked[] = {
      {"SELECT MODE(i)", D::Generic, "MODE"},
      {"SELECT NEXT_DAY(d, 'MO')", D::Generic, "NEXT_DAY"},
      {"SELECT TRY_CAST(s AS INT)", D::Generic, "TRY_CAST"},
  };
  check_lacked(lacked, D::Exasol);
}

TEST(ExasolRuleInventory, Calls) {
  const Case cases[] = {
      {"SELECT SHA(x), SHA512(x), SHA256(x)", D::Generic, D::Exasol,
       "SELECT HASH_SHA(x), HASH_SHA512(x), HASH_SHA256(x)"},
      {"SELECT STRPOS(s, 'a'), LOCATE('a', s), POSITION('a' IN s), CHARINDEX('a', s)", D::Generic,
       D::Exasol, "SELECT INSTR(s, 'a'), INSTR(s, 'a'), INSTR(s, 'a'), INSTR(s, 'a')"},
      {"SELECT DATE_ADD(d, 3), VARIANCE_POP(x), VAR_POP(x)", D::Generic, D::Exasol,
       "SELECT ADD_DAYS(d, 3), VAR_POP(x), VAR_POP(x)"},
      {"SELECT TO_CHAR(d, 'YYYY'), STR_TO_TIME(s, '%Y-%m-%d'), STR_TO_TIME(s)", D::Generic,
       D::Exasol, "SELECT TO_CHAR(d, 'YYYY'), TO_DATE(s, 'YYYY-MM-DD'), TO_DATE(s)"},
      {"SELECT WEEKOFYEAR(d), WEEK_OF_YEAR(d)", D::Generic, D::Exasol, "SELECT WEEK(d), WEEK(d)"},
      {"SELECT LEVENSHTEIN_DISTANCE(a, b), REGEXP_EXTRACT(s, 'a')", D::Generic, D::Exasol,
       "SELECT EDIT_DISTANCE(a, b), REGEXP_SUBSTR(s, 'a')"},
      {"SELECT APPROX_DISTINCT(x), APPROX_COUNT_DISTINCT(x)", D::Generic, D::Exasol,
       "SELECT APPROXIMATE_COUNT_DISTINCT(x), APPROXIMATE_COUNT_DISTINCT(x)"},
      {"SELECT CONVERT_TIMEZONE('UTC', 'Europe/Berlin', t), SYSTIMESTAMP()", D::Generic, D::Exasol,
       "SELECT CONVERT_TZ(t, 'UTC', 'Europe/Berlin'), SYSTIMESTAMP()"},
      {"SELECT ISNULL(a)", D::Generic, D::Exasol, "SELECT ISNULL(a)"},
      // Exasol names the unit in the function, and DAYS_BETWEEN(a, b) is a - b.
      {"SELECT DATEADD(day, 1, d), DATEADD(mm, 2, d), DATEADD(hour, 3, d)", D::Snowflake, D::Exasol,
       "SELECT ADD_DAYS(d, 1), ADD_MONTHS(d, 2), ADD_HOURS(d, 3)"},
      {"SELECT DATEDIFF(day, a, b)", D::Snowflake, D::Exasol, "SELECT DAYS_BETWEEN(b, a)"},
  };
  check_all(cases);
  const Refusal refused[] = {
      // MONTHS_BETWEEN and the like give fractions, not the boundaries crossed.
      {"SELECT DATEDIFF(month, a, b)", D::Snowflake, D::Exasol,
       "Unsupported: DATEDIFF by MONTH is not supported in exasol"},
      {"SELECT DATEADD(quarter, 1, d)", D::Snowflake, D::Exasol,
       "Unsupported: DATEADD by QUARTER is not supported in exasol"},
  };
  check_all(refused);
}

TEST(ExasolRuleInventory, Aggregates) {
  const Case cases[] = {
      {"SELECT EVERY(x)", D::Postgres, D::Exasol, "SELECT EVERY(x)"},
      {"SELECT STRING_AGG(x, ',')", D::Postgres, D::Exasol, "SELECT LISTAGG(x, ',')"},
      // GROUP_CONCAT's comma is written out: LISTAGG's default separator is empty.
      {"SELECT GROUP_CONCAT(x)", D::MySql, D::Exasol, "SELECT LISTAGG(x, ',')"},
  };
  check_all(cases);
}

TEST(DremioRuleInventory, CallsAndAggregates) {
  const Case cases[] = {
      {"SELECT REPEATSTR(s, 3), REGEXP_MATCHES(s, 'a'), TIME_TO_STR(t, f)", D::Generic, D::Dremio,
       "SELECT REPEAT(s, 3), REGEXP_LIKE(s, 'a'), TO_CHAR(t, f)"},
      {"SELECT BIT_OR_AGG(x), BITWISE_AND_AGG(x)", D::Generic, D::Dremio,
       "SELECT BIT_OR(x), BIT_AND(x)"},
      {"SELECT DATE_ADD(d, 1), DATE_SUB(d, 1), DATE_PART('year', d), EXTRACT(YEAR FROM d)",
       D::Dremio, D::Dremio,
       "SELECT DATE_ADD(d, 1), DATE_SUB(d, 1), DATE_PART('year', d), EXTRACT(YEAR FROM d)"},
  };
  check_all(cases);
}

TEST(SmallDialectRuleInventory, Tableau) {
  const Case cases[] = {
      {"SELECT NVL(a, b), ISNULL(a, b), IFNULL(a, b)", D::Generic, D::Tableau,
       "SELECT IFNULL(a, b), IFNULL(a, b), IFNULL(a, b)"},
      {"SELECT INSTR(s, 'x'), STRPOS(s, 'x'), POSITION('x' IN s)", D::Generic, D::Tableau,
       "SELECT FIND(s, 'x'), FIND(s, 'x'), FIND(s, 'x')"},
  };
  check_all(cases);
}

// Typed calls under Tableau's names, or refused where its calculations have none.
TEST(SmallDialectRuleInventory, TableauTypedCalls) {
  const Case cases[] = {
      {"SELECT STDDEV(x), STDDEV_POP(x), VARIANCE(x), VAR_POP(x)", D::Generic, D::Tableau,
       "SELECT STDEV(x), STDEVP(x), VAR(x), VARP(x)"},
      {"SELECT CEIL(x), LENGTH(s), STARTS_WITH(s, 'a'), ENDS_WITH(s, 'a')", D::Generic, D::Tableau,
       "SELECT CEILING(x), LEN(s), STARTSWITH(s, 'a'), ENDSWITH(s, 'a')"},
      // Date parts through DATEPART; the weekday from the ISO one, which no locale changes.
      {"SELECT EXTRACT(YEAR FROM d), EXTRACT(HOUR FROM ts), EXTRACT(DOW FROM d), "
       "EXTRACT(WEEK FROM d)",
       D::Postgres, D::Tableau,
       "SELECT DATEPART('year', d), DATEPART('hour', ts), DATEPART('iso-weekday', d) % 7, "
       "DATEPART('iso-week', d)"},
      {"SELECT HOUR(ts), MINUTE(ts), SECOND(ts), DAYOFMONTH(d), DAYOFYEAR(d)", D::Generic,
       D::Tableau,
       "SELECT DATEPART('hour', ts), DATEPART('minute', ts), DATEPART('second', ts), "
       "DATEPART('day', d), DATEPART('dayofyear', d)"},
      {"SELECT DAYOFWEEK(d), DAYOFWEEK_ISO(d), WEEKOFYEAR(d), YEAR(d)", D::Generic, D::Tableau,
       "SELECT (DATEPART('iso-weekday', d) % 7) + 1, DATEPART('iso-weekday', d), "
       "DATEPART('iso-week', d), YEAR(d)"},
      // Casts as its conversion functions, which give NULL where a value does not convert.
      {"SELECT CAST(s AS INT), TRY_CAST(s AS BIGINT), CAST(i AS DOUBLE), CAST(i AS VARCHAR), "
       "CAST(s AS DATE), SAFE_CAST(s AS TIMESTAMP)",
       D::Generic, D::Tableau, "SELECT INT(s), INT(s), FLOAT(i), STR(i), DATE(s), DATETIME(s)"},
      {"SELECT RAND(), RANDOM()", D::Generic, D::Tableau, "SELECT RANDOM(), RANDOM()"},
      {"SELECT CONVERT(INT, x), DATEPART('year', d)", D::TSql, D::Tableau,
       "SELECT INT(x), DATEPART('year', d)"},
      {"SELECT DATEPART('year', d), DATEPART('hour', ts)", D::Tableau, D::Tableau,
       "SELECT DATEPART('year', d), DATEPART('hour', ts)"},
      {"SELECT IF(i > 1, 'a', 'b'), IF(i > 1, 'a'), APPROX_DISTINCT(s)", D::Generic, D::Tableau,
       "SELECT IIF(i > 1, 'a', 'b'), IIF(i > 1, 'a', NULL), COUNTD(s)"},
      // LOG is decimal there; MOD is the % operator; MID takes substrings.
      {"SELECT LOG(x), LOG(2, x), MOD(i, 3), SUBSTRING(s, 2, 3), SUBSTR(s, 2)", D::Generic,
       D::Tableau, "SELECT LOG(x), LOG(x, 2), i % 3, MID(s, 2, 3), MID(s, 2)"},
      {"SELECT TRIM(LEADING FROM s), TRIM(TRAILING FROM s), TRIM(s)", D::Generic, D::Tableau,
       "SELECT LTRIM(s), RTRIM(s), TRIM(s)"},
  };
  check_all(cases);
  const Lacked lacked[] = {
      // Its DATEDIFF takes the unit first and the start before the end.
      {"SELECT DATEDIFF(a, b)", D::Spark, "DATEDIFF"},
      {"SELECT STRING_AGG(s, ',')", D::Generic, "STRING_AGG"},
      {"SELECT ARRAY_LENGTH(arr)", D::Generic, "ARRAY_LENGTH"},
      {"SELECT JSON_EXTRACT(j, '$.a')", D::Generic, "JSON_EXTRACT"},
      {"SELECT MD5(s)", D::Generic, "MD5"},
      {"SELECT TRIM(LEADING 'x' FROM s)", D::Generic, "TRIM of given characters"},
      // Its table calculations take no OVER.
      {"SELECT RANK() OVER (ORDER BY i)", D::Generic, "window functions"},
      {"SELECT SUM(i) OVER (PARTITION BY s)", D::Generic, "window functions"},
      {"SELECT EXTRACT(EPOCH FROM ts)", D::Postgres, "EXTRACT of this field"},
      {"SELECT CAST(x AS DECIMAL(10, 2))", D::Generic, "CAST to this type"},
      {"SELECT CAST(x AS VARCHAR(3))", D::Generic, "CAST to this type"},
      {"SELECT CAST(x AS BOOLEAN)", D::Generic, "CAST to this type"},
      {"SELECT RAND(1)", D::Generic, "RAND with a seed or bounds"},
      {"SELECT CONVERT(VARCHAR(10), d, 120)", D::TSql, "CONVERT with a style"},
  };
  check_lacked(lacked, D::Tableau);
  const Case solr[] = {
      {"SELECT APPROX_COUNT_DISTINCT(s)", D::Generic, D::Solr, "SELECT COUNT(DISTINCT s)"},
      {"SELECT IF(i > 1, 'a', 'b'), IIF(i > 1, 'a', 'b')", D::Generic, D::Solr,
       "SELECT CASE WHEN i > 1 THEN 'a' ELSE 'b' END, CASE WHEN i > 1 THEN 'a' ELSE 'b' END"},
  };
  check_all(solr);
  const Lacked solr_lacked[] = {
      {"SELECT ARRAY_CONTAINS(arr, 1)", D::Generic, "ARRAY_CONTAINS"},
      {"SELECT NVL2(s, 'a', 'b')", D::Generic, "NVL2"},
      {"SELECT GROUP_CONCAT(s)", D::MySql, "GROUP_CONCAT"},
      {"SELECT ADD_MONTHS(d, 1)", D::Generic, "ADD_MONTHS"},
      {"SELECT MEDIAN(x)", D::Generic, "MEDIAN"},
  };
  check_lacked(solr_lacked, D::Solr);
}

TEST(SmallDialectRuleInventory, DataFusion) {
  const Case cases[] = {
      {"SELECT DATE_FORMAT(d, f), TIME_TO_STR(d, f), REGEXP_MATCHES(s, 'a')", D::Generic,
       D::DataFusion, "SELECT to_char(d, f), to_char(d, f), regexp_match(s, 'a')"},
      {"SELECT LISTAGG(x, ',')", D::Snowflake, D::DataFusion, "SELECT string_agg(x, ',')"},
  };
  check_all(cases);
}

TEST(SmallDialectRuleInventory, Drill) {
  const Case cases[] = {
      {"SELECT SIZE(a), ARRAY_SIZE(a), ARRAY_LENGTH(a)", D::Generic, D::Drill,
       "SELECT REPEATED_COUNT(a), REPEATED_COUNT(a), REPEATED_COUNT(a)"},
      {"SELECT ARRAY_CONTAINS(a, 1)", D::Generic, D::Drill, "SELECT REPEATED_CONTAINS(a, 1)"},
      {"SELECT POWER(a, 2), RLIKE(s, 'a'), REGEXP_LIKE(s, 'a')", D::Generic, D::Drill,
       "SELECT POW(a, 2), REGEXP_MATCHES(s, 'a'), REGEXP_MATCHES(s, 'a')"},
      // A format is converted to Drill's pattern; STRFTIME of a computed format stays.
      {"SELECT STRFTIME(d, '%Y'), STRFTIME(d, f), DATE_FORMAT(d, f), LEVENSHTEIN(a, b)", D::Generic,
       D::Drill,
       "SELECT TO_CHAR(d, 'yyyy'), STRFTIME(d, f), TO_CHAR(d, f), LEVENSHTEIN_DISTANCE(a, b)"},
      {"SELECT POSITION('a' IN s), STRPOS(s, 'a')", D::Generic, D::Drill,
       "SELECT STRPOS(s, 'a'), STRPOS(s, 'a')"},
      {"SELECT TO_DATE(s, f), FROM_UNIXTIME(x)", D::Drill, D::Drill,
       "SELECT TO_DATE(s, f), FROM_UNIXTIME(x)"},
  };
  check_all(cases);
}

}  // namespace misc_inventory_test
}  // namespace tessoran::rewrites_test

namespace tessoran::rewrites_test {
namespace misc_inventory_test {

// Each dialect's transform is reached: the generic one changes nothing, Dune rewrites as Trino.
TEST(TransformClosuresInventory, GenericAndDune) {
  const Case cases[] = {
      {"SELECT NVL(a, b), IFNULL(a, b), LEN(s)", D::Generic, D::Generic,
       "SELECT NVL(a, b), IFNULL(a, b), LENGTH(s)"},
      {"SELECT NVL(a, b), LEN(s)", D::Generic, D::Trino, "SELECT COALESCE(a, b), LENGTH(s)"},
      {"SELECT NVL(a, b), LEN(s)", D::Generic, D::Dune, "SELECT COALESCE(a, b), LENGTH(s)"},
  };
  check_all(cases);
}

// The lexical settings of each dialect, seen through a same-dialect round trip.
TEST(TokenizerSettingsInventory, PerDialect) {
  const Case cases[] = {
      {"SELECT \"abc\", 0x1F, '''x'''", D::BigQuery, D::BigQuery, "SELECT 'abc', 0x1F, 'x'"},
      {"SEL a MOD 2, a EQ 1, a NE 2, a GE 1, a GT 1, a LE 1, a LT 3 FROM t", D::Teradata,
       D::Teradata, "SELECT a MOD 2, a = 1, a <> 2, a >= 1, a > 1, a <= 1, a < 3 FROM t"},
      // Nested block comments: one comment in PostgreSQL, closed at the first */ elsewhere.
      {"SELECT 1 /* a /* b */ c */", D::Postgres, D::Postgres, "SELECT 1 /* a / * b * / c */"},
      {"SELECT 1 /* a /* b */", D::Redshift, D::Redshift, "SELECT 1 /* a /* b */"},
      {"SELECT 1 /* a /* b */", D::Snowflake, D::Snowflake, "SELECT 1 /* a /* b */"},
      {"SELECT 1 /* a /* b */", D::Teradata, D::Teradata, "SELECT 1 /* a /* b */"},
      {"SELECT 1 /* a /* b */", D::StarRocks, D::StarRocks, "SELECT 1 /* a /* b */"},
      {"SELECT $$a'b$$", D::Postgres, D::Postgres, "SELECT 'a''b'"},
      {"SELECT $$a'b$$", D::Snowflake, D::Snowflake, "SELECT 'a\\'b'"},
      {"SELECT a FROM t MINUS SELECT a FROM u", D::Redshift, D::Redshift,
       "SELECT a FROM t EXCEPT SELECT a FROM u"},
      {"SELECT 1L, 2S, 3Y, 4D, 5F, 6BD, 1abc, 7 DIV 2 FROM t", D::Hive, D::Hive,
       "SELECT CAST(1 AS BIGINT), CAST(2 AS SMALLINT), CAST(3 AS TINYINT), CAST(4 AS DOUBLE), "
       "CAST(5 AS FLOAT), CAST(6 AS DECIMAL), 1abc, 7 DIV 2 FROM t"},
      {"SELECT 1L, 1abc, \"x\", `y` FROM t", D::Spark, D::Spark,
       "SELECT CAST(1 AS BIGINT), 1abc, 'x', `y` FROM t"},
      {"SELECT \"x\", `y`, a XOR b, 1abc FROM t", D::MySql, D::MySql,
       "SELECT 'x', `y`, a XOR b, 1abc FROM t"},
      // \% and \_ keep their backslash: a literal % and _ in a pattern.
      {"SELECT 'a\\nb' FROM t WHERE x LIKE 'a\\%b\\_'", D::MySql, D::MySql,
       "SELECT 'a\\nb' FROM t WHERE x LIKE 'a\\\\%b\\\\_'"},
      {"SELECT x FROM t WHERE x LIKE '1\\%2'", D::MySql, D::Postgres,
       "SELECT x FROM t WHERE x LIKE '1\\%2'"},
      {"SELECT \"x\", `y`, CAST(a AS LARGEINT)", D::StarRocks, D::StarRocks,
       "SELECT 'x', `y`, CAST(a AS LARGEINT)"},
  };
  check_all(cases);
}

// Arrow extractions keep their meaning as operands of a comparison.
TEST(SharedRoutinesInventory, ArrowOperandsParenthesised) {
  const Case cases[] = {
      {"SELECT x FROM t WHERE j -> 'a' = '1'", D::Postgres, D::Postgres,
       "SELECT x FROM t WHERE (j -> 'a') = '1'"},
      {"SELECT x FROM t WHERE j -> '$.a' = '1'", D::MySql, D::MySql,
       "SELECT x FROM t WHERE (j -> '$.a') = '1'"},
      {"SELECT x FROM t WHERE j -> 'a' = '1'", D::Postgres, D::DuckDb,
       "SELECT x FROM t WHERE (j -> 'a') = '1'"},
  };
  check_all(cases);
}

}  // namespace misc_inventory_test
}  // namespace tessoran::rewrites_test
