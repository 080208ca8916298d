// DuckDB output through `transpile_sql`: renames, conditionals, date formats and parsing, date
// arithmetic, aggregates, types and intervals.
#include <thread>
#include <vector>

#include "ast/all.h"
#include "rewrites/duckdb/duckdb_transform.h"
#include "tessoran/parse.h"
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace duckdb_test {

// Pins the DuckDB SQL text produced for statements read in other dialects, and for some read as
// DuckDB that must come back in a stable form. Most tests fill a table of `Case` rows (source
// text, source dialect, target dialect, expected text) and hand it to `check_all`; `Refusal` rows
// carry the expected error message in place of the output. Two tests call `transpile_sql`
// themselves because they look at fragments of a long result, and one runs `duckdb_transform_expr`
// on a parsed tree to inspect nodes before any text is written. The tests share no variables, so
// their order does not matter.
TEST(DuckdbRewrites, Functions) {
  // Small differences in meaning decide these forms. DATEDIFF by week truncates both sides first,
  // so it counts week boundaries: a Sunday and the Monday after it are one week apart, though only
  // a day lies between. A quarter has no unit of its own here, so `DATEADD(qtr, 2, d)` becomes 2 *
  // 3 months. Nanoseconds go through EPOCH_NS because a DuckDB interval stops at microseconds.
  // FROM_UNIXTIME is cast to TIMESTAMP since TO_TIMESTAMP returns a value with time zone. In
  // formats, MySQL's minute code `%i` must become `%M`, and `TO_CHAR(ts)`, having no format to
  // translate, stays as it is.
  const Case cases[] = {
      {"SELECT SKEW(x), REGEXP_SPLIT(s, ',')", D::Generic, D::DuckDb,
       "SELECT SKEWNESS(x), STR_SPLIT_REGEX(s, ',')"},
      {"SELECT IFF(a > 1, 'x', 'y')", D::Snowflake, D::DuckDb,
       "SELECT CASE WHEN a > 1 THEN 'x' ELSE 'y' END"},
      // Text split into a map: the keys and the values as two lists.
      {"SELECT STR_TO_MAP(s)", D::Spark, D::DuckDb,
       "SELECT MAP(LIST_TRANSFORM(STR_SPLIT(s, ','), x -> SPLIT_PART(x, ':', 1)), "
       "LIST_TRANSFORM(STR_SPLIT(s, ','), x -> SPLIT_PART(x, ':', 2)))"},
      {"SELECT UNIX_TIMESTAMP(), UNIX_TIMESTAMP(d), FROM_UNIXTIME(1700000000)", D::MySql, D::DuckDb,
       "SELECT EPOCH(CURRENT_TIMESTAMP), EPOCH(CAST(d AS TIMESTAMPTZ)), "
       "CAST(TO_TIMESTAMP(1700000000) AS TIMESTAMP)"},
      {"SELECT TO_TIMESTAMP(1700000000)", D::DuckDb, D::DuckDb, "SELECT TO_TIMESTAMP(1700000000)"},
      {"SELECT MAP(ARRAY['a'], ARRAY[1])", D::Trino, D::DuckDb, "SELECT MAP(ARRAY['a'], ARRAY[1])"},
      {"SELECT NVL2(a, b, c)", D::Generic, D::DuckDb,
       "SELECT CASE WHEN NOT a IS NULL THEN b ELSE c END"},
      {"SELECT EQUAL_NULL(a, b)", D::Generic, D::DuckDb, "SELECT a IS NOT DISTINCT FROM b"},
      {"SELECT TO_CHAR(ts, '%F')", D::Generic, D::DuckDb, "SELECT STRFTIME(ts, '%Y-%m-%d')"},
      {"SELECT DATE_FORMAT(ts, '%H:%i')", D::Generic, D::DuckDb, "SELECT STRFTIME(ts, '%H:%M')"},
      {"SELECT TO_CHAR(ts)", D::Generic, D::DuckDb, "SELECT TO_CHAR(ts)"},
      {"SELECT TO_DATE(s, 'YYYY-MM-DD')", D::Generic, D::DuckDb,
       "SELECT CAST(STRPTIME(s, '%Y-%m-%d') AS DATE)"},
      {"SELECT TO_TIMESTAMP(s, 'DD-Mon-YY HH24:MI')", D::Generic, D::DuckDb,
       "SELECT STRPTIME(s, '%d-%b-%y %H:%M')"},
      {"SELECT PARSE_TIMESTAMP('%Y-%m-%d %H:%M:%E6S', s)", D::Generic, D::DuckDb,
       "SELECT STRPTIME(s, '%Y-%m-%d %H:%M:%S.%f')"},
      {"SELECT ADD_MONTHS(d, 3)", D::Generic, D::DuckDb,
       "SELECT CASE WHEN LAST_DAY(d) = d THEN LAST_DAY(d + INTERVAL '3' MONTH) ELSE d + INTERVAL "
       "'3' MONTH END"},
      {"SELECT NOW()", D::Generic, D::DuckDb, "SELECT CURRENT_TIMESTAMP"},
      {"SELECT DATEADD(qtr, 2, d)", D::Generic, D::DuckDb, "SELECT d + INTERVAL (2 * 3) MONTH"},
      {"SELECT DATEADD(ns, 5, d)", D::Generic, D::DuckDb,
       "SELECT MAKE_TIMESTAMP_NS(EPOCH_NS(CAST(d AS TIMESTAMP_NS)) + 5)"},
      {"SELECT DATEDIFF(week, a, b)", D::Generic, D::DuckDb,
       "SELECT DATE_DIFF('WEEK', DATE_TRUNC('WEEK', CAST(a AS DATE)), DATE_TRUNC('WEEK', CAST(b AS "
       "DATE)))"},
      {"SELECT DATEDIFF('mm', '2020-01-01', b)", D::Generic, D::DuckDb,
       "SELECT DATE_DIFF('MONTH', CAST('2020-01-01' AS DATE), b)"},
      {"SELECT SQUARE(x), RANGE(5)", D::Generic, D::DuckDb, "SELECT POWER(x, 2), RANGE(0, 5)"},
      {"SELECT REPLACE(s, 'a')", D::Generic, D::DuckDb, "SELECT REPLACE(s, 'a', '')"},
      {"SELECT TO_HEX(x)", D::Generic, D::DuckDb, "SELECT LOWER(HEX(x))"},
      {"SELECT MAX_BY(a, b)", D::Generic, D::DuckDb, "SELECT ARG_MAX(a, b)"},
      {"SELECT x NOT IN (1, 2)", D::Generic, D::DuckDb, "SELECT NOT x IN (1, 2)"},
      {"SELECT a # b", D::Postgres, D::DuckDb, "SELECT XOR(a, b)"},
      {"SELECT ISNAN(x), DAYOFWEEK(d)", D::Generic, D::DuckDb, "SELECT ISNAN(x), DAYOFWEEK(d)"},
  };
  check_all(cases);
}

// Faults that gave other rows than the source: an ordered GROUP_CONCAT lost its order, date
// formats kept another dialect's notation, T-SQL table hints stayed.
// Calls of other dialects in DuckDB's own terms, NULLs and edge values kept; the forms DuckDB has
// no counterpart of are refused.
TEST(DuckdbRewrites, CallsOfOtherDialects) {
  // OVERLAY is cut from 1-based substrings. With s = 'abcdef' and p = 1, the start is 2: the
  // prefix has (1 + 1) - 1 = 1 character, the rest begins at (1 + 1) + 2 = 4, giving 'a' || 'ab'
  // || 'def'. Without FOR, the replacement's own length is what gets skipped. MySQL and Spark put
  // the later date first in DATEDIFF, DuckDB puts it last, so the arguments swap. EXPLODE_OUTER
  // turns an empty list into NULL and then NULL into `[NULL]`, so UNNEST still yields one row.
  // TO_NUMBER without arguments means DECIMAL(38, 0); a precision alone gets scale 0.
  const Case cases[] = {
      {"SELECT ARRAY_CONCAT_AGG(a ORDER BY i)", D::BigQuery, D::DuckDb,
       "SELECT LIST_REDUCE(ARRAY_AGG(a ORDER BY i) FILTER(WHERE a IS NOT NULL), (x, y) -> "
       "LIST_CONCAT(x, y))"},
      {"SELECT OVERLAY(s PLACING 'ab' FROM p + 1 FOR 2), OVERLAY(s PLACING r FROM 2)", D::Postgres,
       D::DuckDb,
       "SELECT SUBSTRING(s, 1, (p + 1) - 1) || 'ab' || SUBSTRING(s, (p + 1) + 2), "
       "SUBSTRING(s, 1, 2 - 1) || r || SUBSTRING(s, 2 + LENGTH(r))"},
      {"SELECT NORMALIZE(s), NORMALIZE(s, NFC)", D::Generic, D::DuckDb,
       "SELECT NFC_NORMALIZE(s), NFC_NORMALIZE(s)"},
      {"SELECT ARRAY_APPEND(a, 1), ARRAY_PREPEND(a, 1), ARRAY_COMPACT(a)", D::Generic, D::DuckDb,
       "SELECT LIST_APPEND(a, 1), LIST_PREPEND(1, a), LIST_FILTER(a, x -> x IS NOT NULL)"},
      // DuckDB's and PostgreSQL's ARRAY_PREPEND take the element first.
      {"SELECT ARRAY_PREPEND(1, a)", D::DuckDb, D::DuckDb, "SELECT LIST_PREPEND(1, a)"},
      {"SELECT ARRAY_PREPEND(1, a)", D::Postgres, D::Postgres, "SELECT ARRAY_PREPEND(1, a)"},
      {"SELECT ELEMENT_AT(a, -1), ELEMENT_AT(m, 'k'), MAP_CONTAINS_KEY(m, 'k')", D::Spark,
       D::DuckDb, "SELECT a[-1], m['k'], MAP_CONTAINS(m, 'k')"},
      // DuckDB's own ELEMENT_AT gives a map's value in a list.
      {"SELECT ELEMENT_AT(m, 'k')", D::DuckDb, D::DuckDb, "SELECT ELEMENT_AT(m, 'k')"},
      {"SELECT EXPLODE_OUTER(a)", D::Spark, D::DuckDb,
       "SELECT UNNEST(COALESCE(NULLIF(a, []), [NULL]))"},
      // MAP of key-value pairs; DuckDB's own MAP of a key list and a value list stays.
      {"SELECT MAP('a', i, 'b', 2), MAP('a')", D::Spark, D::DuckDb,
       "SELECT MAP {'a': i, 'b': 2}, MAP('a')"},
      {"SELECT MAP(k, v), MAP(['a'], [1])", D::DuckDb, D::DuckDb,
       "SELECT MAP(k, v), MAP(['a'], [1])"},
      {"SELECT JSON_QUERY(j, '$.a'), JSON_EXTRACT_SCALAR(j, '$.a')", D::Generic, D::DuckDb,
       "SELECT j -> '$.a', j ->> '$.a'"},
      {"SELECT JSON_ARRAYAGG(i), JSON_ARRAYAGG(i ABSENT ON NULL), JSON_ARRAYAGG(i ORDER BY i)",
       D::Generic, D::DuckDb,
       "SELECT JSON_GROUP_ARRAY(i), TO_JSON(ARRAY_AGG(i) FILTER(WHERE i IS NOT NULL)), "
       "TO_JSON(ARRAY_AGG(i ORDER BY i))"},
      {"SELECT TO_NUMBER(s), TO_NUMBER(s, 10, 2), TRY_TO_DECIMAL(s, 5)", D::Snowflake, D::DuckDb,
       "SELECT CAST(s AS DECIMAL(38, 0)), CAST(s AS DECIMAL(10, 2)), TRY_CAST(s AS DECIMAL(5, 0))"},
      {"SELECT CHAR(77, 78 USING utf8mb4), CHAR(200 USING latin1)", D::MySql, D::DuckDb,
       "SELECT CHR(77) || CHR(78), CHR(200)"},
      {"SELECT DATEDIFF(ts, d)", D::MySql, D::DuckDb,
       "SELECT DATE_DIFF('DAY', CAST(d AS DATE), CAST(ts AS DATE))"},
      {"SELECT DATEDIFF(ts, d), SHA2(s, 256), SHA2(s, 0), SHA2(s, 256, 1)", D::Spark, D::DuckDb,
       "SELECT DATE_DIFF('DAY', CAST(d AS DATE), CAST(ts AS DATE)), SHA256(s), SHA256(s), "
       "SHA2(s, 256, 1)"},
      // Spark's collections skip NULLs; DuckDB's list aggregate keeps them.
      {"SELECT COLLECT_SET(i), COLLECT_LIST(i) FILTER(WHERE i > 1)", D::Spark, D::DuckDb,
       "SELECT ARRAY_AGG(DISTINCT i) FILTER(WHERE i IS NOT NULL), ARRAY_AGG(i) FILTER(WHERE (i > "
       "1) AND i IS NOT NULL)"},
  };
  check_all(cases);
  // These calls have to fail with a message, because a near match would run and return something
  // else. A 512-bit digest is not SHA256, while lengths 256 and 0 both mean SHA256 and are
  // accepted in the table above. A number format cannot be expressed by a CAST. CHAR needs a
  // constant code that is a whole character in its charset: 200 is one in latin1, but in utf8mb4
  // that single byte is only the beginning of a longer sequence, and the column `i` is not known
  // until the query runs.
  const Refusal refusals[] = {
      {"SELECT INITCAP(s)", D::Generic, D::DuckDb,
       "Unsupported: INITCAP is not supported in duckdb"},
      {"SELECT MONTHS_BETWEEN(a, b)", D::Generic, D::DuckDb,
       "Unsupported: MONTHS_BETWEEN is not supported in duckdb"},
      {"SELECT ARRAY_UNION(a, b)", D::Spark, D::DuckDb,
       "Unsupported: ARRAY_UNION is not supported in duckdb"},
      {"SELECT ARRAY_REMOVE(a, 1)", D::Spark, D::DuckDb,
       "Unsupported: ARRAY_REMOVE is not supported in duckdb"},
      {"SELECT NORMALIZE(s, NFKC)", D::Generic, D::DuckDb,
       "Unsupported: NORMALIZE to another form than NFC is not supported in duckdb"},
      {"SELECT SHA2(s, 512)", D::Spark, D::DuckDb,
       "Unsupported: SHA2 of another length than 256 is not supported in duckdb"},
      {"SELECT TO_NUMBER(s, '999.9')", D::Snowflake, D::DuckDb,
       "Unsupported: TO_NUMBER with a format is not supported in duckdb"},
      {"SELECT CHAR(i USING utf8mb4)", D::MySql, D::DuckDb,
       "Unsupported: CHAR of a code that is not a constant single-byte character is not "
       "supported in duckdb"},
      {"SELECT CHAR(200 USING utf8mb4)", D::MySql, D::DuckDb,
       "Unsupported: CHAR of a code that is not a constant single-byte character is not "
       "supported in duckdb"},
  };
  check_all(refusals);
}

// Covers constructs whose spelling alone does not settle their meaning: the same function name or
// format letter reads differently by source dialect, so the dialect in each row matters as much as
// its text.
TEST(DuckdbRewrites, OrderingFormatsAndForeignWords) {
  // GROUP_CONCAT without SEPARATOR gets MySQL's default comma written out, since STRING_AGG takes
  // it as an argument. Java's single `d` and `h` are unpadded, hence `%-d` and `%-I`, and the
  // quoted `at` loses its quotes. For T-SQL's CONVERT the target type picks the direction: to
  // VARCHAR(10) it formats and cuts, so 17 May 2024 in style 103 gives '17/05/2024', exactly 10
  // characters; to DATE it parses and then casts, because STRPTIME returns a timestamp. A computed
  // week count cannot sit inside an interval literal, so it multiplies one day: n = 2 gives 2 * 7
  // days.
  const Case cases[] = {
      {"SELECT GROUP_CONCAT(name ORDER BY id DESC SEPARATOR ';') FROM t", D::MySql, D::DuckDb,
       "SELECT STRING_AGG(name, ';' ORDER BY id DESC) FROM t"},
      {"SELECT GROUP_CONCAT(name)", D::MySql, D::DuckDb, "SELECT STRING_AGG(name, ',')"},
      {"SELECT date_format(d, 'yyyy-MM-dd HH:mm:ss.SSS'), date_format(d, 'd MMM yyyy ''at'' h a')",
       D::Spark, D::DuckDb,
       "SELECT STRFTIME(d, '%Y-%m-%d %H:%M:%S.%g'), STRFTIME(d, '%-d %b %Y at %-I %p')"},
      {"SELECT TO_CHAR(d, 'YYYY-MM-DD HH24:MI:SS') FROM dual", D::Oracle, D::DuckDb,
       "SELECT STRFTIME(d, '%Y-%m-%d %H:%M:%S')"},
      {"SELECT a FROM t AS y WITH (NOLOCK)", D::TSql, D::DuckDb, "SELECT a FROM t AS y"},
      // A match anywhere in the text, with its flags as DuckDB's options.
      {"SELECT a ~ 'x', a ~* 'y', a !~ 'z'", D::Postgres, D::DuckDb,
       "SELECT REGEXP_MATCHES(a, 'x'), REGEXP_MATCHES(a, 'y', 'i'), NOT REGEXP_MATCHES(a, 'z')"},
      // Snowflake's REGEXP_LIKE and RLIKE match the whole text.
      {"SELECT REGEXP_LIKE(a, 'x', 'c'), RLIKE(a, 'y', 'i'), a RLIKE 'z'", D::Snowflake, D::DuckDb,
       "SELECT REGEXP_FULL_MATCH(a, 'x', 'c'), REGEXP_FULL_MATCH(a, 'y', 'i'), "
       "REGEXP_FULL_MATCH(a, 'z')"},
      // T-SQL's date styles as strftime codes.
      {"SELECT CONVERT(VARCHAR(10), d, 103), CONVERT(DATE, s, 112), CONVERT(DATETIME, s, 120)",
       D::TSql, D::DuckDb,
       "SELECT SUBSTRING(STRFTIME(d, '%d/%m/%Y'), 1, 10), CAST(STRPTIME(s, '%Y%m%d') AS DATE), "
       "STRPTIME(s, '%Y-%m-%d %H:%M:%S')"},
      {"SELECT arraySum([1, 2]), arraySum(x -> x * 2, a)", D::ClickHouse, D::DuckDb,
       "SELECT LIST_SUM([1, 2]), LIST_SUM(LIST_TRANSFORM(a, x -> x * 2))"},
      // Other dialects' DATE_ADD and DATE_SUB add and subtract; DuckDB's DATE_SUB counts units.
      {"SELECT DATE_ADD('week', n, d), DATE_SUB('MONTH', 2, d)", D::Trino, D::DuckDb,
       "SELECT d + n * 7 * INTERVAL '1' DAY, d - INTERVAL '2' MONTH"},
      {"SELECT DATE_SUB('month', a, b), DATE_SUB(d, INTERVAL 1 YEAR)", D::DuckDb, D::DuckDb,
       "SELECT DATE_SUB('month', a, b), d - INTERVAL '1' YEAR"},
  };
  check_all(cases);
  // A Java pattern of text alone, or computed, would be read as strftime.
  const Refusal refused[] = {
      {"SELECT date_format(d, '100%')", D::Spark, D::DuckDb,
       "Unsupported: DATE_FORMAT without a date field is not supported in duckdb"},
      {"SELECT date_format(d, f)", D::Spark, D::DuckDb,
       "Unsupported: DATE_FORMAT with a computed format is not supported in duckdb"},
  };
  check_all(refused);
}

// Interval text is split into a number and a unit only when it holds one such pair with a known
// unit; other text is kept whole for DuckDB to read.
TEST(DuckdbRewrites, TypesIntervalsAndJson) {
  // `'  3   MONS '` is one pair despite its blanks, and its alias folds to MONTH. `'5 fortnights'`
  // has an unknown unit and `'5 days 3 hours'` has two pairs, so both stay as written. The
  // parentheses around `j -> ...` are required: DuckDB's arrow binds more loosely than `=`, so
  // without them the path would be compared with 1 first. The bracketed JSON path turns into
  // dotted quoted keys. VARCHAR loses its length, which DuckDB does not enforce.
  const Case cases[] = {
      {"SELECT CAST(a AS VARCHAR(100))", D::Generic, D::DuckDb, "SELECT CAST(a AS TEXT)"},
      {"SELECT INTERVAL '5 days'", D::Postgres, D::DuckDb, "SELECT INTERVAL '5' DAY"},
      {"SELECT INTERVAL '  3   MONS '", D::Postgres, D::DuckDb, "SELECT INTERVAL '3' MONTH"},
      // DuckDB's prefix alias is read as an alias; a variant path read elsewhere stays a path.
      {"SELECT x: 'a.b.c' FROM t", D::DuckDb, D::DuckDb, "SELECT 'a.b.c' AS x FROM t"},
      {"SELECT INTERVAL '5 fortnights'", D::Postgres, D::DuckDb, "SELECT INTERVAL '5 fortnights'"},
      {"SELECT INTERVAL '5 days 3 hours'", D::Postgres, D::DuckDb,
       "SELECT INTERVAL '5 days 3 hours'"},
      {"SELECT j -> '$[\"a\"][\"b\"]' = 1", D::Postgres, D::DuckDb,
       "SELECT (j -> '$.\"a\".\"b\"') = 1"},
  };
  check_all(cases);
}

// Checks that names with several spellings, such as date parts and type aliases, reach one DuckDB
// form, and that unknown ones pass through without an error.
TEST(DuckdbRewrites, DatePartsTypesAndAggregates) {
  // DuckDB ignores the length of CHAR(3), so a SUBSTRING does the cutting: 'abcd' gives 'abc'.
  // `weekiso` is taken as text with `%V` and cast, so '07' becomes 7. In an interval, `m` means
  // minutes, not months, and a bare '5' has no unit to split off. BOOLXOR_AGG asks for exactly one
  // true row: two true rows count 2, and 2 = 1 is false. The expected text of the first row is
  // also the input of a later one, so a second pass over the rewritten form must not add another
  // window.
  const Case cases[] = {
      {"SELECT CASE WHEN ISNAN(CORR(x, y)) THEN 0 ELSE CORR(x, y) END OVER (PARTITION BY g) "
       "FROM t",
       D::Generic, D::DuckDb,
       "SELECT CASE WHEN ISNAN(CORR(x, y) OVER (PARTITION BY g)) THEN 0 ELSE CORR(x, y) END "
       "OVER (PARTITION BY g) FROM t"},
      {"SELECT DATE_PART('dow', d)", D::Generic, D::DuckDb, "SELECT EXTRACT(DAYOFWEEK FROM d)"},
      {"SELECT DATE_PART(yyyy, d)", D::Snowflake, D::DuckDb, "SELECT EXTRACT(YEAR FROM d)"},
      {"SELECT DATE_PART(epoch_millisecond, d)", D::Generic, D::DuckDb, "SELECT EPOCH_MS(d)"},
      {"SELECT DATE_PART('weekiso', d)", D::Generic, D::DuckDb,
       "SELECT CAST(STRFTIME(d, '%V') AS INT)"},
      {"SELECT DATE_PART('foo', d)", D::Generic, D::DuckDb, "SELECT EXTRACT(FOO FROM d)"},
      {"SELECT CAST(a AS CHAR(3)), CAST(b AS JSONB), CAST(c AS INT8)", D::Postgres, D::DuckDb,
       "SELECT SUBSTRING(CAST(a AS TEXT), 1, 3), CAST(b AS JSON), CAST(c AS BIGINT)"},
      {"SELECT INTERVAL '-1.5 hours'", D::Postgres, D::DuckDb, "SELECT INTERVAL '-1.5' HOUR"},
      {"SELECT INTERVAL '10 m'", D::Postgres, D::DuckDb, "SELECT INTERVAL '10' MINUTE"},
      {"SELECT INTERVAL '5'", D::Postgres, D::DuckDb, "SELECT INTERVAL '5'"},
      {"SELECT BOOLXOR_AGG(f) FROM t", D::Snowflake, D::DuckDb,
       "SELECT COUNT_IF(CAST(f AS BOOLEAN)) = 1 FROM t"},
      {"SELECT BOOLAND_AGG(f) FROM t", D::Snowflake, D::DuckDb,
       "SELECT BOOL_AND(CAST(f AS BOOLEAN)) FROM t"},
      // The window already moved into the ISNAN test stays one window.
      {"SELECT CASE WHEN ISNAN(CORR(x, y) OVER (PARTITION BY g)) THEN 0 ELSE CORR(x, y) END "
       "OVER (PARTITION BY g) FROM t",
       D::DuckDb, D::DuckDb,
       "SELECT CASE WHEN ISNAN(CORR(x, y) OVER (PARTITION BY g)) THEN 0 ELSE CORR(x, y) END "
       "OVER (PARTITION BY g) FROM t"},
      // BLOB wherever it stands, a shift's operand included.
      {"SELECT CAST(CAST(x AS BLOB) AS BIT) >> 2, CAST(y AS BLOB)", D::DuckDb, D::DuckDb,
       "SELECT CAST(CAST(x AS BLOB) AS BIT) >> 2, CAST(y AS BLOB)"},
  };
  check_all(cases);
}

// Outputs checked on DuckDB: month ends kept by ADD_MONTHS, weekdays, period ends, slices,
// times from parts, rounding to digits, shifts, DECODE and GET.
TEST(DuckdbRewrites, CalendarCalls) {
  // ADD_MONTHS needs its CASE because plain interval addition keeps the day number: 2024-02-29
  // plus a month is 2024-03-29, and LAST_DAY moves it to the 31st. NEXT_DAY adds 1 to 7 days,
  // never 0. For Friday (5), a Thursday gives ((5 - 4) + 6) % 7 + 1 = 1 and a Friday gives 6 % 7 +
  // 1 = 7; the + 6 keeps the remainder from going negative. PREVIOUS_DAY mirrors this. Weeks end
  // on Sunday, day 0: (7 - 0) % 7 adds nothing, while Monday adds 6. Hour 25 becomes 90000
  // seconds, which wraps to 01:00:00.
  const Case cases[] = {
      {"SELECT ADD_MONTHS('2024-01-31', 1)", D::Snowflake, D::DuckDb,
       "SELECT CASE WHEN LAST_DAY(CAST('2024-01-31' AS TIMESTAMP)) = CAST('2024-01-31' AS "
       "TIMESTAMP) THEN LAST_DAY(CAST('2024-01-31' AS TIMESTAMP) + INTERVAL '1' MONTH) ELSE "
       "CAST('2024-01-31' AS TIMESTAMP) + INTERVAL '1' MONTH END"},
      {"SELECT ADD_MONTHS(d, -2)", D::Snowflake, D::DuckDb,
       "SELECT CASE WHEN LAST_DAY(d) = d THEN LAST_DAY(d + INTERVAL (-2) MONTH) ELSE d + "
       "INTERVAL (-2) MONTH END"},
      {"SELECT ADD_MONTHS(CAST(x AS DATE), 1.5)", D::Snowflake, D::DuckDb,
       "SELECT CAST(CASE WHEN LAST_DAY(CAST(x AS DATE)) = CAST(x AS DATE) THEN "
       "LAST_DAY(CAST(x AS DATE) + TO_MONTHS(CAST(ROUND(1.5) AS INT))) ELSE CAST(x AS DATE) + "
       "TO_MONTHS(CAST(ROUND(1.5) AS INT)) END AS DATE)"},
      {"SELECT LAST_DAY(d, YEAR), LAST_DAY(d, MONTH), LAST_DAY(d)", D::Snowflake, D::DuckDb,
       "SELECT MAKE_DATE(EXTRACT(YEAR FROM d), 12, 31), LAST_DAY(d), LAST_DAY(d)"},
      {"SELECT LAST_DAY(d, QUARTER)", D::Snowflake, D::DuckDb,
       "SELECT LAST_DAY(MAKE_DATE(EXTRACT(YEAR FROM d), EXTRACT(QUARTER FROM d) * 3, 1))"},
      {"SELECT LAST_DAY(d, WEEK)", D::Snowflake, D::DuckDb,
       "SELECT CAST(d + INTERVAL ((7 - EXTRACT(DAYOFWEEK FROM d)) % 7) DAY AS DATE)"},
      {"SELECT NEXT_DAY(d, 'friday')", D::Snowflake, D::DuckDb,
       "SELECT CAST(d + INTERVAL ((((5 - ISODOW(d)) + 6) % 7) + 1) DAY AS DATE)"},
      {"SELECT PREVIOUS_DAY(d, 'mo')", D::Snowflake, D::DuckDb,
       "SELECT CAST(d - INTERVAL ((((ISODOW(d) - 1) + 6) % 7) + 1) DAY AS DATE)"},
      {"SELECT NEXT_DAY(d, 'F')", D::Snowflake, D::DuckDb,
       "SELECT CAST(d + INTERVAL ((((CASE WHEN STARTS_WITH(UPPER('F'), 'MO') THEN 1 WHEN "
       "STARTS_WITH(UPPER('F'), 'TU') THEN 2 WHEN STARTS_WITH(UPPER('F'), 'WE') THEN 3 WHEN "
       "STARTS_WITH(UPPER('F'), 'TH') THEN 4 WHEN STARTS_WITH(UPPER('F'), 'FR') THEN 5 WHEN "
       "STARTS_WITH(UPPER('F'), 'SA') THEN 6 WHEN STARTS_WITH(UPPER('F'), 'SU') THEN 7 END - "
       "ISODOW(d)) + 6) % 7) + 1) DAY AS DATE)"},
      {"SELECT TIME_SLICE(ts, 15, 'MINUTE'), TIME_SLICE(ts, 1, 'MILLISECOND')", D::Snowflake,
       D::DuckDb,
       "SELECT TIME_BUCKET(INTERVAL '15' MINUTE, ts), TIME_BUCKET(INTERVAL '1' DAY, ts)"},
      {"SELECT TIME_SLICE(CAST(d AS DATE), 1, 'DAY', 'END')", D::Snowflake, D::DuckDb,
       "SELECT CAST(TIME_BUCKET(INTERVAL '1' DAY, CAST(d AS DATE)) + INTERVAL '1' DAY AS DATE)"},
      {"SELECT TIME_FROM_PARTS(12, 30, 15)", D::Snowflake, D::DuckDb,
       "SELECT MAKE_TIME(12, 30, 15)"},
      // Out-of-range parts carry over, as in the source.
      {"SELECT TIME_FROM_PARTS(25, 0, 0)", D::Snowflake, D::DuckDb,
       "SELECT CAST('00:00:00' AS TIME) + INTERVAL ((25 * 3600) + (0 * 60) + 0) SECOND"},
      {"SELECT TIME_FROM_PARTS(h, m, s, ns)", D::Snowflake, D::DuckDb,
       "SELECT CAST('00:00:00' AS TIME) + INTERVAL ((h * 3600) + (m * 60) + s + (ns / "
       "1000000000.0)) SECOND"},
      {"SELECT TIME_SLICE(ts, 1)", D::Snowflake, D::DuckDb, "SELECT TIME_SLICE(ts, 1)"},
  };
  check_all(cases);
}

// Mostly Snowflake calls that DuckDB must compute from simpler functions, so the expected text
// spells out whole formulas; the parentheses in them carry the evaluation order.
TEST(DuckdbRewrites, NumberBitAndObjectCalls) {
  // CEIL to 2 digits scales, rounds up and scales back: 1.234 becomes 123.4, then 124, then 1.24,
  // and the outer ROUND removes floating-point residue from the division. NORMAL uses the
  // Box-Muller formula, and GREATEST with 1e-10 keeps LN away from zero. A constant seed takes its
  // two uniform numbers from HASH(42) and HASH(42 + 1), so equal seeds repeat the same value.
  // DECODE counts NULL as equal to NULL, which `=` does not, hence the extra test. GET with a
  // constant index moves from 0-based to 1-based, so 0 reads `v[1]`.
  const Case cases[] = {
      {"SELECT CEIL(x, 2), FLOOR(a + b, 1)", D::Snowflake, D::DuckDb,
       "SELECT ROUND(CEIL(x * POWER(10, 2)) / POWER(10, 2), 2), ROUND(FLOOR((a + b) * POWER(10, "
       "1)) / POWER(10, 1), 1)"},
      {"SELECT CEIL(x, 2.0), CEIL(x)", D::Snowflake, D::DuckDb,
       "SELECT ROUND(CEIL(x * POWER(10, CAST(2.0 AS INT))) / POWER(10, CAST(2.0 AS INT)), "
       "CAST(2.0 AS INT)), CEIL(x)"},
      {"SELECT BITSHIFTLEFT(1, 3), BITSHIFTRIGHT(CAST(x AS BINARY), 2)", D::Snowflake, D::DuckDb,
       "SELECT CAST(1 AS INT128) << 3, CAST(CAST(CAST(x AS BLOB) AS BIT) >> 2 AS BLOB)"},
      {"SELECT NORMAL(0, 1, RANDOM())", D::Snowflake, D::DuckDb,
       "SELECT 0 + (1 * SQRT(-2 * LN(GREATEST(RANDOM(), 1e-10))) * COS(2 * PI() * RANDOM()))"},
      {"SELECT NORMAL(0, 1, 42)", D::Snowflake, D::DuckDb,
       "SELECT 0 + (1 * SQRT(-2 * LN(GREATEST((ABS(HASH(42)) % 1000000) / 1000000.0, 1e-10))) * "
       "COS(2 * PI() * ((ABS(HASH(42 + 1)) % 1000000) / 1000000.0)))"},
      {"SELECT DECODE(x, 1, 'a', 2, 'b', 'z')", D::Snowflake, D::DuckDb,
       "SELECT CASE WHEN x = 1 OR (x IS NULL AND 1 IS NULL) THEN 'a' WHEN x = 2 OR (x IS NULL AND "
       "2 IS NULL) THEN 'b' ELSE 'z' END"},
      {"SELECT DECODE(x, 1, 'a', 'z') FROM t", D::Oracle, D::DuckDb,
       "SELECT CASE WHEN x = 1 OR (x IS NULL AND 1 IS NULL) THEN 'a' ELSE 'z' END FROM t"},
      {"SELECT DECODE(a > b, TRUE, 1)", D::Snowflake, D::DuckDb,
       "SELECT CASE WHEN (a > b) = TRUE OR ((a > b) IS NULL AND TRUE IS NULL) THEN 1 END"},
      {"SELECT GET(v, 0), GET(v, 'k'), GET(v, k)", D::Snowflake, D::DuckDb,
       "SELECT v[1], v -> '$.k', v -> k"},
      {"SELECT STRUCT_PACK(a := 1, b := 'x')", D::DuckDb, D::DuckDb, "SELECT {'a': 1, 'b': 'x'}"},
  };
  check_all(cases);
}

// The bitmap query holds the argument's own tree (checked on DuckDB: 1, 3, NULL, 3 gives the
// bytes 00 02 01 00 03 00 00 00 00 00).
TEST(DuckdbRewrites, BitmapConstructAggregate) {
  // The rewritten query is long, so the test pins its two ends, where the empty-input rule and the
  // argument sit, and leaves the middle free to change.
  auto out = transpile_sql("SELECT BITMAP_CONSTRUCT_AGG(t.a + 1) FROM t", D::Snowflake, D::DuckDb);
  // Must stop the test here: `out->front()` below may be read only when the call succeeded.
  ASSERT_TRUE(out) << out.error().to_string();
  const std::string& sql = out->front();
  // A group with no usable values has to give NULL, not an empty bitmap, so this test comes before
  // any other work on the list.
  EXPECT_TRUE(sql.starts_with("SELECT (SELECT CASE WHEN l IS NULL OR LENGTH(l) = 0 THEN NULL"))
      << sql;
  // LIST_DISTINCT drops NULLs as well as repeats but promises no order, so the sort has to wrap
  // it: 1, 3, NULL, 3 becomes [1, 3]. Finding `t.a + 1` inside LIST shows that the whole
  // expression was put in, with its table qualifier.
  EXPECT_TRUE(sql.ends_with("FROM (SELECT LIST_SORT(LIST_DISTINCT(LIST(t.a + 1))) AS l))) FROM t"))
      << sql;
  // The template's placeholder name must not survive; if it did, DuckDB would look for a column of
  // that name.
  EXPECT_EQ(sql.find("__bitmap_value"), std::string::npos) << sql;
}

// The query templates are parsed once and shared: threads that fill them at the same time each get
// their own copy with their own arguments.
TEST(DuckdbRewrites, TemplatesFilledOnSeveralThreads) {
  // Sized before any thread starts, so the vector never reallocates while threads write. Each
  // thread assigns a different element, which needs no lock.
  std::vector<std::string> outputs(8);
  std::vector<std::thread> threads;
  // `i` is copied because the loop changes it while earlier threads may still be running;
  // `outputs` is captured by reference and outlives them, since they are joined below.
  for (std::size_t i = 0; i < outputs.size(); ++i)
    threads.emplace_back([&outputs, i] {
      // Every thread asks for a different length, 1 to 8, so an argument leaking from one thread's
      // copy into another's shows up in the text. The other two calls are the same in all threads
      // and make them use the same templates at once.
      std::string sql = "SELECT RANDSTR(";
      sql += std::to_string(i + 1);
      sql += ", 7), ZIPF(1, 3, 7), BITMAP_CONSTRUCT_AGG(x) FROM t";
      auto out = transpile_sql(sql, D::Snowflake, D::DuckDb);
      // A failed call leaves the slot empty, and the searches after the join then report it from
      // the main thread.
      if (out) outputs[i] = out->front();
    });
  // All threads must finish before the results are read; joining also makes their writes visible
  // here.
  for (std::thread& t : threads) t.join();
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    // The requested length comes back as the upper bound of a RANGE: the thread with i = 4 sent
    // RANDSTR(5, 7), so its output must contain `RANGE(0, 5`.
    std::string range = "RANGE(0, ";
    range += std::to_string(i + 1);
    EXPECT_NE(outputs[i].find(range), std::string::npos) << outputs[i];
    EXPECT_NE(outputs[i].find("LIST(x)"), std::string::npos) << outputs[i];
    // A leftover placeholder would mean that a template was written out before its arguments were
    // filled in.
    EXPECT_EQ(outputs[i].find("__length"), std::string::npos) << outputs[i];
  }
}

// SQL functions (macros) take untyped parameters and no return type; a table result is marked.
TEST(DuckdbRewrites, CreateFunctionParametersLoseTheirTypes) {
  auto parsed =
      parse_one("CREATE FUNCTION f(a INT, b INT) RETURNS TABLE (x INT) AS 'SELECT 1'", D::Postgres);
  ASSERT_TRUE(parsed) << parsed.error().to_string();
  // Runs the DuckDB rewrite alone, without the SQL writer, so that the fields can be checked
  // directly. The tree is moved in, so `parsed` must not be used after this call.
  auto out = rewrites::duckdb_transform_expr(std::move(*parsed));
  ASSERT_TRUE(out);
  const auto& f = out->get<ast::Kind::CreateFunction>();
  // Asserted before the loop, since with an empty parameter list the checks inside would pass
  // without testing anything.
  ASSERT_EQ(f.parameters.size(), 2u);
  for (const ast::FunctionParameter& p : f.parameters) {
    // A dropped type is represented by a Custom type with an empty name, not by a missing one, so
    // code that prints parameters has to allow for it. `if_` gives null when the type is of
    // another kind, hence the assertion before the name is read.
    const auto* type = p.data_type.if_<ast::DataType::Custom>();
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->name.empty());
    EXPECT_FALSE(p.mode);
  }
  // The declared result survives only as the table marker checked next; a return type left here as
  // well would describe the result twice.
  EXPECT_FALSE(f.return_type);
  // Compared with a filled optional, so a field that was never set fails the check: being set is
  // what tells a table macro from a scalar one.
  EXPECT_EQ(f.returns_table_body, std::optional<std::string>(""));
}

// Macros from other dialects' functions: a SQL body written as text becomes the statement it
// holds (as text it would be the macro's constant value), a table function names its outputs
// as declared, and LANGUAGE SQL and TABLE FUNCTION, which DuckDB refuses, are dropped. Outputs
// run on DuckDB (tests/engines/functions.test.js); our DuckDB reader does not read a table
// macro's `AS TABLE` yet (`false` below).
TEST(DuckdbRewrites, FunctionsBecomeMacros) {
  // The body is parsed and rewritten like any other statement, which is why NVL inside the text
  // comes out as COALESCE. Declared column names go on the first arm of a UNION alone, because a
  // set operation takes its names from there: `n AS a, 1.5 AS b`, then plain `n + 1, 2`. `SELECT
  // *` gets no aliases, since its columns cannot be matched one by one with the declared names. A
  // body that does not parse, or that holds two statements, stays a string even under LANGUAGE
  // sql.
  const Case cases[] = {
      {"CREATE FUNCTION f(a INT, b VARCHAR) RETURNS INT AS 'SELECT a + 1'", D::Postgres, D::DuckDb,
       "CREATE FUNCTION f(a, b) AS (SELECT a + 1)"},
      {"CREATE FUNCTION f(x INT) RETURNS INT AS $$ SELECT NVL(x, 0) $$ LANGUAGE sql", D::Postgres,
       D::DuckDb, "CREATE FUNCTION f(x) AS (SELECT COALESCE(x, 0))"},
      {"CREATE FUNCTION f(n INT) RETURNS TABLE (a INT, b DECIMAL(10, 2)) AS $$ SELECT n, 1.5 "
       "UNION ALL SELECT n + 1, 2 $$ LANGUAGE sql",
       D::Postgres, D::DuckDb,
       "CREATE FUNCTION f(n) AS TABLE SELECT n AS a, 1.5 AS b UNION ALL SELECT n + 1, 2", false},
      {"CREATE FUNCTION f(n INT) RETURNS TABLE (a INT) AS 'SELECT * FROM t' LANGUAGE sql",
       D::Postgres, D::DuckDb, "CREATE FUNCTION f(n) AS TABLE SELECT * FROM t", false},
      {"CREATE FUNCTION f(a INT) RETURNS INT RETURN a + 1", D::Postgres, D::DuckDb,
       "CREATE FUNCTION f(a) AS a + 1"},
      {"CREATE TABLE FUNCTION ds.tf(n INT64) AS SELECT n AS a", D::BigQuery, D::DuckDb,
       "CREATE FUNCTION ds.tf(n) AS TABLE SELECT n AS a", false},
      {"CREATE TEMP FUNCTION add1(x INT64) AS (x + 1)", D::BigQuery, D::DuckDb,
       "CREATE TEMPORARY FUNCTION add1(x) AS (x + 1)"},
      // Bodies that are no single SQL statement, and other languages, stay as written.
      {"CREATE FUNCTION f(x INT) RETURNS INT AS 'begin return x; end' LANGUAGE plpgsql",
       D::Postgres, D::DuckDb, "CREATE FUNCTION f(x) AS 'begin return x; end' LANGUAGE plpgsql"},
      {"CREATE FUNCTION f(x INT) RETURNS INT AS 'SELEC x +' LANGUAGE sql", D::Postgres, D::DuckDb,
       "CREATE FUNCTION f(x) AS 'SELEC x +'"},
      {"CREATE FUNCTION f(x INT) RETURNS INT AS 'SELECT x; SELECT 2' LANGUAGE sql", D::Postgres,
       D::DuckDb, "CREATE FUNCTION f(x) AS 'SELECT x; SELECT 2'"},
  };
  check_all(cases);
}

}  // namespace duckdb_test
}  // namespace tessoran::rewrites_test
