// MySQL output through `transpile_sql`.
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace mysql_test {

TEST(MySqlRewrites, Nodes) {
  const Case cases[] = {
      // `||` and `&&` are the logical OR and AND in MySQL: concatenation is CONCAT.
      {"SELECT a || b", D::MySql, D::MySql, "SELECT a OR b"},
      {"SELECT a || b && c", D::MySql, D::Postgres, "SELECT a OR b AND c"},
      {"SELECT 'a' || b || c, x || (y || z)", D::Postgres, D::MySql,
       "SELECT CONCAT('a', b, c), CONCAT(x, (CONCAT(y, z)))"},
      {"SELECT x ILIKE 'A%'", D::Postgres, D::MySql,
       "SELECT LOWER(x) LIKE CAST(LOWER('A%') AS CHAR CHARACTER SET utf8mb4) COLLATE utf8mb4_bin"},
      {"SELECT a IS DISTINCT FROM b", D::Postgres, D::MySql, "SELECT NOT a <=> b"},
      {"SELECT CURRENT_TIMESTAMP AT TIME ZONE 'UTC'", D::Postgres, D::MySql,
       "SELECT CURRENT_TIMESTAMP AT TIME ZONE 'UTC'"},
      {"SELECT col AT TIME ZONE 'UTC'", D::Postgres, D::MySql, "SELECT col"},
      // The separator stays a SEPARATOR clause (a second argument would be concatenated).
      {"SELECT STRING_AGG(DISTINCT x, ',' ORDER BY x)", D::Postgres, D::MySql,
       "SELECT GROUP_CONCAT(DISTINCT x ORDER BY x IS NULL, x SEPARATOR ',')"},
      // No NULLS FIRST/LAST: MySQL's own NULL order, or an `IS NULL` key in front.
      {"SELECT a FROM t ORDER BY a NULLS FIRST, b DESC NULLS LAST, c NULLS LAST, "
       "d DESC NULLS FIRST",
       D::Postgres, D::MySql,
       "SELECT a FROM t ORDER BY a, b DESC, c IS NULL, c, d IS NULL DESC, d DESC"},
      {"SELECT a AS x, b FROM t ORDER BY 1 NULLS LAST, 2 DESC NULLS FIRST", D::Postgres, D::MySql,
       "SELECT a AS x, b FROM t ORDER BY a IS NULL, 1, b IS NULL DESC, 2 DESC"},
      // A position over a star has no known value: it stays, without a key, and sorts NULLs
      // MySQL's way.
      {"SELECT * FROM t ORDER BY 1, a", D::Postgres, D::MySql,
       "SELECT * FROM t ORDER BY 1, a IS NULL, a"},
      {"SELECT COUNT(*) AS n FROM t ORDER BY n DESC NULLS FIRST", D::Postgres, D::MySql,
       "SELECT COUNT(*) AS n FROM t ORDER BY COUNT(*) IS NULL DESC, n DESC"},
      // ROLLUP as WITH ROLLUP (none beside other keys); a star beside projections named.
      {"SELECT a, b, SUM(c) FROM t GROUP BY ROLLUP(a, b)", D::Generic, D::MySql,
       "SELECT a, b, SUM(c) FROM t GROUP BY a, b WITH ROLLUP"},
      {"SELECT a, * FROM t AS x", D::Generic, D::MySql, "SELECT a, x.* FROM t AS x"},
      // ORDER BY beside WITH ROLLUP (MariaDB refuses it) orders a derived table instead; the
      // outer query names the columns so positions, aliases and NULL order keys resolve.
      {"SELECT t.a, b, SUM(c) AS s FROM t GROUP BY ROLLUP(t.a, b) ORDER BY t.a NULLS LAST, "
       "s DESC LIMIT 5",
       D::Generic, D::MySql,
       "SELECT a, b, s FROM (SELECT t.a, b, SUM(c) AS s FROM t GROUP BY t.a, b WITH ROLLUP) AS _r "
       "ORDER BY a IS NULL, a, s DESC LIMIT 5"},
      {"WITH w AS (SELECT 1 AS a) SELECT a, SUM(a) FROM w GROUP BY ROLLUP(a) ORDER BY 1",
       D::Generic, D::MySql,
       "WITH w AS (SELECT 1 AS a) SELECT * FROM (SELECT a, SUM(a) FROM w GROUP BY a WITH ROLLUP) "
       "AS _r ORDER BY 1"},
      // A key over GROUPING() is computed inside, as a column the outer query does not show.
      {"SELECT a, SUM(c) AS s FROM t GROUP BY ROLLUP(a) ORDER BY GROUPING(a) DESC, s", D::Generic,
       D::MySql,
       "SELECT a, s FROM (SELECT a, SUM(c) AS s, GROUPING(a) AS _k0 FROM t GROUP BY a WITH ROLLUP) "
       "AS _r ORDER BY _k0 DESC, s"},
      {"SELECT a, * FROM t, u", D::Generic, D::MySql, "SELECT a, * FROM t, u"},
      {"SELECT ROW_NUMBER() OVER (ORDER BY a NULLS LAST), "
       "STRING_AGG(x, ',' ORDER BY x NULLS LAST) FROM t",
       D::Postgres, D::MySql,
       "SELECT ROW_NUMBER() OVER (ORDER BY a IS NULL, a), "
       "GROUP_CONCAT(x ORDER BY x IS NULL, x SEPARATOR ',') FROM t"},
      // Derived-table column lists name the projections (MariaDB has no such list); a list the
      // projections cannot take stays.
      {"SELECT * FROM (SELECT a, COUNT(b) AS n FROM t GROUP BY a) AS d(x, y)", D::Postgres,
       D::MySql, "SELECT * FROM (SELECT a AS x, COUNT(b) AS y FROM t GROUP BY a) AS d"},
      {"SELECT * FROM (SELECT 1 UNION SELECT 2) AS d(x)", D::Postgres, D::MySql,
       "SELECT * FROM (SELECT 1 AS x UNION SELECT 2) AS d"},
      {"SELECT * FROM (SELECT * FROM t) AS d(x), (SELECT 1) AS e(x, y)", D::Postgres, D::MySql,
       "SELECT * FROM (SELECT * FROM t) AS d(x), (SELECT 1) AS e(x, y)"},
      {"SELECT x MEMBER OF (j->'$.a'), a && b", D::MySql, D::MySql,
       "SELECT x MEMBER OF(JSON_EXTRACT(j, '$.a')), a AND b"},
      {"SELECT SUBSTRING(s FROM 2 FOR 3)", D::Postgres, D::MySql, "SELECT SUBSTRING(s, 2, 3)"},
      {"SELECT NVL(a, b)", D::Oracle, D::MySql, "SELECT IFNULL(a, b)"},
      {"SELECT RANDOM()", D::Postgres, D::MySql, "SELECT RAND()"},
      {"SELECT j->>'$.a' = 1", D::MySql, D::MySql, "SELECT (j ->> '$.a') = 1"},
      // Either side of a comparison; IN parenthesises the tested value only.
      {"SELECT 1 < j->'$.a', 2 IN (j->>'$.b') FROM t WHERE a = 1", D::MySql, D::MySql,
       "SELECT 1 < (j -> '$.a'), 2 IN (j ->> '$.b') FROM t WHERE a = 1"},
  };
  check_all(cases);
}

TEST(MySqlRewrites, Calls) {
  const Case cases[] = {
      {"SELECT day_of_week(d), lcase(s)", D::Generic, D::MySql,
       "SELECT (WEEKDAY(d) + 1), LOWER(s)"},
      {"SELECT INSTR('abc', 'b')", D::Generic, D::MySql, "SELECT LOCATE('b', 'abc')"},
      // MySQL's CHAR cast target is text of any length, SIGNED and UNSIGNED 64-bit integers.
      {"SELECT CAST(a AS CHAR), CAST(b AS SIGNED), CAST(c AS UNSIGNED), CONVERT(d, CHAR) FROM t",
       D::MySql, D::MySql,
       "SELECT CAST(a AS CHAR), CAST(b AS SIGNED), CAST(c AS UNSIGNED), CAST(d AS CHAR) FROM t"},
      {"SELECT CAST(a AS CHAR), CAST(b AS SIGNED), CAST(c AS UNSIGNED), CONVERT(d, CHAR) FROM t",
       D::MySql, D::Postgres,
       "SELECT CAST(a AS TEXT), CAST(b AS BIGINT), CAST(c AS BIGINT), CAST(d AS TEXT) FROM t"},
      {"SELECT CAST(a AS CHAR(3)), CAST(b AS SIGNED INTEGER), CAST(c AS UNSIGNED) FROM t", D::MySql,
       D::DuckDb,
       "SELECT SUBSTRING(CAST(a AS TEXT), 1, 3), CAST(b AS BIGINT), CAST(c AS UBIGINT) FROM t"},
      // Elsewhere a bare CHAR is one character.
      {"SELECT CAST(a AS CHAR), CAST(b AS TEXT)", D::Postgres, D::MySql,
       "SELECT CAST(a AS CHAR(1)), CAST(b AS CHAR)"},
      {"SELECT CAST(a AS CHAR)", D::Postgres, D::TiDb, "SELECT CAST(a AS CHAR(1))"},
      {"SELECT CAST(b AS SIGNED), CAST(c AS UNSIGNED), b :> CHAR FROM t", D::SingleStore, D::Oracle,
       "SELECT CAST(b AS NUMBER(19)), CAST(c AS NUMBER(20)), CAST(b AS CLOB) FROM t"},
      {"SELECT DATE_TRUNC('month', d), DATE_TRUNC('day', d)", D::Generic, D::MySql,
       "SELECT CAST(DATE_FORMAT(d, '%Y-%m-01') AS DATE), DATE(d)"},
      {"SELECT DATE_FORMAT(d, '%Y-%m-%d %H:%i:%s'), DATE_FORMAT(d, f)", D::MySql, D::MySql,
       "SELECT DATE_FORMAT(d, '%Y-%m-%d %T'), DATE_FORMAT(d, f)"},
      {"SELECT TIME_STR_TO_TIME('2020-01-01 10:00:00.12')", D::Generic, D::MySql,
       "SELECT CAST('2020-01-01 10:00:00.12' AS DATETIME(3))"},
      {"SELECT TIME_STR_TO_TIME('2020-01-01 10:00:00.1234')", D::Generic, D::MySql,
       "SELECT CAST('2020-01-01 10:00:00.1234' AS DATETIME(6))"},
      {"SELECT TIME_STR_TO_TIME('2020-01-01'), TIME_STR_TO_TIME(x, f)", D::Generic, D::MySql,
       "SELECT CAST('2020-01-01' AS DATETIME), TIMESTAMP(x)"},
      {"SELECT CONVERT_TIMEZONE('UTC', 'CET', t)", D::Generic, D::MySql,
       "SELECT CONVERT_TZ(t, 'UTC', 'CET')"},
      {"SELECT GET_PATH(v, '[0]'), GET_PATH(v, 'a[\"b\"]')", D::Generic, D::MySql,
       "SELECT JSON_EXTRACT(v, '$[0]'), JSON_EXTRACT(v, '$.a.\"b\"')"},
      {"SELECT JSON_EXTRACT_PATH_TEXT(j, '$.a')", D::Generic, D::MySql,
       "SELECT JSON_UNQUOTE(JSON_EXTRACT(j, '$.a'))"},
      {"SELECT GEN_RANDOM_UUID(), UCASE(s), MOD(a, b), PARSE_JSON(s)", D::Generic, D::MySql,
       "SELECT UUID(), UPPER(s), a % b, s"},
      {"SELECT DAY_OF_WEEK_ISO_ABCDEFGHIJKL(x)", D::Generic, D::MySql,
       "SELECT DAY_OF_WEEK_ISO_ABCDEFGHIJKL(x)"},
  };
  check_all(cases);
}

TEST(MySqlRewrites, Casts) {
  const Case cases[] = {
      {"SELECT CAST(x AS VARCHAR(20))", D::Generic, D::MySql, "SELECT CAST(x AS CHAR(20))"},
      {"SELECT CAST(x AS DECIMAL(10, 2))", D::Generic, D::MySql,
       "SELECT CAST(x AS DECIMAL(10, 2))"},
      {"SELECT CAST(x AS BIGINT)", D::Generic, D::MySql, "SELECT CAST(x AS SIGNED)"},
      // T-SQL's national texts and timestamps through MySQL's own cast forms; CHAR(n) keeps the
      // first n characters, as NVARCHAR(n) does.
      {"SELECT CAST(a AS NVARCHAR(50)), CAST(b AS NCHAR(3)), CAST(c AS DATETIMEOFFSET)", D::TSql,
       D::MySql, "SELECT CAST(a AS CHAR(50)), CAST(b AS CHAR(3)), TIMESTAMP(c)"},
      {"SELECT CAST(a AS NVARCHAR(MAX))", D::TSql, D::MySql, "SELECT CAST(a AS CHAR)"},
      {"SELECT CAST(a AS NVARCHAR(50)), CAST(b AS NCHAR(3)), CAST(c AS DATETIMEOFFSET)", D::TSql,
       D::BigQuery, "SELECT CAST(a AS STRING), CAST(b AS STRING), CAST(c AS TIMESTAMP)"},
      // MySQL's DATETIME has no zone: BigQuery's DATETIME, not its TIMESTAMP (an instant).
      {"SELECT CAST(a AS DATETIME)", D::MySql, D::BigQuery, "SELECT CAST(a AS DATETIME)"},
      {"SELECT CAST(a AS TIMESTAMP), CAST(b AS TIMESTAMPTZ)", D::Postgres, D::BigQuery,
       "SELECT CAST(a AS DATETIME), CAST(b AS TIMESTAMP)"},
      // BigQuery's integer and boolean type names: MySQL's CAST takes neither.
      {"SELECT CAST(x AS INT64), SAFE_CAST(y AS DATE), SAFE_CAST(z AS STRING)", D::BigQuery,
       D::MySql, "SELECT CAST(x AS SIGNED), CAST(y AS DATE), CAST(z AS CHAR)"},
      {"SELECT CAST(x AS TIMESTAMP)", D::Generic, D::MySql, "SELECT TIMESTAMP(x)"},
      {"SELECT CAST(x AS TEXT)", D::Generic, D::MySql, "SELECT CAST(x AS CHAR)"},
      {"SELECT CAST(x AS DATE)", D::Generic, D::MySql, "SELECT CAST(x AS DATE)"},
  };
  check_all(cases);
  // MySQL's casts to numbers give 0 for text that is no number, where these give NULL.
  const Refusal refused[] = {
      {"SELECT TRY_CAST(x AS INT)", D::Generic, D::MySql,
       "Unsupported: TRY_CAST is not supported in mysql"},
      {"SELECT SAFE_CAST(y AS BOOL)", D::BigQuery, D::MySql,
       "Unsupported: TRY_CAST is not supported in mysql"},
  };
  check_all(refused);
}

// MySQL compares aliases with their case: qualifiers take the spelling of the FROM item.
TEST(MySqlRewrites, QualifierCase) {
  const Case cases[] = {
      {"SELECT catalog.item FROM (SELECT 1 AS item) CATALOG WHERE catalog.item > 0", D::Generic,
       D::MySql, "SELECT CATALOG.item FROM (SELECT 1 AS item) AS CATALOG WHERE CATALOG.item > 0"},
      {"SELECT T.a, x.c FROM t JOIN u AS X ON X.c = x.c ORDER BY T.a", D::Generic, D::MySql,
       "SELECT t.a, X.c FROM t JOIN u AS X ON X.c = X.c ORDER BY t.a"},
      // Two items differing only by case, or a qualifier quoted: left as written.
      {"SELECT a.x FROM t AS A, u AS a", D::Generic, D::MySql, "SELECT a.x FROM t AS A, u AS a"},
      {"SELECT A.x FROM t AS B, u AS b", D::Generic, D::MySql, "SELECT A.x FROM t AS B, u AS b"},
      {"SELECT \"T\".a FROM t", D::Postgres, D::MySql, "SELECT `T`.a FROM t"},
      // A ROWNUM bound made a LIMIT: the rebuilt SELECT meets the SELECT rules all the same.
      {"SELECT T.a FROM t WHERE ROWNUM <= 5 ORDER BY a DESC", D::Oracle, D::MySql,
       "SELECT t.a FROM t ORDER BY a IS NULL DESC, a DESC LIMIT 5"},
      // Qualifiers are matched as the walk enters a SELECT: copies the rules make later of a
      // column (grouping keys, null-order keys) and the arms of a FULL JOIN rewritten on entering
      // are spelt as the FROM items all the same.
      {"SELECT T.a, COUNT(*) FROM t GROUP BY ALL", D::DuckDb, D::MySql,
       "SELECT t.a, COUNT(*) FROM t GROUP BY t.a"},
      {"SELECT STRING_AGG(T.b, ',' ORDER BY T.a NULLS LAST) FROM t", D::Postgres, D::MySql,
       "SELECT GROUP_CONCAT(t.b ORDER BY t.a IS NULL, t.a SEPARATOR ',') FROM t"},
      {"SELECT A.x FROM a FULL JOIN b ON a.x = b.y", D::Generic, D::MySql,
       "SELECT a.x FROM a LEFT JOIN b ON a.x = b.y UNION ALL SELECT a.x FROM a RIGHT JOIN b ON "
       "a.x = b.y WHERE NOT EXISTS(SELECT 1 FROM a WHERE a.x = b.y)"},
      // A SELECT holding arrayJoin has its qualifiers matched at its step.
      {"SELECT arrayJoin(T.arr) AS e, T.b FROM t WHERE arrayJoin(T.c) > 1", D::ClickHouse, D::MySql,
       "SELECT ARRAYJOIN(t.arr) AS e, t.b FROM t WHERE ARRAYJOIN(t.c) > 1"},
  };
  check_all(cases);
  // MySQL has no UNNEST for arrayJoin's row per element.
  const Refusal refused[] = {
      {"SELECT arrayJoin(T.arr) AS e, T.b FROM t", D::ClickHouse, D::MySql,
       "Unsupported: UNNEST is not supported in mysql"},
  };
  check_all(refused);
}

}  // namespace mysql_test
}  // namespace tessoran::rewrites_test
