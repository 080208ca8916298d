// The Snowflake rule inventory: every rule of the Snowflake node transform and of its call,
// date-part, format-model, interval, type and aggregate rewrites, written as SQL in a dialect that
// has the call, with Snowflake's output. A call with another argument count than its rule takes
// stays as written. Rows with a comment differ on purpose from a plain reading of the rule; rows
// already in snowflake_test.cpp (external tables, lateral FLATTEN, UNNEST aliases, maps) are not
// repeated here.
//
// Rules no SQL text reaches, and why:
// - STRTOK(), TO_DATE(), BOOLAND_AGG() and BIT_OR() without arguments, RAND(1, 2) and
//   BOOL_OR(x, y): no reader reads them, so other counts stand for their guards;
// - the typed nodes UnixToTime, StrToTime, Dayname and Monthname: written as the calls they came
//   from, so the call rows stand for them;
// - DATEDIFF over the internal TO_DATE marker: only the library's own passes build it;
// - the typed nodes YearOfWeek, YearOfWeekIso, MD5Digest, SHA1Digest, SHA2Digest, LowerHex,
//   CosineDistance, DotProduct, EuclideanDistance, ManhattanDistance, JSONPathRoot, Booland,
//   Boolor and Xor: no reader builds them from text (BOOLAND, BOOLOR, BOOLXOR are Snowflake's own
//   names); XOR(a, b) becomes BOOLXOR(a, b), but its text cannot be a row: the MySQL writer
//   cannot write it back;
// - DATE_PART("day of week", d): other dialects cannot write the part back; the alias table is
//   tested in snowflake_test.cpp.
// Rules written otherwise on purpose:
// - DESC(x) stays as written: DESCRIBE is a statement, no call;
// - NUMBER(p, s) and typed lambda parameters stay: Snowflake reads them as they are, and its own
//   SQL keeps its text;
// - units are written canonical and in capitals, from a name or a text alike, so that the output
//   reads back to itself;
// - a STRUCT field without a name keeps the reader's positional name, so keys and values pair up;
// - LISTAGG keeps DISTINCT and the order of STRING_AGG and GROUP_CONCAT (WITHIN GROUP);
// - intervals are one text of amount and unit, which is the only form Snowflake reads.
#include <gtest/gtest.h>

#include <utility>

#include "rewrites/common/date_formats.h"
#include "rewrites/snowflake/snowflake_dates.h"
#include "rewrites/snowflake/snowflake_transform.h"
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace snowflake_inventory_test {

// Renames that keep the arguments, and calls whose arguments change.
TEST(SnowflakeRuleInventory, RenamesAndArguments) {
  const Case cases[] = {
      {"SELECT SUBSTR(s, 1, 2)", D::Oracle, D::Snowflake, "SELECT NULLIF(SUBSTRING(s, 1, 2), '')"},
      // A quoted name is matched too, and written unquoted.
      {"SELECT \"substr\"(s, 1)", D::Snowflake, D::Snowflake, "SELECT SUBSTRING(s, 1)"},
      {"SELECT LEVENSHTEIN(a, b)", D::Postgres, D::Snowflake, "SELECT EDITDISTANCE(a, b)"},
      {"SELECT REGEXP_SUBSTR_ALL(s, 'a')", D::Snowflake, D::Snowflake,
       "SELECT REGEXP_EXTRACT_ALL(s, 'a')"},
      // LOG of one argument is the natural logarithm where the reader says so (MySQL,
      // BigQuery) and base 10 elsewhere, which Snowflake's LOG names first.
      {"SELECT LOG(x), LOG(2, x)", D::MySql, D::Snowflake, "SELECT LN(x), LOG(2, x)"},
      {"SELECT LOG(x)", D::Postgres, D::Snowflake, "SELECT LOG(10, x)"},
      {"SELECT CEILING(x)", D::TSql, D::Snowflake, "SELECT CEIL(x)"},
      {"SELECT CEILING(x, 2)", D::Generic, D::Snowflake, "SELECT CEIL(x, 2)"},
      {"SELECT TO_DECIMAL(s), TO_NUMERIC(s, 10, 2), TRY_TO_DECIMAL(s), TRY_TO_NUMERIC(s)",
       D::Snowflake, D::Snowflake,
       "SELECT TO_NUMBER(s), TO_NUMBER(s, 10, 2), TRY_TO_NUMBER(s), TRY_TO_NUMBER(s)"},
      {"SELECT BIT_OR(a, b), BIT_AND(a, b), BIT_XOR(a, b), BIT_NOT(a)", D::Generic, D::Snowflake,
       "SELECT BITOR(a, b), BITAND(a, b), BITXOR(a, b), BITNOT(a)"},
      {"SELECT BIT_NOT(a, b)", D::Generic, D::Snowflake, "SELECT BIT_NOT(a, b)"},
      {"SELECT BIT_SHIFTLEFT(a, 1), BIT_SHIFTRIGHT(a, 1)", D::Generic, D::Snowflake,
       "SELECT BITSHIFTLEFT(a, 1), BITSHIFTRIGHT(a, 1)"},
      {"SELECT VAR_POP(x), VAR_SAMP(x) FROM t", D::Postgres, D::Snowflake,
       "SELECT VARIANCE_POP(x), VARIANCE(x) FROM t"},
      // Snowflake has STDDEV_SAMP too: the typed node keeps it.
      {"SELECT STDDEV_SAMP(x) FROM t", D::Postgres, D::Snowflake, "SELECT STDDEV_SAMP(x) FROM t"},
      {"SELECT ARBITRARY(x), APPROX_DISTINCT(x) FROM t", D::Presto, D::Snowflake,
       "SELECT ANY_VALUE(x), APPROX_COUNT_DISTINCT(x) FROM t"},
      {"SELECT APPROXIMATE_JACCARD_INDEX(x) FROM t", D::Snowflake, D::Snowflake,
       "SELECT APPROXIMATE_SIMILARITY(x) FROM t"},
      {"SELECT ARRAY(1, 2)", D::Generic, D::Snowflake, "SELECT ARRAY_CONSTRUCT(1, 2)"},
      {"SELECT UNNEST(a)", D::Postgres, D::Snowflake, "SELECT FLATTEN(a)"},
      {"SELECT EXPLODE(a)", D::Spark, D::Snowflake, "SELECT FLATTEN(a)"},
      // JSON paths lose the `$` root Snowflake's paths do not have.
      {"SELECT JSON_EXTRACT(j, '$.a[0]')", D::MySql, D::Snowflake, "SELECT GET_PATH(j, 'a[0]')"},
      {"SELECT JSON_EXTRACT_SCALAR(j, '$.a')", D::BigQuery, D::Snowflake,
       "SELECT JSON_EXTRACT_PATH_TEXT(j, 'a')"},
      {"SELECT JSON_PARSE(s)", D::Presto, D::Snowflake, "SELECT PARSE_JSON(s)"},
      {"SELECT PARSE_JSON(s)", D::Snowflake, D::Snowflake, "SELECT PARSE_JSON(s)"},
      {"SELECT SHA(s)", D::MySql, D::Snowflake, "SELECT SHA1(s)"},
      {"SELECT SHA1_HEX(s), SHA2_HEX(s), MD5_HEX(s)", D::Snowflake, D::Snowflake,
       "SELECT SHA1(s), SHA2(s), MD5(s)"},
      {"SELECT STRTOK(s), STRTOK(s, ','), STRTOK(s, ',', 2)", D::Snowflake, D::Snowflake,
       "SELECT SPLIT_PART(s, ' ', 1), SPLIT_PART(s, ',', 1), SPLIT_PART(s, ',', 2)"},
      {"SELECT REPLACE(s, 'x'), REPLACE(s, 'x', 'y'), REGEXP_REPLACE(s, 'x')", D::Snowflake,
       D::Snowflake,
       "SELECT REPLACE(s, 'x', ''), REPLACE(s, 'x', 'y'), REGEXP_REPLACE(s, 'x', '')"},
      {"SELECT APPROX_TOP_K(x), APPROX_TOP_K(x, 5) FROM t", D::Snowflake, D::Snowflake,
       "SELECT APPROX_TOP_K(x, 1), APPROX_TOP_K(x, 5) FROM t"},
      // A field without a name gets the reader's positional name, so keys and values pair up.
      {"SELECT STRUCT(a AS k, b, c AS j)", D::BigQuery, D::Snowflake,
       "SELECT OBJECT_CONSTRUCT('k', a, '_1', b, 'j', c)"},
      {"SELECT STRUCT()", D::Generic, D::Snowflake, "SELECT OBJECT_CONSTRUCT()"},
      {"SELECT ROUND(EXPR => x, SCALE => 2), ROUND(x, SCALE => 2), ROUND(EXPR => x, 5, scale => "
       "1), ROUND(x, 2)",
       D::Snowflake, D::Snowflake,
       "SELECT ROUND(x, 2), ROUND(x, SCALE => 2), ROUND(x, 1), ROUND(x, 2)"},
      {"SELECT ROUND(EXPR => x, SCALE => 2, ROUNDING_MODE => 'HALF_TO_EVEN')", D::Snowflake,
       D::Snowflake, "SELECT ROUND(x, 2, 'HALF_TO_EVEN')"},
      {"SELECT GET_PATH(v, 'a:b'), GET_PATH(v, 'key_1'), GET_PATH(v, 'my key'), GET_PATH(v, ''), "
       "GET_PATH(v, p), GET_PATH(v)",
       D::Snowflake, D::Snowflake,
       "SELECT GET_PATH(v, 'a.b'), GET_PATH(v, 'key_1'), GET_PATH(v, '[\"my key\"]'), "
       "GET_PATH(v, '[\"\"]'), GET_PATH(v, p), GET_PATH(v)"},
      // Snowflake reads typed lambda parameters: they stay.
      {"SELECT TRANSFORM(arr, x INT -> x + 1), TRANSFORM(arr, x -> x + 1)", D::Snowflake,
       D::Snowflake, "SELECT TRANSFORM(arr, x INT -> x + 1), TRANSFORM(arr, x -> x + 1)"},
      {"SELECT UUID_STRING(), UUID_STRING(ns, 'n')", D::Snowflake, D::Snowflake,
       "SELECT UUID_STRING(), UUID_STRING(ns, 'n')"},
      {"SELECT UUID()", D::MySql, D::Snowflake, "SELECT UUID_STRING()"},
      {"SELECT NEWID()", D::TSql, D::Snowflake, "SELECT UUID_STRING()"},
      {"SELECT GEN_RANDOM_UUID()", D::Postgres, D::Snowflake, "SELECT UUID_STRING()"},
      {"SELECT NEWID(7)", D::Generic, D::Snowflake, "SELECT UUID_STRING()"},
      {"SELECT LIKE(a, 'x%'), ILIKE(a, 'x%'), LIKE(a, 'x!%', '!')", D::Snowflake, D::Snowflake,
       "SELECT a LIKE 'x%', a ILIKE 'x%', a LIKE 'x!%' ESCAPE '!'"},
      {"SELECT ENDSWITH(s, 'x')", D::Snowflake, D::Snowflake, "SELECT ENDSWITH(s, 'x')"},
      {"SELECT ENDS_WITH(s, 'x')", D::Presto, D::Snowflake, "SELECT ENDSWITH(s, 'x')"},
      {"SELECT SEARCH(t, 'q'), SEARCH(t, 'q', ANALYZER => 'X', SEARCH_MODE => 'AND')", D::Snowflake,
       D::Snowflake,
       "SELECT SEARCH(t, 'q'), SEARCH(t, 'q', ANALYZER => 'X', SEARCH_MODE => 'AND')"},
      {"SELECT ARRAY_CONSTRUCT(1, 2), ARRAY_CONSTRUCT()", D::Snowflake, D::Snowflake,
       "SELECT ARRAY_CONSTRUCT(1, 2), ARRAY_CONSTRUCT()"},
      // CONVERT with an ODBC type name: a cast; other names stay.
      {"SELECT CONVERT(x, sql_real), CONVERT(x, SQL_INTEGER), CONVERT(x, SQL_INT), CONVERT(x, "
       "SQL_SMALLINT), CONVERT(x, SQL_BIGINT), CONVERT(x, SQL_CHAR)",
       D::Generic, D::Snowflake,
       "SELECT CAST(x AS DOUBLE), CAST(x AS INT), CAST(x AS INT), CAST(x AS SMALLINT), CAST(x AS "
       "BIGINT), CONVERT(x, SQL_CHAR)"},
      {"SELECT CONVERT(x, SQL_FLOAT), CONVERT(x, SQL_DOUBLE), CONVERT(x, SQL_DECIMAL), CONVERT(x, "
       "SQL_VARCHAR), CONVERT(x, SQL_DATE), CONVERT(x, SQL_TIME), CONVERT(x, SQL_TIMESTAMP)",
       D::Generic, D::Snowflake,
       "SELECT CAST(x AS DOUBLE), CAST(x AS DOUBLE), CAST(x AS DECIMAL(38, 0)), CAST(x AS "
       "VARCHAR), CAST(x AS DATE), CAST(x AS TIME), CAST(x AS TIMESTAMP)"},
      // Matched and kept.
      {"SELECT NVL2(a, b, c), SPLIT(s, ','), CHARINDEX('a', s), FLATTEN(a), UNIFORM(1, 10, "
       "RANDOM()), OBJECT_CONSTRUCT('a', 1), OBJECT_CONSTRUCT_KEEP_NULL('a', 1), TRY_TO_DOUBLE(s)",
       D::Snowflake, D::Snowflake,
       "SELECT NVL2(a, b, c), SPLIT(s, ','), CHARINDEX('a', s), FLATTEN(a), UNIFORM(1, 10, "
       "RANDOM()), OBJECT_CONSTRUCT('a', 1), OBJECT_CONSTRUCT_KEEP_NULL('a', 1), TRY_TO_DOUBLE(s)"},
      {"SELECT ARRAY_AGG(x) FROM t", D::Snowflake, D::Snowflake, "SELECT ARRAY_AGG(x) FROM t"},
      // Other dialects' names of calls Snowflake has under its own.
      {"SELECT LIST_VALUE(1, 2), ARRAY_INTERSECT(a, b)", D::DuckDb, D::Snowflake,
       "SELECT ARRAY_CONSTRUCT(1, 2), ARRAY_INTERSECTION(a, b)"},
      {"SELECT STARTS_WITH(s, 'a'), ARRAY_CONCAT(a, b, c)", D::BigQuery, D::Snowflake,
       "SELECT STARTSWITH(s, 'a'), ARRAY_CAT(ARRAY_CAT(a, b), c)"},
      {"SELECT BYTE_LENGTH(s), TO_JSON_STRING(x)", D::BigQuery, D::Snowflake,
       "SELECT OCTET_LENGTH(s), TO_JSON(x)"},
      {"SELECT TO_BASE64(s), UNHEX(s)", D::MySql, D::Snowflake,
       "SELECT BASE64_ENCODE(s), HEX_DECODE_BINARY(s)"},
      {"SELECT STRING_TO_ARRAY(s, ','), ST_POINT(1, 2)", D::Postgres, D::Snowflake,
       "SELECT SPLIT(s, ','), ST_MAKEPOINT(1, 2)"},
      {"SELECT STUFF(s, 1, 2, 'x')", D::TSql, D::Snowflake, "SELECT INSERT(s, 1, 2, 'x')"},
      {"SELECT JSON_OBJECT('a', 1)", D::MySql, D::Snowflake,
       "SELECT OBJECT_CONSTRUCT_KEEP_NULL('a', 1)"},
      {"SELECT JSON_BUILD_OBJECT('a', 1)", D::Postgres, D::Snowflake,
       "SELECT OBJECT_CONSTRUCT_KEEP_NULL('a', 1)"},
  };
  check_all(cases);
}

// Conditionals, null handling, safe division and the operators written as calls.
TEST(SnowflakeRuleInventory, ConditionalsAndNumbers) {
  const Case cases[] = {
      {"SELECT NVL(a, b)", D::Oracle, D::Snowflake, "SELECT COALESCE(a, b)"},
      {"SELECT IFNULL(a, b)", D::MySql, D::Snowflake, "SELECT COALESCE(a, b)"},
      {"SELECT ISNULL(a, b)", D::TSql, D::Snowflake, "SELECT COALESCE(a, b)"},
      // Snowflake's NVL takes two arguments: three are the COALESCE they mean.
      {"SELECT nvl(a, b, c)", D::Oracle, D::Snowflake, "SELECT COALESCE(a, b, c)"},
      {"SELECT IFF(c, t), IFF(c, t, f)", D::Snowflake, D::Snowflake,
       "SELECT IFF(c, t, NULL), IFF(c, t, f)"},
      {"SELECT IF(c, t), IF(c, t, f, g)", D::Generic, D::Snowflake,
       "SELECT IFF(c, t, NULL), IFF(c, t, f)"},
      {"SELECT IF(c, t, f)", D::MySql, D::Snowflake, "SELECT IFF(c, t, f)"},
      {"SELECT ZEROIFNULL(x), NULLIFZERO(x)", D::Snowflake, D::Snowflake,
       "SELECT IFF(x IS NULL, 0, x), IFF(x = 0, NULL, x)"},
      {"SELECT DIV0(x + 1, y * 2), DIV0(a, b, c)", D::Snowflake, D::Snowflake,
       "SELECT IFF((y * 2) = 0 AND NOT (x + 1) IS NULL, 0, (x + 1) / (y * 2)), DIV0(a, b, c)"},
      {"SELECT DIV0NULL(x + 1, y * 2), DIV0NULL(a, b)", D::Snowflake, D::Snowflake,
       "SELECT IFF((y * 2) = 0 OR (y * 2) IS NULL, 0, (x + 1) / (y * 2)), IFF(b = 0 OR b IS NULL, "
       "0, a / b)"},
      {"SELECT SAFE_DIVIDE(a + 1, b)", D::BigQuery, D::Snowflake,
       "SELECT IFF(b <> 0, (a + 1) / b, NULL)"},
      {"SELECT LEN(s), SQUARE(x)", D::TSql, D::Snowflake, "SELECT LENGTH(RTRIM(s)), POWER(x, 2)"},
      {"SELECT POW(a, b), MOD(a, b)", D::MySql, D::Snowflake,
       "SELECT POWER(a, b), a % NULLIF(b, 0)"},
      {"SELECT a & b, a | b, a ^ b, a << 1, a >> 1, ~a", D::Generic, D::Snowflake,
       "SELECT BITAND(a, b), BITOR(a, b), BITXOR(a, b), BITSHIFTLEFT(a, 1), BITSHIFTRIGHT(a, 1), "
       "BITNOT(a)"},
      {"SELECT a # b", D::Postgres, D::Snowflake, "SELECT BITXOR(a, b)"},
      {"SELECT x NOT IN (1, 2), x IN (1, 2), x NOT IN (SELECT y FROM t)", D::Generic, D::Snowflake,
       "SELECT NOT x IN (1, 2), x IN (1, 2), x <> ALL (SELECT y FROM t)"},
  };
  check_all(cases);
}

// Aggregates: the call rows, the aggregate rewrite and the typed aggregate nodes.
TEST(SnowflakeRuleInventory, Aggregates) {
  const Case cases[] = {
      {"SELECT BIT_OR(a), BIT_AND(a), BIT_XOR(a) FROM t", D::MySql, D::Snowflake,
       "SELECT BITOR_AGG(a), BITAND_AGG(a), BITXOR_AGG(a) FROM t"},
      {"SELECT BIT_AND(x), BIT_OR(x), BIT_XOR(x) FROM t", D::BigQuery, D::Snowflake,
       "SELECT BITAND_AGG(x), BITOR_AGG(x), BITXOR_AGG(x) FROM t"},
      // LISTAGG keeps DISTINCT and the order; GROUP_CONCAT's default separator is a comma.
      {"SELECT STRING_AGG(x, ',') FROM t", D::Postgres, D::Snowflake,
       "SELECT LISTAGG(x, ',') FROM t"},
      {"SELECT STRING_AGG(DISTINCT x, ',' ORDER BY x) FROM t", D::Postgres, D::Snowflake,
       "SELECT LISTAGG(DISTINCT x, ',') WITHIN GROUP (ORDER BY x) FROM t"},
      {"SELECT GROUP_CONCAT(x) FROM t", D::MySql, D::Snowflake, "SELECT LISTAGG(x, ',') FROM t"},
      {"SELECT GROUP_CONCAT(DISTINCT x ORDER BY y SEPARATOR ';') FROM t", D::MySql, D::Snowflake,
       "SELECT LISTAGG(DISTINCT x, ';') WITHIN GROUP (ORDER BY y NULLS FIRST) FROM t"},
      {"SELECT STRING_AGG(DISTINCT x, ',') FROM t", D::Generic, D::Snowflake,
       "SELECT LISTAGG(DISTINCT x, ',') FROM t"},
      {"SELECT BOOLAND_AGG(x), BOOLOR_AGG(x), SKEW(x) FROM t", D::Snowflake, D::Snowflake,
       "SELECT BOOLAND_AGG(x), BOOLOR_AGG(x), SKEW(x) FROM t"},
      {"SELECT BOOL_AND(x), BOOL_OR(x) FROM t", D::Postgres, D::Snowflake,
       "SELECT BOOLAND_AGG(x), BOOLOR_AGG(x) FROM t"},
      {"SELECT LOGICAL_AND(x), LOGICAL_OR(x) FROM t", D::BigQuery, D::Snowflake,
       "SELECT BOOLAND_AGG(x), BOOLOR_AGG(x) FROM t"},
      {"SELECT APPROX_DISTINCT(x), SKEWNESS(x) FROM t", D::Presto, D::Snowflake,
       "SELECT APPROX_COUNT_DISTINCT(x), SKEW(x) FROM t"},
      // DISTINCT cannot change a boolean or bit aggregate, and Snowflake reads none there.
      {"SELECT BOOL_OR(DISTINCT x), BIT_OR(DISTINCT x) FROM t", D::Generic, D::Snowflake,
       "SELECT BOOLOR_AGG(x), BITOR_AGG(x) FROM t"},
      {"SELECT VAR_SAMP(x), SUM(x) FROM t", D::Postgres, D::Snowflake,
       "SELECT VARIANCE(x), SUM(x) FROM t"},
      {"SELECT ARRAY_CONCAT_AGG(a) FROM t", D::BigQuery, D::Snowflake,
       "SELECT ARRAY_FLATTEN(a) FROM t"},
      {"SELECT MAX_BY(a, b), MIN_BY(a, b) FROM t", D::Presto, D::Snowflake,
       "SELECT MAX_BY(a, b), MIN_BY(a, b) FROM t"},
      {"SELECT ARG_MAX(a, b), ARG_MIN(a, b) FROM t", D::DuckDb, D::Snowflake,
       "SELECT MAX_BY(a, b), MIN_BY(a, b) FROM t"},
      {"SELECT argMax(a, b), argMin(a, b) FROM t", D::ClickHouse, D::Snowflake,
       "SELECT MAX_BY(a, b), MIN_BY(a, b) FROM t"},
      {"SELECT COLLECT_SET(i), COLLECT_LIST(i) FROM t", D::Spark, D::Snowflake,
       "SELECT ARRAY_UNIQUE_AGG(i), ARRAY_AGG(i) FROM t"},
      {"SELECT LIST(i) FROM t", D::DuckDb, D::Snowflake, "SELECT ARRAY_AGG(i) FROM t"},
  };
  check_all(cases);
  // A repeated value counts in these; Snowflake's calls take no DISTINCT.
  const Refusal refused[] = {
      {"SELECT BIT_XOR(DISTINCT x) FROM t", D::Postgres, D::Snowflake,
       "Unsupported: BITXOR_AGG(DISTINCT ...) is not supported in snowflake"},
      {"SELECT SKEWNESS(DISTINCT x) FROM t", D::Presto, D::Snowflake,
       "Unsupported: SKEW(DISTINCT ...) is not supported in snowflake"},
  };
  check_all(refused);
}

// Every alias of the date-part table, through DATEADD, and the cases the table leaves alone.
TEST(SnowflakeRuleInventory, DatePartAliases) {
  const std::pair<const char*, const char*> aliases[] = {
      {"Y", "YEAR"},
      {"YY", "YEAR"},
      {"YYY", "YEAR"},
      {"YYYY", "YEAR"},
      {"YR", "YEAR"},
      {"YRS", "YEAR"},
      {"YEARS", "YEAR"},
      {"Q", "QUARTER"},
      {"QTR", "QUARTER"},
      {"QTRS", "QUARTER"},
      {"QUARTERS", "QUARTER"},
      {"MM", "MONTH"},
      {"MON", "MONTH"},
      {"MONS", "MONTH"},
      {"MONTHS", "MONTH"},
      {"W", "WEEK"},
      {"WK", "WEEK"},
      {"WY", "WEEK"},
      {"WOY", "WEEK"},
      {"WEEKOFYEAR", "WEEK"},
      {"WEEK_ISO", "WEEKISO"},
      {"WEEKOFYEARISO", "WEEKISO"},
      {"WEEKOFYEAR_ISO", "WEEKISO"},
      {"D", "DAY"},
      {"DD", "DAY"},
      {"DAYS", "DAY"},
      {"DAYOFMONTH", "DAY"},
      {"DW", "DAYOFWEEK"},
      {"DOW", "DAYOFWEEK"},
      {"WEEKDAY", "DAYOFWEEK"},
      {"DW_ISO", "DAYOFWEEKISO"},
      {"DOW_ISO", "DAYOFWEEKISO"},
      {"WEEKDAY_ISO", "DAYOFWEEKISO"},
      {"DAYOFWEEK_ISO", "DAYOFWEEKISO"},
      {"DY", "DAYOFYEAR"},
      {"DOY", "DAYOFYEAR"},
      {"H", "HOUR"},
      {"HH", "HOUR"},
      {"HR", "HOUR"},
      {"HRS", "HOUR"},
      {"HOURS", "HOUR"},
      {"MI", "MINUTE"},
      {"MIN", "MINUTE"},
      {"MINS", "MINUTE"},
      {"MINUTES", "MINUTE"},
      {"S", "SECOND"},
      {"SEC", "SECOND"},
      {"SECS", "SECOND"},
      {"SECONDS", "SECOND"},
      {"MS", "MILLISECOND"},
      {"MSEC", "MILLISECOND"},
      {"MSECS", "MILLISECOND"},
      {"MSECOND", "MILLISECOND"},
      {"MSECONDS", "MILLISECOND"},
      {"MILLISEC", "MILLISECOND"},
      {"MILLISECS", "MILLISECOND"},
      {"MILLISECON", "MILLISECOND"},
      {"MILLISECONDS", "MILLISECOND"},
      {"US", "MICROSECOND"},
      {"USEC", "MICROSECOND"},
      {"USECS", "MICROSECOND"},
      {"USECOND", "MICROSECOND"},
      {"USECONDS", "MICROSECOND"},
      {"MICROSEC", "MICROSECOND"},
      {"MICROSECS", "MICROSECOND"},
      {"MICROSECONDS", "MICROSECOND"},
      {"NS", "NANOSECOND"},
      {"NSEC", "NANOSECOND"},
      {"NSECOND", "NANOSECOND"},
      {"NSECONDS", "NANOSECOND"},
      {"NANOSEC", "NANOSECOND"},
      {"NANOSECS", "NANOSECOND"},
      {"EPOCH_SECOND", "EPOCH_SECOND"},
      {"EPOCH_SECONDS", "EPOCH_SECOND"},
      {"EPOCH_MILLISECOND", "EPOCH_MILLISECOND"},
      {"EPOCH_MILLISECONDS", "EPOCH_MILLISECOND"},
      {"EPOCH_MICROSECOND", "EPOCH_MICROSECOND"},
      {"EPOCH_MICROSECONDS", "EPOCH_MICROSECOND"},
      {"EPOCH_NANOSECOND", "EPOCH_NANOSECOND"},
      {"EPOCH_NANOSECONDS", "EPOCH_NANOSECOND"},
      {"TZH", "TIMEZONE_HOUR"},
      {"TZM", "TIMEZONE_MINUTE"},
      {"DEC", "DECADE"},
      {"DECS", "DECADE"},
      {"DECADES", "DECADE"},
      {"C", "CENTURY"},
      {"CENT", "CENTURY"},
      {"CENTS", "CENTURY"},
      {"CENTURIES", "CENTURY"},
      {"MIL", "MILLENNIUM"},
      {"MILS", "MILLENNIUM"},
      {"MILLENIA", "MILLENNIUM"},
  };
  for (const auto& [alias, canonical] : aliases) {
    const std::string sql = std::string("SELECT DATEADD(") + alias + ", 1, d)";
    const std::string expected = std::string("SELECT DATEADD(") + canonical + ", 1, d)";
    check(Case{sql.c_str(), D::Snowflake, D::Snowflake, expected.c_str()});
  }
  // The aliases with a blank (DAY OF WEEK) are in snowflake_test.cpp: other dialects cannot
  // write them back.
  const Case cases[] = {
      // A canonical name that is no alias of itself is still written in capitals.
      {"SELECT DATE_PART(year, d), DATEADD(epoch, 1, d)", D::Snowflake, D::Snowflake,
       "SELECT DATE_PART(YEAR, d), DATEADD(EPOCH, 1, d)"},
  };
  check_all(cases);
}

// Date and time calls.
TEST(SnowflakeRuleInventory, DateAndTimeCalls) {
  const Case cases[] = {
      {"SELECT NOW()", D::MySql, D::Snowflake, "SELECT CURRENT_TIMESTAMP()"},
      {"SELECT GETDATE()", D::TSql, D::Snowflake, "SELECT CURRENT_TIMESTAMP()"},
      {"SELECT LOCALTIMESTAMP", D::Postgres, D::Snowflake, "SELECT CURRENT_TIMESTAMP"},
      {"SELECT SYSTIMESTAMP FROM dual", D::Oracle, D::Snowflake, "SELECT CURRENT_TIMESTAMP"},
      {"SELECT CURRENT_TIMESTAMP, CURRENT_TIMESTAMP(3)", D::Snowflake, D::Snowflake,
       "SELECT CURRENT_TIMESTAMP, CURRENT_TIMESTAMP(3)"},
      {"SELECT TIMESTAMPADD(DAY, 1, d), TIMESTAMPDIFF(DAY, a, b)", D::MySql, D::Snowflake,
       "SELECT DATEADD(DAY, 1, d), DATEDIFF(DAY, a, b)"},
      {"SELECT TIMESTAMPADD(day, 1, d), TIMESTAMPDIFF(day, a, b), TIMEDIFF(day, a, b)",
       D::Snowflake, D::Snowflake,
       "SELECT DATEADD(DAY, 1, d), DATEDIFF(DAY, a, b), DATEDIFF(DAY, a, b)"},
      // MySQL's TIMEDIFF is a time value, not a count: no DATEDIFF.
      {"SELECT TIMEDIFF(a, b)", D::MySql, D::Snowflake, "SELECT TIMEDIFF(a, b)"},
      {"SELECT WEEKOFYEAR(d)", D::Spark, D::Snowflake, "SELECT WEEK(d)"},
      {"SELECT DATEFROMPARTS(2020, 1, 2), TIMEFROMPARTS(1, 2, 3, 0, 0)", D::TSql, D::Snowflake,
       "SELECT DATE_FROM_PARTS(2020, 1, 2), TIME_FROM_PARTS(1, 2, 3, 0, 0)"},
      {"SELECT TIME(1, 2, 3)", D::BigQuery, D::Snowflake, "SELECT TIME_FROM_PARTS(1, 2, 3)"},
      {"SELECT TIMESTAMPFROMPARTS(2020, 1, 1, 0, 0, 0), TIMESTAMPNTZFROMPARTS(2020, 1, 1, 0, 0, "
       "0), TIMESTAMP_NTZ_FROM_PARTS(2020, 1, 1, 0, 0, 0), TIMESTAMPTZFROMPARTS(2020, 1, 1, 0, 0, "
       "0), TIMESTAMPLTZFROMPARTS(2020, 1, 1, 0, 0, 0)",
       D::Snowflake, D::Snowflake,
       "SELECT TIMESTAMP_FROM_PARTS(2020, 1, 1, 0, 0, 0), TIMESTAMP_FROM_PARTS(2020, 1, 1, 0, 0, "
       "0), TIMESTAMP_FROM_PARTS(2020, 1, 1, 0, 0, 0), TIMESTAMP_TZ_FROM_PARTS(2020, 1, 1, 0, 0, "
       "0), TIMESTAMP_LTZ_FROM_PARTS(2020, 1, 1, 0, 0, 0)"},
      {"SELECT CURRENT_DATE, CURRENT_DATE()", D::Snowflake, D::Snowflake,
       "SELECT CURRENT_DATE, CURRENT_DATE"},
      {"SELECT CURRENT_DATE(x)", D::Generic, D::Snowflake, "SELECT CURRENT_DATE"},
      // Units are written canonical and in capitals, whether read as a name or a text.
      {"SELECT DATEADD(dd, 1, d), DATEADD('day', 1, d), DATEADD(day, 1, d)", D::Snowflake,
       D::Snowflake, "SELECT DATEADD(DAY, 1, d), DATEADD(DAY, 1, d), DATEADD(DAY, 1, d)"},
      {"SELECT DATEADD(dd, 1, d), DATEDIFF(mi, a, b)", D::TSql, D::Snowflake,
       "SELECT DATEADD(DAY, 1, d), DATEDIFF(MINUTE, a, b)"},
      {"SELECT DATEDIFF(a, b)", D::MySql, D::Snowflake, "SELECT DATEDIFF(DAY, b, a)"},
      {"SELECT DATE_PART(mm, DATE '2020-01-01'), DATE_PART(mm, x), DATE_PART('mm', x)",
       D::Snowflake, D::Snowflake,
       "SELECT DATE_PART(MONTH, CAST('2020-01-01' AS DATE)), DATE_PART(MONTH, x), DATE_PART(MONTH, "
       "x)"},
      {"SELECT DATE_TRUNC(mon, d), DATE_TRUNC(week, d), DATE_TRUNC(foo, d), DATE_TRUNC('day', d)",
       D::Snowflake, D::Snowflake,
       "SELECT DATE_TRUNC('MONTH', d), DATE_TRUNC('WEEK', d), DATE_TRUNC('FOO', d), "
       "DATE_TRUNC('DAY', d)"},
      // The month is LAST_DAY's default part, written as the typed node writes it.
      {"SELECT LAST_DAY(d, month), LAST_DAY(d, mon), LAST_DAY(d)", D::Snowflake, D::Snowflake,
       "SELECT LAST_DAY(d, MONTH), LAST_DAY(d, mon), LAST_DAY(d)"},
      {"SELECT DATE(s), DATE(s, 'YYYY-MM-DD')", D::Generic, D::Snowflake,
       "SELECT TO_DATE(s), TO_DATE(s, 'yyyy-mm-DD')"},
      {"SELECT TO_DATE('2020-01-01'), TO_DATE('2020-1-1'), TO_DATE('2020-01-01T00:00'), "
       "TO_DATE('2020.01.01'), TO_DATE(s, 'YYYY-MM-DD')",
       D::Snowflake, D::Snowflake,
       "SELECT CAST('2020-01-01' AS DATE), CAST('2020-1-1' AS DATE), TO_DATE('2020-01-01T00:00'), "
       "TO_DATE('2020.01.01'), TO_DATE(s, 'yyyy-mm-DD')"},
      {"SELECT TRY_TO_DATE('2020-01-01'), TRY_TO_DATE(s, 'YYYY-MM-DD')", D::Snowflake, D::Snowflake,
       "SELECT TRY_CAST('2020-01-01' AS DATE), TRY_TO_DATE(s, 'yyyy-mm-DD')"},
      {"SELECT TO_TIME('abc'), TO_TIME(s, 'HH24:MI'), TRY_TO_TIME('10:00'), TRY_TO_TIME(s, "
       "'HH24:MI')",
       D::Snowflake, D::Snowflake,
       "SELECT CAST('abc' AS TIME), TO_TIME(s, 'hh24:mi'), TRY_CAST('10:00' AS TIME), "
       "TRY_TO_TIME(s, 'hh24:mi')"},
      {"SELECT TO_TIMESTAMP('2020/01/01'), TO_TIMESTAMP('2020-01-01'), TO_TIMESTAMP('17000'), "
       "TO_TIMESTAMP('12.5'), TO_TIMESTAMP('abc'), TO_TIMESTAMP(-5), TO_TIMESTAMP(17000)",
       D::Snowflake, D::Snowflake,
       "SELECT CAST('2020/01/01' AS TIMESTAMP), CAST('2020-01-01' AS TIMESTAMP), "
       "TO_TIMESTAMP('17000'), TO_TIMESTAMP('12.5'), TO_TIMESTAMP('abc'), TO_TIMESTAMP(-5), "
       "TO_TIMESTAMP(17000)"},
      {"SELECT TO_TIMESTAMP(x, 3), TO_TIMESTAMP(x, 3.5), TO_TIMESTAMP(x, 'YYYY'), TO_TIMESTAMP(a, "
       "b, c)",
       D::Snowflake, D::Snowflake,
       "SELECT TO_TIMESTAMP(x, 3), TO_TIMESTAMP(x, 3.5), TO_TIMESTAMP(x, 'yyyy'), TO_TIMESTAMP(a, "
       "b, c)"},
      {"SELECT TRY_TO_TIMESTAMP('abc'), TRY_TO_TIMESTAMP('17000'), TRY_TO_TIMESTAMP(s, "
       "'YYYY-MM-DD')",
       D::Snowflake, D::Snowflake,
       "SELECT TRY_CAST('abc' AS TIMESTAMP), TRY_TO_TIMESTAMP('17000'), TRY_TO_TIMESTAMP(s, "
       "'yyyy-mm-DD')"},
      {"SELECT TO_TIMESTAMP_TZ('2020-01-01'), TO_TIMESTAMP_NTZ('2020-01-01'), "
       "TO_TIMESTAMP_LTZ('2020-01-01'), TO_TIMESTAMP_TZ(x)",
       D::Snowflake, D::Snowflake,
       "SELECT CAST('2020-01-01' AS TIMESTAMPTZ), CAST('2020-01-01' AS TIMESTAMPNTZ), "
       "CAST('2020-01-01' AS TIMESTAMPLTZ), TO_TIMESTAMP_TZ(x)"},
      {"SELECT TIMESTAMP(x), TIMESTAMP(ts, 'UTC')", D::BigQuery, D::Snowflake,
       "SELECT CAST(x AS TIMESTAMPTZ), CONVERT_TIMEZONE('UTC', CAST(ts AS TIMESTAMP))"},
      {"SELECT TIMESTAMP(a, b, c)", D::Generic, D::Snowflake, "SELECT TIMESTAMP(a, b, c)"},
      {"SELECT DATE_FORMAT('2020-01-01', '%Y-%m-%d'), DATE_FORMAT(d, '%H:%i:%s')", D::MySql,
       D::Snowflake,
       "SELECT TO_CHAR(CAST('2020-01-01' AS TIMESTAMP), 'yyyy-mm-DD'), TO_CHAR(d, 'hh24:mi:ss')"},
      {"SELECT DAYNAME(d), MONTHNAME(d), DAYNAME(d, x)", D::Generic, D::Snowflake,
       "SELECT DAYNAME(d), MONTHNAME(d), DAYNAME(d, x)"},
      {"SELECT TIMEADD(hour, 1, t), TO_CHAR(d, 'YYYY'), DAYOFWEEK(d), DAYOFYEAR(d), "
       "DAYOFMONTH(d)",
       D::Snowflake, D::Snowflake,
       "SELECT TIMEADD(hour, 1, t), TO_CHAR(d, 'YYYY'), DAYOFWEEK(d), DAYOFYEAR(d), "
       "DAYOFMONTH(d)"},
      // Other dialects' date arithmetic, epochs and zones in Snowflake's calls.
      {"SELECT DATE_ADD(d, INTERVAL 3 DAY), DATE_SUB(d, INTERVAL 3 DAY)", D::MySql, D::Snowflake,
       "SELECT DATEADD(DAY, 3, d), DATEADD(DAY, 3 * -1, d)"},
      {"SELECT DATE_ADD(d, 3), DATE_SUB(d, 3), DATEDIFF(a, b)", D::Spark, D::Snowflake,
       "SELECT DATEADD(DAY, 3, d), DATEADD(DAY, 3 * -1, d), DATEDIFF(DAY, b, a)"},
      {"SELECT DATE_DIFF(a, b, DAY), DATE_ADD(d, INTERVAL 1 MONTH), TIMESTAMP_SUB(ts, INTERVAL 1 "
       "HOUR)",
       D::BigQuery, D::Snowflake,
       "SELECT DATEDIFF(DAY, b, a), CAST(DATEADD(MONTH, 1, d) AS DATE), DATEADD(HOUR, 1 * -1, ts)"},
      {"SELECT DATE_DIFF('day', a, b)", D::DuckDb, D::Snowflake, "SELECT DATEDIFF(DAY, a, b)"},
      {"SELECT FROM_UNIXTIME(x)", D::Presto, D::Snowflake, "SELECT TO_TIMESTAMP(x)"},
      {"SELECT TIMESTAMP_SECONDS(x), TIMESTAMP_MILLIS(x), TIMESTAMP_MICROS(x)", D::BigQuery,
       D::Snowflake, "SELECT TO_TIMESTAMP(x), TO_TIMESTAMP(x, 3), TO_TIMESTAMP(x, 6)"},
      // The zone the value is read in comes first, then the zone it is shown in.
      {"SELECT FROM_UTC_TIMESTAMP(ts, 'Asia/Tokyo'), TO_UTC_TIMESTAMP(ts, 'Asia/Tokyo')", D::Spark,
       D::Snowflake,
       "SELECT CONVERT_TIMEZONE('UTC', 'Asia/Tokyo', ts), CONVERT_TIMEZONE('Asia/Tokyo', 'UTC', "
       "ts)"},
      {"SELECT YEAR_OF_WEEK(d), DAY_OF_WEEK(d), DAY_OF_MONTH(d), DAY_OF_YEAR(d), WEEK_OF_YEAR(d)",
       D::Presto, D::Snowflake,
       "SELECT YEAROFWEEKISO(d), DAYOFWEEKISO(d), DAYOFMONTH(d), DAYOFYEAR(d), WEEK(d)"},
      {"SELECT ISODOW(d)", D::DuckDb, D::Snowflake, "SELECT DAYOFWEEKISO(d)"},
  };
  check_all(cases);
}

// Every element of the two format-model conversions, through TO_DATE and DATE_FORMAT.
TEST(SnowflakeRuleInventory, FormatModels) {
  const Case cases[] = {
      {"SELECT TO_DATE(s, 'YYYY-MM-DD HH24:MI:SS.FF3 AM TZH:TZM'), TO_DATE(s, 'MMMM MON DY HH12 HH "
       "MISS FF PM'), TO_DATE(s, 'YYYY\"T\"HH24 YY')",
       D::Snowflake, D::Snowflake,
       "SELECT TO_DATE(s, 'yyyy-mm-DD hh24:mi:ss.ff3 pm tzh:tzm'), TO_DATE(s, 'mmmm mon dy hh12 hh "
       "miss ff9 pm'), TO_DATE(s, 'yyyyThh24 yy')"},
      // %e has no element: copied, like %% and every other code.
      {"SELECT DATE_FORMAT(d, '%Y %y %m %d %H %i %s %S %f %b %M %a %w %T %e %%')", D::MySql,
       D::Snowflake,
       "SELECT TO_CHAR(d, 'yyyy yy mm DD hh24 mi ss ss ff mon mmmm DY dy hh24:mi:ss %e %%')"},
  };
  check_all(cases);
  const std::pair<const char*, const char*> models[] = {
      {"AMPM", "pmpm"},
      {"HH24MISS", "hh24miss"},
      {"HH2", "hh2"},
      {"TZ", "TZ"},
      {"TZX", "TZX"},
      {"tzh", "tzh"},
      {"Y Q W D RR", "Y Q W D RR"},
      {"", ""},
      {"\"abc", "abc"},
      {"\xC3\xA9YYYY", "\xC3\xA9yyyy"},
  };
  for (const auto& [in, out] : models)
    EXPECT_EQ(rewrites::snowflake_normalize_format_model(in), out) << in;
  const std::pair<const char*, const char*> specifiers[] = {
      {"%H:%M:%S", "hh24:mmmm:ss"},
      {"%e%j%p%Q", "%e%j%p%Q"},
      {"%%Y", "%%Y"},
      {"YYYY", "YYYY"},
      {"100%", "100%"},
  };
  for (const auto& [in, out] : specifiers)
    EXPECT_EQ(rewrites::snowflake_date_format_to_format_model(in), out) << in;
}

// The conversions between strftime codes and format models, row by row of their tables.
TEST(DateFormatInventory, EveryElement) {
  const std::pair<const char*, const char*> to_model[] = {
      {"%A %a %B %b %G %d %H %m %I %u %M %y %S %z %U %V %W %Y",
       "DAY DY MONTH MON IYYY DD HH MM H12 ID MI YY SS Z %U IW %W YYYY"},
      {"%C %D %e %f %j %p %Z", "%C %D %e %f %j %p %Z"},
  };
  for (const auto& [in, out] : to_model) EXPECT_EQ(rewrites::strftime_to_format_model(in), out);
  const std::pair<const char*, const char*> to_strftime[] = {
      {"HH24MISS MMMM YYYY YY MON HH24 HH12 HH MISS MI MM DD DY SS",
       "%H%M%S %B %Y %y %b %H %I %I %M%S %M %m %d %a %S"},
      {"FF0 FF6 FF7 FF9 FF AM PM TZH TZM", "%f %f %n %n %f %p %p %z "},
      {"hh24:mi dd-mon-yy", "%H:%M %d-%b-%y"},
      {"IYYY-IW ID", "%G-%V %u"},
  };
  for (const auto& [in, out] : to_strftime) EXPECT_EQ(rewrites::format_model_to_strftime(in), out);
}

// The node transform: literals, casts, null order, EXTRACT fields and other dialects' nodes.
TEST(SnowflakeRuleInventory, NodeTransform) {
  const Case cases[] = {
      {"SELECT DATE '2020-01-01', TIME '10:00:00', TIMESTAMP '2020-01-01 00:00:00'", D::Generic,
       D::Snowflake,
       "SELECT CAST('2020-01-01' AS DATE), CAST('10:00:00' AS TIME), CAST('2020-01-01 00:00:00' AS "
       "TIMESTAMP)"},
      {"SELECT DATETIME '2020-01-01 00:00:00'", D::BigQuery, D::Snowflake,
       "SELECT CAST('2020-01-01 00:00:00' AS DATETIME)"},
      {"SELECT a::INT, TRY_CAST(a AS INT)", D::Postgres, D::Snowflake,
       "SELECT CAST(a AS INT), TRY_CAST(a AS INT)"},
      // A zoned TIMESTAMP stays zoned; a DATETIME, which has no zone, stays a TIMESTAMP.
      {"SELECT SAFE_CAST(x AS TIMESTAMP), SAFE_CAST(x AS DATETIME), SAFE_CAST(x AS INT64)",
       D::BigQuery, D::Snowflake,
       "SELECT CAST(x AS TIMESTAMPTZ), CAST(x AS TIMESTAMP), CAST(x AS BIGINT)"},
      {"SELECT CAST(x AS GEOGRAPHY), CAST(x AS GEOMETRY)", D::Generic, D::Snowflake,
       "SELECT TO_GEOGRAPHY(x), TO_GEOMETRY(x)"},
      // The null order is written where the reader's default differs from Snowflake's.
      {"SELECT a FROM t ORDER BY a, b DESC NULLS LAST", D::Generic, D::Snowflake,
       "SELECT a FROM t ORDER BY a, b DESC NULLS LAST"},
      {"SELECT a FROM t ORDER BY a", D::MySql, D::Snowflake,
       "SELECT a FROM t ORDER BY a NULLS FIRST"},
      {"SELECT ROW_NUMBER() OVER (ORDER BY a DESC) FROM t", D::MySql, D::Snowflake,
       "SELECT ROW_NUMBER() OVER (ORDER BY a DESC NULLS LAST) FROM t"},
      {"SELECT EXTRACT(dow FROM d), EXTRACT(doy FROM d), EXTRACT(isodow FROM d), EXTRACT(week "
       "FROM d), EXTRACT(quarter FROM d)",
       D::Generic, D::Snowflake,
       "SELECT DATE_PART(DAYOFWEEK, d), DATE_PART(DAYOFYEAR, d), DATE_PART(DAYOFWEEKISO, d), "
       "DATE_PART(WEEK, d), DATE_PART(QUARTER, d)"},
      // EPOCH alone is no Snowflake part: its seconds are.
      {"SELECT EXTRACT(epoch FROM d), EXTRACT(epoch_seconds FROM d), EXTRACT(dayofmonth FROM d), "
       "EXTRACT(timezone_hour FROM d), EXTRACT(MICROSECOND FROM d)",
       D::Postgres, D::Snowflake,
       "SELECT DATE_PART(EPOCH_SECOND, d), DATE_PART(EPOCH_SECOND, d), DATE_PART(DAY, d), "
       "DATE_PART(TIMEZONE_HOUR, d), DATE_PART(MICROSECOND, d)"},
      // EXTRACT(DATE ...) and EXTRACT(TIME ...) are the casts they mean.
      {"SELECT EXTRACT(DATE FROM ts), EXTRACT(TIME FROM ts)", D::BigQuery, D::Snowflake,
       "SELECT CAST(ts AS DATE), CAST(ts AS TIME)"},
      {"SELECT TIMESTAMPADD(DAY, 1, d), TIMESTAMPDIFF(DAY, a, b)", D::Generic, D::Snowflake,
       "SELECT DATEADD(DAY, 1, d), DATEDIFF(DAY, a, b)"},
      // MySQL counts weekdays from Sunday = 1, Snowflake from Sunday = 0.
      {"SELECT DAYOFWEEK(d), DAYOFMONTH(d), DAYOFYEAR(d), WEEKOFYEAR(d)", D::MySql, D::Snowflake,
       "SELECT (DATE_PART(DAYOFWEEK, d) + 1), DAYOFMONTH(d), DAYOFYEAR(d), WEEK(d)"},
      {"SELECT [1, 2], ARRAY_CONCAT(a, b)", D::BigQuery, D::Snowflake,
       "SELECT [1, 2], ARRAY_CAT(a, b)"},
      {"SELECT STARTS_WITH(s, 'a'), ARRAY_INTERSECT(a, b)", D::Presto, D::Snowflake,
       "SELECT STARTSWITH(s, 'a'), ARRAY_INTERSECTION(a, b)"},
      {"SELECT j->>'$.a'", D::MySql, D::Snowflake, "SELECT JSON_EXTRACT_PATH_TEXT(j, 'a')"},
      {"SELECT STRUCT(1 AS a, 2)", D::BigQuery, D::Snowflake,
       "SELECT OBJECT_CONSTRUCT('a', 1, '_1', 2)"},
      {"SELECT {'a': 1}", D::DuckDb, D::Snowflake, "SELECT OBJECT_CONSTRUCT('a', 1)"},
      {"SELECT (NVL(a, b)), arr[NVL(a, 0)]", D::Snowflake, D::Snowflake,
       "SELECT (COALESCE(a, b)), arr[COALESCE(a, 0)]"},
      {"SELECT * FROM t AT(TIMESTAMP => TO_TIMESTAMP('2020-01-01'))", D::Snowflake, D::Snowflake,
       "SELECT * FROM t AT (TIMESTAMP => CAST('2020-01-01' AS TIMESTAMP))"},
      {"CREATE TABLE t (a INT DEFAULT IFNULL(x, 1), b TEXT, c FLOAT, d DECIMAL)", D::MySql,
       D::Snowflake,
       "CREATE TABLE t (a INT DEFAULT COALESCE(x, 1), b VARCHAR, c DOUBLE, d DECIMAL(38, 0))"},
      {"ALTER TABLE t ADD COLUMN c TEXT", D::MySql, D::Snowflake,
       "ALTER TABLE t ADD COLUMN c VARCHAR"},
  };
  check_all(cases);
  const Refusal refusals[] = {
      {"SELECT EXTRACT(WEEK(MONDAY) FROM d)", D::BigQuery, D::Snowflake,
       "Unsupported: EXTRACT of WEEK(day) is not supported in snowflake"},
      // Typed calls Snowflake has no counterpart of (or one with other arguments: its
      // ARRAY_POSITION takes the value first and counts from 0).
      {"SELECT OVERLAY(s PLACING 'ab' FROM 2 FOR 1) FROM t", D::Generic, D::Snowflake,
       "Unsupported: OVERLAY is not supported in snowflake"},
      {"SELECT ARRAY_POSITION(arr, 1) FROM t", D::Generic, D::Snowflake,
       "Unsupported: ARRAY_POSITION is not supported in snowflake"},
      {"SELECT JSON_VALUE(j, '$.a') FROM t", D::Generic, D::Snowflake,
       "Unsupported: JSON_VALUE is not supported in snowflake"},
      {"SELECT EXPLODE_OUTER(arr) FROM t", D::Generic, D::Snowflake,
       "Unsupported: EXPLODE_OUTER is not supported in snowflake"},
  };
  check_all(refusals);
}

// Intervals as one text of amount and unit, and the type names.
TEST(SnowflakeRuleInventory, IntervalsAndTypes) {
  const Case cases[] = {
      {"SELECT INTERVAL '3 hours', INTERVAL '1.5 d', INTERVAL '10 m', INTERVAL '2 mons', INTERVAL "
       "'5 days 3 hours', INTERVAL '7'",
       D::Postgres, D::Snowflake,
       "SELECT INTERVAL '3 HOUR', INTERVAL '1.5 DAY', INTERVAL '10 MINUTE', INTERVAL '2 mons', "
       "INTERVAL '5 days 3 hours', INTERVAL '7'"},
      {"SELECT INTERVAL '-2 years', INTERVAL '1 y', INTERVAL '1 q', INTERVAL '1 w', INTERVAL '1 "
       "ms', INTERVAL '1 us', INTERVAL '1 ns', INTERVAL '2 nanoseconds', INTERVAL '1 s', INTERVAL "
       "'1 h'",
       D::Postgres, D::Snowflake,
       "SELECT INTERVAL '-2 YEAR', INTERVAL '1 YEAR', INTERVAL '1 QUARTER', INTERVAL '1 WEEK', "
       "INTERVAL '1 MILLISECOND', INTERVAL '1 MICROSECOND', INTERVAL '1 NANOSECOND', INTERVAL '2 "
       "NANOSECOND', INTERVAL '1 SECOND', INTERVAL '1 HOUR'"},
      {"SELECT INTERVAL '2 days', INTERVAL '1 quarter', INTERVAL '3 MONTHS'", D::Snowflake,
       D::Snowflake, "SELECT INTERVAL '2 DAY', INTERVAL '1 QUARTER', INTERVAL '3 MONTH'"},
      // Snowflake reads the unit inside the text only.
      {"SELECT d + INTERVAL 1 DAY", D::MySql, D::Snowflake, "SELECT d + INTERVAL '1 DAY'"},
      {"SELECT INTERVAL '1' DAY", D::Postgres, D::Snowflake, "SELECT INTERVAL '1 DAY'"},
      {"SELECT CAST(x AS FLOAT), CAST(x AS DECIMAL), CAST(x AS DECIMAL(10, 2)), CAST(x AS TEXT)",
       D::Generic, D::Snowflake,
       "SELECT CAST(x AS DOUBLE), CAST(x AS DECIMAL(38, 0)), CAST(x AS DECIMAL(10, 2)), CAST(x AS "
       "VARCHAR)"},
      // Snowflake's structured OBJECT keeps the fields.
      {"SELECT CAST(x AS STRUCT<a INT64>), CAST(x AS BIGDECIMAL), CAST(x AS BIGNUMERIC)",
       D::BigQuery, D::Snowflake,
       "SELECT CAST(x AS OBJECT(a BIGINT)), CAST(x AS DOUBLE), CAST(x AS DOUBLE)"},
      {"SELECT CAST(x AS NVARCHAR(10)), CAST(x AS NVARCHAR)", D::TSql, D::Snowflake,
       "SELECT CAST(x AS VARCHAR(10)), CAST(x AS VARCHAR)"},
      // Teradata's BYTEINT is read as the one-byte integer; Snowflake's TINYINT is its NUMBER.
      {"SELECT CAST(x AS BYTEINT)", D::Teradata, D::Snowflake, "SELECT CAST(x AS TINYINT)"},
      // NUMBER is Snowflake's own name: it stays, with its precision and scale.
      {"SELECT CAST(x AS NUMBER), CAST(x AS NUMBER(10, 2)), CAST(x AS timestamp_ltz), CAST(x AS "
       "TIMESTAMP_NTZ), CAST(x AS TIMESTAMP_TZ)",
       D::Snowflake, D::Snowflake,
       "SELECT CAST(x AS NUMBER), CAST(x AS NUMBER(10, 2)), CAST(x AS TIMESTAMPLTZ), CAST(x AS "
       "TIMESTAMPNTZ), CAST(x AS TIMESTAMPTZ)"},
      {"SELECT CAST(x AS CHARACTER VARYING), CAST(x AS CHAR VARYING), CAST(x AS NCHAR VARYING), "
       "CAST(x AS NVARCHAR2)",
       D::Generic, D::Snowflake,
       "SELECT CAST(x AS VARCHAR), CAST(x AS VARCHAR), CAST(x AS VARCHAR), CAST(x AS VARCHAR)"},
      {"SELECT CAST(x AS SQL_VARCHAR), CAST(x AS SQL_DOUBLE), CAST(x AS NESTED)", D::Generic,
       D::Snowflake, "SELECT CAST(x AS VARCHAR), CAST(x AS DOUBLE), CAST(x AS OBJECT)"},
      {"SELECT CAST(x AS REAL), CAST(x AS BYTEA)", D::Postgres, D::Snowflake,
       "SELECT CAST(x AS DOUBLE), CAST(x AS VARBINARY)"},
  };
  check_all(cases);
}

}  // namespace snowflake_inventory_test
}  // namespace tessoran::rewrites_test
