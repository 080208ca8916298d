// The ClickHouse rule inventory: every rule of the ClickHouse node transform and aggregate
// rewrite, written as SQL in a dialect that has the call, with ClickHouse's output. A call with
// another argument count than its rule takes stays as written. Rows with a comment differ on
// purpose from a plain reading of the rule.
//
// Rules no SQL text reaches, and why:
// - the `Is` operator node: readers build IS TRUE, IS NULL and IS DISTINCT FROM as nodes of
//   their own (IS NULL's operand parentheses are in clickhouse_test.cpp);
// - a braced map with more keys than values: a reader builds pairs only;
// - aggregates of these names without arguments (COUNT_IF() ...): no reader takes them;
// - GROUP_CONCAT(x, a, b) with a middle argument: readers take GROUP_CONCAT's list as values to
//   concatenate (MySQL's meaning), so no separator is dropped.
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace clickhouse_inventory_test {

// The node rules (operators, casts, conditionals and the typed calls that become camelCase calls);
// NOT LIKE, NOT IN, IS NOT NULL, INSERT, IF and a braced MAP are in clickhouse_test.cpp.
TEST(ClickHouseRuleInventory, OperatorsCastsAndNodeCalls) {
  const Case cases[] = {
      // Only a single array is unwrapped, never a subquery.
      {"SELECT x IN ([1, 2], [3]), x IN (SELECT 1)", D::Generic, D::ClickHouse,
       "SELECT x IN ([1, 2], [3]), x IN (SELECT 1)"},
      // A negated GLOBAL IN stays as written; other targets drop GLOBAL, which changes only where
      // a distributed subquery runs.
      {"SELECT x GLOBAL IN (1), x GLOBAL NOT IN (1)", D::ClickHouse, D::ClickHouse,
       "SELECT x GLOBAL IN (1), x GLOBAL NOT IN (1)"},
      {"SELECT x GLOBAL IN (1, 2), x GLOBAL NOT IN (SELECT 1)", D::ClickHouse, D::Postgres,
       "SELECT x IN (1, 2), x NOT IN (SELECT 1)"},
      {"SELECT NOT EXISTS (SELECT 1)", D::Generic, D::ClickHouse, "SELECT NOT EXISTS(SELECT 1)"},
      // Its CAST fails where SAFE_CAST gives NULL.
      {"SELECT SAFE_CAST(x AS INT64)", D::BigQuery, D::ClickHouse,
       "SELECT accurateCastOrNull(x, 'Int64')"},
      {"SELECT IF(c, 1)", D::Generic, D::ClickHouse, "SELECT CASE WHEN c THEN 1 END"},
      {"SELECT ENDS_WITH(a, b)", D::Generic, D::ClickHouse, "SELECT endsWith(a, b)"},
      // A seed has no place in randCanonical.
      {"SELECT RAND(5)", D::MySql, D::ClickHouse, "SELECT randCanonical()"},
      {"SELECT UNNEST(arr)", D::Postgres, D::ClickHouse, "SELECT arrayJoin(arr)"},
      // EXPLODE_OUTER keeps a NULL row for an empty array.
      {"SELECT EXPLODE(arr), EXPLODE_OUTER(arr)", D::Spark, D::ClickHouse,
       "SELECT arrayJoin(arr), arrayJoin(CASE WHEN empty(arr) THEN [NULL] ELSE arr END)"},
      {"SELECT typeof(x)", D::Generic, D::ClickHouse, "SELECT toTypeName(x)"},
  };
  check_all(cases);
}

// Typed calls in ClickHouse's own functions, or refused where it has none.
TEST(ClickHouseRuleInventory, TypedCallsInClickHouseTerms) {
  const Case cases[] = {
      {"SELECT ARRAY_LENGTH(arr), ARRAY_SIZE(arr), CARDINALITY(arr), ARRAY_CONTAINS(arr, 1)",
       D::Generic, D::ClickHouse, "SELECT length(arr), length(arr), length(arr), has(arr, 1)"},
      {"SELECT ARRAY_POSITION(arr, 1), MAP_KEYS(m), MAP_VALUES(m)", D::Generic, D::ClickHouse,
       "SELECT indexOf(arr, 1), mapKeys(m), mapValues(m)"},
      {"SELECT NVL(s, 'a'), IFNULL(s, 'a'), WEEKOFYEAR(d)", D::Generic, D::ClickHouse,
       "SELECT ifNull(s, 'a'), COALESCE(s, 'a'), toISOWeek(d)"},
      {"SELECT BIT_AND(i), BIT_OR(i), BIT_XOR(i), ARRAY_CONCAT_AGG(arr)", D::Generic, D::ClickHouse,
       "SELECT groupBitAnd(i), groupBitOr(i), groupBitXor(i), groupArrayArray(arr)"},
      // ClickHouse's length counts bytes, lengthUTF8 characters; MySQL's LENGTH counts bytes.
      {"SELECT LENGTH(s), CHAR_LENGTH(s), LEN(s)", D::Postgres, D::ClickHouse,
       "SELECT lengthUTF8(s), lengthUTF8(s), lengthUTF8(s)"},
      {"SELECT LENGTH(s), CHAR_LENGTH(s)", D::MySql, D::ClickHouse,
       "SELECT LENGTH(s), lengthUTF8(s)"},
      {"SELECT length(s), lengthUTF8(s)", D::ClickHouse, D::ClickHouse,
       "SELECT length(s), lengthUTF8(s)"},
  };
  check_all(cases);
  // Only estimates of the most frequent value exist.
  const Refusal refused[] = {
      {"SELECT MODE(i)", D::Generic, D::ClickHouse,
       "Unsupported: MODE is not supported in clickhouse"},
      // Each dialect names its types in its own words.
      {"SELECT typeof(x)", D::DuckDb, D::ClickHouse,
       "Unsupported: TYPEOF of another dialect is not supported in clickhouse"},
  };
  check_all(refused);
}

// Typed calls ClickHouse writes with functions of its own, with the meaning of the call as read.
TEST(ClickHouseRuleInventory, TypedCallsAsClickHouseFunctions) {
  const Case cases[] = {
      // LOG(x) is decimal where it is read so; ClickHouse's log is natural and takes no base.
      {"SELECT LOG(x), LOG(2, x), LOG(10, x), -LOG(3, x)", D::Generic, D::ClickHouse,
       "SELECT log10(x), log2(x), log10(x), -(ln(x) / ln(3))"},
      {"SELECT LOG(x)", D::MySql, D::ClickHouse, "SELECT LN(x)"},
      {"SELECT ARRAY_APPEND(arr, 1), ARRAY_PREPEND(arr, 1), ARRAY_REVERSE(arr)", D::Generic,
       D::ClickHouse, "SELECT arrayPushBack(arr, 1), arrayPushFront(arr, 1), arrayReverse(arr)"},
      // DuckDB (and PostgreSQL) name the element first.
      {"SELECT ARRAY_PREPEND(1, arr)", D::DuckDb, D::ClickHouse, "SELECT arrayPushFront(arr, 1)"},
      // ARRAY_COMPACT drops the NULLs.
      {"SELECT ARRAY_COMPACT(arr)", D::Snowflake, D::ClickHouse,
       "SELECT arrayFilter(x -> NOT (x IS NULL), arr)"},
      {"SELECT MAP_CONTAINS_KEY(m, 'a'), MAP('a', 1, 'b', 2)", D::Spark, D::ClickHouse,
       "SELECT mapContains(m, 'a'), map('a', 1, 'b', 2)"},
      // DuckDB's MAP takes the keys and the values as two lists; ClickHouse's map(k, v) pairs.
      {"SELECT MAP([1, 2], ['a', 'b'])", D::DuckDb, D::ClickHouse,
       "SELECT mapFromArrays([1, 2], ['a', 'b'])"},
      {"SELECT map([1], [2])", D::ClickHouse, D::ClickHouse, "SELECT map([1], [2])"},
      // The path as keys, positions from 1; no value is NULL, not JSONExtractRaw's ''.
      {"SELECT JSON_EXTRACT(j, '$.a.b[0]'), JSON_EXTRACT(j, '$.\"x y\"'), j -> '$[1]'", D::MySql,
       D::ClickHouse,
       "SELECT nullIf(JSONExtractRaw(j, 'a', 'b', 1), ''), nullIf(JSONExtractRaw(j, 'x y'), ''), "
       "nullIf(JSONExtractRaw(j, 2), '')"},
      {"SELECT j -> 'a'", D::Postgres, D::ClickHouse, "SELECT nullIf(JSONExtractRaw(j, 'a'), '')"},
      {"SELECT JSON_EXTRACT_SCALAR(j, '$.a[0]')", D::BigQuery, D::ClickHouse,
       "SELECT nullIf(JSON_VALUE(j, '$.a[0]'), '')"},
      {"SELECT JSON_KEYS(j), TO_JSON(s)", D::Generic, D::ClickHouse,
       "SELECT JSONExtractKeys(j), toJSONString(s)"},
      // Characters, not bytes, as the readers count them; ClickHouse's own initcap stays.
      {"SELECT INITCAP(s), OVERLAY(s PLACING 'ab' FROM 2 FOR 1), CONTAINS(s, 'a')", D::Generic,
       D::ClickHouse, "SELECT initcapUTF8(s), overlayUTF8(s, 'ab', 2, 1), position(s, 'a') > 0"},
      {"SELECT initcap(s)", D::ClickHouse, D::ClickHouse, "SELECT initcap(s)"},
      // Trino's CONTAINS tests an array for a value.
      {"SELECT CONTAINS(arr, 1)", D::Trino, D::ClickHouse, "SELECT has(arr, 1)"},
      {"SELECT NORMALIZE(s), NORMALIZE(s, NFKD)", D::Generic, D::ClickHouse,
       "SELECT normalizeUTF8NFC(s), normalizeUTF8NFKD(s)"},
      {"SELECT LAST_DAY(d), LAST_DAY(d, 'month')", D::Snowflake, D::ClickHouse,
       "SELECT toLastDayOfMonth(d), toLastDayOfMonth(d)"},
      // A month's last day stays the last day; addMonths alone only clamps.
      {"SELECT ADD_MONTHS(d, 1)", D::Snowflake, D::ClickHouse,
       "SELECT CASE WHEN toLastDayOfMonth(d) = toDate(d) THEN toLastDayOfMonth(addMonths(d, 1)) "
       "ELSE addMonths(d, 1) END"},
      {"SELECT ADD_MONTHS(d, 1)", D::Spark, D::ClickHouse,
       "SELECT CAST(d + INTERVAL '1' MONTH AS DATE)"},
      {"SELECT NVL2(s, 'a', 'b')", D::Oracle, D::ClickHouse,
       "SELECT CASE WHEN NOT (s IS NULL) THEN 'a' ELSE 'b' END"},
      // SHA2 is a lower-case hex text; 0 means 256.
      {"SELECT SHA2(s, 0), SHA2(s, 224), SHA2(s, 384), SHA2(s, 512)", D::Spark, D::ClickHouse,
       "SELECT lower(hex(SHA256(s))), lower(hex(SHA224(s))), lower(hex(SHA384(s))), "
       "lower(hex(SHA512(s)))"},
      {"SELECT COLLECT_SET(i), COLLECT_LIST(i), REPEAT(s, 2), DATEDIFF(a, b)", D::Spark,
       D::ClickHouse,
       "SELECT groupUniqArray(i), groupArray(i), repeat(s, 2), dateDiff('day', b, a)"},
      {"SELECT LIST(i), TO_TIMESTAMP(x)", D::DuckDb, D::ClickHouse,
       "SELECT groupArray(i), toDateTime64(x, 6)"},
      // ClickHouse counts weekdays from Monday 1: DAYOFWEEK is the ISO weekday there.
      {"SELECT DAYOFWEEK(d), DAYOFWEEK_ISO(d)", D::MySql, D::ClickHouse,
       "SELECT (toDayOfWeek(d) % 7 + 1), toDayOfWeek(d)"},
      {"SELECT DAYOFWEEK(d)", D::DuckDb, D::ClickHouse, "SELECT (toDayOfWeek(d) % 7)"},
      {"SELECT DAYOFWEEK(d)", D::ClickHouse, D::ClickHouse, "SELECT toDayOfWeek(d)"},
      {"SELECT DAYOFWEEK(d)", D::ClickHouse, D::DuckDb, "SELECT ISODOW(d)"},
  };
  check_all(cases);
  const Refusal refused[] = {
      {"SELECT JSON_EXTRACT(j, '$.a[*]')", D::Generic, D::ClickHouse,
       "Unsupported: JSON_EXTRACT is not supported in clickhouse"},
      {"SELECT j ->> 'a'", D::Postgres, D::ClickHouse,
       "Unsupported: JSON_EXTRACT_SCALAR is not supported in clickhouse"},
      {"SELECT NORMALIZE(s, FOO)", D::Generic, D::ClickHouse,
       "Unsupported: NORMALIZE with this form is not supported in clickhouse"},
      {"SELECT LAST_DAY(d, 'week')", D::Snowflake, D::ClickHouse,
       "Unsupported: LAST_DAY of another unit than MONTH is not supported in clickhouse"},
      {"SELECT SHA2(s, 100)", D::Spark, D::ClickHouse,
       "Unsupported: SHA2 of another length than 224, 256, 384 or 512 is not supported in "
       "clickhouse"},
      {"SELECT CHAR(77 USING utf8mb4)", D::MySql, D::ClickHouse,
       "Unsupported: CHAR with a character set is not supported in clickhouse"},
      {"SELECT list(i ORDER BY i)", D::DuckDb, D::ClickHouse,
       "Unsupported: LIST is not supported in clickhouse"},
  };
  check_all(refused);
}

// Typed calls without a ClickHouse function of the same meaning (epochs as fractions, Oracle's
// month arithmetic, array sets that drop NULLs or keep no order, element access that gives a
// default in place of NULL, JSON nodes without a counterpart).
TEST(ClickHouseRuleInventory, TypedCallsRefused) {
  const Refusal refused[] = {
      {"SELECT EPOCH(ts)", D::Generic, D::ClickHouse,
       "Unsupported: EPOCH is not supported in clickhouse"},
      {"SELECT EPOCH_MS(i)", D::Generic, D::ClickHouse,
       "Unsupported: EPOCH_MS is not supported in clickhouse"},
      {"SELECT MONTHS_BETWEEN(d, d)", D::Generic, D::ClickHouse,
       "Unsupported: MONTHS_BETWEEN is not supported in clickhouse"},
      {"SELECT NEXT_DAY(d, 'MO')", D::Generic, D::ClickHouse,
       "Unsupported: NEXT_DAY is not supported in clickhouse"},
      {"SELECT ARRAY_DISTINCT(arr)", D::Generic, D::ClickHouse,
       "Unsupported: ARRAY_DISTINCT is not supported in clickhouse"},
      {"SELECT ARRAY_INTERSECT(arr, arr)", D::Generic, D::ClickHouse,
       "Unsupported: ARRAY_INTERSECT is not supported in clickhouse"},
      {"SELECT ARRAY_EXCEPT(arr, arr)", D::Generic, D::ClickHouse,
       "Unsupported: ARRAY_EXCEPT is not supported in clickhouse"},
      {"SELECT ARRAY_UNION(arr, arr)", D::Generic, D::ClickHouse,
       "Unsupported: ARRAY_UNION is not supported in clickhouse"},
      {"SELECT ARRAY_REMOVE(arr, 1)", D::Generic, D::ClickHouse,
       "Unsupported: ARRAY_REMOVE is not supported in clickhouse"},
      {"SELECT ELEMENT_AT(arr, 1)", D::Generic, D::ClickHouse,
       "Unsupported: ELEMENT_AT is not supported in clickhouse"},
      {"SELECT MAP_FROM_ENTRIES(arr)", D::Generic, D::ClickHouse,
       "Unsupported: MAP_FROM_ENTRIES is not supported in clickhouse"},
      {"SELECT JSON_ARRAY_LENGTH(j)", D::Generic, D::ClickHouse,
       "Unsupported: JSON_ARRAY_LENGTH is not supported in clickhouse"},
      {"SELECT JSON_TYPE(j)", D::Generic, D::ClickHouse,
       "Unsupported: JSON_TYPE is not supported in clickhouse"},
      {"SELECT PARSE_JSON(s)", D::Generic, D::ClickHouse,
       "Unsupported: PARSE_JSON is not supported in clickhouse"},
      {"SELECT TO_NUMBER(s)", D::Generic, D::ClickHouse,
       "Unsupported: TO_NUMBER is not supported in clickhouse"},
  };
  check_all(refused);
}

// The call table: each name, and a call with another argument count, which stays as written.
TEST(ClickHouseRuleInventory, CallTable) {
  const Case cases[] = {
      {"SELECT or(a AND b, c), and(a, b, c)", D::Generic, D::ClickHouse,
       "SELECT (a AND b) OR c, a AND b AND c"},
      {"SELECT or(x), and(x)", D::Generic, D::ClickHouse, "SELECT or(x), and(x)"},
      {"SELECT CHR(65)", D::Postgres, D::ClickHouse, "SELECT CHAR(65)"},
      {"SELECT CHAR(65)", D::MySql, D::ClickHouse, "SELECT CHAR(65)"},
      {"SELECT like(a, 'x%'), ilike(a, 'x%'), notlike(a, 'x%')", D::Generic, D::ClickHouse,
       "SELECT a LIKE 'x%', a ILIKE 'x%', NOT (a LIKE 'x%')"},
      {"SELECT like(a), notlike(a)", D::Generic, D::ClickHouse, "SELECT like(a), notlike(a)"},
      {"SELECT match(s, 'a'), isnan(x), is_nan(x), typeof(x)", D::Generic, D::ClickHouse,
       "SELECT match(s, 'a'), isNaN(x), isNaN(x), toTypeName(x)"},
      {"SELECT datetrunc('day', d)", D::Generic, D::ClickHouse, "SELECT dateTrunc('day', d)"},
      {"SELECT toStartOfDay(ts)", D::ClickHouse, D::ClickHouse, "SELECT dateTrunc('DAY', ts)"},
      {"SELECT tostartofday(ts, 'UTC')", D::Generic, D::ClickHouse,
       "SELECT tostartofday(ts, 'UTC')"},
      {"SELECT EDITDISTANCE(a, b)", D::Snowflake, D::ClickHouse, "SELECT editDistance(a, b)"},
      {"SELECT levenshteindistance(a, b), levenshtein_distance(a, b)", D::Generic, D::ClickHouse,
       "SELECT editDistance(a, b), levenshtein_distance(a, b)"},
      {"SELECT STR_TO_DATE(s, '%Y-%m-%d')", D::MySql, D::ClickHouse,
       "SELECT STR_TO_DATE(s, '%Y-%m-%d')"},
      {"SELECT current_schemas(TRUE), current_database()", D::Postgres, D::ClickHouse,
       "SELECT CURRENT_SCHEMAS(TRUE), CURRENT_DATABASE()"},
      {"SELECT currentschemas(TRUE), currentdatabase()", D::Generic, D::ClickHouse,
       "SELECT CURRENT_SCHEMAS(TRUE), CURRENT_DATABASE()"},
      {"SELECT substring_index(s, ',', 1)", D::Generic, D::ClickHouse,
       "SELECT substring_index(s, ',', 1)"},
      {"SELECT jsonextractstring(j, 'a')", D::Generic, D::ClickHouse,
       "SELECT JSONExtractString(j, 'a')"},
  };
  check_all(cases);
}

// The aggregate rules, typed aggregates included; COUNT_IF, STRING_AGG, GROUP_CONCAT and ARRAY_AGG
// are in clickhouse_test.cpp.
TEST(ClickHouseRuleInventory, Aggregates) {
  const Case cases[] = {
      {"SELECT SUM_IF(x, c), AVG_IF(x, c)", D::Generic, D::ClickHouse,
       "SELECT sumIf(x, c), avgIf(x, c)"},
      {"SELECT ANY_VALUE(x), APPROX_DISTINCT(x), APPROX_COUNT_DISTINCT(x)", D::Generic,
       D::ClickHouse, "SELECT any(x), uniq(x), uniq(x)"},
      // DISTINCT and FILTER stay.
      {"SELECT STDDEV(DISTINCT x) FILTER (WHERE c)", D::Generic, D::ClickHouse,
       "SELECT stddevSamp(DISTINCT x) FILTER(WHERE c)"},
      {"SELECT stddev_pop(x), variance(x), var_pop(x)", D::Postgres, D::ClickHouse,
       "SELECT stddevPop(x), varSamp(x), varPop(x)"},
      {"SELECT MEDIAN(x), Stddev_Pop(x)", D::Snowflake, D::ClickHouse,
       "SELECT median(x), stddevPop(x)"},
      {"SELECT SUM(x), STDDEV_SAMP(x), VAR_SAMP(x), SUMIF(x, c)", D::Generic, D::ClickHouse,
       "SELECT SUM(x), STDDEV_SAMP(x), VAR_SAMP(x), SUMIF(x, c)"},
      {"SELECT LISTAGG(x)", D::Generic, D::ClickHouse, "SELECT arrayStringConcat(groupArray(x))"},
      // DISTINCT collects each value once; an order by the value sorts the values; FILTER is the If
      // form.
      {"SELECT STRING_AGG(DISTINCT x, ',')", D::Postgres, D::ClickHouse,
       "SELECT arrayStringConcat(groupUniqArray(x), ',')"},
      {"SELECT STRING_AGG(x, ',' ORDER BY x)", D::Postgres, D::ClickHouse,
       "SELECT arrayStringConcat(arraySort(groupArray(x)), ',')"},
      {"SELECT LISTAGG(x, ',') WITHIN GROUP (ORDER BY x DESC)", D::Snowflake, D::ClickHouse,
       "SELECT arrayStringConcat(arrayReverseSort(groupArray(x)), ',')"},
      {"SELECT STRING_AGG(x, ',') FILTER (WHERE c)", D::Postgres, D::ClickHouse,
       "SELECT arrayStringConcat(groupArrayIf(x, c), ',')"},
      {"SELECT ARRAY_AGG(DISTINCT i), ARRAY_AGG(i ORDER BY i DESC)", D::Postgres, D::ClickHouse,
       "SELECT groupUniqArray(i), arrayReverseSort(groupArray(i))"},
      {"SELECT GROUP_CONCAT(x SEPARATOR ';')", D::MySql, D::ClickHouse,
       "SELECT arrayStringConcat(groupArray(x), ';')"},
  };
  check_all(cases);
  const Refusal refused[] = {
      // Any other order has no counterpart.
      {"SELECT STRING_AGG(x, ',' ORDER BY y)", D::Postgres, D::ClickHouse,
       "Unsupported: an ordered string aggregation is not supported in clickhouse"},
      {"SELECT ARRAY_AGG(i ORDER BY j)", D::Postgres, D::ClickHouse,
       "Unsupported: an ordered ARRAY_AGG is not supported in clickhouse"},
  };
  check_all(refused);
}

}  // namespace clickhouse_inventory_test
}  // namespace tessoran::rewrites_test
