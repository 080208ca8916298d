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
namespace {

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
      {"SELECT SAFE_CAST(x AS INT64)", D::BigQuery, D::ClickHouse, "SELECT CAST(x AS Int64)"},
      {"SELECT IF(c, 1)", D::Generic, D::ClickHouse, "SELECT CASE WHEN c THEN 1 END"},
      {"SELECT ENDS_WITH(a, b)", D::Generic, D::ClickHouse, "SELECT endsWith(a, b)"},
      // A seed has no place in randCanonical.
      {"SELECT RAND(5)", D::MySql, D::ClickHouse, "SELECT randCanonical()"},
      {"SELECT UNNEST(arr)", D::Postgres, D::ClickHouse, "SELECT arrayJoin(arr)"},
      {"SELECT EXPLODE(arr), EXPLODE_OUTER(arr)", D::Spark, D::ClickHouse,
       "SELECT arrayJoin(arr), arrayJoin(arr)"},
      {"SELECT typeof(x)", D::DuckDb, D::ClickHouse, "SELECT toTypeName(x)"},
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
  };
  check_all(cases);
  // Only estimates of the most frequent value exist.
  const Refusal refused[] = {
      {"SELECT MODE(i)", D::Generic, D::ClickHouse,
       "Unsupported: MODE is not supported in clickhouse"},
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

}  // namespace
}  // namespace tessoran::rewrites_test
