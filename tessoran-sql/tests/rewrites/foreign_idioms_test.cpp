// Idioms of T-SQL, the Hive family, ClickHouse and Oracle written for PostgreSQL and DuckDB,
// through `transpile_sql`; forms that cannot be rewritten without changing the result stay.
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace foreign_idioms_test {

TEST(ForeignIdioms, TsqlStringPlus) {
  const Case cases[] = {
      {"SELECT name + '-' + code FROM t", D::TSql, D::Postgres,
       "SELECT name || '-' || code FROM t"},
      {"SELECT N'x' + a, a + b, a + '', a + '1', d + '12:00'", D::TSql, D::DuckDb,
       "SELECT 'x' || a, a + b, a + '', a + '1', d + '12:00'"},
      {"SELECT (a + 'x') + b, 'ab' + 1 + 2", D::TSql, D::Postgres,
       "SELECT (a || 'x') || b, 'ab' || 1 || 2"},
      // Read back as T-SQL writes the same text.
      {"SELECT name + '-' + code FROM t", D::TSql, D::TSql, "SELECT name + '-' + code FROM t"},
      {"SELECT a + '-' FROM t", D::Generic, D::Postgres, "SELECT a + '-' FROM t"},
      {"SELECT CHARINDEX('a', s), CHARINDEX('a', s, 3)", D::TSql, D::DuckDb,
       "SELECT STRPOS(s, 'a'), CASE WHEN STRPOS(SUBSTRING(s, 3), 'a') > 0 THEN STRPOS(SUBSTRING(s, "
       "3), 'a') + 3 - 1 ELSE 0 END"},
  };
  check_all(cases);
}

TEST(ForeignIdioms, ArraysAndLateralViews) {
  const Case cases[] = {
      {"SELECT ARRAY(1, 2), ARRAY()", D::Spark, D::Postgres, "SELECT ARRAY[1, 2], ARRAY()"},
      {"SELECT x FROM t LATERAL VIEW EXPLODE(ARRAY(1, 2)) e AS x", D::Spark, D::DuckDb,
       "SELECT x FROM t CROSS JOIN UNNEST([1, 2]) AS e(x)"},
      // The view's arguments are rewritten too: Snowflake builds arrays with ARRAY_CONSTRUCT.
      {"SELECT x FROM t LATERAL VIEW EXPLODE(ARRAY(1, 2)) e AS x", D::Spark, D::Snowflake,
       "SELECT x FROM t CROSS JOIN LATERAL FLATTEN(INPUT => ARRAY_CONSTRUCT(1, 2)) AS e(SEQ, KEY, "
       "PATH, INDEX, x, THIS)"},
      {"SELECT x FROM t LATERAL VIEW OUTER EXPLODE(a) e AS x", D::Hive, D::Postgres,
       "SELECT x FROM t LEFT JOIN LATERAL UNNEST(a) AS e(x) ON TRUE"},
      // T-SQL applies a table-valued call to each row (LATERAL's ON TRUE would read back as ON 1).
      {"SELECT x FROM t LATERAL VIEW OUTER f(a) e AS x", D::Hive, D::TSql,
       "SELECT x FROM t OUTER APPLY F(a) AS e(x)"},
      // An _OUTER generator keeps a row for an empty array, as OUTER does.
      {"SELECT x FROM t LATERAL VIEW EXPLODE_OUTER(a) e AS x", D::Spark, D::Trino,
       "SELECT x FROM t LEFT JOIN LATERAL UNNEST(a) AS e(x) ON TRUE"},
      {"SELECT x FROM t LATERAL VIEW EXPLODE_OUTER(a) e AS x", D::Spark, D::Postgres,
       "SELECT x FROM t LEFT JOIN LATERAL UNNEST(a) AS e(x) ON TRUE"},
      {"SELECT x FROM t LATERAL VIEW POSEXPLODE_OUTER(a) e AS p, x", D::Spark, D::Snowflake,
       "SELECT x FROM t CROSS JOIN LATERAL FLATTEN(INPUT => a, OUTER => TRUE) AS e(SEQ, KEY, PATH, "
       "p, x, THIS)"},
      {"SELECT x FROM t LATERAL VIEW EXPLODE(a) e AS x", D::Spark, D::Dune,
       "SELECT x FROM t CROSS JOIN UNNEST(a) AS e(x)"},
      {"SELECT x FROM t LATERAL VIEW EXPLODE(a) e AS x", D::Spark, D::Doris,
       "SELECT x FROM t LATERAL VIEW EXPLODE(a) e AS x"},
      {"SELECT arrayJoin([1, 2]) AS x, toDate(s), toDateTime(s)", D::ClickHouse, D::Postgres,
       "SELECT UNNEST(ARRAY[1, 2]) AS x, CAST(s AS DATE), CAST(s AS TIMESTAMP)"},
      {"SELECT arrayJoin([1, 2]) AS x", D::ClickHouse, D::DuckDb, "SELECT UNNEST([1, 2]) AS x"},
      {"SELECT (SELECT arrayJoin(a)) FROM t WHERE arrayJoin(b) > 1", D::ClickHouse, D::DuckDb,
       "SELECT (SELECT UNNEST(a)) FROM t WHERE ARRAYJOIN(b) > 1"},
      // Two arrayJoin give every pair, two UNNEST the elements side by side: kept.
      {"SELECT arrayJoin([1, 2]) AS x, arrayJoin([3, 4]) AS y", D::ClickHouse, D::Postgres,
       "SELECT ARRAYJOIN(ARRAY[1, 2]) AS x, ARRAYJOIN(ARRAY[3, 4]) AS y"},
  };
  check_all(cases);
}

// A LATERAL VIEW the target has no unnesting for, or a generator call it lacks, is refused.
TEST(ForeignIdioms, LateralViewsRefused) {
  const Refusal refused[] = {
      {"SELECT x FROM t LATERAL VIEW OUTER EXPLODE(a) e AS x", D::Hive, D::MySql,
       "Unsupported: LATERAL VIEW is not supported in mysql"},
      {"SELECT x FROM t LATERAL VIEW EXPLODE(a) e AS x", D::Spark, D::Oracle,
       "Unsupported: LATERAL VIEW is not supported in oracle"},
      {"SELECT x FROM t LATERAL VIEW EXPLODE(a) e AS x", D::Spark, D::BigQuery,
       "Unsupported: LATERAL VIEW is not supported in bigquery"},
      {"SELECT x FROM t LATERAL VIEW f(a) e AS x", D::Hive, D::Sqlite,
       "Unsupported: LATERAL VIEW is not supported in sqlite"},
      {"SELECT x FROM t LATERAL VIEW EXPLODE(a) e AS x", D::Hive, D::ClickHouse,
       "Unsupported: LATERAL VIEW is not supported in clickhouse"},
      // T-SQL has no EXPLODE, POSEXPLODE or INLINE to apply.
      {"SELECT x FROM t LATERAL VIEW EXPLODE(a) e AS x", D::Spark, D::TSql,
       "Unsupported: LATERAL VIEW of this function is not supported in tsql"},
      {"SELECT x FROM t LATERAL VIEW OUTER POSEXPLODE(ARRAY(1, 2)) e AS p, x", D::Hive, D::Fabric,
       "Unsupported: LATERAL VIEW of this function is not supported in fabric"},
      {"SELECT x FROM t LATERAL VIEW INLINE(a) e AS x", D::Hive, D::Postgres,
       "Unsupported: LATERAL VIEW of this function is not supported in postgres"},
      {"SELECT x FROM t LATERAL VIEW POSEXPLODE(a) e AS p, x", D::Hive, D::Postgres,
       "Unsupported: LATERAL VIEW of this function is not supported in postgres"},
      // WITH ORDINALITY counts from 1 and puts the position last; POSEXPLODE from 0, first.
      {"SELECT p, x FROM t LATERAL VIEW POSEXPLODE(a) e AS p, x", D::Hive, D::DuckDb,
       "Unsupported: LATERAL VIEW of this function is not supported in duckdb"},
  };
  check_all(refused);
}

// Oracle and T-SQL count a number added to the clock in days; the targets need an interval.
// Oracle's TRUNC of the clock is a date.
TEST(ForeignIdioms, DaysAddedToTheClock) {
  const Case cases[] = {
      {"SELECT SYSDATE - 7, SYSTIMESTAMP + 1.5, hire_date - 1 FROM dual", D::Oracle, D::Postgres,
       "SELECT CURRENT_TIMESTAMP - INTERVAL '7' DAY, CURRENT_TIMESTAMP + 1.5 * INTERVAL '1' DAY, "
       "hire_date - 1"},
      {"SELECT SYSDATE - 7, CURRENT_DATE - 7 FROM dual", D::Oracle, D::DuckDb,
       "SELECT CURRENT_TIMESTAMP AT TIME ZONE 'UTC' - INTERVAL '7' DAY, CURRENT_DATE - 7"},
      {"SELECT GETDATE() + 1, GETDATE() + n", D::TSql, D::Postgres,
       "SELECT CURRENT_TIMESTAMP + INTERVAL '1' DAY, CURRENT_TIMESTAMP + n"},
      // TRUNC of the clock is the day it reads; TRUNC of a number stays.
      {"SELECT TRUNC(SYSDATE) - 1, TRUNC(x), TRUNC(x, 2) FROM dual", D::Oracle, D::Postgres,
       "SELECT CAST(CURRENT_TIMESTAMP AS DATE) - 1, TRUNC(x), TRUNC(x, 2)"},
  };
  check_all(cases);
}

// TRUNC of a date to a format model starts the same period as DATE_TRUNC with its unit; the
// result is a date, with the time of day kept below whole days.
TEST(ForeignIdioms, OracleTruncToAFormat) {
  const Case cases[] = {
      {"SELECT TRUNC(SYSDATE, 'MM'), TRUNC(d, 'yyyy'), TRUNC(d, 'Q'), TRUNC(d, 'IW') FROM t",
       D::Oracle, D::Postgres,
       "SELECT CAST(DATE_TRUNC('month', CURRENT_TIMESTAMP) AS DATE), CAST(DATE_TRUNC('year', d) "
       "AS DATE), CAST(DATE_TRUNC('quarter', d) AS DATE), CAST(DATE_TRUNC('week', d) AS DATE) "
       "FROM t"},
      {"SELECT TRUNC(d, 'DD'), TRUNC(d, 'HH24'), TRUNC(d, 'MI'), TRUNC(d, fmt), TRUNC(n, '2') "
       "FROM t",
       D::Oracle, D::DuckDb,
       "SELECT CAST(DATE_TRUNC('day', d) AS DATE), CAST(DATE_TRUNC('hour', d) AS TIMESTAMP), "
       "CAST(DATE_TRUNC('minute', d) AS TIMESTAMP), TRUNC(d, fmt), TRUNC(n, '2') FROM t"},
      {"SELECT TRUNC(d, 'MONTH') FROM t", D::Snowflake, D::DuckDb,
       "SELECT CAST(DATE_TRUNC('month', d) AS DATE) FROM t"},
  };
  check_all(cases);
}

TEST(ForeignIdioms, OracleDecode) {
  const Case cases[] = {
      {"SELECT DECODE(a, 1, 'one', NULL, 'none', b, 'b', 'many')", D::Oracle, D::Postgres,
       "SELECT CASE WHEN a = 1 THEN 'one' WHEN a IS NULL THEN 'none' WHEN a = b OR (a IS NULL "
       "AND b IS NULL) THEN 'b' ELSE 'many' END"},
      {"SELECT DECODE(a + 1, 2, 'two')", D::Oracle, D::Postgres,
       "SELECT CASE WHEN (a + 1) = 2 THEN 'two' END"},
      // PostgreSQL's own two-argument DECODE stays.
      {"SELECT DECODE(s, 'base64')", D::Postgres, D::Postgres, "SELECT DECODE(s, 'base64')"},
  };
  check_all(cases);
}

TEST(ForeignIdioms, OracleRownumAsLimit) {
  const Case cases[] = {
      {"SELECT id FROM t WHERE ROWNUM <= 2 ORDER BY id", D::Oracle, D::Postgres,
       "SELECT id FROM t ORDER BY id LIMIT 2"},
      {"SELECT id FROM t WHERE a > 1 AND ROWNUM < 3 AND b = 2", D::Oracle, D::DuckDb,
       "SELECT id FROM t WHERE a > 1 AND b = 2 LIMIT 2"},
      {"SELECT id FROM t WHERE ROWNUM <= 4 AND a = 1 AND b = 2", D::Oracle, D::Postgres,
       "SELECT id FROM t WHERE a = 1 AND b = 2 LIMIT 4"},
      {"SELECT id FROM t WHERE 5 >= ROWNUM", D::Oracle, D::Postgres, "SELECT id FROM t LIMIT 5"},
      {"SELECT id FROM t WHERE ROWNUM = 1", D::Oracle, D::Postgres, "SELECT id FROM t LIMIT 1"},
      {"SELECT * FROM (SELECT id FROM t WHERE ROWNUM <= 1) s", D::Oracle, D::Postgres,
       "SELECT * FROM (SELECT id FROM t LIMIT 1) AS s"},
      // Over one sorted subquery the rows are numbered in its order: the limit goes beside the
      // sort (a derived table's ORDER BY alone may be dropped), unless another filter comes first.
      {"SELECT id FROM (SELECT id FROM t ORDER BY s DESC) WHERE ROWNUM <= 2 ORDER BY id", D::Oracle,
       D::Postgres, "SELECT id FROM (SELECT id FROM t ORDER BY s DESC LIMIT 2) AS _d ORDER BY id"},
      {"SELECT id FROM (SELECT id FROM t ORDER BY s DESC) x WHERE ROWNUM <= 2", D::Oracle, D::MySql,
       "SELECT id FROM (SELECT id FROM t ORDER BY s IS NULL DESC, s DESC LIMIT 2) AS x"},
      {"SELECT id FROM (SELECT id FROM t ORDER BY s) WHERE id > 1 AND ROWNUM <= 2", D::Oracle,
       D::DuckDb, "SELECT id FROM (SELECT id FROM t ORDER BY s) WHERE id > 1 LIMIT 2"},
      // Rows counted before aggregation, deduplication or a second use of ROWNUM: unchanged.
      {"SELECT COUNT(*) FROM t WHERE ROWNUM <= 2", D::Oracle, D::Postgres,
       "SELECT COUNT(*) FROM t WHERE ROWNUM <= 2"},
      {"SELECT DISTINCT a FROM t WHERE ROWNUM <= 2", D::Oracle, D::Postgres,
       "SELECT DISTINCT a FROM t WHERE ROWNUM <= 2"},
      {"SELECT ROWNUM, a FROM t WHERE ROWNUM <= 2", D::Oracle, D::Postgres,
       "SELECT ROWNUM, a FROM t WHERE ROWNUM <= 2"},
      {"SELECT a FROM t WHERE ROWNUM <= 2 OR a = 1", D::Oracle, D::Postgres,
       "SELECT a FROM t WHERE ROWNUM <= 2 OR a = 1"},
      {"SELECT a FROM t WHERE ROWNUM > 2", D::Oracle, D::Postgres,
       "SELECT a FROM t WHERE ROWNUM > 2"},
      // Elsewhere ROWNUM is mostly a numbered column of a subquery or CTE: a filter, not a limit.
      {"SELECT * FROM (SELECT x, ROW_NUMBER() OVER (ORDER BY y) AS rownum FROM t) s "
       "WHERE rownum <= 10",
       D::Postgres, D::Postgres,
       "SELECT * FROM (SELECT x, ROW_NUMBER() OVER (ORDER BY y) AS rownum FROM t) AS s "
       "WHERE ROWNUM <= 10"},
      {"WITH n AS (SELECT x, ROW_NUMBER() OVER (ORDER BY y) AS RowNum FROM t) "
       "SELECT x FROM n WHERE RowNum = 1",
       D::TSql, D::DuckDb,
       "WITH n AS (SELECT x, ROW_NUMBER() OVER (ORDER BY y NULLS FIRST) AS RowNum FROM t) "
       "SELECT x FROM n WHERE ROWNUM = 1"},
  };
  check_all(cases);
}

TEST(ForeignIdioms, OracleConnectByLevel) {
  const Case cases[] = {
      {"SELECT LEVEL AS n FROM dual CONNECT BY LEVEL <= 3", D::Oracle, D::Postgres,
       "SELECT LEVEL AS n FROM GENERATE_SERIES(1, 3) AS _levels(level)"},
      {"SELECT LEVEL * 2 FROM dual WHERE LEVEL > 1 CONNECT BY LEVEL < 4 ORDER BY LEVEL DESC",
       D::Oracle, D::DuckDb,
       "SELECT LEVEL * 2 FROM GENERATE_SERIES(1, 3) AS _levels(level) WHERE LEVEL > 1 ORDER BY "
       "LEVEL DESC NULLS FIRST"},
      // The first level is always there.
      {"SELECT LEVEL FROM dual CONNECT BY LEVEL <= 0", D::Oracle, D::Postgres,
       "SELECT LEVEL FROM GENERATE_SERIES(1, 1) AS _levels(level)"},
  };
  check_all(cases);
  // A hierarchy walk is no row generator: still CONNECT BY.
  auto out = transpile_sql("SELECT id FROM emp START WITH mgr IS NULL CONNECT BY PRIOR id = mgr",
                           D::Oracle, D::Postgres);
  ASSERT_TRUE(out);
  EXPECT_NE(out->front().find("CONNECT BY"), std::string::npos) << out->front();
}

// Conditionals, GROUP BY ALL, FILTER, TOP ... WITH TIES and set-operation arms for the targets
// that lack them, and the functions with no counterpart there.
TEST(ForeignIdioms, FormsTheTargetLacks) {
  const Case cases[] = {
      {"SELECT NVL2(a, b, c)", D::Oracle, D::Sqlite,
       "SELECT CASE WHEN a IS NOT NULL THEN b ELSE c END"},
      {"SELECT NVL2(a, b, c)", D::Snowflake, D::Postgres,
       "SELECT CASE WHEN a IS NOT NULL THEN b ELSE c END"},
      {"SELECT DECODE(a, 1, 'x', NULL, 'n', 'y')", D::Oracle, D::MySql,
       "SELECT CASE WHEN a = 1 THEN 'x' WHEN a IS NULL THEN 'n' ELSE 'y' END"},
      {"SELECT IF(a > 1, 'y', 'n'), IIF(b, 1, 0)", D::BigQuery, D::Postgres,
       "SELECT CASE WHEN a > 1 THEN 'y' ELSE 'n' END, CASE WHEN b THEN 1 ELSE 0 END"},
      // A constant is no grouping key; aggregates only leave no GROUP BY.
      {"SELECT a, b + 1 AS c, 'k', SUM(x) FROM t GROUP BY ALL", D::DuckDb, D::Postgres,
       "SELECT a, b + 1 AS c, 'k', SUM(x) FROM t GROUP BY a, b + 1"},
      {"SELECT COUNT(*), MAX(y) FROM t GROUP BY ALL", D::DuckDb, D::Sqlite,
       "SELECT COUNT(*), MAX(y) FROM t"},
      {"SELECT COUNT(*) FILTER (WHERE b > 1), COUNT(DISTINCT x) FILTER (WHERE b > 1), "
       "SUM(x) FILTER (WHERE b > 1) FROM t",
       D::Postgres, D::MySql,
       "SELECT COUNT(CASE WHEN b > 1 THEN 1 END), COUNT(DISTINCT CASE WHEN b > 1 THEN x END), "
       "SUM(CASE WHEN b > 1 THEN x END) FROM t"},
      {"SELECT TOP 2 WITH TIES a FROM t ORDER BY b", D::TSql, D::Postgres,
       "SELECT a FROM t ORDER BY b NULLS FIRST FETCH FIRST 2 ROWS WITH TIES"},
      {"SELECT BOOL_AND(a > 1), BOOL_OR(b) FROM t", D::Postgres, D::Sqlite,
       "SELECT MIN(a > 1), MAX(b) FROM t"},
      {"SELECT DATEDIFF('2024-03-01', d) FROM t", D::MySql, D::Postgres,
       "SELECT (CAST('2024-03-01' AS DATE) - CAST(d AS DATE)) FROM t"},
      {"SELECT date_format(d, 'yyyy-MM HH:mm:ss') FROM t", D::Spark, D::MySql,
       "SELECT DATE_FORMAT(d, '%Y-%m %T') FROM t"},
      // SQLite combines the arms left to right and takes no parentheses around them.
      {"(SELECT a FROM t) EXCEPT (SELECT a FROM u ORDER BY a LIMIT 1)", D::Generic, D::Sqlite,
       "SELECT a FROM t EXCEPT SELECT * FROM (SELECT a FROM u ORDER BY a LIMIT 1)"},
      {"SELECT a FROM t UNION SELECT a FROM u INTERSECT SELECT a FROM v", D::Generic, D::Sqlite,
       "SELECT a FROM t UNION SELECT * FROM (SELECT a FROM u INTERSECT SELECT a FROM v)"},
      // CONCAT skips a NULL part, SQLite's || does not.
      {"SELECT CONCAT(a, '-', b)", D::Generic, D::Sqlite,
       "SELECT COALESCE(a, '') || '-' || COALESCE(b, '')"},
  };
  check_all(cases);
  const Refusal refusals[] = {
      {"SELECT INITCAP(a)", D::Oracle, D::Sqlite,
       "Unsupported: INITCAP is not supported in sqlite"},
      {"SELECT a, SUM(x) FROM t GROUP BY ROLLUP (a)", D::Generic, D::Sqlite,
       "Unsupported: ROLLUP is not supported in sqlite"},
      {"SELECT GROUPING(a) FROM t GROUP BY a", D::Generic, D::Sqlite,
       "Unsupported: GROUPING is not supported in sqlite"},
      {"SELECT INITCAP(a)", D::Oracle, D::MySql, "Unsupported: INITCAP is not supported in mysql"},
  };
  check_all(refusals);
}

}  // namespace foreign_idioms_test
}  // namespace tessoran::rewrites_test
