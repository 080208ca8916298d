// The DuckDB rule inventory: every rule of the DuckDB function, aggregate, type, interval and node
// rewrites, written as SQL in a dialect that has the call (Snowflake, or the generic reader for
// other dialects' names), with DuckDB's output. A call with another argument count than its rule
// takes stays as written. Rows with a comment differ on purpose from a plain reading of the rule.
//
// Rules no SQL text reaches, and why:
// - typed nodes no reader builds from text: UnixMillis, UnixMicros, TimeStrToUnix, TimeToUnix, SHA
//   and ArrayUniqueAgg have their rules in the node transform; SHA1Digest, SHA2Digest, MD5Digest,
//   CosineDistance, Dayname, Monthname and TimestampDiff have none (the plain calls of those names
//   are written as read, and MySQL's TIMESTAMPDIFF has a rule of its own);
// - colon-prefixed projection items (x: a.b) of other dialects are variant paths, rewritten into
//   JSON arrows before their SELECT is visited; DuckDB's own reader reads x: a.b as an alias;
// - the template errors of RANDSTR, ZIPF and BITMAP_CONSTRUCT_AGG: their templates are fixed texts
//   parsed once, and the arguments go in as trees, never as text.
#include <gtest/gtest.h>

#include "ast/all.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/duckdb/duckdb_rules.h"
#include "rewrites/duckdb/duckdb_transform.h"
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace duckdb_inventory_test {

// Name matching, the DATEADD and DATEDIFF units, nanoseconds and weeks.
TEST(DuckdbRuleInventory, RulesFrameAndDateUnits) {
  // A row holds the source text, the dialect that reads it, the dialect that writes it and the
  // expected output. Rule names match in either case, so nvl becomes COALESCE. Quarters and weeks
  // are written as a product of a smaller unit: qtr with 2 gives 2 * 3 = 6 months, wk with 1 gives
  // 1 * 7 = 7 days. Nanoseconds cannot be an interval, since DuckDB's intervals stop at
  // microseconds: the date becomes a whole number of nanoseconds, 5 is added, and the sum is
  // turned back into a timestamp.
  const Case cases[] = {
      {"SELECT nvl(x, y)", D::Generic, D::DuckDb, "SELECT COALESCE(x, y)"},
      // Only the whole name matches.
      {"SELECT NVLX(x, y)", D::Generic, D::DuckDb, "SELECT NVLX(x, y)"},
      {"SELECT DATEADD(qtr, 2, d)", D::Snowflake, D::DuckDb, "SELECT d + INTERVAL (2 * 3) MONTH"},
      {"SELECT DATEADD(wk, 1, d)", D::Snowflake, D::DuckDb, "SELECT d + INTERVAL (1 * 7) DAY"},
      // A unit outside the table counts days.
      {"SELECT DATEADD('fortnight', 1, d)", D::Snowflake, D::DuckDb, "SELECT d + INTERVAL '1' DAY"},
      {"SELECT DATEADD(ns, 5, d)", D::Snowflake, D::DuckDb,
       "SELECT MAKE_TIMESTAMP_NS(EPOCH_NS(CAST(d AS TIMESTAMP_NS)) + 5)"},
      {"SELECT DATEADD(year, 1, d)", D::Snowflake, D::DuckDb, "SELECT d + INTERVAL '1' YEAR"},
      {"SELECT DATEADD(mm, 1, d)", D::Snowflake, D::DuckDb, "SELECT d + INTERVAL '1' MONTH"},
      {"SELECT DATEADD(hh, 1, d)", D::Snowflake, D::DuckDb, "SELECT d + INTERVAL '1' HOUR"},
      {"SELECT DATEADD(mi, 1, d)", D::Snowflake, D::DuckDb, "SELECT d + INTERVAL '1' MINUTE"},
      {"SELECT DATEADD(sec, 1, d)", D::Snowflake, D::DuckDb, "SELECT d + INTERVAL '1' SECOND"},
      {"SELECT DATEADD(ms, 1, d)", D::Snowflake, D::DuckDb, "SELECT d + INTERVAL '1' MILLISECOND"},
      {"SELECT DATEADD(us, 1, d)", D::Snowflake, D::DuckDb, "SELECT d + INTERVAL '1' MICROSECOND"},
      {"SELECT DATEADD(dd, 1, d)", D::Snowflake, D::DuckDb, "SELECT d + INTERVAL '1' DAY"},
      {"SELECT DATEDIFF(week, a, b)", D::Snowflake, D::DuckDb,
       "SELECT DATE_DIFF('WEEK', DATE_TRUNC('WEEK', CAST(a AS DATE)), DATE_TRUNC('WEEK', CAST(b AS "
       "DATE)))"},
      {"SELECT DATEDIFF(ns, a, b)", D::Snowflake, D::DuckDb,
       "SELECT EPOCH_NS(CAST(b AS TIMESTAMP_NS)) - EPOCH_NS(CAST(a AS TIMESTAMP_NS))"},
      {"SELECT DATEDIFF(month, '2020-01-01', b)", D::Snowflake, D::DuckDb,
       "SELECT DATE_DIFF('MONTH', CAST('2020-01-01' AS DATE), b)"},
  };
  // A week difference first cuts both dates back to their Monday, so it counts the week starts
  // between them: from Sunday 2024-01-07 to Monday 2024-01-08 the cut dates are 2024-01-01 and
  // 2024-01-08, one week apart although one day has passed. The arguments come as start, then end,
  // so the nanosecond form subtracts a from b; swapping them would flip the sign. The literal
  // '2020-01-01' is cast so that DATE_DIFF gets a date and not text, while the column b is left
  // alone, as the query does not show its type.
  check_all(cases);
}

// Renames, kept names, conditionals, JSON access, lists and strings.
TEST(DuckdbRuleInventory, RenamesConditionalsJsonAndLists) {
  // Snowflake's DECODE takes two NULLs as equal, which the = of a CASE does not: x = 1 is NULL for
  // a NULL x, so the arm also asks whether both sides are NULL. After x the arguments are read in
  // pairs, and an odd one left at the end is the ELSE: five after x give two arms and 'z', four
  // give two arms and no ELSE. A lone search value has no result to return, so DECODE(x, 1) is
  // kept. An operand such as a AND b needs its parentheses, or = would bind to b alone.
  const Case cases[] = {
      {"SELECT SKEW(x)", D::Generic, D::DuckDb, "SELECT SKEWNESS(x)"},
      {"SELECT MAX_BY(a, b)", D::Generic, D::DuckDb, "SELECT ARG_MAX(a, b)"},
      {"SELECT MIN_BY(a, b)", D::Generic, D::DuckDb, "SELECT ARG_MIN(a, b)"},
      {"SELECT SUBSTR(s, 1, 2)", D::Snowflake, D::DuckDb, "SELECT SUBSTRING(s, 1, 2)"},
      {"SELECT SPLIT(s, ',')", D::Snowflake, D::DuckDb, "SELECT STR_SPLIT(s, ',')"},
      {"SELECT STRING_SPLIT(s, ',')", D::Generic, D::DuckDb, "SELECT STR_SPLIT(s, ',')"},
      {"SELECT STRTOK_TO_ARRAY(s, ',')", D::Snowflake, D::DuckDb, "SELECT STR_SPLIT(s, ',')"},
      {"SELECT REGEXP_SPLIT(s, ',')", D::Snowflake, D::DuckDb, "SELECT STR_SPLIT_REGEX(s, ',')"},
      {"SELECT REGEXP_LIKE(s, 'a')", D::Generic, D::DuckDb, "SELECT REGEXP_MATCHES(s, 'a')"},
      {"SELECT FLATTEN(a)", D::Snowflake, D::DuckDb, "SELECT UNNEST(a)"},
      {"SELECT EXPLODE(a)", D::Generic, D::DuckDb, "SELECT UNNEST(a)"},
      {"SELECT TO_UTF8(s)", D::Generic, D::DuckDb, "SELECT ENCODE(s)"},
      {"SELECT FROM_UTF8(b)", D::Generic, D::DuckDb, "SELECT DECODE(b)"},
      {"SELECT HEX_DECODE_BINARY(s)", D::Snowflake, D::DuckDb, "SELECT UNHEX(s)"},
      {"SELECT EDITDIST3(a, b)", D::Generic, D::DuckDb, "SELECT LEVENSHTEIN(a, b)"},
      {"SELECT ARBITRARY(x)", D::Generic, D::DuckDb, "SELECT ARBITRARY(x)"},
      {"SELECT VAR_SAMP(x)", D::Snowflake, D::DuckDb, "SELECT VARIANCE(x)"},
      {"SELECT VARIANCE_POP(x)", D::Snowflake, D::DuckDb, "SELECT VAR_POP(x)"},
      {"SELECT WEEKISO(d)", D::Snowflake, D::DuckDb, "SELECT WEEKOFYEAR(d)"},
      {"SELECT DAYOFWEEKISO(d), DAYOFWEEK_ISO(d)", D::Snowflake, D::DuckDb,
       "SELECT ISODOW(d), ISODOW(d)"},
      {"SELECT TO_UNIXTIME(ts)", D::Generic, D::DuckDb, "SELECT EPOCH(ts)"},
      {"SELECT UNIX_TIMESTAMP(ts)", D::Generic, D::DuckDb, "SELECT EPOCH(ts)"},
      {"SELECT PARSE_JSON(s)", D::Snowflake, D::DuckDb, "SELECT JSON(s)"},
      {"SELECT ARRAY_SIZE(a)", D::Snowflake, D::DuckDb, "SELECT ARRAY_LENGTH(a)"},
      {"SELECT CARDINALITY(a)", D::Generic, D::DuckDb, "SELECT ARRAY_LENGTH(a)"},
      {"SELECT LIST_CONTAINS(a, 1)", D::Generic, D::DuckDb, "SELECT ARRAY_CONTAINS(a, 1)"},
      {"SELECT ARRAY_CONTAINS(a, 1)", D::Generic, D::DuckDb, "SELECT ARRAY_CONTAINS(a, 1)"},
      // The aggregate keeps DuckDB's own ARRAY_AGG, STRING_AGG and ARBITRARY, which keep
      // their DISTINCT and ORDER BY (a plain list() call would lose them).
      // Snowflake's leaves NULLs out.
      {"SELECT ARRAY_AGG(x)", D::Snowflake, D::DuckDb,
       "SELECT ARRAY_AGG(x) FILTER(WHERE x IS NOT NULL)"},
      {"SELECT ARRAY_AGG(x)", D::Generic, D::DuckDb, "SELECT ARRAY_AGG(x)"},
      {"SELECT ARRAY_CONSTRUCT(1, 2)", D::Snowflake, D::DuckDb, "SELECT LIST_VALUE(1, 2)"},
      {"SELECT STRING_AGG(x, ',')", D::Generic, D::DuckDb, "SELECT STRING_AGG(x, ',')"},
      {"SELECT GROUP_CONCAT(x)", D::Generic, D::DuckDb, "SELECT STRING_AGG(x, ',')"},
      // Nothing to aggregate: kept for the engine to refuse.
      {"SELECT STRING_AGG(), GROUP_CONCAT()", D::Snowflake, D::DuckDb,
       "SELECT STRING_AGG(), GROUP_CONCAT()"},
      {"SELECT FROM_UNIXTIME(x)", D::Generic, D::DuckDb, "SELECT TO_TIMESTAMP(x)"},
      // The error bound is dropped.
      {"SELECT APPROX_DISTINCT(x, 0.1)", D::Generic, D::DuckDb, "SELECT APPROX_COUNT_DISTINCT(x)"},
      {"SELECT APPROX_DISTINCT(x)", D::Generic, D::DuckDb, "SELECT APPROX_COUNT_DISTINCT(x)"},
      // Names kept as DuckDB's own.
      {"SELECT EPOCH(ts), EPOCH_MS(ts), LEAST(a, b), GREATEST(a, b)", D::Generic, D::DuckDb,
       "SELECT EPOCH(ts), EPOCH_MS(ts), LEAST(a, b), GREATEST(a, b)"},
      {"SELECT LISTAGG(x, ',')", D::Snowflake, D::DuckDb, "SELECT STRING_AGG(x, ',')"},
      {"SELECT POSITION('a' IN s)", D::Generic, D::DuckDb, "SELECT STRPOS(s, 'a')"},
      {"SELECT NVL(x, y)", D::Snowflake, D::DuckDb, "SELECT COALESCE(x, y)"},
      // Another argument count stays as written, here and below.
      {"SELECT NVL(x)", D::Snowflake, D::DuckDb, "SELECT NVL(x)"},
      {"SELECT IFNULL(x, y)", D::Generic, D::DuckDb, "SELECT COALESCE(x, y)"},
      {"SELECT ISNULL(x, y)", D::Generic, D::DuckDb, "SELECT COALESCE(x, y)"},
      {"SELECT IFF(a > 1, 'x', 'y')", D::Snowflake, D::DuckDb,
       "SELECT CASE WHEN a > 1 THEN 'x' ELSE 'y' END"},
      {"SELECT NVL2(a, b, c)", D::Snowflake, D::DuckDb,
       "SELECT CASE WHEN NOT a IS NULL THEN b ELSE c END"},
      {"SELECT DECODE(x, 1, 'a', 2, 'b', 'z')", D::Snowflake, D::DuckDb,
       "SELECT CASE WHEN x = 1 OR (x IS NULL AND 1 IS NULL) THEN 'a' WHEN x = 2 OR (x IS NULL AND "
       "2 IS NULL) THEN 'b' ELSE 'z' END"},
      {"SELECT DECODE(x, 1, 'a', 2, 'b')", D::Snowflake, D::DuckDb,
       "SELECT CASE WHEN x = 1 OR (x IS NULL AND 1 IS NULL) THEN 'a' WHEN x = 2 OR (x IS NULL AND "
       "2 IS NULL) THEN 'b' END"},
      {"SELECT DECODE(a AND b, TRUE, 1)", D::Snowflake, D::DuckDb,
       "SELECT CASE WHEN (a AND b) = TRUE OR ((a AND b) IS NULL AND TRUE IS NULL) THEN 1 END"},
      {"SELECT DECODE(x, 1)", D::Snowflake, D::DuckDb, "SELECT DECODE(x, 1)"},
      {"SELECT EQUAL_NULL(a, b)", D::Snowflake, D::DuckDb, "SELECT a IS NOT DISTINCT FROM b"},
      {"SELECT REGR_VALX(y, x)", D::Snowflake, D::DuckDb,
       "SELECT CASE WHEN y IS NULL THEN CAST(NULL AS DOUBLE) ELSE x END"},
      {"SELECT REGR_VALY(y, x)", D::Snowflake, D::DuckDb,
       "SELECT CASE WHEN x IS NULL THEN CAST(NULL AS DOUBLE) ELSE y END"},
      {"SELECT IS_NULL_VALUE(v)", D::Snowflake, D::DuckDb, "SELECT JSON_TYPE(v) = 'NULL'"},
      {"SELECT GET(v, 0)", D::Snowflake, D::DuckDb, "SELECT v[1]"},
      // A map is indexed by its key; a list from 1.
      {"SELECT GET(CAST(m AS MAP(TEXT, INT)), 0)", D::Snowflake, D::DuckDb,
       "SELECT CAST(m AS MAP(TEXT, INT))[0]"},
      {"SELECT GET(v, 'k')", D::Snowflake, D::DuckDb, "SELECT v -> '$.k'"},
      {"SELECT GET(v, k)", D::Snowflake, D::DuckDb, "SELECT v -> k"},
      {"SELECT JSON_EXTRACT(j, '$.a')", D::Generic, D::DuckDb, "SELECT j -> '$.a'"},
      // One arrow per key: keeping only the first key would read another value.
      {"SELECT JSON_EXTRACT_PATH(j, 'a', 'b')", D::Generic, D::DuckDb, "SELECT j -> 'a' -> 'b'"},
      {"SELECT JSON_EXTRACT_STRING(j, '$.a')", D::Generic, D::DuckDb, "SELECT j ->> '$.a'"},
      {"SELECT JSON_EXTRACT_PATH_TEXT(j, 'a')", D::Snowflake, D::DuckDb, "SELECT j ->> '$.a'"},
      {"SELECT ARRAY(SELECT 1)", D::Generic, D::DuckDb, "SELECT ARRAY(SELECT 1)"},
      {"SELECT ARRAY(1, 2)", D::Generic, D::DuckDb, "SELECT [1, 2]"},
      {"SELECT LIST_VALUE(1, 2)", D::Generic, D::DuckDb, "SELECT [1, 2]"},
      {"SELECT ARRAY_SORT(a, TRUE)", D::Snowflake, D::DuckDb, "SELECT ARRAY_SORT(a)"},
      {"SELECT ARRAY_SORT()", D::Snowflake, D::DuckDb, "SELECT ARRAY_SORT()"},
      {"SELECT STRUCT_PACK(a := 1, 2)", D::Generic, D::DuckDb, "SELECT {'a': 1, '_1': 2}"},
      {"SELECT RANGE(5)", D::Generic, D::DuckDb, "SELECT RANGE(0, 5)"},
      {"SELECT GENERATE_SERIES(5)", D::Generic, D::DuckDb, "SELECT GENERATE_SERIES(0, 5)"},
      {"SELECT LEN(s)", D::Snowflake, D::DuckDb, "SELECT LENGTH(s)"},
      {"SELECT REPLACE(s, 'a')", D::Snowflake, D::DuckDb, "SELECT REPLACE(s, 'a', '')"},
      {"SELECT TO_HEX(x)", D::Generic, D::DuckDb, "SELECT LOWER(HEX(x))"},
      {"SELECT REGEXP_EXTRACT(s, p, 0)", D::Snowflake, D::DuckDb, "SELECT REGEXP_EXTRACT(s, p)"},
      {"SELECT REGEXP_EXTRACT(s, p, 1)", D::Snowflake, D::DuckDb, "SELECT REGEXP_EXTRACT(s, p, 1)"},
  };
  // GET counts a list from 0 and DuckDB from 1, so the literal 0 becomes [1]; the cast to MAP
  // shows the other type, whose key 0 must not be shifted. A literal text key becomes a path, 'k'
  // to '$.k', but a column k goes to the arrow as it is. The unnamed second field of STRUCT_PACK
  // is named by its position counted from 0, hence _1. RANGE and GENERATE_SERIES with one argument
  // get their start 0 written out. LOWER is added to TO_HEX because DuckDB's HEX gives capital
  // digits. Group 0 is the default of REGEXP_EXTRACT and is dropped; group 1 stays.
  check_all(cases);
}

// Current values, date formats and parsing, numbers, booleans and bits.
TEST(DuckdbRuleInventory, DatesNumbersBooleansAndBits) {
  // MAKE_TIME is written for literal parts within range, such as 12, 30, 15, because it raises an
  // error for an hour of 25. The long form adds the parts to midnight as seconds: 25 * 3600 =
  // 90000, and a TIME wraps after 86400, which leaves 3600 seconds, or 01:00:00. A column h may
  // hold such an hour, so it takes the long form as well. A fourth part counts nanoseconds and is
  // divided by 1000000000.0, so 500000000 adds half a second. Two parts match no rule and the call
  // is kept.
  const Case cases[] = {
      {"SELECT NOW(3)", D::Generic, D::DuckDb, "SELECT CURRENT_TIMESTAMP"},
      {"SELECT GETDATE()", D::Snowflake, D::DuckDb, "SELECT CURRENT_TIMESTAMP"},
      {"SELECT CURRENT_DATE()", D::Snowflake, D::DuckDb, "SELECT CURRENT_DATE"},
      // A number of days, added to the date as a DATE (a timestamp plus an integer fails).
      {"SELECT DATE_ADD(d, x)", D::Generic, D::DuckDb, "SELECT CAST(d AS DATE) + x"},
      {"SELECT DATE_SUB(d, x)", D::Generic, D::DuckDb, "SELECT CAST(d AS DATE) - x"},
      {"SELECT TO_DATE(s)", D::Snowflake, D::DuckDb, "SELECT CAST(s AS DATE)"},
      {"SELECT TO_DATE(s, 'YYYY-MM-DD')", D::Snowflake, D::DuckDb,
       "SELECT CAST(STRPTIME(s, '%Y-%m-%d') AS DATE)"},
      {"SELECT TO_DATE(s, 'YYYY-MM-DD', 'extra')", D::Snowflake, D::DuckDb,
       "SELECT TO_DATE(s, 'YYYY-MM-DD', 'extra')"},
      {"SELECT TO_CHAR(ts)", D::Snowflake, D::DuckDb, "SELECT TO_CHAR(ts)"},
      {"SELECT TO_CHAR(ts, '%F')", D::Generic, D::DuckDb, "SELECT STRFTIME(ts, '%Y-%m-%d')"},
      {"SELECT DATE_FORMAT(ts, '%T')", D::Generic, D::DuckDb, "SELECT STRFTIME(ts, '%H:%M:%S')"},
      {"SELECT FORMAT_DATE(ts, '%F')", D::Generic, D::DuckDb, "SELECT STRFTIME(ts, '%Y-%m-%d')"},
      {"SELECT DATE_PARSE(s, '%F %T')", D::Generic, D::DuckDb,
       "SELECT STRPTIME(s, '%Y-%m-%d %H:%M:%S')"},
      {"SELECT FROM_ISO8601_TIMESTAMP(s)", D::Generic, D::DuckDb, "SELECT CAST(s AS TIMESTAMPTZ)"},
      {"SELECT YEAROFWEEK(d)", D::Snowflake, D::DuckDb, "SELECT EXTRACT(ISOYEAR FROM d)"},
      {"SELECT YEAROFWEEKISO(d)", D::Snowflake, D::DuckDb, "SELECT EXTRACT(ISOYEAR FROM d)"},
      {"SELECT TIME_FROM_PARTS(12, 30, 15)", D::Snowflake, D::DuckDb,
       "SELECT MAKE_TIME(12, 30, 15)"},
      // Parts out of range carry over, as in the source.
      {"SELECT TIME_FROM_PARTS(25, 0, 0)", D::Snowflake, D::DuckDb,
       "SELECT CAST('00:00:00' AS TIME) + INTERVAL ((25 * 3600) + (0 * 60) + 0) SECOND"},
      {"SELECT TIMEFROMPARTS(h, 0, 0)", D::Snowflake, D::DuckDb,
       "SELECT CAST('00:00:00' AS TIME) + INTERVAL ((h * 3600) + (0 * 60) + 0) SECOND"},
      {"SELECT TIME_FROM_PARTS(h, m, s, ns)", D::Snowflake, D::DuckDb,
       "SELECT CAST('00:00:00' AS TIME) + INTERVAL ((h * 3600) + (m * 60) + s + (ns / "
       "1000000000.0)) SECOND"},
      {"SELECT TIME_FROM_PARTS(h, m)", D::Snowflake, D::DuckDb, "SELECT TIME_FROM_PARTS(h, m)"},
      {"SELECT SQUARE(x)", D::Snowflake, D::DuckDb, "SELECT POWER(x, 2)"},
      {"SELECT CEILING(x)", D::Snowflake, D::DuckDb, "SELECT CEIL(x)"},
      {"SELECT CEILING(x, 2.0)", D::Snowflake, D::DuckDb,
       "SELECT ROUND(CEIL(x * POWER(10, CAST(2.0 AS INT))) / POWER(10, CAST(2.0 AS INT)), CAST(2.0 "
       "AS INT))"},
      {"SELECT CEILING(a + b, 2)", D::Snowflake, D::DuckDb,
       "SELECT ROUND(CEIL((a + b) * POWER(10, 2)) / POWER(10, 2), 2)"},
      {"SELECT TRY_TO_DOUBLE(x)", D::Snowflake, D::DuckDb, "SELECT TRY_CAST(x AS DOUBLE)"},
      {"SELECT TRY_TO_NUMBER(x)", D::Snowflake, D::DuckDb, "SELECT TRY_CAST(x AS DECIMAL(38, 0))"},
      {"SELECT TRY_TO_NUMERIC(x)", D::Snowflake, D::DuckDb, "SELECT TRY_CAST(x AS DECIMAL(38, 0))"},
      {"SELECT TRY_TO_DECIMAL(x)", D::Snowflake, D::DuckDb, "SELECT TRY_CAST(x AS DECIMAL(38, 0))"},
      {"SELECT BITMAP_BIT_POSITION(x)", D::Snowflake, D::DuckDb,
       "SELECT (CASE WHEN x > 0 THEN x - 1 ELSE ABS(x) END) % 32768"},
      {"SELECT NORMAL(0, 1, RANDOM())", D::Snowflake, D::DuckDb,
       "SELECT 0 + (1 * SQRT(-2 * LN(GREATEST(RANDOM(), 1e-10))) * COS(2 * PI() * RANDOM()))"},
      {"SELECT NORMAL(0, 1, 42)", D::Snowflake, D::DuckDb,
       "SELECT 0 + (1 * SQRT(-2 * LN(GREATEST((ABS(HASH(42)) % 1000000) / 1000000.0, 1e-10))) * "
       "COS(2 * PI() * ((ABS(HASH(42 + 1)) % 1000000) / 1000000.0)))"},
      {"SELECT BOOLOR(a, b)", D::Snowflake, D::DuckDb, "SELECT ((a) OR (b))"},
      {"SELECT BOOLNOT(a)", D::Snowflake, D::DuckDb, "SELECT NOT (a)"},
      {"SELECT LOGICAL_OR(x)", D::Generic, D::DuckDb, "SELECT BOOL_OR(CAST(x AS BOOLEAN))"},
      {"SELECT BOOLOR_AGG(x)", D::Snowflake, D::DuckDb, "SELECT BOOL_OR(CAST(x AS BOOLEAN))"},
      {"SELECT LOGICAL_AND(x)", D::Generic, D::DuckDb, "SELECT BOOL_AND(CAST(x AS BOOLEAN))"},
      {"SELECT BITAND(a << 1, b)", D::Snowflake, D::DuckDb, "SELECT (a << 1) & b"},
      {"SELECT BITOR(a, b >> 2)", D::Snowflake, D::DuckDb, "SELECT a | (b >> 2)"},
      {"SELECT BITXOR(a << 1, b)", D::Snowflake, D::DuckDb, "SELECT XOR((a << 1), b)"},
      {"SELECT BITNOT(a)", D::Snowflake, D::DuckDb, "SELECT ~(a)"},
      {"SELECT BITSHIFTRIGHT(CAST(x AS BINARY), 2)", D::Snowflake, D::DuckDb,
       "SELECT CAST(CAST(CAST(x AS BLOB) AS BIT) >> 2 AS BLOB)"},
      {"SELECT BITSHIFTRIGHT(5, 1)", D::Snowflake, D::DuckDb, "SELECT CAST(5 AS INT128) >> 1"},
  };
  // CEILING with a scale moves the decimal point: 1.234 with scale 2 becomes CEIL(123.4) = 124,
  // then 124 / 100 = 1.24, and the outer ROUND removes floating-point residue. BITMAP_BIT_POSITION
  // counts positive values from 1: 1 gives 0, 32768 gives 32767, and 32769 starts again at 0.
  // NORMAL is the Box-Muller transform. GREATEST with 1e-10 keeps LN away from 0, whose logarithm
  // is undefined, and a fixed seed hashes 42 for one draw and 42 + 1 for the other, since two
  // equal draws would tie the radius to the angle.
  check_all(cases);
}

// Parsers with and without a format, dates and timestamps from parts, zones.
TEST(DuckdbRuleInventory, DateConstructionParsingAndZones) {
  // The TRY_ names must give NULL for text that does not parse, so they are built on TRY_CAST or
  // TRY_STRPTIME; TO_TIME and DATE use CAST and STRPTIME, which raise an error. TO_TIMESTAMP's
  // second argument has two meanings, told apart by its literal: text is a format, a number is a
  // scale. With scale 3, x = 1500 is 1500 / 10^3 = 1.5 seconds after the epoch, and AT TIME ZONE
  // 'UTC' turns DuckDB's zoned result into a plain timestamp. PARSE_TIMESTAMP takes the format
  // first and STRPTIME the text first, so the two change places.
  const Case cases[] = {
      {"SELECT TRY_TO_DATE('2024-01-02')", D::Snowflake, D::DuckDb,
       "SELECT TRY_CAST('2024-01-02' AS DATE)"},
      {"SELECT TRY_TO_DATE(s, 'YYYY-MM-DD')", D::Snowflake, D::DuckDb,
       "SELECT CAST(CAST(TRY_STRPTIME(s, '%Y-%m-%d') AS TIMESTAMP) AS DATE)"},
      {"SELECT TRY_TO_TIME(s)", D::Snowflake, D::DuckDb, "SELECT TRY_CAST(s AS TIME)"},
      {"SELECT TRY_TO_TIME(s, 'HH24:MI')", D::Snowflake, D::DuckDb,
       "SELECT TRY_CAST(TRY_STRPTIME(s, '%H:%M') AS TIME)"},
      {"SELECT TRY_TO_TIMESTAMP(s)", D::Snowflake, D::DuckDb, "SELECT TRY_CAST(s AS TIMESTAMP)"},
      {"SELECT TRY_TO_TIMESTAMP(s, 'YYYY-MM-DD HH24:MI:SS')", D::Snowflake, D::DuckDb,
       "SELECT CAST(TRY_STRPTIME(s, '%Y-%m-%d %H:%M:%S') AS TIMESTAMP)"},
      {"SELECT TO_TIME(s)", D::Snowflake, D::DuckDb, "SELECT CAST(s AS TIME)"},
      {"SELECT TO_TIME(s, 'HH24:MI')", D::Snowflake, D::DuckDb,
       "SELECT CAST(STRPTIME(s, '%H:%M') AS TIME)"},
      {"SELECT DATE(s)", D::Generic, D::DuckDb, "SELECT CAST(s AS DATE)"},
      {"SELECT DATE(s, 'YYYY-MM-DD')", D::Generic, D::DuckDb,
       "SELECT CAST(STRPTIME(s, '%Y-%m-%d') AS DATE)"},
      {"SELECT DATE(y, m, d)", D::Generic, D::DuckDb, "SELECT MAKE_DATE(y, m, d)"},
      {"SELECT DATE(a, b, c, d)", D::Generic, D::DuckDb, "SELECT DATE(a, b, c, d)"},
      {"SELECT TIME(h, m, s)", D::Generic, D::DuckDb, "SELECT MAKE_TIME(h, m, s)"},
      {"SELECT TIME(h, m)", D::Generic, D::DuckDb, "SELECT TIME(h, m)"},
      {"SELECT TIMESTAMP(s)", D::Generic, D::DuckDb, "SELECT CAST(s AS TIMESTAMPTZ)"},
      {"SELECT TIMESTAMP(s, z)", D::Generic, D::DuckDb, "SELECT TIMESTAMP(s, z)"},
      {"SELECT DATETIME(y, mo, d, h, mi, s)", D::Generic, D::DuckDb,
       "SELECT MAKE_TIMESTAMP(y, mo, d, h, mi, s)"},
      {"SELECT DATETIME(y, mo, d, h, mi)", D::Generic, D::DuckDb,
       "SELECT DATETIME(y, mo, d, h, mi)"},
      // A scale: units of 10^-3 seconds since the epoch, in UTC.
      {"SELECT TO_TIMESTAMP(x, 3)", D::Snowflake, D::DuckDb,
       "SELECT TO_TIMESTAMP(x / POWER(10, 3)) AT TIME ZONE 'UTC'"},
      {"SELECT TO_TIMESTAMP(s, 'YYYY-MM-DD')", D::Snowflake, D::DuckDb,
       "SELECT STRPTIME(s, '%Y-%m-%d')"},
      {"SELECT TO_TIMESTAMP_NTZ(x, 3)", D::Snowflake, D::DuckDb,
       "SELECT TO_TIMESTAMP(x / POWER(10, 3)) AT TIME ZONE 'UTC'"},
      {"SELECT TO_TIMESTAMP(a, b, c)", D::Snowflake, D::DuckDb, "SELECT TO_TIMESTAMP(a, b, c)"},
      {"SELECT PARSE_TIMESTAMP('%Y-%m-%d %H:%M:%E6S', s, 'UTC')", D::Generic, D::DuckDb,
       "SELECT STRPTIME(s, '%Y-%m-%d %H:%M:%S.%f')"},
      {"SELECT UNIX_DATE(d)", D::Generic, D::DuckDb,
       "SELECT DATE_DIFF('DAY', CAST('1970-01-01' AS DATE), d)"},
      {"SELECT SYSDATE()", D::Snowflake, D::DuckDb, "SELECT CURRENT_TIMESTAMP AT TIME ZONE 'UTC'"},
      // Without a source zone the value is an instant (TIMESTAMPTZ) shown in the target zone; a
      // plain timestamp read in the target zone would shift nothing.
      {"SELECT CONVERT_TIMEZONE('America/New_York', ts)", D::Snowflake, D::DuckDb,
       "SELECT CAST(ts AS TIMESTAMPTZ) AT TIME ZONE 'America/New_York'"},
      {"SELECT CONVERT_TIMEZONE('UTC', 'America/New_York', ts)", D::Snowflake, D::DuckDb,
       "SELECT CAST(ts AS TIMESTAMP) AT TIME ZONE 'UTC' AT TIME ZONE 'America/New_York'"},
      {"SELECT CONVERT_TIMEZONE(ts)", D::Snowflake, D::DuckDb, "SELECT CONVERT_TIMEZONE(ts)"},
      {"SELECT DATE_FROM_PARTS(2024, a + 1, 5)", D::Snowflake, D::DuckDb,
       "SELECT CAST(MAKE_DATE(2024, 1, 1) + INTERVAL ((a + 1) - 1) MONTH + INTERVAL (5 - 1) DAY AS "
       "DATE)"},
      {"SELECT DATEFROMPARTS(y, m, d)", D::Snowflake, D::DuckDb,
       "SELECT CAST(MAKE_DATE(y, 1, 1) + INTERVAL (m - 1) MONTH + INTERVAL (d - 1) DAY AS DATE)"},
      {"SELECT TIMESTAMP_FROM_PARTS(2024, 1, 2, 3, 4, 5)", D::Snowflake, D::DuckDb,
       "SELECT MAKE_TIMESTAMP(2024, 1, 2, 3, 4, 5)"},
      {"SELECT TIMESTAMPFROMPARTS(d, t)", D::Snowflake, D::DuckDb, "SELECT d + t"},
      {"SELECT TIMESTAMP_NTZ_FROM_PARTS(d, t)", D::Snowflake, D::DuckDb, "SELECT d + t"},
      {"SELECT TIMESTAMP_LTZ_FROM_PARTS(2024, 1, 2, 3, 4, 5)", D::Snowflake, D::DuckDb,
       "SELECT CAST(MAKE_TIMESTAMP(2024, 1, 2, 3, 4, 5) AS TIMESTAMPTZ)"},
      {"SELECT TIMESTAMP_TZ_FROM_PARTS(2024, 1, 2, 3, 4, 5, 0, 'UTC')", D::Snowflake, D::DuckDb,
       "SELECT MAKE_TIMESTAMP(2024, 1, 2, 3, 4, 5) AT TIME ZONE 'UTC'"},
      {"SELECT TIMESTAMP_TZ_FROM_PARTS(2024, 1, 2, 3, 4, 5)", D::Snowflake, D::DuckDb,
       "SELECT TIMESTAMP_TZ_FROM_PARTS(2024, 1, 2, 3, 4, 5)"},
  };
  // DATE_FROM_PARTS accepts months and days out of range, which MAKE_DATE rejects, so the year
  // alone goes into MAKE_DATE and the rest is added as offsets from 1 January. For 2024, 14, 1 the
  // offsets are 13 months and 0 days, which gives 2025-02-01. The cast to DATE is needed because a
  // date plus an interval is a timestamp in DuckDB. CONVERT_TIMEZONE with three arguments applies
  // AT TIME ZONE twice, and the order matters: the first reads the plain timestamp as UTC and
  // gives an instant, the second shows that instant in New York.
  check_all(cases);
}

// Date arithmetic, month ends, weekdays, period ends and time slices.
TEST(DuckdbRuleInventory, DateArithmeticAndCalendar) {
  // ADD_MONTHS keeps the last day of a month a last day: 2024-02-29 plus one month is 2024-03-31,
  // where the interval alone gives 2024-03-29. The CASE therefore compares the date with its own
  // LAST_DAY and, if they agree, takes LAST_DAY of the sum. A fractional count is rounded first,
  // 1.5 to 2 and -1.5 to -2, and goes through TO_MONTHS. A cast to DECIMAL(4, 1) announces a
  // possible fraction and is treated alike, while a bare column n is used as it is. The outer cast
  // to DATE appears where the query shows the input is a DATE.
  const Case cases[] = {
      {"SELECT TIMEADD(hour, 1, t)", D::Generic, D::DuckDb, "SELECT t + INTERVAL '1' HOUR"},
      {"SELECT TIMESTAMPADD(minute, 5, ts)", D::Generic, D::DuckDb,
       "SELECT ts + INTERVAL '5' MINUTE"},
      {"SELECT DATEADD(day, 1, d, x)", D::Snowflake, D::DuckDb, "SELECT DATEADD(day, 1, d, x)"},
      {"SELECT DATE_PART(year, d, 1)", D::Snowflake, D::DuckDb, "SELECT DATE_PART(year, d, 1)"},
      {"SELECT TIMEDIFF(second, a, b)", D::Generic, D::DuckDb, "SELECT DATE_DIFF('SECOND', a, b)"},
      // TIMESTAMPDIFF counts whole units elapsed.
      {"SELECT TIMESTAMPDIFF(day, a, b)", D::Generic, D::DuckDb,
       "SELECT DATE_SUB('DAY', CAST(a AS TIMESTAMP), CAST(b AS TIMESTAMP))"},
      // DATEDIFF(end, start) counts days; DuckDB's DATEDIFF takes a unit first.
      {"SELECT DATEDIFF(a, b)", D::Snowflake, D::DuckDb,
       "SELECT DATE_DIFF('DAY', CAST(b AS DATE), CAST(a AS DATE))"},
      {"SELECT DATE_PART(dow, d)", D::Snowflake, D::DuckDb, "SELECT EXTRACT(DAYOFWEEK FROM d)"},
      {"SELECT DATEPART(year, d)", D::Snowflake, D::DuckDb, "SELECT EXTRACT(YEAR FROM d)"},
      {"SELECT ADD_MONTHS('2024-01-31', 1)", D::Snowflake, D::DuckDb,
       "SELECT CASE WHEN LAST_DAY(CAST('2024-01-31' AS TIMESTAMP)) = CAST('2024-01-31' AS "
       "TIMESTAMP) THEN LAST_DAY(CAST('2024-01-31' AS TIMESTAMP) + INTERVAL '1' MONTH) ELSE "
       "CAST('2024-01-31' AS TIMESTAMP) + INTERVAL '1' MONTH END"},
      {"SELECT ADD_MONTHS(d, -2)", D::Snowflake, D::DuckDb,
       "SELECT CASE WHEN LAST_DAY(d) = d THEN LAST_DAY(d + INTERVAL (-2) MONTH) ELSE d + INTERVAL "
       "(-2) MONTH END"},
      {"SELECT ADD_MONTHS(d, 1.5)", D::Snowflake, D::DuckDb,
       "SELECT CASE WHEN LAST_DAY(d) = d THEN LAST_DAY(d + TO_MONTHS(CAST(ROUND(1.5) AS INT))) "
       "ELSE d + TO_MONTHS(CAST(ROUND(1.5) AS INT)) END"},
      {"SELECT ADD_MONTHS(d, -1.5)", D::Snowflake, D::DuckDb,
       "SELECT CASE WHEN LAST_DAY(d) = d THEN LAST_DAY(d + TO_MONTHS(CAST(ROUND(-1.5) AS INT))) "
       "ELSE d + TO_MONTHS(CAST(ROUND(-1.5) AS INT)) END"},
      {"SELECT ADD_MONTHS(d, CAST(n AS DECIMAL(4, 1)))", D::Snowflake, D::DuckDb,
       "SELECT CASE WHEN LAST_DAY(d) = d THEN LAST_DAY(d + TO_MONTHS(CAST(ROUND(CAST(n AS "
       "DECIMAL(4, 1))) AS INT))) ELSE d + TO_MONTHS(CAST(ROUND(CAST(n AS DECIMAL(4, 1))) AS INT)) "
       "END"},
      {"SELECT ADD_MONTHS(d, NULL)", D::Snowflake, D::DuckDb,
       "SELECT CASE WHEN LAST_DAY(d) = d THEN LAST_DAY(d + INTERVAL (NULL) MONTH) ELSE d + "
       "INTERVAL (NULL) MONTH END"},
      {"SELECT ADD_MONTHS(CAST(x AS DATE), 1)", D::Snowflake, D::DuckDb,
       "SELECT CAST(CASE WHEN LAST_DAY(CAST(x AS DATE)) = CAST(x AS DATE) THEN LAST_DAY(CAST(x AS "
       "DATE) + INTERVAL '1' MONTH) ELSE CAST(x AS DATE) + INTERVAL '1' MONTH END AS DATE)"},
      {"SELECT ADD_MONTHS(d, n)", D::Snowflake, D::DuckDb,
       "SELECT CASE WHEN LAST_DAY(d) = d THEN LAST_DAY(d + INTERVAL n MONTH) ELSE d + INTERVAL n "
       "MONTH END"},
      {"SELECT LAST_DAY(d, year)", D::Snowflake, D::DuckDb,
       "SELECT MAKE_DATE(EXTRACT(YEAR FROM d), 12, 31)"},
      {"SELECT LAST_DAY(d, quarter)", D::Snowflake, D::DuckDb,
       "SELECT LAST_DAY(MAKE_DATE(EXTRACT(YEAR FROM d), EXTRACT(QUARTER FROM d) * 3, 1))"},
      {"SELECT LAST_DAY(d, month)", D::Snowflake, D::DuckDb, "SELECT LAST_DAY(d)"},
      {"SELECT LAST_DAY(d, week)", D::Snowflake, D::DuckDb,
       "SELECT CAST(d + INTERVAL ((7 - EXTRACT(DAYOFWEEK FROM d)) % 7) DAY AS DATE)"},
      // The reader takes the unit word as the unit: DuckDB's LAST_DAY has one argument.
      {"SELECT LAST_DAY(d, 'month')", D::Snowflake, D::DuckDb, "SELECT LAST_DAY(d)"},
      {"SELECT LAST_DAY(d)", D::Snowflake, D::DuckDb, "SELECT LAST_DAY(d)"},
      {"SELECT NEXT_DAY(d, 'friday')", D::Snowflake, D::DuckDb,
       "SELECT CAST(d + INTERVAL ((((5 - ISODOW(d)) + 6) % 7) + 1) DAY AS DATE)"},
      {"SELECT NEXT_DAY(d, 'F')", D::Snowflake, D::DuckDb,
       "SELECT CAST(d + INTERVAL ((((CASE WHEN STARTS_WITH(UPPER('F'), 'MO') THEN 1 WHEN "
       "STARTS_WITH(UPPER('F'), 'TU') THEN 2 WHEN STARTS_WITH(UPPER('F'), 'WE') THEN 3 WHEN "
       "STARTS_WITH(UPPER('F'), 'TH') THEN 4 WHEN STARTS_WITH(UPPER('F'), 'FR') THEN 5 WHEN "
       "STARTS_WITH(UPPER('F'), 'SA') THEN 6 WHEN STARTS_WITH(UPPER('F'), 'SU') THEN 7 END - "
       "ISODOW(d)) + 6) % 7) + 1) DAY AS DATE)"},
      {"SELECT NEXT_DAY(d, w)", D::Snowflake, D::DuckDb,
       "SELECT CAST(d + INTERVAL ((((CASE WHEN STARTS_WITH(UPPER(w), 'MO') THEN 1 WHEN "
       "STARTS_WITH(UPPER(w), 'TU') THEN 2 WHEN STARTS_WITH(UPPER(w), 'WE') THEN 3 WHEN "
       "STARTS_WITH(UPPER(w), 'TH') THEN 4 WHEN STARTS_WITH(UPPER(w), 'FR') THEN 5 WHEN "
       "STARTS_WITH(UPPER(w), 'SA') THEN 6 WHEN STARTS_WITH(UPPER(w), 'SU') THEN 7 END - "
       "ISODOW(d)) + 6) % 7) + 1) DAY AS DATE)"},
      {"SELECT PREVIOUS_DAY(d, 'mo')", D::Snowflake, D::DuckDb,
       "SELECT CAST(d - INTERVAL ((((ISODOW(d) - 1) + 6) % 7) + 1) DAY AS DATE)"},
      {"SELECT TIME_SLICE(ts, 15, 'MINUTE')", D::Snowflake, D::DuckDb,
       "SELECT TIME_BUCKET(INTERVAL '15' MINUTE, ts)"},
      {"SELECT TIME_SLICE(ts, 1, 'DAY', 'end')", D::Snowflake, D::DuckDb,
       "SELECT TIME_BUCKET(INTERVAL '1' DAY, ts) + INTERVAL '1' DAY"},
      {"SELECT TIME_SLICE(CAST(d AS DATE), 1, 'DAY', 'END')", D::Snowflake, D::DuckDb,
       "SELECT CAST(TIME_BUCKET(INTERVAL '1' DAY, CAST(d AS DATE)) + INTERVAL '1' DAY AS DATE)"},
      {"SELECT TIME_SLICE(ts, 1, 'MILLISECOND')", D::Snowflake, D::DuckDb,
       "SELECT TIME_BUCKET(INTERVAL '1' DAY, ts)"},
      {"SELECT TIME_SLICE(ts, 1, 'YEAR')", D::Snowflake, D::DuckDb,
       "SELECT TIME_BUCKET(INTERVAL '1' YEAR, ts)"},
      {"SELECT TIME_SLICE(ts, 1, 'QUARTER')", D::Snowflake, D::DuckDb,
       "SELECT TIME_BUCKET(INTERVAL '1' QUARTER, ts)"},
      {"SELECT TIME_SLICE(ts, 1, 'MONTH')", D::Snowflake, D::DuckDb,
       "SELECT TIME_BUCKET(INTERVAL '1' MONTH, ts)"},
      {"SELECT TIME_SLICE(ts, 1, 'WEEK')", D::Snowflake, D::DuckDb,
       "SELECT TIME_BUCKET(INTERVAL '1' WEEK, ts)"},
      {"SELECT TIME_SLICE(ts, 1, 'HOUR')", D::Snowflake, D::DuckDb,
       "SELECT TIME_BUCKET(INTERVAL '1' HOUR, ts)"},
      {"SELECT TIME_SLICE(ts, 1, 'SECOND')", D::Snowflake, D::DuckDb,
       "SELECT TIME_BUCKET(INTERVAL '1' SECOND, ts)"},
      {"SELECT TIME_SLICE(ts, 1)", D::Snowflake, D::DuckDb, "SELECT TIME_SLICE(ts, 1)"},
  };
  // NEXT_DAY must move by 1 to 7 days, never 0. For Friday, number 5, a Thursday gives ((5 - 4) +
  // 6) % 7 + 1 = 1 and a Friday gives (0 + 6) % 7 + 1 = 7. The 6 also keeps the dividend from
  // going negative, as the smallest difference is -6. PREVIOUS_DAY swaps the subtraction. A
  // weekday not known from the literal is looked up by its first two letters when the query runs;
  // 'F' matches no arm and gives NULL. LAST_DAY of a quarter uses its third month: quarter 2 gives
  // 2 * 3 = 6, so 30 June.
  check_all(cases);
}

// Division by zero, zero and NULL substitution, booleans, rounding and shifts.
TEST(DuckdbRuleInventory, NumericBooleanAndNullSafe) {
  // The three divisions differ in their treatment of NULL. DIV0 gives 0 for a zero divisor unless
  // the dividend is NULL: then the test fails and the ELSE yields NULL. A NULL divisor also ends
  // there, as b = 0 is not true. DIV0NULL asks for b IS NULL as well and gives 0 for it.
  // SAFE_DIVIDE gives NULL in place of 0. TO_BOOLEAN tests the words ON and OFF before its cast
  // and raises an error for NaN and infinity, while TRY_TO_BOOLEAN ends in TRY_CAST, so text it
  // cannot read becomes NULL.
  const Case cases[] = {
      {"SELECT DIV0(1, 0)", D::Snowflake, D::DuckDb,
       "SELECT CASE WHEN 0 = 0 AND NOT 1 IS NULL THEN 0 ELSE 1 / 0 END"},
      {"SELECT DIV0(a)", D::Snowflake, D::DuckDb, "SELECT DIV0(a)"},
      {"SELECT DIV0NULL(a, b)", D::Snowflake, D::DuckDb,
       "SELECT CASE WHEN b = 0 OR b IS NULL THEN 0 ELSE a / b END"},
      {"SELECT SAFE_DIVIDE(a, b)", D::Generic, D::DuckDb,
       "SELECT CASE WHEN b <> 0 THEN a / b ELSE NULL END"},
      {"SELECT ZEROIFNULL(x)", D::Snowflake, D::DuckDb,
       "SELECT CASE WHEN x IS NULL THEN 0 ELSE x END"},
      {"SELECT ZEROIFNULL(x, y)", D::Snowflake, D::DuckDb, "SELECT ZEROIFNULL(x, y)"},
      {"SELECT NULLIFZERO(x)", D::Snowflake, D::DuckDb,
       "SELECT CASE WHEN x = 0 THEN NULL ELSE x END"},
      {"SELECT NULLIFZERO(x, y)", D::Snowflake, D::DuckDb, "SELECT NULLIFZERO(x, y)"},
      {"SELECT TO_DOUBLE(x)", D::Snowflake, D::DuckDb, "SELECT CAST(x AS DOUBLE)"},
      {"SELECT BOOLAND(a, b)", D::Snowflake, D::DuckDb, "SELECT ((a) AND (b))"},
      {"SELECT BOOLAND_AGG(x)", D::Snowflake, D::DuckDb, "SELECT BOOL_AND(CAST(x AS BOOLEAN))"},
      {"SELECT CORR(a, b)", D::Snowflake, D::DuckDb, "SELECT CORR(a, b)"},
      {"SELECT GREATEST_IGNORE_NULLS(a, b)", D::Snowflake, D::DuckDb, "SELECT GREATEST(a, b)"},
      {"SELECT LEAST_IGNORE_NULLS(a, b)", D::Snowflake, D::DuckDb, "SELECT LEAST(a, b)"},
      {"SELECT TO_BOOLEAN('on')", D::Snowflake, D::DuckDb,
       "SELECT CASE WHEN UPPER(CAST('on' AS TEXT)) = 'ON' THEN TRUE WHEN UPPER(CAST('on' AS TEXT)) "
       "= 'OFF' THEN FALSE WHEN ISNAN(TRY_CAST('on' AS REAL)) OR ISINF(TRY_CAST('on' AS REAL)) "
       "THEN ERROR('TO_BOOLEAN: Non-numeric values NaN and INF are not supported') ELSE CAST('on' "
       "AS BOOLEAN) END"},
      {"SELECT TRY_TO_BOOLEAN(x)", D::Snowflake, D::DuckDb,
       "SELECT CASE WHEN UPPER(CAST(x AS TEXT)) = 'ON' THEN TRUE WHEN UPPER(CAST(x AS TEXT)) = "
       "'OFF' THEN FALSE ELSE TRY_CAST(x AS BOOLEAN) END"},
      {"SELECT ROUND(x, 2.0)", D::Snowflake, D::DuckDb, "SELECT ROUND(x, CAST(2.0 AS INT))"},
      {"SELECT ROUND(x, CAST(y AS NUMBER))", D::Snowflake, D::DuckDb,
       "SELECT ROUND(x, CAST(CAST(y AS NUMBER) AS INT))"},
      {"SELECT ROUND(x, 2)", D::Snowflake, D::DuckDb, "SELECT ROUND(x, 2)"},
      {"SELECT ROUND(x, 2, 'HALF_TO_EVEN')", D::Snowflake, D::DuckDb, "SELECT ROUND_EVEN(x, 2)"},
      {"SELECT ROUND(x, 2, 'half_to_even')", D::Snowflake, D::DuckDb, "SELECT ROUND(x, 2)"},
      {"SELECT ROUND(EXPR => x, ROUNDING_MODE => 'HALF_TO_EVEN')", D::Snowflake, D::DuckDb,
       "SELECT ROUND_EVEN(x, 0)"},
      {"SELECT ROUND(EXPR => x, SCALE => 2)", D::Snowflake, D::DuckDb, "SELECT ROUND(x, 2)"},
      {"SELECT ROUND(SCALE => 2)", D::Snowflake, D::DuckDb, "SELECT ROUND(SCALE => 2)"},
      {"SELECT ROUND(x)", D::Snowflake, D::DuckDb, "SELECT ROUND(x)"},
      {"SELECT FLOOR(a + b, 1)", D::Snowflake, D::DuckDb,
       "SELECT ROUND(FLOOR((a + b) * POWER(10, 1)) / POWER(10, 1), 1)"},
      {"SELECT FLOOR(x, 2.0)", D::Snowflake, D::DuckDb,
       "SELECT ROUND(FLOOR(x * POWER(10, CAST(2.0 AS INT))) / POWER(10, CAST(2.0 AS INT)), "
       "CAST(2.0 AS INT))"},
      {"SELECT CEIL(x, 2)", D::Snowflake, D::DuckDb,
       "SELECT ROUND(CEIL(x * POWER(10, 2)) / POWER(10, 2), 2)"},
      {"SELECT FLOOR(x)", D::Snowflake, D::DuckDb, "SELECT FLOOR(x)"},
      {"SELECT BITSHIFTLEFT(CAST(x AS BINARY), 3)", D::Snowflake, D::DuckDb,
       "SELECT CAST(CAST(CAST(x AS BLOB) AS BIT) << 3 AS BLOB)"},
      {"SELECT BITSHIFTLEFT(1, 3)", D::Snowflake, D::DuckDb, "SELECT CAST(1 AS INT128) << 3"},
  };
  // HALF_TO_EVEN sends a tie to the even neighbour: 2.5 becomes 2 with ROUND_EVEN and 3 with
  // ROUND. Named arguments are put into DuckDB's order, a missing SCALE is written as 0, and
  // without EXPR there is nothing to round, so the call is kept. A scale must be an integer: the
  // literal 2 passes, while 2.0 and a cast to NUMBER get a cast to INT. FLOOR with scale 1 takes
  // 1.27 to FLOOR(12.7) / 10 = 1.2. Shifts of binary values pass through BIT, as a BLOB has no
  // shift operator, and the shifted numbers are widened to INT128 for room.
  check_all(cases);
}

// Edit distance, REGEXP_REPLACE options, BASE64 lines, GET_PATH and objects.
TEST(DuckdbRuleInventory, StringsRegexpJsonPathsAndObjects) {
  // Snowflake's REGEXP_REPLACE replaces every match by default and DuckDB's the first, so 'g' is
  // added unless the occurrence is 1. After the replacement come position, occurrence and options:
  // 1, 0, 'i' gives 'ig', 1, 1, 'i' gives 'i', and 'gi' already holds the g and is not given
  // another. A missing replacement is written as the empty text. BASE64_ENCODE with a line length
  // of 64 puts a line feed after each full run of 64 characters; text of exactly 128 would then
  // end in one, which RTRIM removes.
  const Case cases[] = {
      {"SELECT ENDSWITH(a, b)", D::Snowflake, D::DuckDb, "SELECT ENDS_WITH(a, b)"},
      {"SELECT EDITDISTANCE(a, b)", D::Snowflake, D::DuckDb, "SELECT LEVENSHTEIN(a, b)"},
      // A distance past the maximum gives the maximum.
      {"SELECT EDITDISTANCE(a, b, 3)", D::Snowflake, D::DuckDb,
       "SELECT LEAST(LEVENSHTEIN(a, b), 3)"},
      {"SELECT EDIT_DISTANCE(a, b, 2)", D::Generic, D::DuckDb,
       "SELECT LEAST(LEVENSHTEIN(a, b), 2)"},
      {"SELECT EDIT_DISTANCE(a)", D::Generic, D::DuckDb, "SELECT EDIT_DISTANCE(a)"},
      {"SELECT UUID_STRING(ns, name)", D::Snowflake, D::DuckDb, "SELECT UUID()"},
      {"SELECT OBJECT_CONSTRUCT_KEEP_NULL('a', 1)", D::Snowflake, D::DuckDb,
       "SELECT JSON_OBJECT('a', 1)"},
      {"SELECT REGEXP_REPLACE(s, 'a')", D::Snowflake, D::DuckDb,
       "SELECT REGEXP_REPLACE(s, 'a', '', 'g')"},
      {"SELECT REGEXP_REPLACE(s, 'a', 'b', 1)", D::Snowflake, D::DuckDb,
       "SELECT REGEXP_REPLACE(s, 'a', 'b', 'g')"},
      {"SELECT REGEXP_REPLACE(s, 'a', 'b', p)", D::Snowflake, D::DuckDb,
       "SELECT REGEXP_REPLACE(s, 'a', 'b', p)"},
      {"SELECT REGEXP_REPLACE(s, 'a', 'b', 1, 0, 'i')", D::Snowflake, D::DuckDb,
       "SELECT REGEXP_REPLACE(s, 'a', 'b', 'ig')"},
      // The first occurrence alone: DuckDB's REGEXP_REPLACE without 'g'.
      {"SELECT REGEXP_REPLACE(s, 'a', 'b', 1, 1, 'i')", D::Snowflake, D::DuckDb,
       "SELECT REGEXP_REPLACE(s, 'a', 'b', 'i')"},
      {"SELECT REGEXP_REPLACE(s, 'a', 'b', 1, 0, 'gi')", D::Snowflake, D::DuckDb,
       "SELECT REGEXP_REPLACE(s, 'a', 'b', 'gi')"},
      {"SELECT REGEXP_REPLACE(s, 'a', 'b', 1, 0, q)", D::Snowflake, D::DuckDb,
       "SELECT REGEXP_REPLACE(s, 'a', 'b', 'g')"},
      {"SELECT REGEXP_REPLACE(s, 'a', 'b')", D::Snowflake, D::DuckDb,
       "SELECT REGEXP_REPLACE(s, 'a', 'b', 'g')"},
      {"SELECT BASE64_ENCODE(x)", D::Snowflake, D::DuckDb, "SELECT TO_BASE64(x)"},
      {"SELECT BASE64_ENCODE(x, 64)", D::Snowflake, D::DuckDb,
       "SELECT RTRIM(REGEXP_REPLACE(TO_BASE64(x), '(.{64})', '\\1' || CHR(10), 'g'), CHR(10))"},
      {"SELECT BASE64_ENCODE(x, n)", D::Snowflake, D::DuckDb,
       "SELECT RTRIM(REGEXP_REPLACE(TO_BASE64(x), '(.{76})', '\\1' || CHR(10), 'g'), CHR(10))"},
      {"SELECT GET_PATH(v, 'a.b')", D::Snowflake, D::DuckDb, "SELECT v -> '$.a.b'"},
      {"SELECT GET_PATH(v, '[\"a\"].b')", D::Snowflake, D::DuckDb, "SELECT v -> '$.\"a\".b'"},
      {"SELECT GET_PATH(v, '[0].a')", D::Snowflake, D::DuckDb, "SELECT v -> '$[0].a'"},
      {"SELECT GET_PATH(v, '$.x')", D::Snowflake, D::DuckDb, "SELECT v -> '$.x'"},
      {"SELECT GET_PATH(v, p)", D::Snowflake, D::DuckDb, "SELECT v -> p"},
      {"SELECT OBJECT_CONSTRUCT('a', 1, 'b', 2)", D::Snowflake, D::DuckDb,
       "SELECT {'a': 1, 'b': 2}"},
      {"SELECT OBJECT_CONSTRUCT(k, 1)", D::Snowflake, D::DuckDb, "SELECT {'_0': 1}"},
      {"SELECT OBJECT_CONSTRUCT()", D::Snowflake, D::DuckDb, "SELECT STRUCT_PACK()"},
      {"SELECT OBJECT_INSERT(OBJECT_CONSTRUCT(), 'k', 1)", D::Snowflake, D::DuckDb,
       "SELECT STRUCT_PACK(k := 1)"},
      {"SELECT OBJECT_INSERT(o, 'k', 1)", D::Snowflake, D::DuckDb,
       "SELECT STRUCT_INSERT(o, k := 1)"},
      {"SELECT OBJECT_INSERT(o, 'k', 1, TRUE)", D::Snowflake, D::DuckDb,
       "SELECT OBJECT_INSERT(o, 'k', 1, TRUE)"},
  };
  // GET_PATH's text is given the root that DuckDB expects: 'a.b' becomes '$.a.b', '[0].a' becomes
  // '$[0].a' with no dot before the bracket, and '$.x' has its root already and is not given a
  // second. A bracketed name turns into a quoted one, [\"a\"] into .\"a\". A path held in a column
  // p is passed on unchanged. OBJECT_INSERT turns its literal key into a field name, 'k' into k :=
  // 1; into an empty object it starts a new struct with STRUCT_PACK, as there is none to extend.
  // The form with a fourth argument, TRUE, is kept as written.
  check_all(cases);
}

// DuckDB replaces the first match or every match, from the start: another position or
// occurrence is refused, never written as a replacement of other matches.
TEST(DuckdbRuleInventory, RegexpReplaceFromElsewhereIsRefused) {
  // One message serves the position and the occurrence alike, so it names both. The adjacent
  // literals join into a single text, and the blank before the first closing quote belongs to it.
  const char* message =
      "Unsupported: REGEXP_REPLACE with a position other than 1 or an occurrence other than 0 or 1 "
      "is not supported in duckdb";
  // The rows cover an occurrence of 2, a position of 3 and an occurrence held in a column. The
  // column n might hold 0 or 1 when the query runs, but its value is not known while the text is
  // written, and the choice between 'g' and no 'g' has to be made then.
  const Refusal refusals[] = {
      {"SELECT REGEXP_REPLACE(s, 'a', 'b', 1, 2, 'i')", D::Snowflake, D::DuckDb, message},
      {"SELECT REGEXP_REPLACE(s, 'a', 'b', 3)", D::Snowflake, D::DuckDb, message},
      {"SELECT REGEXP_REPLACE(s, 'a', 'b', 1, n)", D::Snowflake, D::DuckDb, message},
  };
  // An example of the difference: replacing 'a' by 'b' in 'aaaa' from position 3 gives 'aabb',
  // while DuckDB gives 'bbbb' with 'g' and 'baaa' without it. The accepted neighbours, position 1
  // with occurrence 0 or 1, are in the test before this one.
  check_all(refusals);
}

// Rows generated for a time have no counterpart: refused, never a call DuckDB lacks.
TEST(DuckdbRuleInventory, GeneratorWithoutRowCountIsRefused) {
  // The text names ROWCOUNT, the argument whose absence causes the refusal, and not TIMELIMIT,
  // which the rows happen to pass.
  const char* message = "Unsupported: GENERATOR without ROWCOUNT is not supported in duckdb";
  // GENERATOR is reached in two places, as a call in the select list and as a table item inside
  // TABLE( ). Both must refuse, because both otherwise end in RANGE, which needs a number of rows.
  const Refusal refusals[] = {
      {"SELECT GENERATOR(TIMELIMIT => 5)", D::Snowflake, D::DuckDb, message},
      {"SELECT * FROM TABLE(GENERATOR(TIMELIMIT => 1))", D::Snowflake, D::DuckDb, message},
  };
  // The accepted form is in the sequences test below: ROWCOUNT => 10 becomes RANGE(10), ten rows
  // from 0 to 9. A time limit gives no such number to pass on.
  check_all(refusals);
}

// A struct's field names are fixed in the query: a key held in a column has no such name.
TEST(DuckdbRuleInventory, ObjectInsertOfAColumnKeyIsRefused) {
  // STRUCT_INSERT takes its key as a bare name. Written as kc := 1, the new field would be called
  // kc, whatever text the column kc holds in that row.
  const Refusal refusals[] = {
      {"SELECT OBJECT_INSERT(o, kc, 1)", D::Snowflake, D::DuckDb,
       "Unsupported: OBJECT_INSERT with a key that is not a literal is not supported in duckdb"},
  };
  // With the literal key 'k' the same call is accepted and gives STRUCT_INSERT(o, k := 1), as the
  // strings and objects test shows.
  check_all(refusals);
}

// Sequences, row generators and random values.
TEST(DuckdbRuleInventory, SequencesGeneratorsAndRandom) {
  // The sequences start at 0, so 1 is taken from ROW_NUMBER, and the remainder makes them wrap:
  // SEQ1 gives 255 in row 256 and 0 again in row 257. With the argument 1 the upper half of the
  // range becomes negative. For SEQ2(1), row 32768 gives 32767, and row 32769 gives 32768, which
  // reaches the limit and becomes 32768 - 65536 = -32768. The argument 0 writes the same text as
  // no argument. ORDER BY 1 inside OVER is a constant, so it sets no particular order of the rows.
  const Case cases[] = {
      {"SELECT SEQ4()", D::Snowflake, D::DuckDb,
       "SELECT (ROW_NUMBER() OVER (ORDER BY 1 NULLS FIRST) - 1) % 4294967296"},
      {"SELECT SEQ4(1)", D::Snowflake, D::DuckDb,
       "SELECT (CASE WHEN (ROW_NUMBER() OVER (ORDER BY 1 NULLS FIRST) - 1) % 4294967296 >= "
       "2147483648 THEN (ROW_NUMBER() OVER (ORDER BY 1 NULLS FIRST) - 1) % 4294967296 - 4294967296 "
       "ELSE (ROW_NUMBER() OVER (ORDER BY 1 NULLS FIRST) - 1) % 4294967296 END)"},
      {"SELECT SEQ4(0)", D::Snowflake, D::DuckDb,
       "SELECT (ROW_NUMBER() OVER (ORDER BY 1 NULLS FIRST) - 1) % 4294967296"},
      {"SELECT SEQ8(1)", D::Snowflake, D::DuckDb,
       "SELECT (CASE WHEN (ROW_NUMBER() OVER (ORDER BY 1 NULLS FIRST) - 1) % 18446744073709551616 "
       ">= 9223372036854775808 THEN (ROW_NUMBER() OVER (ORDER BY 1 NULLS FIRST) - 1) % "
       "18446744073709551616 - 18446744073709551616 ELSE (ROW_NUMBER() OVER (ORDER BY 1 NULLS "
       "FIRST) - 1) % 18446744073709551616 END)"},
      {"SELECT SEQ1()", D::Snowflake, D::DuckDb,
       "SELECT (ROW_NUMBER() OVER (ORDER BY 1 NULLS FIRST) - 1) % 256"},
      {"SELECT SEQ2(1)", D::Snowflake, D::DuckDb,
       "SELECT (CASE WHEN (ROW_NUMBER() OVER (ORDER BY 1 NULLS FIRST) - 1) % 65536 >= 32768 THEN "
       "(ROW_NUMBER() OVER (ORDER BY 1 NULLS FIRST) - 1) % 65536 - 65536 ELSE (ROW_NUMBER() OVER "
       "(ORDER BY 1 NULLS FIRST) - 1) % 65536 END)"},
      {"SELECT GENERATOR(ROWCOUNT => 10)", D::Snowflake, D::DuckDb, "SELECT RANGE(10)"},
      {"SELECT GENERATOR(rowcount => 10)", D::Snowflake, D::DuckDb, "SELECT RANGE(10)"},
      {"SELECT * FROM TABLE(GENERATOR(ROWCOUNT => 10))", D::Snowflake, D::DuckDb,
       "SELECT * FROM RANGE(10)"},
      {"SELECT * FROM TABLE(x)", D::Snowflake, D::DuckDb, "SELECT * FROM x"},
      {"SELECT UNIFORM(1, 10, RANDOM())", D::Snowflake, D::DuckDb,
       "SELECT CAST(FLOOR(1 + RANDOM() * (10 - 1 + 1)) AS BIGINT)"},
      {"SELECT UNIFORM(1, 10, 42)", D::Snowflake, D::DuckDb,
       "SELECT CAST(FLOOR(1 + (ABS(HASH(42)) % 1000000) / 1000000.0 * (10 - 1 + 1)) AS BIGINT)"},
      {"SELECT UNIFORM(1, 10)", D::Snowflake, D::DuckDb, "SELECT UNIFORM(1, 10)"},
      {"SELECT RANDSTR(5, RANDOM())", D::Snowflake, D::DuckDb,
       "SELECT (SELECT "
       "STRING_AGG(SUBSTRING('0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz', 1 + "
       "CAST(FLOOR(__random_value * 62) AS INT), 1), '') FROM (SELECT (ABS(HASH(__i + RANDOM())) % "
       "1000) / 1000.0 AS __random_value FROM RANGE(0, 5) AS __t(__i)))"},
      {"SELECT ZIPF(1, 10, RANDOM())", D::Snowflake, D::DuckDb,
       "SELECT (WITH __rand AS (SELECT RANDOM() AS __r), __weights AS (SELECT __i, 1.0 / "
       "POWER(__i, 1) AS __w FROM RANGE(1, 10 + 1) AS __t(__i)), __cdf AS (SELECT __i, SUM(__w) "
       "OVER (ORDER BY __i NULLS FIRST) / SUM(__w) OVER () AS __p FROM __weights) SELECT MIN(__i) "
       "FROM __cdf WHERE __p >= (SELECT __r FROM __rand))"},
      // A fixed seed gives a fixed uniform value, as RANDSTR and UNIFORM do.
      {"SELECT ZIPF(1, 10, 7)", D::Snowflake, D::DuckDb,
       "SELECT (WITH __rand AS (SELECT (ABS(HASH(7)) % 1000000) / 1000000.0 AS __r), __weights AS "
       "(SELECT __i, 1.0 / POWER(__i, 1) AS __w FROM RANGE(1, 10 + 1) AS __t(__i)), __cdf AS "
       "(SELECT __i, SUM(__w) OVER (ORDER BY __i NULLS FIRST) / SUM(__w) OVER () AS __p FROM "
       "__weights) SELECT MIN(__i) FROM __cdf WHERE __p >= (SELECT __r FROM __rand))"},
  };
  // UNIFORM covers both ends: a draw of 0 gives FLOOR(1) = 1, and a draw of 0.999 gives FLOOR(1 +
  // 9.99) = 10. A seed is hashed into the same range, at most 999999 / 1000000.0, so the upper end
  // is not passed. RANDSTR hashes the position __i together with the seed, or its characters would
  // be alike. ZIPF returns the first number whose cumulative share reaches the draw: for 1 to 2
  // the weights 1 and 0.5 give shares of 0.667 and 1, so 0.7 picks 2. RANGE leaves out its end,
  // hence 10 + 1.
  check_all(cases);
}

// Operators, literals, casts, typed nodes of other dialects, JSON access.
TEST(DuckdbRuleInventory, NodeTransformExpressions) {
  // Several rows guard the grouping or the order of operands. NOT over an arrow gets parentheses,
  // so that NOT cannot take j alone, and a <@ b is turned round into b @> a, which asks the same
  // question from the other side. The byte literals are read with their escapes resolved before
  // they become hexadecimal: a and b are 61 and 62, the doubled backslash is the single byte 5C,
  // and the escaped quote is 27. DECIMAL without precision gets DuckDB's own default of 18 and 3
  // written out, and a given precision is kept.
  const Case cases[] = {
      {"SELECT (j ->> 'x') = 1", D::Postgres, D::DuckDb, "SELECT (j ->> 'x') = 1"},
      {"SELECT j ->> 'x' LIKE 'b'", D::Postgres, D::DuckDb, "SELECT j ->> 'x' LIKE 'b'"},
      {"SELECT NOT j ->> 'x'", D::Postgres, D::DuckDb, "SELECT NOT (j ->> 'x')"},
      {"SELECT x NOT IN (1, 2)", D::Generic, D::DuckDb, "SELECT NOT x IN (1, 2)"},
      {"SELECT x IN (1, 2)", D::Generic, D::DuckDb, "SELECT x IN (1, 2)"},
      {"SELECT a # b", D::Postgres, D::DuckDb, "SELECT XOR(a, b)"},
      {"SELECT a <-> b", D::Postgres, D::DuckDb, "SELECT LIST_DISTANCE(a, b)"},
      {"SELECT a <@ b", D::Postgres, D::DuckDb, "SELECT b @> a"},
      {"SELECT X'0A1B'", D::MySql, D::DuckDb, "SELECT UNHEX('0A1B')"},
      // Bytes in hexadecimal: no quote or backslash among them can end or escape the text.
      {"SELECT b'ab', b'\\\\', b'a\\'b'", D::BigQuery, D::DuckDb,
       "SELECT UNHEX('6162'), UNHEX('5C'), UNHEX('612762')"},
      {"SELECT @price FROM t", D::Postgres, D::DuckDb, "SELECT ABS(price) FROM t"},
      {"SELECT CAST(x AS DECIMAL)", D::Generic, D::DuckDb, "SELECT CAST(x AS DECIMAL(18, 3))"},
      {"SELECT CAST(x AS DECIMAL(10, 2))", D::Generic, D::DuckDb,
       "SELECT CAST(x AS DECIMAL(10, 2))"},
      {"SELECT SAFE_CAST(x AS INT64)", D::BigQuery, D::DuckDb, "SELECT TRY_CAST(x AS BIGINT)"},
      {"SELECT TRY_CAST(x AS INT)", D::Generic, D::DuckDb, "SELECT TRY_CAST(x AS INT)"},
      {"SELECT ISNAN(x)", D::Generic, D::DuckDb, "SELECT ISNAN(x)"},
      {"SELECT ISINF(x)", D::Generic, D::DuckDb, "SELECT ISINF(x)"},
      {"SELECT DAYOFWEEK(d)", D::Snowflake, D::DuckDb, "SELECT DAYOFWEEK(d)"},
      {"SELECT DAYOFMONTH(d)", D::MySql, D::DuckDb, "SELECT DAYOFMONTH(d)"},
      {"SELECT DAYOFYEAR(d)", D::MySql, D::DuckDb, "SELECT DAYOFYEAR(d)"},
      {"SELECT WEEKOFYEAR(d)", D::MySql, D::DuckDb, "SELECT WEEKOFYEAR(d)"},
      {"SELECT CARDINALITY(a)", D::Trino, D::DuckDb, "SELECT ARRAY_LENGTH(a)"},
      {"SELECT ARRAY_APPEND(a, 1)", D::Postgres, D::DuckDb, "SELECT LIST_APPEND(a, 1)"},
      // The array first, as read; LIST_PREPEND takes the element first.
      {"SELECT ARRAY_PREPEND(a, 1)", D::Generic, D::DuckDb, "SELECT LIST_PREPEND(1, a)"},
      {"SELECT SPLIT(s, ',')", D::Generic, D::DuckDb, "SELECT STR_SPLIT(s, ',')"},
      {"SELECT TIMESTAMPDIFF(DAY, a, b)", D::MySql, D::DuckDb,
       "SELECT DATE_SUB('DAY', CAST(a AS TIMESTAMP), CAST(b AS TIMESTAMP))"},
      {"SELECT CURRENT_TIME", D::Generic, D::DuckDb, "SELECT CURRENT_TIME"},
      {"SELECT IFNULL(a, b)", D::MySql, D::DuckDb, "SELECT COALESCE(a, b)"},
      {"SELECT NVL(a, b) FROM dual", D::Oracle, D::DuckDb, "SELECT COALESCE(a, b)"},
      {"SELECT COALESCE(a, b)", D::Generic, D::DuckDb, "SELECT COALESCE(a, b)"},
      {"SELECT IF(a, b, c)", D::MySql, D::DuckDb, "SELECT CASE WHEN a THEN b ELSE c END"},
      {"SELECT IF(a, b)", D::MySql, D::DuckDb, "SELECT CASE WHEN a THEN b END"},
      {"SELECT NVL2(a, b, c) FROM dual", D::Oracle, D::DuckDb,
       "SELECT CASE WHEN NOT a IS NULL THEN b ELSE c END"},
      {"SELECT DATE_ADD(d, INTERVAL 3 DAY)", D::MySql, D::DuckDb,
       "SELECT DATE_ADD(d, INTERVAL '3' DAY)"},
      {"SELECT DATE_SUB(d, INTERVAL 3 DAY)", D::MySql, D::DuckDb, "SELECT d - INTERVAL '3' DAY"},
      {"SELECT CEIL(x, 2)", D::Snowflake, D::DuckDb,
       "SELECT ROUND(CEIL(x * POWER(10, 2)) / POWER(10, 2), 2)"},
      {"SELECT FLOOR(a + b, 1.0)", D::Snowflake, D::DuckDb,
       "SELECT ROUND(FLOOR((a + b) * POWER(10, CAST(1.0 AS INT))) / POWER(10, CAST(1.0 AS INT)), "
       "CAST(1.0 AS INT))"},
      {"SELECT LAST_DAY(d)", D::Snowflake, D::DuckDb, "SELECT LAST_DAY(d)"},
      {"SELECT LAST_DAY(d, 'week')", D::Snowflake, D::DuckDb,
       "SELECT CAST(d + INTERVAL ((7 - EXTRACT(DAYOFWEEK FROM d)) % 7) DAY AS DATE)"},
      {"SELECT LAST_DAY(d, 'year')", D::Snowflake, D::DuckDb,
       "SELECT MAKE_DATE(EXTRACT(YEAR FROM d), 12, 31)"},
      {"SELECT LAST_DAY(d, 'quarter')", D::Snowflake, D::DuckDb,
       "SELECT LAST_DAY(MAKE_DATE(EXTRACT(YEAR FROM d), EXTRACT(QUARTER FROM d) * 3, 1))"},
      {"SELECT ADD_MONTHS(d, 1)", D::Snowflake, D::DuckDb,
       "SELECT CASE WHEN LAST_DAY(d) = d THEN LAST_DAY(d + INTERVAL '1' MONTH) ELSE d + INTERVAL "
       "'1' MONTH END"},
      // The date is rewritten before the rule copies it.
      {"SELECT NEXT_DAY(TO_DATE(s), 'fr')", D::Snowflake, D::DuckDb,
       "SELECT CAST(CAST(s AS DATE) + INTERVAL ((((5 - ISODOW(CAST(s AS DATE))) + 6) % 7) + 1) DAY "
       "AS DATE)"},
      {"SELECT NEXT_DAY(d, 'mo')", D::Snowflake, D::DuckDb,
       "SELECT CAST(d + INTERVAL ((((1 - ISODOW(d)) + 6) % 7) + 1) DAY AS DATE)"},
      {"SELECT JSON_EXTRACT(j, '$.a')", D::Generic, D::DuckDb, "SELECT j -> '$.a'"},
      // An object or an array gives NULL.
      {"SELECT JSON_EXTRACT_SCALAR(j, '$.a')", D::BigQuery, D::DuckDb,
       "SELECT CASE WHEN NOT SUBSTRING(CAST(j -> '$.a' AS TEXT), 1, 1) IN ('{', '[') THEN j ->> "
       "'$.a' END"},
      {"SELECT v:a.b FROM t", D::Snowflake, D::DuckDb, "SELECT v -> '$.a.b' FROM t"},
      {"SELECT v:a[0] FROM t", D::Snowflake, D::DuckDb, "SELECT v -> '$.a[0]' FROM t"},
      {"SELECT v:\"$x\" FROM t", D::Snowflake, D::DuckDb, "SELECT v -> '$x' FROM t"},
      {"SELECT ARRAY(1, 2)", D::Spark, D::DuckDb, "SELECT [1, 2]"},
      {"SELECT RAND()", D::MySql, D::DuckDb, "SELECT RANDOM()"},
  };
  // DuckDB's DATE_SUB with a unit counts whole units elapsed, which is what TIMESTAMPDIFF needs:
  // from 10:00 on one day to 09:00 on the next it gives 0 days, where DATE_DIFF gives 1 for the
  // midnight crossed. MySQL's DATE_SUB shares that name but takes an interval, so it is written
  // with a minus sign. IF without a third argument becomes a CASE without ELSE, which gives NULL.
  // SAFE_CAST must stay a cast that gives NULL on failure, hence TRY_CAST, and INT64 is the 64-bit
  // BIGINT. Oracle's FROM dual is dropped, as a SELECT needs no table in DuckDB.
  check_all(cases);
}

// Aggregates, windows, UNNEST and TABLE items, set-returning calls, DDL.
TEST(DuckdbRuleInventory, NodeTransformQueries) {
  // An UNNEST after a comma becomes a join ON TRUE, which pairs each row of t with the elements of
  // its own array. Its place matters: t.arr refers to t, so t must stay on its left, and a join
  // that follows in the source stays after it, giving t, then u, then s. An UNNEST that comes
  // first has nothing on its left to join and keeps its comma. LOGICAL_AND and LOGICAL_OR get a
  // cast, because BOOL_AND and BOOL_OR take booleans and x may be a number.
  const Case cases[] = {
      // DuckDB's STRING_AGG keeps the DISTINCT and ORDER BY of the source.
      {"SELECT GROUP_CONCAT(x SEPARATOR ';')", D::MySql, D::DuckDb, "SELECT STRING_AGG(x, ';')"},
      {"SELECT STRING_AGG(DISTINCT x, ',' ORDER BY x)", D::Postgres, D::DuckDb,
       "SELECT STRING_AGG(DISTINCT x, ',' ORDER BY x)"},
      {"SELECT VAR_POP(x) FROM t", D::Generic, D::DuckDb, "SELECT VAR_POP(x) FROM t"},
      {"SELECT VAR_SAMP(x) FROM t", D::Generic, D::DuckDb, "SELECT VARIANCE(x) FROM t"},
      {"SELECT APPROX_DISTINCT(x) FROM t", D::Generic, D::DuckDb,
       "SELECT APPROX_COUNT_DISTINCT(x) FROM t"},
      {"SELECT LOGICAL_AND(x) FROM t", D::Generic, D::DuckDb,
       "SELECT BOOL_AND(CAST(x AS BOOLEAN)) FROM t"},
      {"SELECT LOGICAL_OR(x) FROM t", D::Generic, D::DuckDb,
       "SELECT BOOL_OR(CAST(x AS BOOLEAN)) FROM t"},
      // DuckDB reads ordered-set aggregates as they are.
      {"SELECT PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER BY x) FROM t", D::Postgres, D::DuckDb,
       "SELECT PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER BY x) FROM t"},
      {"SELECT PERCENTILE_DISC(0.9) WITHIN GROUP (ORDER BY x) FROM t", D::Postgres, D::DuckDb,
       "SELECT PERCENTILE_DISC(0.9) WITHIN GROUP (ORDER BY x) FROM t"},
      {"SELECT CASE WHEN ISNAN(CORR(a, b)) THEN NULL ELSE CORR(a, b) END OVER (PARTITION BY g) "
       "FROM t",
       D::Generic, D::DuckDb,
       "SELECT CASE WHEN ISNAN(CORR(a, b) OVER (PARTITION BY g)) THEN NULL ELSE CORR(a, b) END "
       "OVER (PARTITION BY g) FROM t"},
      {"SELECT * FROM t, UNNEST(t.arr) AS u", D::BigQuery, D::DuckDb,
       "SELECT * FROM t JOIN UNNEST(t.arr) AS u ON TRUE"},
      {"SELECT * FROM t, UNNEST(t.arr) AS u JOIN s ON TRUE", D::BigQuery, D::DuckDb,
       "SELECT * FROM t JOIN UNNEST(t.arr) AS u ON TRUE JOIN s ON TRUE"},
      {"SELECT * FROM UNNEST([1]) AS u, t", D::BigQuery, D::DuckDb,
       "SELECT * FROM UNNEST([1]) AS u, t"},
      {"SELECT * FROM TABLE(GENERATOR(ROWCOUNT => 10))", D::Snowflake, D::DuckDb,
       "SELECT * FROM RANGE(10)"},
      {"SELECT * FROM TABLE(generator(rowcount => 5, rowcount => 7))", D::Snowflake, D::DuckDb,
       "SELECT * FROM RANGE(7)"},
      {"SELECT * FROM TABLE(RANGE(5))", D::Snowflake, D::DuckDb, "SELECT * FROM RANGE(0, 5)"},
      {"SELECT EXPLODE(a) FROM t", D::Spark, D::DuckDb, "SELECT UNNEST(a) FROM t"},
      {"SELECT * FROM GENERATE_SERIES(1, 5)", D::Postgres, D::DuckDb,
       "SELECT * FROM GENERATE_SERIES(1, 5)"},
      {"CREATE FUNCTION f(a INT, b VARCHAR) RETURNS INT AS 'SELECT a + 1'", D::Postgres, D::DuckDb,
       "CREATE FUNCTION f(a, b) AS (SELECT a + 1)"},
      // DuckDB has no column comments.
      {"CREATE TABLE t (a INT COMMENT 'x')", D::MySql, D::DuckDb, "CREATE TABLE t (a INT)"},
  };
  // The function row shows what a DuckDB macro needs: parameters without types, no RETURNS, and
  // the body as a query in parentheses. The body arrives as quoted text, so it has to be read as
  // SQL before it can stand there. Table items lose their TABLE( ) wrapper: GENERATOR with a row
  // count of 10 gives RANGE(10), and RANGE(5) is still given its start 0. GENERATE_SERIES(1, 5) in
  // FROM has both bounds and needs no change. MySQL's SEPARATOR becomes the second argument of
  // STRING_AGG.
  check_all(cases);
}

// Types, intervals in one string, DATE_PART names and aggregates.
TEST(DuckdbRuleInventory, TypesIntervalsDatePartsAndAggregates) {
  // The digits in an integer type's name count bytes in some names and bits in others: INT4 and
  // INT32 are both INT, and PostgreSQL's int8 is the eight-byte BIGINT, not a one-byte type as
  // INT1 is. The timestamp names split by zone: the NTZ forms carry none and become TIMESTAMP, the
  // TZ and LTZ forms become TIMESTAMPTZ. An interval's text is split when it holds one number and
  // one known unit, with outer blanks removed and sign and fraction kept. A missing number, a
  // missing or unknown unit, or two pairs leave the text whole.
  const Case cases[] = {
      // DuckDB's ARRAY_AGG keeps NULLs; Snowflake's and an IGNORE NULLS leave them out. DuckDB
      // reads no DISTINCT with WITHIN GROUP: the order goes inside.
      {"SELECT ARRAY_AGG(x), ARRAY_AGG(DISTINCT x) WITHIN GROUP (ORDER BY x)", D::Snowflake,
       D::DuckDb,
       "SELECT ARRAY_AGG(x) FILTER(WHERE x IS NOT NULL), ARRAY_AGG(DISTINCT x ORDER BY x) "
       "FILTER(WHERE x IS NOT NULL)"},
      {"SELECT ARRAY_AGG(DISTINCT x IGNORE NULLS)", D::BigQuery, D::DuckDb,
       "SELECT ARRAY_AGG(DISTINCT x) FILTER(WHERE x IS NOT NULL)"},
      {"SELECT LIST(DISTINCT x), list(DISTINCT x ORDER BY x DESC) FILTER (WHERE x > 1)", D::DuckDb,
       D::DuckDb,
       "SELECT ARRAY_AGG(DISTINCT x), ARRAY_AGG(DISTINCT x ORDER BY x DESC) FILTER(WHERE x > 1)"},
      {"SELECT CAST(a AS FLOAT)", D::Generic, D::DuckDb, "SELECT CAST(a AS REAL)"},
      {"SELECT CAST(a AS CHAR(3))", D::Generic, D::DuckDb, "SELECT CAST(a AS TEXT)"},
      {"SELECT CAST(a AS VARCHAR(100))", D::Generic, D::DuckDb, "SELECT CAST(a AS TEXT)"},
      {"SELECT CAST(a AS BINARY)", D::Generic, D::DuckDb, "SELECT CAST(a AS BLOB)"},
      {"SELECT CAST(a AS BLOB)", D::Generic, D::DuckDb, "SELECT CAST(a AS BLOB)"},
      {"SELECT CAST(a AS JSONB)", D::Postgres, D::DuckDb, "SELECT CAST(a AS JSON)"},
      {"SELECT CAST(a AS INT1)", D::Generic, D::DuckDb, "SELECT CAST(a AS TINYINT)"},
      {"SELECT CAST(a AS INT16)", D::Generic, D::DuckDb, "SELECT CAST(a AS SMALLINT)"},
      {"SELECT CAST(a AS INT4)", D::Generic, D::DuckDb, "SELECT CAST(a AS INT)"},
      {"SELECT CAST(a AS INT32)", D::Generic, D::DuckDb, "SELECT CAST(a AS INT)"},
      {"SELECT CAST(a AS SIGNED)", D::Generic, D::DuckDb, "SELECT CAST(a AS INT)"},
      {"SELECT CAST(a AS int8)", D::Postgres, D::DuckDb, "SELECT CAST(a AS BIGINT)"},
      {"SELECT CAST(a AS INT64)", D::Generic, D::DuckDb, "SELECT CAST(a AS BIGINT)"},
      {"SELECT CAST(a AS LOGICAL)", D::Generic, D::DuckDb, "SELECT CAST(a AS BOOLEAN)"},
      {"SELECT CAST(a AS BPCHAR)", D::Postgres, D::DuckDb, "SELECT CAST(a AS TEXT)"},
      {"SELECT CAST(a AS CHARACTER VARYING)", D::Postgres, D::DuckDb, "SELECT CAST(a AS TEXT)"},
      {"SELECT CAST(a AS FLOAT4)", D::Postgres, D::DuckDb, "SELECT CAST(a AS REAL)"},
      {"SELECT CAST(a AS HUGEINT)", D::Generic, D::DuckDb, "SELECT CAST(a AS INT128)"},
      {"SELECT CAST(a AS UHUGEINT)", D::Generic, D::DuckDb, "SELECT CAST(a AS UINT128)"},
      {"SELECT CAST(a AS DECFLOAT)", D::Snowflake, D::DuckDb, "SELECT CAST(a AS DECIMAL(38, 5))"},
      {"SELECT CAST(a AS TIMESTAMPNTZ)", D::Snowflake, D::DuckDb, "SELECT CAST(a AS TIMESTAMP)"},
      {"SELECT CAST(a AS TIMESTAMP_NTZ)", D::Snowflake, D::DuckDb, "SELECT CAST(a AS TIMESTAMP)"},
      {"SELECT CAST(a AS TIMESTAMP_US)", D::Generic, D::DuckDb, "SELECT CAST(a AS TIMESTAMP)"},
      {"SELECT CAST(a AS TIMESTAMPTZ)", D::Snowflake, D::DuckDb, "SELECT CAST(a AS TIMESTAMPTZ)"},
      {"SELECT CAST(a AS TIMESTAMPLTZ)", D::Snowflake, D::DuckDb, "SELECT CAST(a AS TIMESTAMPTZ)"},
      {"SELECT CAST(a AS TIMESTAMP_TZ)", D::Snowflake, D::DuckDb, "SELECT CAST(a AS TIMESTAMPTZ)"},
      {"SELECT CAST(a AS TIMESTAMP_LTZ)", D::Snowflake, D::DuckDb, "SELECT CAST(a AS TIMESTAMPTZ)"},
      // Not in the table: DuckDB reads INT2 itself.
      {"SELECT CAST(a AS INT2)", D::Postgres, D::DuckDb, "SELECT CAST(a AS INT2)"},
      {"SELECT INTERVAL '5 days'", D::Postgres, D::DuckDb, "SELECT INTERVAL '5' DAY"},
      {"SELECT INTERVAL '-1.5 hours'", D::Postgres, D::DuckDb, "SELECT INTERVAL '-1.5' HOUR"},
      {"SELECT INTERVAL '  3   MONS '", D::Postgres, D::DuckDb, "SELECT INTERVAL '3' MONTH"},
      {"SELECT INTERVAL '10 m'", D::Postgres, D::DuckDb, "SELECT INTERVAL '10' MINUTE"},
      {"SELECT INTERVAL '2 y'", D::Postgres, D::DuckDb, "SELECT INTERVAL '2' YEAR"},
      {"SELECT INTERVAL '1 q'", D::Postgres, D::DuckDb, "SELECT INTERVAL '1' QUARTER"},
      {"SELECT INTERVAL '1 quarters'", D::Postgres, D::DuckDb, "SELECT INTERVAL '1' QUARTER"},
      {"SELECT INTERVAL '2 w'", D::Postgres, D::DuckDb, "SELECT INTERVAL '2' WEEK"},
      {"SELECT INTERVAL '2 hrs'", D::Postgres, D::DuckDb, "SELECT INTERVAL '2' HOUR"},
      {"SELECT INTERVAL '2 secs'", D::Postgres, D::DuckDb, "SELECT INTERVAL '2' SECOND"},
      {"SELECT INTERVAL '2 ms'", D::Postgres, D::DuckDb, "SELECT INTERVAL '2' MILLISECOND"},
      {"SELECT INTERVAL '2 us'", D::Postgres, D::DuckDb, "SELECT INTERVAL '2' MICROSECOND"},
      {"SELECT INTERVAL 'day'", D::Postgres, D::DuckDb, "SELECT INTERVAL 'day'"},
      {"SELECT INTERVAL '-'", D::Postgres, D::DuckDb, "SELECT INTERVAL '-'"},
      {"SELECT INTERVAL '5'", D::Postgres, D::DuckDb, "SELECT INTERVAL '5'"},
      {"SELECT INTERVAL '5 fortnights'", D::Postgres, D::DuckDb, "SELECT INTERVAL '5 fortnights'"},
      {"SELECT INTERVAL '5 days 3 hours'", D::Postgres, D::DuckDb,
       "SELECT INTERVAL '5 days 3 hours'"},
      {"SELECT DATE_PART('yy', d)", D::Snowflake, D::DuckDb, "SELECT EXTRACT(YEAR FROM d)"},
      {"SELECT DATE_PART('mm', d)", D::Snowflake, D::DuckDb, "SELECT EXTRACT(MONTH FROM d)"},
      {"SELECT DATE_PART('dd', d)", D::Snowflake, D::DuckDb, "SELECT EXTRACT(DAY FROM d)"},
      {"SELECT DATE_PART('dayofmonth', d)", D::Snowflake, D::DuckDb, "SELECT EXTRACT(DAY FROM d)"},
      {"SELECT DATE_PART('hh', d)", D::Snowflake, D::DuckDb, "SELECT EXTRACT(HOUR FROM d)"},
      {"SELECT DATE_PART('mi', d)", D::Snowflake, D::DuckDb, "SELECT EXTRACT(MINUTE FROM d)"},
      {"SELECT DATE_PART('ss', d)", D::Snowflake, D::DuckDb, "SELECT EXTRACT(SECOND FROM d)"},
      {"SELECT DATE_PART('ms', d)", D::Snowflake, D::DuckDb, "SELECT EXTRACT(MILLISECOND FROM d)"},
      {"SELECT DATE_PART('us', d)", D::Snowflake, D::DuckDb, "SELECT EXTRACT(MICROSECOND FROM d)"},
      {"SELECT DATE_PART('dow', d)", D::Snowflake, D::DuckDb, "SELECT EXTRACT(DAYOFWEEK FROM d)"},
      {"SELECT DATE_PART('doy', d)", D::Snowflake, D::DuckDb, "SELECT EXTRACT(DAYOFYEAR FROM d)"},
      {"SELECT DATE_PART('wk', d)", D::Snowflake, D::DuckDb, "SELECT EXTRACT(WEEK FROM d)"},
      {"SELECT DATE_PART('qtr', d)", D::Snowflake, D::DuckDb, "SELECT EXTRACT(QUARTER FROM d)"},
      {"SELECT DATE_PART('timezone_hour', d)", D::Snowflake, D::DuckDb,
       "SELECT EXTRACT(TIMEZONE_HOUR FROM d)"},
      {"SELECT DATE_PART('timezone_minute', d)", D::Snowflake, D::DuckDb,
       "SELECT EXTRACT(TIMEZONE_MINUTE FROM d)"},
      {"SELECT DATE_PART('dayofweekiso', d)", D::Snowflake, D::DuckDb,
       "SELECT EXTRACT(ISODOW FROM d)"},
      {"SELECT DATE_PART('weekiso', d)", D::Snowflake, D::DuckDb,
       "SELECT CAST(STRFTIME(d, '%V') AS INT)"},
      {"SELECT DATE_PART('yearofweek', d)", D::Snowflake, D::DuckDb,
       "SELECT CAST(STRFTIME(d, '%G') AS INT)"},
      {"SELECT DATE_PART('ns', d)", D::Snowflake, D::DuckDb,
       "SELECT CAST(STRFTIME(CAST(d AS TIMESTAMP_NS), '%n') AS BIGINT)"},
      {"SELECT DATE_PART('epoch', d)", D::Snowflake, D::DuckDb, "SELECT CAST(EPOCH(d) AS BIGINT)"},
      {"SELECT DATE_PART(epoch_millisecond, d)", D::Snowflake, D::DuckDb, "SELECT EPOCH_MS(d)"},
      {"SELECT DATE_PART(epoch_microsecond, d)", D::Snowflake, D::DuckDb, "SELECT EPOCH_US(d)"},
      {"SELECT DATE_PART(epoch_nanosecond, d)", D::Snowflake, D::DuckDb, "SELECT EPOCH_NS(d)"},
      {"SELECT DATE_PART('foo', d)", D::Snowflake, D::DuckDb, "SELECT EXTRACT(FOO FROM d)"},
      {"SELECT DATE_PART(f(), d)", D::Generic, D::DuckDb, "SELECT DATE_PART(F(), d)"},
      {"SELECT SKEW(x) FROM t", D::Generic, D::DuckDb, "SELECT SKEWNESS(x) FROM t"},
      {"SELECT MAX_BY(a, b) FILTER (WHERE c) FROM t", D::Generic, D::DuckDb,
       "SELECT ARG_MAX(a, b) FILTER(WHERE c) FROM t"},
      {"SELECT MAX_BY(a, b, 3) FROM t", D::Generic, D::DuckDb, "SELECT MAX_BY(a, b, 3) FROM t"},
      {"SELECT MIN_BY(a, b) FROM t", D::Generic, D::DuckDb, "SELECT ARG_MIN(a, b) FROM t"},
      {"SELECT ARRAY_AGG(x) FROM t", D::Generic, D::DuckDb, "SELECT ARRAY_AGG(x) FROM t"},
      // The ordering is kept: DuckDB's STRING_AGG takes it.
      {"SELECT STRING_AGG(x, ',' ORDER BY y) FROM t", D::Postgres, D::DuckDb,
       "SELECT STRING_AGG(x, ',' ORDER BY y) FROM t"},
      {"SELECT BOOLOR_AGG(x) FROM t", D::Snowflake, D::DuckDb,
       "SELECT BOOL_OR(CAST(x AS BOOLEAN)) FROM t"},
      {"SELECT BOOLAND_AGG(x) FROM t", D::Snowflake, D::DuckDb,
       "SELECT BOOL_AND(CAST(x AS BOOLEAN)) FROM t"},
      {"SELECT BOOLXOR_AGG(x) FROM t", D::Snowflake, D::DuckDb,
       "SELECT COUNT_IF(CAST(x AS BOOLEAN)) = 1 FROM t"},
      {"SELECT REGR_VALX(y, x) FROM t", D::Snowflake, D::DuckDb,
       "SELECT CASE WHEN y IS NULL THEN CAST(NULL AS DOUBLE) ELSE x END FROM t"},
      {"SELECT REGR_VALY(y, x) FROM t", D::Snowflake, D::DuckDb,
       "SELECT CASE WHEN x IS NULL THEN CAST(NULL AS DOUBLE) ELSE y END FROM t"},
      {"SELECT BITMAP_CONSTRUCT_AGG(x) FROM t", D::Snowflake, D::DuckDb,
       "SELECT (SELECT CASE WHEN l IS NULL OR LENGTH(l) = 0 THEN NULL WHEN LENGTH(l) <> "
       "LENGTH(LIST_FILTER(l, __v -> __v BETWEEN 0 AND 32767)) THEN NULL WHEN LENGTH(l) < 5 THEN "
       "UNHEX(PRINTF('%04X', LENGTH(l)) || h || REPEAT('00', GREATEST(0, 4 - LENGTH(l)) * 2)) ELSE "
       "UNHEX('08000000000000000000' || h) END FROM (SELECT l, "
       "COALESCE(LIST_REDUCE(LIST_TRANSFORM(l, __x -> PRINTF('%02X%02X', CAST(__x AS INT) & 255, "
       "(CAST(__x AS INT) >> 8) & 255)), (__a, __b) -> __a || __b, ''), '') AS h FROM (SELECT "
       "LIST_SORT(LIST_DISTINCT(LIST(x))) AS l))) FROM t"},
      {"SELECT j -> 'a.b'", D::Postgres, D::DuckDb, "SELECT j -> 'a.b'"},
      {"SELECT j -> '$.a.b'", D::Postgres, D::DuckDb, "SELECT j -> '$.a.b'"},
      {"SELECT j -> 3", D::Postgres, D::DuckDb, "SELECT j -> 3"},
  };
  // The ISO week and its year come from STRFTIME as text, hence the cast to INT; they belong
  // together, since 2021-01-03 lies in week 53 of 2020. EPOCH gives a fraction, which the cast to
  // BIGINT removes. BITMAP_CONSTRUCT_AGG sorts the distinct values and writes each as two bytes,
  // low byte first. Fewer than five get their count in front and zeros up to four places: 1 and 2
  // give 0002, 0100, 0200 and 00000000. An empty list, or a value outside 0 to 32767, gives NULL.
  check_all(cases);
}
// The other words of the unit and date-part tables: DATEADD units, DATE_PART names (TZH is no
// name there: an extraction of its own), interval units written in the string, week and
// nanosecond differences, and the other weekdays.
TEST(DuckdbRuleInventory, EveryUnitAndDatePartWord) {
  // Short words that look alike must not be mixed up: mm and mon are months, min is minutes, ms is
  // milliseconds. The same unit may be written differently by its place. DATEADD turns one quarter
  // into 1 * 3 months and one week into 1 * 7 days, while an interval's own text keeps QUARTER and
  // WEEK as units. Singular, plural and short words meet in one spelling, so '2 H', '2 HR' and '2
  // HOURS' are all INTERVAL '2' HOUR. A new word in a unit table needs a row here or in the tests
  // above.
  const Case cases[] = {
      {"SELECT DATEADD(year, 1, d)", D::Snowflake, D::DuckDb, "SELECT d + INTERVAL '1' YEAR"},
      {"SELECT DATEADD(yyyy, 1, d)", D::Snowflake, D::DuckDb, "SELECT d + INTERVAL '1' YEAR"},
      {"SELECT DATEADD(month, 1, d)", D::Snowflake, D::DuckDb, "SELECT d + INTERVAL '1' MONTH"},
      {"SELECT DATEADD(mon, 1, d)", D::Snowflake, D::DuckDb, "SELECT d + INTERVAL '1' MONTH"},
      {"SELECT DATEADD(minute, 1, d)", D::Snowflake, D::DuckDb, "SELECT d + INTERVAL '1' MINUTE"},
      {"SELECT DATEADD(sec, 1, d)", D::Snowflake, D::DuckDb, "SELECT d + INTERVAL '1' SECOND"},
      {"SELECT DATEADD(second, 1, d)", D::Snowflake, D::DuckDb, "SELECT d + INTERVAL '1' SECOND"},
      {"SELECT DATEADD(millisecond, 1, d)", D::Snowflake, D::DuckDb,
       "SELECT d + INTERVAL '1' MILLISECOND"},
      {"SELECT DATEADD(microsecond, 1, d)", D::Snowflake, D::DuckDb,
       "SELECT d + INTERVAL '1' MICROSECOND"},
      {"SELECT DATEADD(day, 1, d)", D::Snowflake, D::DuckDb, "SELECT d + INTERVAL '1' DAY"},
      {"SELECT DATEADD(week, 1, d)", D::Snowflake, D::DuckDb, "SELECT d + INTERVAL (1 * 7) DAY"},
      {"SELECT DATEADD(quarter, 1, d)", D::Snowflake, D::DuckDb,
       "SELECT d + INTERVAL (1 * 3) MONTH"},
      {"SELECT DATEADD(nanosecond, 1, d)", D::Snowflake, D::DuckDb,
       "SELECT MAKE_TIMESTAMP_NS(EPOCH_NS(CAST(d AS TIMESTAMP_NS)) + 1)"},
      {"SELECT DATEADD(hh, 1, d)", D::Snowflake, D::DuckDb, "SELECT d + INTERVAL '1' HOUR"},
      {"SELECT DATEADD(hour, 1, d)", D::Snowflake, D::DuckDb, "SELECT d + INTERVAL '1' HOUR"},
      {"SELECT DATEADD(min, 1, d)", D::Snowflake, D::DuckDb, "SELECT d + INTERVAL '1' MINUTE"},
      {"SELECT DATEADD(minute, 1, d)", D::Snowflake, D::DuckDb, "SELECT d + INTERVAL '1' MINUTE"},
      {"SELECT DATEADD(mm, 1, d)", D::Snowflake, D::DuckDb, "SELECT d + INTERVAL '1' MONTH"},
      {"SELECT DATEADD(mon, 1, d)", D::Snowflake, D::DuckDb, "SELECT d + INTERVAL '1' MONTH"},
      {"SELECT DATEADD(ms, 1, d)", D::Snowflake, D::DuckDb, "SELECT d + INTERVAL '1' MILLISECOND"},
      {"SELECT DATEADD(second, 1, d)", D::Snowflake, D::DuckDb, "SELECT d + INTERVAL '1' SECOND"},
      {"SELECT DATEADD(ss, 1, d)", D::Snowflake, D::DuckDb, "SELECT d + INTERVAL '1' SECOND"},
      {"SELECT DATEADD(yy, 1, d)", D::Snowflake, D::DuckDb, "SELECT d + INTERVAL '1' YEAR"},
      {"SELECT DATE_PART('YEAR', d)", D::Snowflake, D::DuckDb, "SELECT EXTRACT(YEAR FROM d)"},
      {"SELECT DATE_PART('YYYY', d)", D::Snowflake, D::DuckDb, "SELECT EXTRACT(YEAR FROM d)"},
      {"SELECT DATE_PART('MON', d)", D::Snowflake, D::DuckDb, "SELECT EXTRACT(MONTH FROM d)"},
      {"SELECT DATE_PART('MONTH', d)", D::Snowflake, D::DuckDb, "SELECT EXTRACT(MONTH FROM d)"},
      {"SELECT DATE_PART('D', d)", D::Snowflake, D::DuckDb, "SELECT EXTRACT(DAY FROM d)"},
      {"SELECT DATE_PART('DAY', d)", D::Snowflake, D::DuckDb, "SELECT EXTRACT(DAY FROM d)"},
      {"SELECT DATE_PART('HOUR', d)", D::Snowflake, D::DuckDb, "SELECT EXTRACT(HOUR FROM d)"},
      {"SELECT DATE_PART('MIN', d)", D::Snowflake, D::DuckDb, "SELECT EXTRACT(MINUTE FROM d)"},
      {"SELECT DATE_PART('MINUTE', d)", D::Snowflake, D::DuckDb, "SELECT EXTRACT(MINUTE FROM d)"},
      {"SELECT DATE_PART('SEC', d)", D::Snowflake, D::DuckDb, "SELECT EXTRACT(SECOND FROM d)"},
      {"SELECT DATE_PART('SECOND', d)", D::Snowflake, D::DuckDb, "SELECT EXTRACT(SECOND FROM d)"},
      {"SELECT DATE_PART('MILLISECOND', d)", D::Snowflake, D::DuckDb,
       "SELECT EXTRACT(MILLISECOND FROM d)"},
      {"SELECT DATE_PART('MICROSECOND', d)", D::Snowflake, D::DuckDb,
       "SELECT EXTRACT(MICROSECOND FROM d)"},
      {"SELECT DATE_PART('DAYOFWEEK', d)", D::Snowflake, D::DuckDb,
       "SELECT EXTRACT(DAYOFWEEK FROM d)"},
      {"SELECT DATE_PART('DAYOFYEAR', d)", D::Snowflake, D::DuckDb,
       "SELECT EXTRACT(DAYOFYEAR FROM d)"},
      {"SELECT DATE_PART('WEEK', d)", D::Snowflake, D::DuckDb, "SELECT EXTRACT(WEEK FROM d)"},
      {"SELECT DATE_PART('QUARTER', d)", D::Snowflake, D::DuckDb, "SELECT EXTRACT(QUARTER FROM d)"},
      {"SELECT DATE_PART('DAYOFWEEK_ISO', d)", D::Snowflake, D::DuckDb,
       "SELECT EXTRACT(ISODOW FROM d)"},
      {"SELECT DATE_PART('YEAROFWEEKISO', d)", D::Snowflake, D::DuckDb,
       "SELECT CAST(STRFTIME(d, '%G') AS INT)"},
      {"SELECT DATE_PART('NANOSECOND', d)", D::Snowflake, D::DuckDb,
       "SELECT CAST(STRFTIME(CAST(d AS TIMESTAMP_NS), '%n') AS BIGINT)"},
      {"SELECT DATE_PART('NANOSECONDS', d)", D::Snowflake, D::DuckDb,
       "SELECT CAST(STRFTIME(CAST(d AS TIMESTAMP_NS), '%n') AS BIGINT)"},
      {"SELECT DATE_PART('EPOCH_SECOND', d)", D::Snowflake, D::DuckDb,
       "SELECT CAST(EPOCH(d) AS BIGINT)"},
      {"SELECT DATE_PART('EPOCH_MILLISECONDS', d)", D::Snowflake, D::DuckDb, "SELECT EPOCH_MS(d)"},
      {"SELECT DATE_PART('EPOCH_MICROSECONDS', d)", D::Snowflake, D::DuckDb, "SELECT EPOCH_US(d)"},
      {"SELECT DATE_PART('EPOCH_NANOSECONDS', d)", D::Snowflake, D::DuckDb, "SELECT EPOCH_NS(d)"},
      {"SELECT DATE_PART('TZH', d)", D::Snowflake, D::DuckDb, "SELECT EXTRACT(TZH FROM d)"},
      {"SELECT INTERVAL '2 YEAR'", D::Postgres, D::DuckDb, "SELECT INTERVAL '2' YEAR"},
      {"SELECT INTERVAL '2 YEARS'", D::Postgres, D::DuckDb, "SELECT INTERVAL '2' YEAR"},
      {"SELECT INTERVAL '2 QUARTER'", D::Postgres, D::DuckDb, "SELECT INTERVAL '2' QUARTER"},
      {"SELECT INTERVAL '2 MONTH'", D::Postgres, D::DuckDb, "SELECT INTERVAL '2' MONTH"},
      {"SELECT INTERVAL '2 MONTHS'", D::Postgres, D::DuckDb, "SELECT INTERVAL '2' MONTH"},
      {"SELECT INTERVAL '2 WEEK'", D::Postgres, D::DuckDb, "SELECT INTERVAL '2' WEEK"},
      {"SELECT INTERVAL '2 WEEKS'", D::Postgres, D::DuckDb, "SELECT INTERVAL '2' WEEK"},
      {"SELECT INTERVAL '2 D'", D::Postgres, D::DuckDb, "SELECT INTERVAL '2' DAY"},
      {"SELECT INTERVAL '2 DAY'", D::Postgres, D::DuckDb, "SELECT INTERVAL '2' DAY"},
      {"SELECT INTERVAL '2 H'", D::Postgres, D::DuckDb, "SELECT INTERVAL '2' HOUR"},
      {"SELECT INTERVAL '2 HR'", D::Postgres, D::DuckDb, "SELECT INTERVAL '2' HOUR"},
      {"SELECT INTERVAL '2 HOUR'", D::Postgres, D::DuckDb, "SELECT INTERVAL '2' HOUR"},
      {"SELECT INTERVAL '2 HOURS'", D::Postgres, D::DuckDb, "SELECT INTERVAL '2' HOUR"},
      {"SELECT INTERVAL '2 MIN'", D::Postgres, D::DuckDb, "SELECT INTERVAL '2' MINUTE"},
      {"SELECT INTERVAL '2 MINS'", D::Postgres, D::DuckDb, "SELECT INTERVAL '2' MINUTE"},
      {"SELECT INTERVAL '2 MINUTE'", D::Postgres, D::DuckDb, "SELECT INTERVAL '2' MINUTE"},
      {"SELECT INTERVAL '2 MINUTES'", D::Postgres, D::DuckDb, "SELECT INTERVAL '2' MINUTE"},
      {"SELECT INTERVAL '2 S'", D::Postgres, D::DuckDb, "SELECT INTERVAL '2' SECOND"},
      {"SELECT INTERVAL '2 SEC'", D::Postgres, D::DuckDb, "SELECT INTERVAL '2' SECOND"},
      {"SELECT INTERVAL '2 SECOND'", D::Postgres, D::DuckDb, "SELECT INTERVAL '2' SECOND"},
      {"SELECT INTERVAL '2 SECONDS'", D::Postgres, D::DuckDb, "SELECT INTERVAL '2' SECOND"},
      {"SELECT INTERVAL '2 MILLISECOND'", D::Postgres, D::DuckDb,
       "SELECT INTERVAL '2' MILLISECOND"},
      {"SELECT INTERVAL '2 MILLISECONDS'", D::Postgres, D::DuckDb,
       "SELECT INTERVAL '2' MILLISECOND"},
      {"SELECT INTERVAL '2 MICROSECOND'", D::Postgres, D::DuckDb,
       "SELECT INTERVAL '2' MICROSECOND"},
      {"SELECT INTERVAL '2 MICROSECONDS'", D::Postgres, D::DuckDb,
       "SELECT INTERVAL '2' MICROSECOND"},
      {"SELECT DATEDIFF(wk, a, b)", D::Snowflake, D::DuckDb,
       "SELECT DATE_DIFF('WEEK', DATE_TRUNC('WEEK', CAST(a AS DATE)), DATE_TRUNC('WEEK', CAST(b AS "
       "DATE)))"},
      {"SELECT DATEDIFF(nanosecond, a, b)", D::Snowflake, D::DuckDb,
       "SELECT EPOCH_NS(CAST(b AS TIMESTAMP_NS)) - EPOCH_NS(CAST(a AS TIMESTAMP_NS))"},
      {"SELECT PREVIOUS_DAY(d, 'su'), NEXT_DAY(d, 'tu'), NEXT_DAY(d, 'we'), NEXT_DAY(d, 'th'), "
       "NEXT_DAY(d, 'sa')",
       D::Generic, D::DuckDb,
       "SELECT CAST(d - INTERVAL ((((ISODOW(d) - 7) + 6) % 7) + 1) DAY AS DATE), CAST(d + INTERVAL "
       "((((2 - ISODOW(d)) + 6) % 7) + 1) DAY AS DATE), CAST(d + INTERVAL ((((3 - ISODOW(d)) + 6) "
       "% 7) + 1) DAY AS DATE), CAST(d + INTERVAL ((((4 - ISODOW(d)) + 6) % 7) + 1) DAY AS DATE), "
       "CAST(d + INTERVAL ((((6 - ISODOW(d)) + 6) % 7) + 1) DAY AS DATE)"},
  };
  // The last row fixes the weekday numbers, Monday 1 to Sunday 7, as ISODOW counts them. NEXT_DAY
  // to Tuesday from a Wednesday gives ((2 - 3) + 6) % 7 + 1 = 6 days forward. PREVIOUS_DAY to
  // Sunday from a Monday gives ((1 - 7) + 6) % 7 + 1 = 1 day back, and from a Sunday 7 days back.
  // With a number wrong by one the SQL would still run and give a neighbouring day, which is why
  // the expected text spells out the numbers for the remaining weekdays.
  check_all(cases);
}

// Every rule, called with one argument more than it takes (or, for rules that take any count, not
// at all), gives the call back as written: name, arguments and comments.
TEST(DuckdbRuleInventory, OtherArgumentCountsStayAsWritten) {
  // The loop goes through the rule tables themselves, so a rule added to one of them is covered
  // without a new row. A new table is not: it has to be added to this list by hand.
  for (auto rules : {rewrites::duckdb_general_rules(), rewrites::duckdb_calendar_rules(),
                     rewrites::duckdb_value_rules(), rewrites::duckdb_datetime_rules(),
                     rewrites::duckdb_numeric_rules(), rewrites::duckdb_object_rules(),
                     rewrites::duckdb_generator_rules()}) {
    for (const rewrites::CallRow& rule : rules) {
      // A rule that takes any count from 0 up has no wrong count to try. Skipping it here also
      // keeps the next line from computing 0 - 1.
      if (rule.max == rewrites::kAnyCount && rule.min == 0) continue;
      // kAnyCount is a marker and not a number of arguments, so such a rule is tried just below
      // its minimum: a minimum of 1 gives a call with no arguments. Other rules are tried just
      // above their maximum, so one that takes two arguments is called with three. A count below
      // the minimum of a bounded rule is not tried here.
      const std::size_t n = rule.max == rewrites::kAnyCount ? rule.min - 1 : rule.max + 1;
      std::vector<ast::Expression> args;
      // The arguments are the same plain column. With no literal, cast or named argument among
      // them, the count is what sets this call apart from one the rule accepts.
      for (std::size_t i = 0; i < n; ++i) args.push_back(rewrites::make_identifier("c"));
      // The call is built as a tree and not read from SQL, because a reader may turn some of these
      // names into typed nodes, which would not reach the function rules under test.
      ast::Function call = ast::new_function(rule.name, std::move(args));
      // A marker on the call: a rule that takes the call apart and builds it again without its
      // comments would lose it, even if name and arguments came out right.
      call.trailing_comments.push_back("kept");
      // The call is moved in and must not be read afterwards, so the checks below compare the
      // result with rule.name and n.
      auto out = rewrites::duckdb_rewrite_function(std::move(call));
      // This has to be an ASSERT, as the next line dereferences the result. It also means that a
      // rule which answers a wrong count with an error, and not with the call, fails the test.
      ASSERT_TRUE(out) << rule.name;
      // The pointer looks into the node held by out and is valid only while out lives. It is null
      // when a rule has turned the call into another kind of node, such as a cast or a CASE.
      const auto* f = out->try_get<ast::Kind::Function>();
      // The message gives the rule and the count tried, since the loop covers many rules and the
      // line number alone would not tell which one failed.
      ASSERT_NE(f, nullptr) << rule.name << " with " << n;
      // A rename applied before the count is checked would show here: NVL with three arguments has
      // to stay NVL and not become COALESCE.
      EXPECT_EQ(f->name, rule.name);
      // A rule that drops the surplus argument and goes on would change the meaning of the call
      // without a word; the count makes that visible. The expectations let the loop continue, so
      // several rules can be reported in one run.
      EXPECT_EQ(f->args.size(), n) << rule.name;
      // Exactly one comment: none means the call was rebuilt without it, two mean it was copied
      // both by the rule and by the code around it.
      ASSERT_EQ(f->trailing_comments.size(), 1u) << rule.name;
    }
  }
}

}  // namespace duckdb_inventory_test
}  // namespace tessoran::rewrites_test
