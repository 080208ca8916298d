// ClickHouse output through `transpile_sql`.
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace clickhouse_test {

// Grouping is written out where precedence alone would carry it: a AND b OR c becomes (a AND b) OR
// c, and a sum left of IN gets its own pair. NOT wraps a LIKE, IN or IS NULL operand but leaves a
// = b bare.
TEST(ClickHouseRewrites, OperatorsAndPredicates) {
  // Each row gives the SQL, the dialect that reads it, the target and the expected text. In the
  // INSERT row, 1 gains parentheses while (2) keeps its single pair.
  const Case cases[] = {
      {"SELECT a AND b OR c, a OR b AND c", D::Generic, D::ClickHouse,
       "SELECT (a AND b) OR c, a OR (b AND c)"},
      {"SELECT NOT a LIKE b, NOT a = b", D::Generic, D::ClickHouse,
       "SELECT NOT (a LIKE b), NOT a = b"},
      {"SELECT x IN ([1, 2]), a + b IN (1, 2)", D::Generic, D::ClickHouse,
       "SELECT x IN (1, 2), (a + b) IN (1, 2)"},
      {"SELECT x NOT IN (1, 2), x IS NOT NULL, (a + b) IS NULL", D::Generic, D::ClickHouse,
       "SELECT NOT (x IN (1, 2)), NOT (x IS NULL), (a + b) IS NULL"},
      {"INSERT INTO t VALUES (1, (2))", D::Generic, D::ClickHouse,
       "INSERT INTO t VALUES ((1), (2))"},
      {"SELECT IF(c, 1, 0), TRY_CAST(x AS INT)", D::Generic, D::ClickHouse,
       "SELECT CASE WHEN c THEN 1 ELSE 0 END, accurateCastOrNull(x, 'Int32')"},
      {"SELECT MAP {'a': 1, 'b': 2}", D::DuckDb, D::ClickHouse, "SELECT map('a', 1, 'b', 2)"},
      {"SELECT MAP(ARRAY['a'], ARRAY[1])", D::Trino, D::ClickHouse,
       "SELECT mapFromArrays(ARRAY['a'], ARRAY[1])"},
  };
  check_all(cases);
}

// ClickHouse's own function names are case-sensitive, so the camelCase spelling matters.
// GROUP_CONCAT(x) must spell out its implied ',' because arrayStringConcat joins with an empty
// string by default.
TEST(ClickHouseRewrites, CallsAndAggregates) {
  const Case cases[] = {
      {"SELECT levenshtein(a, b), RANDOM(), DATE_TRUNC('day', d), STARTS_WITH(a, b)", D::Generic,
       D::ClickHouse,
       "SELECT editDistance(a, b), randCanonical(), dateTrunc('day', d), startsWith(a, b)"},
      {"SELECT COUNT_IF(x > 1), STRING_AGG(x, ';'), GROUP_CONCAT(x), ARRAY_AGG(x)", D::Generic,
       D::ClickHouse,
       "SELECT countIf(x > 1), arrayStringConcat(groupArray(x), ';'), "
       "arrayStringConcat(groupArray(x), ','), groupArray(x)"},
      {"SELECT CAST(a AS BIT), CAST(b AS BOOLEAN) FROM t", D::TSql, D::ClickHouse,
       "SELECT CAST(a AS Bool), CAST(b AS Bool) FROM t"},
  };
  check_all(cases);
}

}  // namespace clickhouse_test
}  // namespace tessoran::rewrites_test
