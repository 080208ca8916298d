// T-SQL output through `transpile_sql`.
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace tsql_test {

// Pins the T-SQL text that `transpile_sql` writes for other dialects' SQL, and what T-SQL's own
// forms become elsewhere. Rows go through `check_all`, which compares the text and then parses it
// again in the target dialect; a form without a counterpart goes through the `Refusal` overload of
// `check`, which compares the error message. The tests cover nodes, APPLY joins and plain calls,
// and they share no state.
TEST(TsqlRewrites, Nodes) {
  // T-SQL has no boolean values, so a projected comparison turns into a CASE. For `a = b` with a
  // NULL, neither WHEN holds and the missing ELSE leaves NULL. `x IS FALSE` cannot be unknown, so
  // it has ELSE 0: a NULL x gives 0. Columns of a derived table or CTE need names, so `SELECT 1`
  // gains `AS [1]`, but a column list such as `t(x)` or a star among the projections leaves them
  // as written.
  const Case cases[] = {
      // Regular expression matches: T-SQL's REGEXP_LIKE, case-insensitive by its flag.
      {"SELECT a FROM t WHERE b ~ 'x' AND NOT c ~* 'z'", D::Postgres, D::TSql,
       "SELECT a FROM t WHERE REGEXP_LIKE(b, 'x') AND NOT REGEXP_LIKE(c, 'z', 'i')"},
      {"SELECT a FROM t WHERE REGEXP_LIKE(b, 'x') AND NOT REGEXP_LIKE(c, 'z', 'i')", D::TSql,
       D::TSql, "SELECT a FROM t WHERE REGEXP_LIKE(b, 'x') AND NOT REGEXP_LIKE(c, 'z', 'i')"},
      {"SELECT TRUE, FALSE", D::Generic, D::TSql, "SELECT 1, 0"},
      // IS NOT FALSE holds for NULL.
      {"SELECT a FROM t WHERE x IS TRUE AND y IS NOT FALSE", D::Postgres, D::TSql,
       "SELECT a FROM t WHERE x = 1 AND (y IS NULL OR y <> 0)"},
      // A projected truth value is a number, NULL where the test is unknown; `x = 0` is no name.
      {"SELECT x NOT IN (1, 2), x IN (1, 2)", D::Generic, D::TSql,
       "SELECT CASE WHEN NOT x IN (1, 2) THEN 1 WHEN NOT (NOT x IN (1, 2)) THEN 0 END, "
       "CASE WHEN x IN (1, 2) THEN 1 WHEN NOT (x IN (1, 2)) THEN 0 END"},
      {"SELECT x IS FALSE, x IS NOT TRUE, a = b AS c, (a > 1 AND b) FROM t", D::Postgres, D::TSql,
       "SELECT CASE WHEN x = 0 THEN 1 ELSE 0 END, CASE WHEN (x IS NULL OR x <> 1) THEN 1 ELSE 0 "
       "END, CASE WHEN a = b THEN 1 WHEN NOT (a = b) THEN 0 END AS c, (CASE WHEN a > 1 AND b <> 0 "
       "THEN 1 WHEN NOT (a > 1 AND b <> 0) THEN 0 END) FROM t"},
      {"SELECT c = 1, x = a + 1 FROM t", D::TSql, D::Postgres, "SELECT 1 AS c, a + 1 AS x FROM t"},
      // `#t` is the session's temporary table t elsewhere, wherever it is named.
      {"CREATE TABLE #t (a INT)", D::TSql, D::Postgres, "CREATE TEMPORARY TABLE t (a INT)"},
      {"SELECT * FROM #t AS x JOIN u ON x.a = u.a", D::TSql, D::Postgres,
       "SELECT * FROM t AS x JOIN u ON x.a = u.a"},
      {"INSERT INTO #t VALUES (1)", D::TSql, D::Snowflake, "INSERT INTO t VALUES (1)"},
      {"UPDATE #t SET a = 2", D::TSql, D::Postgres, "UPDATE t SET a = 2"},
      {"DELETE FROM #t", D::TSql, D::Postgres, "DELETE FROM t"},
      {"DROP TABLE #t", D::TSql, D::Postgres, "DROP TABLE t"},
      {"SELECT * FROM #t", D::TSql, D::TSql, "SELECT * FROM #t"},
      {"SELECT LISTAGG(x, ',') WITHIN GROUP (ORDER BY y), LISTAGG(x) WITHIN GROUP (ORDER BY y "
       "DESC) FROM t",
       D::Snowflake, D::TSql,
       "SELECT STRING_AGG(x, ',') WITHIN GROUP (ORDER BY y), STRING_AGG(x, '') WITHIN GROUP "
       "(ORDER BY y DESC) FROM t"},
      {"SELECT a || b", D::Postgres, D::TSql, "SELECT a + b"},
      {"SELECT 1 FROM t WHERE a ILIKE 'x%'", D::Postgres, D::TSql,
       "SELECT 1 FROM t WHERE LOWER(a) LIKE LOWER('x%')"},
      {"SELECT c = 1, t.c = 1, @c = 1", D::TSql, D::TSql,
       "SELECT 1 AS c, CASE WHEN t.c = 1 THEN 1 WHEN NOT (t.c = 1) THEN 0 END, @c = 1"},
      {"WITH t AS (SELECT 1) SELECT * FROM t", D::Generic, D::TSql,
       "WITH t AS (SELECT 1 AS [1]) SELECT * FROM t"},
      {"WITH t(x) AS (SELECT 1) SELECT * FROM t", D::Generic, D::TSql,
       "WITH t(x) AS (SELECT 1) SELECT * FROM t"},
      {"SELECT * FROM (SELECT 1, 'a', NULL, f(x)) AS d", D::Generic, D::TSql,
       "SELECT * FROM (SELECT 1 AS [1], 'a' AS [a], NULL AS [NULL], F(x) AS [f]) AS d"},
      {"SELECT * FROM (SELECT a + 1, * FROM t) AS d", D::Generic, D::TSql,
       "SELECT * FROM (SELECT a + 1, * FROM t) AS d"},
      {"SELECT * FROM (SELECT 1 UNION SELECT 2) AS d", D::Generic, D::TSql,
       "SELECT * FROM (SELECT 1 AS [1] UNION SELECT 2) AS d"},
      {"SELECT * FROM t CROSS JOIN LATERAL (SELECT t.a) AS s", D::Postgres, D::TSql,
       "SELECT * FROM t CROSS APPLY (SELECT t.a AS [a]) AS s"},
      {"SELECT * FROM t LEFT JOIN LATERAL (SELECT t.a) AS s ON TRUE", D::Postgres, D::TSql,
       "SELECT * FROM t OUTER APPLY (SELECT t.a AS [a]) AS s"},
      {"SELECT CAST(a AS BOOLEAN), CAST(a AS DECIMAL(10, 2)), CAST(a AS DECIMAL(10)), "
       "CAST(a AS DECIMAL), CAST(a AS TEXT), CAST(a AS TIMESTAMP(3)), CAST(a AS UUID), "
       "CAST(a AS VARCHAR(20))",
       D::Generic, D::TSql,
       "SELECT CAST(a AS BIT), CAST(a AS NUMERIC(10, 2)), CAST(a AS NUMERIC(10)), "
       "CAST(a AS NUMERIC), CAST(a AS VARCHAR(MAX)), CAST(a AS DATETIME2), "
       "CAST(a AS UNIQUEIDENTIFIER), CAST(a AS VARCHAR(20))"},
      {"SELECT COALESCE(a, b), COALESCE(a, b, c)", D::Generic, D::TSql,
       "SELECT ISNULL(a, b), COALESCE(a, b, c)"},
      {"SELECT LENGTH(s), LN(x), CEIL(x)", D::Generic, D::TSql,
       "SELECT LEN(s), LOG(x), CEILING(x)"},
      {"SELECT CURRENT_TIMESTAMP, CURRENT_DATE", D::Generic, D::TSql,
       "SELECT GETDATE(), CAST(GETDATE() AS DATE)"},
      {"SELECT STDDEV(x), VARIANCE(x), VAR_POP(x)", D::Generic, D::TSql,
       "SELECT STDEV(x), VAR(x), VARP(x)"},
      {"SELECT DATE_ADD(d, INTERVAL 1 MONTH), DATEDIFF(a, b)", D::MySql, D::TSql,
       "SELECT DATEADD(MONTH, 1, d), DATEDIFF(DAY, b, a)"},
  };
  check_all(cases);
  // A `#t` can become an ordinary temporary table, but a `##g` is visible to other sessions as
  // well, so dropping the marks would change its meaning. This row has no output text to compare,
  // so it is checked alone as a refusal.
  check(Refusal{"SELECT * FROM ##g", D::TSql, D::Postgres,
                "Unsupported: a global temporary table (##name) is not supported in postgres"});
}

// APPLY joins elsewhere: a lateral join, with the ON TRUE a LEFT JOIN needs; Fabric keeps them.
TEST(TsqlRewrites, ApplyJoinsAsLateralJoins) {
  // CROSS APPLY drops a left row whose subquery is empty, while OUTER APPLY keeps it with NULLs;
  // hence CROSS JOIN against LEFT JOIN. TOP 1 must become a LIMIT 1 inside the subquery, where it
  // counts per left row and not over the whole result. The Fabric row chains two APPLY joins to
  // show that both kinds pass through unchanged.
  const Case cases[] = {
      {"SELECT * FROM a CROSS APPLY (SELECT b.y FROM b WHERE b.x = a.x) AS s", D::TSql, D::DuckDb,
       "SELECT * FROM a CROSS JOIN LATERAL (SELECT b.y FROM b WHERE b.x = a.x) AS s"},
      {"SELECT * FROM a OUTER APPLY (SELECT TOP 1 b.y FROM b WHERE b.x = a.x) AS s", D::TSql,
       D::DuckDb,
       "SELECT * FROM a LEFT JOIN LATERAL (SELECT b.y FROM b WHERE b.x = a.x LIMIT 1) "
       "AS s ON TRUE"},
      {"SELECT * FROM a OUTER APPLY (SELECT b.y FROM b WHERE b.x = a.x) AS s", D::TSql, D::MySql,
       "SELECT * FROM a LEFT JOIN LATERAL (SELECT b.y FROM b WHERE b.x = a.x) AS s ON TRUE"},
      {"SELECT * FROM a CROSS APPLY (SELECT b.y FROM b) AS s OUTER APPLY (SELECT 1 AS o) AS t",
       D::TSql, D::Fabric,
       "SELECT * FROM a CROSS APPLY (SELECT b.y FROM b) AS s OUTER APPLY (SELECT 1 AS o) AS t"},
  };
  check_all(cases);
}

TEST(TsqlRewrites, Calls) {
  // Argument order and defaults matter here. STRPOS takes the text first and CHARINDEX the needle
  // first, so the two swap. DATE_ADD with a bare number counts days. A string literal is cast to
  // DATETIME2 before truncation, while a column keeps its own type. A path gets its root by its
  // first character: 'a.b' becomes '$.a.b' but '[1]' becomes '$[1]'. JSON_QUERY gives NULL for a
  // scalar, and ISNULL then falls through to JSON_VALUE. PARSE_JSON leaves just its argument, as
  // JSON is held as text.
  const Case cases[] = {
      {"SELECT strpos(s, 'a')", D::Generic, D::TSql, "SELECT CHARINDEX('a', s)"},
      {"SELECT now(), random()", D::Generic, D::TSql, "SELECT GETDATE(), RAND()"},
      {"SELECT date_add(d, 7), date_add(day, 7, d)", D::Generic, D::TSql,
       "SELECT DATEADD(DAY, 7, d), DATEADD(DAY, 7, d)"},
      {"SELECT date_trunc(month, '2024-05-17'), date_trunc(month, col)", D::Generic, D::TSql,
       "SELECT DATETRUNC(MONTH, CAST('2024-05-17' AS DATETIME2)), DATETRUNC(MONTH, col)"},
      {"SELECT get_path(v, 'a.b'), get_path(v, '[1]')", D::Generic, D::TSql,
       "SELECT ISNULL(JSON_QUERY(v, '$.a.b'), JSON_VALUE(v, '$.a.b')), "
       "ISNULL(JSON_QUERY(v, '$[1]'), JSON_VALUE(v, '$[1]'))"},
      // Another reader's JSON_QUERY yields scalars too, which T-SQL's JSON_VALUE gives.
      {"SELECT json_query(v), JSON_QUERY(v, '$.a'), parse_json(x)", D::Generic, D::TSql,
       "SELECT ISNULL(JSON_QUERY(v, '$'), JSON_VALUE(v, '$')), "
       "ISNULL(JSON_QUERY(v, '$.a'), JSON_VALUE(v, '$.a')), x"},
      {"SELECT LISTAGG(x, ',')", D::Generic, D::TSql, "SELECT STRING_AGG(x, ',')"},
  };
  check_all(cases);
}

}  // namespace tsql_test
}  // namespace tessoran::rewrites_test
