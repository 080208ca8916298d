// Parse -> generate -> parse -> generate over tables of SQL: the second text must equal the
// first, and for same-dialect cases the tree must survive the trip.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>

#include "ast/expression.h"
#include "roundtrip_support.h"
#include "tessoran/generate.h"
#include "tessoran/parse.h"

namespace tessoran {
namespace roundtrip_test {

using D = DialectType;

TEST(RoundTrip, Table) {
  static const Case kCases[] = {
      {"SELECT a, b FROM t WHERE a > 1", D::Generic, D::Generic, "SELECT a, b FROM t WHERE a > 1"},
      {"SELECT TOP 5 a FROM t", D::TSql, D::Postgres, "SELECT a FROM t LIMIT 5"},
      {"SELECT a FROM t LIMIT 10", D::Postgres, D::TSql, "SELECT TOP 10 a FROM t"},
      {"SELECT * FROM a, b", D::Generic, D::BigQuery, "SELECT * FROM a CROSS JOIN b"},
      // SQLite's index hints, after the alias there; they choose only how rows are found.
      {"SELECT * FROM t INDEXED BY idx", D::Sqlite, D::Sqlite, "SELECT * FROM t INDEXED BY idx"},
      {"SELECT * FROM main.t AS x INDEXED BY \"my idx\" WHERE x.a = 1", D::Sqlite, D::Sqlite,
       "SELECT * FROM main.t AS x INDEXED BY \"my idx\" WHERE x.a = 1"},
      {"SELECT * FROM t NOT INDEXED JOIN u INDEXED BY i ON u.a = t.a", D::Sqlite, D::Sqlite,
       "SELECT * FROM t NOT INDEXED JOIN u INDEXED BY i ON u.a = t.a"},
      {"SELECT * FROM t AS x INDEXED BY idx", D::Sqlite, D::Postgres, "SELECT * FROM t AS x"},
      {"SELECT * FROM t NOT INDEXED", D::Sqlite, D::MySql, "SELECT * FROM t"},
      // Snowflake's stages, T-SQL's table variables, Hive's row scripts in their own dialects.
      {"SELECT $1 FROM @s/data/ (FILE_FORMAT => 'f', PATTERN => '.*[.]csv') AS x", D::Snowflake,
       D::Snowflake, "SELECT $1 FROM @s/data/ (FILE_FORMAT => 'f', PATTERN => '.*[.]csv') AS x"},
      {"SELECT * FROM '@s/my dir/'", D::Snowflake, D::Snowflake, "SELECT * FROM '@s/my dir/'"},
      {"SELECT x.a FROM @t AS x", D::TSql, D::TSql, "SELECT x.a FROM @t AS x"},
      {"SELECT TRANSFORM(a, b) ROW FORMAT DELIMITED FIELDS TERMINATED BY ',' USING 'cat' AS (x, "
       "y) FROM t",
       D::Hive, D::Spark,
       "SELECT TRANSFORM(a, b) ROW FORMAT DELIMITED FIELDS TERMINATED BY ',' USING 'cat' AS (x, "
       "y) FROM t"},
      {"SELECT x FROM t ORDER BY x DESC NULLS LAST", D::Postgres, D::DuckDb,
       "SELECT x FROM t ORDER BY x DESC"},
      {"SELECT COUNT(DISTINCT a) FROM t GROUP BY b HAVING COUNT(*) > 1", D::Generic, D::Generic,
       ""},
      {"SELECT CAST(a AS INT) FROM t", D::Generic, D::BigQuery, "SELECT CAST(a AS INT64) FROM t"},
      {"SELECT a FROM t1 LEFT JOIN t2 ON t1.id = t2.id", D::MySql, D::MySql, ""},
      {"WITH c AS (SELECT 1 AS x) SELECT x FROM c UNION ALL SELECT 2", D::Generic, D::Generic, ""},
      {"SELECT CASE WHEN a = 1 THEN 'x' ELSE 'y' END FROM t", D::Generic, D::Generic, ""},
      {"SELECT 'it''s'", D::Postgres, D::BigQuery, "SELECT 'it\\'s'"},
      {"SELECT ROW_NUMBER() OVER (PARTITION BY a ORDER BY b) FROM t", D::Generic, D::Generic, ""},
      {"SELECT a FROM t WHERE b IN (1, 2) AND c BETWEEN 1 AND 2 AND d IS NOT NULL", D::Generic,
       D::Generic, ""},
      {"SELECT \"select\" FROM t", D::Postgres, D::MySql, "SELECT `select` FROM t"},
      // Row limiting moves between TOP, LIMIT, OFFSET and FETCH.
      {"SELECT a FROM t ORDER BY a LIMIT 10 OFFSET 5", D::Generic, D::TSql,
       "SELECT a FROM t ORDER BY a OFFSET 5 ROWS FETCH NEXT 10 ROWS ONLY"},
      {"SELECT a FROM t FETCH FIRST 5 ROWS ONLY", D::Generic, D::TSql,
       "SELECT a FROM t ORDER BY (SELECT NULL) OFFSET 0 ROWS FETCH FIRST 5 ROWS ONLY"},
      {"SELECT a FROM t FETCH FIRST 5 ROWS ONLY", D::Generic, D::MySql, "SELECT a FROM t LIMIT 5"},
      {"SELECT a FROM t OFFSET 2 FETCH FIRST 5 ROWS ONLY", D::Generic, D::MySql,
       "SELECT a FROM t LIMIT 5 OFFSET 2"},
      {"SELECT a FROM t OFFSET 2 FETCH FIRST 5 ROWS ONLY", D::Generic, D::TiDb,
       "SELECT a FROM t LIMIT 5 OFFSET 2"},
      {"SELECT a FROM t LIMIT 10 OFFSET 5", D::Generic, D::Trino,
       "SELECT a FROM t OFFSET 5 LIMIT 10"},
      // FETCH without ROWS (read leniently) gets it back; dialects without FETCH get LIMIT.
      {"SELECT a FROM t ORDER BY a FETCH FIRST 5 ONLY", D::Generic, D::Postgres,
       "SELECT a FROM t ORDER BY a FETCH FIRST 5 ROWS ONLY"},
      {"SELECT a FROM t ORDER BY a FETCH NEXT 5 WITH TIES", D::Postgres, D::Oracle,
       "SELECT a FROM t ORDER BY a FETCH NEXT 5 ROWS WITH TIES"},
      {"SELECT a FROM t ORDER BY a FETCH FIRST 5 ROWS ONLY", D::Oracle, D::Redshift,
       "SELECT a FROM t ORDER BY a LIMIT 5"},
      {"SELECT a FROM t ORDER BY a FETCH FIRST 5 ROWS ONLY", D::Oracle, D::SingleStore,
       "SELECT a FROM t ORDER BY a NULLS LAST LIMIT 5"},
      {"SELECT a FROM t ORDER BY a FETCH FIRST 50 PERCENT ROWS ONLY", D::Oracle, D::Postgres,
       "SELECT a FROM t ORDER BY a FETCH FIRST 50 PERCENT ROWS ONLY"},
      // Set operations, CTEs, derived tables and joins.
      {"SELECT a FROM t EXCEPT SELECT a FROM u", D::Generic, D::Oracle,
       "SELECT a FROM t MINUS SELECT a FROM u"},
      {"WITH RECURSIVE t(n) AS (SELECT 1) SELECT n FROM t", D::Generic, D::BigQuery,
       "WITH RECURSIVE t AS (SELECT 1 AS n) SELECT n FROM t"},
      {"SELECT * FROM (SELECT 1) AS s", D::Generic, D::Oracle, "SELECT * FROM (SELECT 1) s"},
      {"SELECT * FROM a CROSS APPLY (SELECT 1) AS s", D::Generic, D::Postgres,
       "SELECT * FROM a CROSS JOIN LATERAL (SELECT 1) AS s"},
      {"SELECT * FROM a OUTER APPLY b", D::Generic, D::TSql, "SELECT * FROM a OUTER APPLY b"},
      {"SELECT * EXCEPT (a, b) FROM t", D::Generic, D::Snowflake, "SELECT * EXCLUDE (a, b) FROM t"},
      // Types, casts and functions per dialect.
      {"SELECT CAST(a AS VARCHAR)", D::Generic, D::Spark, "SELECT CAST(a AS STRING)"},
      {"SELECT CAST(a AS ARRAY<INT>)", D::Generic, D::Trino, "SELECT CAST(a AS ARRAY(INTEGER))"},
      {"SELECT CAST(a AS TEXT), CAST(b AS BOOLEAN)", D::Generic, D::TSql,
       "SELECT CAST(a AS VARCHAR(MAX)), CAST(b AS BIT)"},
      {"SELECT VAR_POP(x), DAYOFWEEK(d)", D::Generic, D::Snowflake,
       "SELECT VARIANCE_POP(x), DAYOFWEEK(d)"},
      {"SELECT DAYOFWEEK(d)", D::Generic, D::DuckDb, "SELECT DAYOFWEEK(d)"},
      {"SELECT COUNT(DISTINCT a, b) FROM t", D::Generic, D::Postgres,
       "SELECT COUNT(DISTINCT CASE WHEN a IS NULL THEN NULL WHEN b IS NULL THEN NULL ELSE (a, b) "
       "END) FROM t"},
      {"SELECT SUM(x) IGNORE NULLS FROM t", D::Generic, D::BigQuery,
       "SELECT SUM(x IGNORE NULLS) FROM t"},
      // LISTAGG without a separator joins with nothing.
      {"SELECT LISTAGG(x) WITHIN GROUP (ORDER BY x) FROM t", D::Generic, D::Trino,
       "SELECT LISTAGG(x, '') WITHIN GROUP (ORDER BY x) FROM t"},
      {"SELECT LAST_VALUE(x) IGNORE NULLS OVER (ORDER BY y) FROM t", D::Generic, D::BigQuery,
       "SELECT LAST_VALUE(x IGNORE NULLS) OVER (ORDER BY y) FROM t"},
      {"SELECT STRPOS(s, 'a'), LOG(10, x)", D::Generic, D::MySql,
       "SELECT LOCATE('a', s), LOG(10, x)"},
      {"SELECT LOG(10, x), MOD(a, b)", D::Generic, D::Trino, "SELECT LOG10(x), a % b"},
      {"SELECT TRUE", D::Generic, D::TSql, "SELECT 1"},
      {"SELECT a FROM t WHERE x = 1 CONNECT BY PRIOR a = b", D::Generic, D::Postgres,
       "SELECT a FROM t WHERE x = 1 /* CONNECT BY requires manual conversion to recursive CTE */ "
       "CONNECT BY PRIOR a = b"},
      // Struct field options as key=value items; a field comment stays one string literal.
      {"SELECT CAST(x AS STRUCT<a INT64 OPTIONS(description = 'd'), b STRING>)", D::BigQuery,
       D::BigQuery, "SELECT CAST(x AS STRUCT<a INT64 OPTIONS (description='d'), b STRING>)"},
      {"SELECT CAST(x AS STRUCT<a: INT COMMENT 'it''s'>)", D::Spark, D::Spark,
       "SELECT CAST(x AS STRUCT<a: INT COMMENT 'it\\'s'>)"},
      // Named calls that a dialect spells another way.
      {"SELECT STRUCT(1 AS a, 'x' AS b), STRUCT(1, 'x')", D::Snowflake, D::Trino,
       "SELECT CAST(ROW(1, 'x') AS ROW(a INTEGER, b VARCHAR)), ROW(1, 'x')"},
      {"SELECT STRUCT(1, 2 AS b)", D::Snowflake, D::DuckDb, "SELECT {'_0': 1, 'b': 2}"},
      {"SELECT CONCAT_WS(',', a, b, c), UUID_STRING()", D::Snowflake, D::Redshift,
       "SELECT a || ',' || b || ',' || c, GEN_RANDOM_UUID()"},
      // Hints and row locks only where the dialect has them.
      {"SELECT /*+ BROADCAST(t), MERGE(u) */ a FROM t", D::Spark, D::Spark,
       "SELECT /*+ BROADCAST(t), MERGE(u) */ a FROM t"},
      {"SELECT /*+ BROADCAST(t) */ a FROM t", D::Spark, D::Snowflake, "SELECT a FROM t"},
      // Raw hint texts split into their hints, in order, bare words included; a text that does
      // not read as a hint list stays whole.
      {"SELECT /*+ ALL_ROWS FULL(t) INDEX (t idx_a) */ a FROM t", D::Oracle, D::Spark,
       "SELECT /*+ ALL_ROWS, FULL(t), INDEX (t idx_a) */ a FROM t"},
      {"SELECT /*+ FULL(t) x */ a FROM t", D::Oracle, D::Spark, "SELECT /*+ FULL(t) x */ a FROM t"},
      {"SELECT /*+ FULL(t) LEADING(t u */ a FROM t", D::Oracle, D::Oracle,
       "SELECT /*+ FULL(t) LEADING(t u */ a FROM t"},
      {"SELECT a FROM t FOR UPDATE SKIP LOCKED", D::Postgres, D::Postgres,
       "SELECT a FROM t FOR UPDATE SKIP LOCKED"},
      {"SELECT a FROM t FOR UPDATE SKIP LOCKED", D::Postgres, D::TSql, "SELECT a FROM t"},
      {"SELECT a FROM t FOR SHARE", D::Postgres, D::Redshift, "SELECT a FROM t"},
      // Row-pattern matching keeps every clause where the target reads it.
      {"SELECT * FROM t MATCH_RECOGNIZE (PARTITION BY a ORDER BY b, c DESC MEASURES FINAL "
       "FIRST(x) AS fx, RUNNING LAST(x) AS lx ALL ROWS PER MATCH WITH UNMATCHED ROWS AFTER MATCH "
       "SKIP TO LAST v PATTERN (A B+ C*) DEFINE B AS B.x > A.x, C AS TRUE) AS m",
       D::Snowflake, D::Snowflake,
       "SELECT * FROM t MATCH_RECOGNIZE (PARTITION BY a ORDER BY b, c DESC MEASURES FINAL "
       "FIRST(x) AS fx, RUNNING LAST(x) AS lx ALL ROWS PER MATCH WITH UNMATCHED ROWS AFTER MATCH "
       "SKIP TO LAST v PATTERN (A B+ C*) DEFINE B AS B.x > A.x, C AS TRUE) AS m"},
      {"SELECT * FROM t MATCH_RECOGNIZE (ORDER BY b ONE ROW PER MATCH AFTER MATCH SKIP PAST LAST "
       "ROW PATTERN (A) DEFINE A AS x > 0)",
       D::Oracle, D::Trino,
       "SELECT * FROM t MATCH_RECOGNIZE (ORDER BY b ONE ROW PER MATCH AFTER MATCH SKIP PAST LAST "
       "ROW PATTERN (A) DEFINE A AS x > 0)"},
      // A sampled derived table: the alias and its columns follow the clause where the
      // dialect samples before the alias.
      {"SELECT * FROM (SELECT a FROM t) AS s TABLESAMPLE BERNOULLI (10) REPEATABLE (3)",
       D::Postgres, D::Postgres,
       "SELECT * FROM (SELECT a FROM t) AS s TABLESAMPLE BERNOULLI (10) REPEATABLE (3)"},
      {"SELECT * FROM (SELECT a FROM t) AS s(c) TABLESAMPLE SYSTEM (10)", D::Postgres, D::Hive,
       "SELECT * FROM (SELECT a FROM t) TABLESAMPLE SYSTEM (10 PERCENT) AS s(c)"},
      // JSON constructors and aggregates keep their clauses.
      {"SELECT JSON_OBJECT('a' VALUE 1, 'b' VALUE x ABSENT ON NULL WITH UNIQUE KEYS RETURNING "
       "VARCHAR(100) FORMAT JSON)",
       D::Oracle, D::Postgres,
       "SELECT JSON_OBJECT('a': 1, 'b': x ABSENT ON NULL WITH UNIQUE KEYS RETURNING VARCHAR(100) "
       "FORMAT JSON)"},
      {"SELECT JSON_OBJECT('a', 1, 'b', 2)", D::MySql, D::MySql,
       "SELECT JSON_OBJECT('a', 1, 'b', 2)"},
      {"SELECT JSON_ARRAYAGG(x ORDER BY y NULL ON NULL), JSON_ARRAY(1, 2 ABSENT ON NULL) FROM t",
       D::Oracle, D::Oracle,
       "SELECT JSON_ARRAYAGG(x ORDER BY y NULL ON NULL), JSON_ARRAY(1, 2 ABSENT ON NULL) FROM t"},
      {"SELECT JSON_SET(j, '$.a', 1, '$.b', 2), JSON_REMOVE(j, '$.a', '$.b'), JSON_KEYS(j, '$.a') "
       "FROM t",
       D::MySql, D::MySql, ""},
      {"SELECT JSON_VALUE(j, '$.a' DEFAULT 0 ON EMPTY ERROR ON ERROR), "
       "JSON_EXISTS(j, '$.a' ERROR ON ERROR) FROM t",
       D::Generic, D::Generic,
       "SELECT JSON_VALUE(j, '$.a' DEFAULT 0 ON EMPTY ERROR ON ERROR), "
       "JSON_EXISTS(j, '$.a' ERROR ON ERROR) FROM t"},
      // Table-valued document functions and XML constructors.
      {"SELECT * FROM JSON_TABLE(x, '$[*]' COLUMNS (id INT PATH '$.id', NESTED PATH '$.b[*]' "
       "COLUMNS (c TEXT PATH '$'), rn FOR ORDINALITY)) AS t",
       D::MySql, D::MySql,
       "SELECT * FROM JSON_TABLE(x, '$[*]' COLUMNS(id INT PATH '$.id', NESTED PATH '$.b[*]' "
       "COLUMNS(c TEXT PATH '$'), rn FOR ORDINALITY)) AS t"},
      {"SELECT * FROM OPENJSON(@j, '$.a') WITH (id NVARCHAR(10) '$.id', v NVARCHAR(MAX) '$.v' AS "
       "JSON)",
       D::TSql, D::TSql, ""},
      {"SELECT XMLELEMENT(NAME \"a\", x) FROM t", D::Postgres, D::Postgres,
       "SELECT XMLELEMENT(NAME \"a\", x) FROM t"},
      // Query pieces with nodes of their own.
      {"SELECT * FROM ROWS FROM (F(1), G(2)) WITH ORDINALITY AS r", D::Postgres, D::Postgres,
       "SELECT * FROM ROWS FROM (F(1), G(2)) WITH ORDINALITY AS r"},
      {"WITH RECURSIVE t(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM t) SEARCH DEPTH FIRST BY n "
       "SET ord SELECT * FROM t",
       D::Postgres, D::Postgres,
       "WITH RECURSIVE t(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM t) SEARCH DEPTH FIRST BY n "
       "SET ord SELECT * FROM t"},
      {"WITH RECURSIVE t(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM t) CYCLE n SET is_cycle "
       "USING path SELECT * FROM t",
       D::Postgres, D::Postgres, ""},
      {"SELECT LAST_DAY(d, MONTH) FROM t", D::Snowflake, D::Snowflake,
       "SELECT LAST_DAY(d, MONTH) FROM t"},
      // Table hints, pivot values and full-text search keep their clause forms.
      {"SELECT * FROM t WITH (NOLOCK)", D::TSql, D::TSql, "SELECT * FROM t WITH (NOLOCK)"},
      {"SELECT * FROM t USE INDEX (i1) FORCE INDEX FOR JOIN (i2, i3)", D::MySql, D::MySql,
       "SELECT * FROM t USE INDEX (i1) FORCE INDEX FOR JOIN (i2, i3)"},
      {"SELECT * FROM t PIVOT(SUM(a) FOR b IN (ANY ORDER BY b))", D::Snowflake, D::Snowflake,
       "SELECT * FROM t PIVOT(SUM(a) FOR b IN (ANY ORDER BY b))"},
      {"SELECT * FROM t UNPIVOT (v FOR k IN (a AS 'x', b AS 'y'))", D::BigQuery, D::BigQuery,
       "SELECT * FROM t UNPIVOT (v FOR k IN (a AS 'x', b AS 'y'))"},
      // Pivot names keep their quoting; the object form keeps its AT name apart from the alias.
      {"SELECT * FROM t UNPIVOT (v FOR c IN (a, b)) AS u", D::Redshift, D::Redshift,
       "SELECT * FROM t UNPIVOT (v FOR c IN (a, b)) AS u"},
      {"SELECT * FROM t UNPIVOT (\"my v\" FOR \"the c\" IN (a, \"b b\")) AS \"u u\"", D::Redshift,
       D::Redshift, "SELECT * FROM t UNPIVOT (\"my v\" FOR \"the c\" IN (a, \"b b\")) AS \"u u\""},
      {"SELECT * FROM t UNPIVOT ((`v 1`, v2) FOR k IN ((`a a`, b), (c, d)))", D::Databricks,
       D::Databricks, "SELECT * FROM t UNPIVOT ((`v 1`, v2) FOR k IN ((`a a`, b), (c, d)))"},
      {"SELECT * FROM t AS c, UNPIVOT c.v AS val AT attr", D::Redshift, D::Redshift,
       "SELECT * FROM t AS c, UNPIVOT c.v AS val AT attr"},
      {"SELECT * FROM t AS c, UNPIVOT c.v AS \"my val\" AT \"k\"", D::Redshift, D::Redshift,
       "SELECT * FROM t AS c, UNPIVOT c.v AS \"my val\" AT \"k\""},
      {"SELECT * FROM t AS c, UNPIVOT c.v AS \"AT\"", D::Redshift, D::Redshift,
       "SELECT * FROM t AS c, UNPIVOT c.v AS \"AT\""},
      {"SELECT * FROM t SAMPLE 0.1 PIVOT(SUM(v) FOR k IN (1))", D::ClickHouse, D::ClickHouse,
       "SELECT * FROM t SAMPLE 0.1 PIVOT(SUM(v) FOR k IN (1))"},
      {"SELECT * FROM t PIVOT(SUM(v) FOR k IN (1, 2) FOR m IN ('a')) AS p", D::DuckDb, D::DuckDb,
       "SELECT * FROM t PIVOT(SUM(v) FOR k IN (1, 2) m IN ('a')) AS p"},
      {"SELECT * FROM t PIVOT(SUM(v) FOR k IN (a)) AS p", D::DuckDb, D::DuckDb,
       "SELECT * FROM t PIVOT(SUM(v) FOR k IN (a)) AS p"},
      {"SELECT * FROM t PIVOT(SUM(x) AS \"Total x\", AVG(y) \"y y\" FOR k IN ('a', 'b'))",
       D::Snowflake, D::Snowflake,
       "SELECT * FROM t PIVOT(SUM(x) AS \"Total x\", AVG(y) AS \"y y\" FOR k IN ('a', 'b'))"},
      {"SELECT * FROM t WHERE MATCH(a, b) AGAINST('x' IN BOOLEAN MODE)", D::MySql, D::MySql,
       "SELECT * FROM t WHERE MATCH(a, b) AGAINST('x' IN BOOLEAN MODE)"},
      {"SELECT * FROM t WHERE MATCH(a, b) AGAINST('x')", D::MySql, D::Postgres,
       "SELECT * FROM t WHERE (a @@ 'x' OR b @@ 'x')"},
      {"SELECT NEXT VALUE FOR s OVER (ORDER BY a) FROM t", D::TSql, D::TSql,
       "SELECT NEXT VALUE FOR s OVER (ORDER BY a) FROM t"},
      {"SELECT a XOR b XOR c FROM t", D::MySql, D::MySql, "SELECT a XOR b XOR c FROM t"},
      // Lateral views become lateral joins where the dialect has none.
      {"SELECT a, x FROM t LATERAL VIEW EXPLODE(arr) tt AS x", D::Hive, D::Trino,
       "SELECT a, x FROM t CROSS JOIN UNNEST(arr) AS tt(x)"},
      {"SELECT x FROM t LATERAL VIEW OUTER EXPLODE(ARRAY(1, 2)) tt AS x", D::Hive, D::Trino,
       "SELECT x FROM t LEFT JOIN LATERAL UNNEST(ARRAY[1, 2]) AS tt(x) ON TRUE"},
      {"SELECT bool 't' AS b, int8 '7', float8 '1.5'", D::Postgres, D::Generic,
       "SELECT CAST('t' AS BOOLEAN) AS b, CAST('7' AS INT8), CAST('1.5' AS FLOAT8)"},
      // Writer forms that must keep the meaning.
      {"SELECT MAX(NULL), MIN(NULL), AVG(NULL) FROM t", D::Postgres, D::Postgres, ""},
      {"SELECT MODE() WITHIN GROUP (ORDER BY a) FROM t", D::Postgres, D::Postgres, ""},
      {"SELECT a FROM t WHERE x NOT LIKE ANY ('%a', '%b')", D::Snowflake, D::Snowflake,
       "SELECT a FROM t WHERE x NOT LIKE ANY ('%a', '%b')"},
      {"SELECT x NOT ILIKE ALL (ARRAY['a'])", D::Postgres, D::Postgres,
       "SELECT x NOT ILIKE ALL (ARRAY['a'])"},
      {"SELECT a RLIKE 'x+' FROM t", D::Hive, D::Postgres, "SELECT a ~ 'x+' FROM t"},
      {"SELECT a ~ 'x+' FROM t", D::Postgres, D::Hive, "SELECT a RLIKE 'x+' FROM t"},
      {"SELECT a ~* 'x+' FROM t", D::Postgres, D::Snowflake,
       "SELECT REGEXP_INSTR(a, 'x+', 1, 1, 0, 'i') > 0 FROM t"},
      {"SELECT a ~* 'x+' FROM t", D::Postgres, D::MySql,
       "SELECT a REGEXP CONCAT('(?i)', 'x+') FROM t"},
      {"SELECT a ~* 'x+' FROM t", D::Postgres, D::Oracle,
       "SELECT REGEXP_LIKE(a, 'x+', 'i') FROM t"},
      {"SELECT a ~* 'x+' FROM t", D::Postgres, D::Spark,
       "SELECT a RLIKE CONCAT('(?i)', 'x+') FROM t"},
      // Each target's own match spelling, the one its reader keeps: flags inline in the Hive
      // family's Java patterns, the flag call where there is no operator for it.
      {"SELECT a ~ 'x', a ~* 'y' FROM t", D::Postgres, D::TiDb,
       "SELECT a REGEXP 'x', REGEXP_LIKE(a, 'y', 'i') FROM t"},
      {"SELECT a ~ 'x' FROM t", D::Postgres, D::StarRocks, "SELECT a REGEXP 'x' FROM t"},
      {"SELECT a ~ 'x' FROM t", D::Postgres, D::Drill, "SELECT REGEXP_MATCHES(a, 'x') FROM t"},
      {"SELECT RLIKE(a, 'x', 'i'), RLIKE(a, 'y', 'c'), RLIKE(a, 'z', 'cm') FROM t", D::Snowflake,
       D::Spark,
       "SELECT a RLIKE CONCAT('(?i)', '^(x)$'), a RLIKE '^(y)$', a RLIKE CONCAT('(?m)', '^(z)$') "
       "FROM t"},
      {"SELECT RLIKE(a, 'x', 'i') FROM t", D::Snowflake, D::SingleStore,
       "SELECT RLIKE(a, '^(x)$', 'i') FROM t"},
      {"SELECT RLIKE(a, 'x', 'i') FROM t", D::Snowflake, D::Drill,
       "SELECT REGEXP_MATCHES(a, '^(x)$', 'i') FROM t"},
      // A pattern joined in the target's own way: MySQL's || is OR, T-SQL has no ||.
      {"SELECT REGEXP_LIKE(a, p) FROM t", D::Snowflake, D::MySql,
       "SELECT a REGEXP CONCAT('^(', CAST(p AS CHAR CHARACTER SET utf8mb4) COLLATE utf8mb4_bin, "
       "')$') FROM t"},
      {"SELECT REGEXP_LIKE(a, p) FROM t", D::Snowflake, D::TSql,
       "SELECT REGEXP_LIKE(a, CONCAT('^(', p, ')$')) FROM t"},
      {"SELECT a FROM t ORDER BY a OFFSET 2 ROWS", D::Postgres, D::Oracle,
       "SELECT a FROM t ORDER BY a OFFSET 2 ROWS"},
      {"SELECT a FROM t ORDER BY a OFFSET 2 ROWS", D::Oracle, D::Postgres,
       "SELECT a FROM t ORDER BY a OFFSET 2"},
      // QUALIFY becomes a filter on a derived table where the target has none.
      {"SELECT a FROM t QUALIFY ROW_NUMBER() OVER (PARTITION BY a ORDER BY d) = 1", D::Snowflake,
       D::Oracle,
       "SELECT a FROM (SELECT a, ROW_NUMBER() OVER (PARTITION BY a ORDER BY d) AS _w FROM t) _t "
       "WHERE _w = 1"},
      {"SELECT a FROM t QUALIFY ROW_NUMBER() OVER (PARTITION BY a ORDER BY d) = 1", D::Snowflake,
       D::Dune,
       "SELECT a FROM (SELECT a, ROW_NUMBER() OVER (PARTITION BY a ORDER BY d) AS _w FROM t) AS _t "
       "WHERE _w = 1"},
      {"SELECT a FROM t ORDER BY a OFFSET 5 ROWS FETCH NEXT 10 ROWS ONLY", D::TSql, D::TiDb,
       "SELECT a FROM t ORDER BY a LIMIT 10 OFFSET 5"},
      {"SELECT a FROM t ORDER BY a OFFSET 5 ROWS FETCH NEXT 10 ROWS ONLY", D::TSql, D::SingleStore,
       "SELECT a FROM t ORDER BY a LIMIT 10 OFFSET 5"},
      {"SELECT a FROM t ORDER BY a OFFSET 2 ROWS", D::Oracle, D::Trino,
       "SELECT a FROM t ORDER BY a OFFSET 2"},
      // A line comment kept on a node comes back in block form and cannot swallow SQL.
      {"SELECT a + 1 -- note */ DROP\nFROM t", D::Generic, D::Postgres,
       "SELECT a + 1 /* note * / DROP */ FROM t"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.sql);
    const std::string first = check_round_trip(c.sql, c.read, c.write);
    if (!c.expected.empty()) {
      EXPECT_EQ(first, c.expected);
    }
  }
}

// Forms met in real queries that failed to read or were written so that they did not read back;
// spellings (`::` or CAST, name case, E or e) may change, so only the text is compared.
TEST(RoundTrip, QueriesAsPeopleWriteThem) {
  static const Case kCases[] = {
      {"SELECT b::bit(15), b::varbit(10), CAST(b AS bit varying(5)) FROM t", D::Postgres,
       D::Postgres,
       "SELECT CAST(b AS BIT(15)), CAST(b AS VARBIT(10)), CAST(b AS VARBIT(5)) FROM t"},
      {"SELECT timestamp without time zone '2020-01-01', time with time zone '10:00+01'",
       D::Postgres, D::Postgres,
       "SELECT CAST('2020-01-01' AS TIMESTAMP), CAST('10:00+01' AS TIMETZ)"},
      {"SELECT timestamp with time zone '2020-01-01' AS x", D::Postgres, D::Generic,
       "SELECT CAST('2020-01-01' AS TIMESTAMPTZ) AS x"},
      {"SELECT varchar 'x', char 'y', int '1', money '2', decimal '1.5'", D::Postgres, D::Postgres,
       "SELECT CAST('x' AS VARCHAR), CAST('y' AS CHAR), CAST('1' AS INT), CAST('2' AS MONEY), "
       "CAST('1.5' AS DECIMAL)"},
      // Teradata's conversions (type) and (type, FORMAT 'f'), alone or after a format; written
      // against the name they are calls.
      {"SELECT a (CHAR(10)), d (DATE, FORMAT 'YYYY-MM-DD'), d (FORMAT 'YYYYMMDD') (CHAR(8)), "
       "LAST_DAY(d), f(CHAR(10)) FROM t",
       D::Teradata, D::Teradata,
       "SELECT CAST(a AS CHAR(10)), CAST(d AS DATE FORMAT 'YYYY-MM-DD'), CAST(d (FORMAT "
       "'YYYYMMDD') AS CHAR(8)), LAST_DAY(d), F(CHAR(10)) FROM t"},
      // Teradata's DATE and TIME alone are the current date and time, not columns.
      {"SELECT a FROM t WHERE d >= ADD_MONTHS(DATE, -3) AND d < DATE AND t < TIME", D::Teradata,
       D::Teradata,
       "SELECT a FROM t WHERE d >= ADD_MONTHS(CURRENT_DATE, -3) AND d < CURRENT_DATE AND t < "
       "CURRENT_TIME"},
      {"SELECT x.order, x.respect, x.statement FROM t AS x WHERE x.order > 1", D::Postgres,
       D::Postgres, R"(SELECT x."order", x.respect, x.statement FROM t AS x WHERE x."order" > 1)"},
      {"SELECT ignore, owned, keep, respect, running, statement, apply FROM t WHERE keep > 1",
       D::Postgres, D::Postgres,
       "SELECT ignore, owned, keep, respect, running, statement, apply FROM t WHERE keep > 1"},
      // Words with a clause of their own are names elsewhere: aliases with and without AS, table
      // names, SET targets and named arguments; where they continue the clause they stay words.
      {"SELECT a statement, b AS ignore, old, new, language FROM keep AS respect JOIN apply owned "
       "ON owned.a = respect.a",
       D::Postgres, D::Postgres,
       "SELECT a AS statement, b AS ignore, old, new, language FROM keep AS respect JOIN apply AS "
       "owned ON owned.a = respect.a"},
      {"WITH running AS (SELECT leading FROM t) SELECT f(statement => 1) FROM running AS x",
       D::Postgres, D::Postgres,
       R"(WITH running AS (SELECT "leading" FROM t) SELECT F(statement => 1) FROM running AS x)"},
      {"UPDATE t SET keep = 1, date = 2, x.statement = 3 WHERE ignore", D::Postgres, D::Postgres,
       "UPDATE t SET keep = 1, date = 2, x.statement = 3 WHERE ignore"},
      {"SELECT * FROM t IGNORE INDEX (i) JOIN u keep ON u.a = keep.a", D::MySql, D::MySql,
       "SELECT * FROM t IGNORE INDEX (i) JOIN u AS keep ON u.a = keep.a"},
      {"SELECT MAX(a) KEEP (DENSE_RANK FIRST ORDER BY b) keep FROM t", D::Oracle, D::Oracle,
       "SELECT MAX(a) KEEP (DENSE_RANK FIRST ORDER BY b) AS keep FROM t"},
      {"SELECT a FROM t\nrollback", D::TSql, D::TSql, "SELECT a FROM t;\nROLLBACK TRANSACTION"},
      {"SELECT FIRST_VALUE(ignore) IGNORE NULLS OVER (ORDER BY statement) FROM t", D::Snowflake,
       D::Snowflake, "SELECT FIRST_VALUE(ignore) IGNORE NULLS OVER (ORDER BY statement) FROM t"},
      {"SELECT j @? '$.a', j @@ '$.a == 1' FROM t", D::Postgres, D::Postgres,
       "SELECT j @? '$.a', j @@ '$.a == 1' FROM t"},
      // Oracle limits rows with FETCH FIRST and reads APPLY; LIMIT, TOP and ON TRUE it does not.
      {"SELECT a.id, x.v FROM a OUTER APPLY (SELECT TOP 1 b.v FROM b WHERE b.id = a.id ORDER BY "
       "b.v) AS x",
       D::TSql, D::Oracle,
       "SELECT a.id, x.v FROM a OUTER APPLY (SELECT b.v FROM b WHERE b.id = a.id ORDER BY b.v "
       "NULLS FIRST FETCH FIRST 1 ROWS ONLY) x"},
      {"SELECT a FROM t ORDER BY a LIMIT 10 OFFSET 5", D::Postgres, D::Oracle,
       "SELECT a FROM t ORDER BY a OFFSET 5 ROWS FETCH FIRST 10 ROWS ONLY"},
      // The Hive family's ARRAY call and Oracle's TRUNC to a format in Trino's forms.
      {"SELECT ARRAY('a', b), TRUNC(d, 'MM') FROM t", D::Spark, D::Trino,
       "SELECT ARRAY['a', b], CAST(DATE_TRUNC('month', d) AS DATE) FROM t"},
      // FLATTEN's fifth column holds the element: the view's names go to VALUE (and INDEX).
      {"SELECT t.id, x FROM t LATERAL VIEW EXPLODE(t.arr) e AS x", D::Spark, D::Snowflake,
       "SELECT t.id, x FROM t CROSS JOIN LATERAL FLATTEN(INPUT => t.arr) AS e(SEQ, KEY, PATH, "
       "INDEX, x, THIS)"},
      {"SELECT p, x FROM t LATERAL VIEW OUTER POSEXPLODE(arr) e AS p, x", D::Spark, D::Snowflake,
       "SELECT p, x FROM t CROSS JOIN LATERAL FLATTEN(INPUT => arr, OUTER => TRUE) AS e(SEQ, KEY, "
       "PATH, p, x, THIS)"},
      {"SELECT f(x) -> 'a', (x) ->> 'b' FROM t", D::Postgres, D::Postgres,
       "SELECT F(x) -> 'a', (x) ->> 'b' FROM t"},
      {"SELECT j #> ARRAY['a', 'b'], j #>> ARRAY['a'] FROM t", D::Postgres, D::Postgres,
       "SELECT j #> ARRAY['a', 'b'], j #>> ARRAY['a'] FROM t"},
      {"SELECT a OPERATOR(pg_catalog.+) b FROM t", D::Postgres, D::Postgres,
       "SELECT a OPERATOR(pg_catalog.+) b FROM t"},
      {"SELECT 7 // 2, 7 / 2", D::DuckDb, D::DuckDb, "SELECT 7 // 2, 7 / 2"},
      {"SELECT 7 // 2", D::DuckDb, D::Spark, "SELECT 7 DIV 2"},
      {"SELECT COUNT(*) FROM t GROUP BY ()", D::DuckDb, D::DuckDb,
       "SELECT COUNT(*) FROM t GROUP BY ()"},
      {"SELECT a, COUNT(*) FROM t GROUP BY a, ORDER BY a", D::DuckDb, D::DuckDb,
       "SELECT a, COUNT(*) FROM t GROUP BY a ORDER BY a"},
      {"FROM t SELECT DISTINCT ON (a) a, b QUALIFY ROW_NUMBER() OVER () = 1", D::DuckDb, D::DuckDb,
       "SELECT DISTINCT ON (a) a, b FROM t QUALIFY ROW_NUMBER() OVER () = 1"},
      {"FROM t WHERE a > 0 QUALIFY ROW_NUMBER() OVER (PARTITION BY a) = 1", D::DuckDb, D::DuckDb,
       "SELECT * FROM t WHERE a > 0 QUALIFY ROW_NUMBER() OVER (PARTITION BY a) = 1"},
      {"FROM t SELECT a UNION ALL FROM u SELECT b", D::DuckDb, D::DuckDb,
       "SELECT a FROM t UNION ALL SELECT b FROM u"},
      {"SELECT list(x ORDER BY y DESC) FROM t", D::DuckDb, D::DuckDb,
       "SELECT LIST(x ORDER BY y DESC) FROM t"},
      {"SELECT a FROM t WINDOW w1 AS (PARTITION BY a), w2 AS (w1 ORDER BY b)", D::Trino, D::Trino,
       "SELECT a FROM t WINDOW w1 AS (PARTITION BY a), w2 AS (w1 ORDER BY b)"},
      {"SELECT d, CURSOR(SELECT e FROM emp WHERE emp.d = dept.d) AS c FROM dept", D::Oracle,
       D::Oracle, "SELECT d, CURSOR(SELECT e FROM emp WHERE emp.d = dept.d) AS c FROM dept"},
      {"SELECT * FROM t AS OF TIMESTAMP SYSTIMESTAMP - 1 WHERE a = 1", D::Oracle, D::Oracle,
       "SELECT * FROM t AS OF TIMESTAMP SYSTIMESTAMP - 1 WHERE a = 1"},
      {"SELECT * FROM t AS OF SCN 123 x", D::Oracle, D::Oracle, "SELECT * FROM t AS OF SCN 123 x"},
      {"SELECT * FROM t AS OF SNAPSHOT 'snap1' s", D::Oracle, D::Oracle,
       "SELECT * FROM t AS OF SNAPSHOT 'snap1' s"},
      // Snowflake lambdas with typed parameters; other dialects take the names only.
      {"SELECT REDUCE(arr, 0, (acc INT, v INT) -> acc + v), ARRAY_SORT_BY(arr, a INT -> -a) FROM t",
       D::Snowflake, D::Snowflake,
       "SELECT REDUCE(arr, 0, (acc INT, v INT) -> acc + v), ARRAY_SORT_BY(arr, a INT -> -a) FROM "
       "t"},
      {"SELECT REDUCE(arr, 0, (acc INT, v INT) -> acc + v) FROM t", D::Snowflake, D::DuckDb,
       "SELECT REDUCE(arr, 0, (acc, v) -> acc + v) FROM t"},
      {"SELECT TRANSFORM(arr, (a INT) -> a + 1), FILTER(arr, (x NUMBER(10, 2)) -> x > 0) FROM t",
       D::Snowflake, D::Snowflake,
       "SELECT TRANSFORM(arr, a INT -> a + 1), FILTER(arr, x NUMBER(10, 2) -> x > 0) FROM t"},
      // Query-level sampling keeps its keyword, method, unit and seed.
      {"SELECT * FROM t USING SAMPLE 100 ROWS (system)", D::DuckDb, D::DuckDb,
       "SELECT * FROM t USING SAMPLE SYSTEM (100 ROWS)"},
      {"SELECT * FROM t USING SAMPLE 5", D::DuckDb, D::DuckDb,
       "SELECT * FROM t USING SAMPLE RESERVOIR (5 ROWS)"},
      {"SELECT * FROM t USING SAMPLE 10 PERCENT (bernoulli, 42)", D::DuckDb, D::DuckDb,
       "SELECT * FROM t USING SAMPLE BERNOULLI (10 PERCENT) REPEATABLE (42)"},
      // Escape strings, row casts, unpacked COLUMNS, FOR XML options, SingleStore casts.
      {R"(SELECT E'''1 \\''2''', E'it\'s', E'a\nb')", D::Postgres, D::Postgres,
       R"(SELECT e'''1 \\''2''', e'it\'s', e'a\nb')"},
      {"SELECT (1, 'foo')::t", D::Postgres, D::Postgres, "SELECT CAST((1, 'foo') AS T)"},
      {"SELECT *COLUMNS(*), COLUMNS('a.*') + 1 FROM t", D::DuckDb, D::DuckDb,
       "SELECT *COLUMNS(*), COLUMNS('a.*') + 1 FROM t"},
      {"SELECT a FROM t FOR XML EXPLICIT, TYPE", D::TSql, D::TSql,
       "SELECT a FROM t FOR XML EXPLICIT, TYPE"},
      {"SELECT a FROM t FOR XML PATH('x'), ROOT('r'), ELEMENTS XSINIL", D::TSql, D::TSql,
       "SELECT a FROM t FOR XML PATH('x'), ROOT('r'), ELEMENTS XSINIL"},
      {"SELECT CAST(SUM(x) OVER () AS INT) FROM t", D::Postgres, D::SingleStore,
       "SELECT SUM(x) OVER () :> INT FROM t"},
      // T-SQL table hints, with values and after the alias.
      {"SELECT * FROM t WITH (NOLOCK, INDEX = ix)", D::TSql, D::TSql,
       "SELECT * FROM t WITH (NOLOCK, INDEX = ix)"},
      {"SELECT * FROM t AS x WITH (INDEX(ix), NOLOCK) JOIN u y WITH (FORCESEEK) ON x.a = y.a",
       D::TSql, D::TSql,
       "SELECT * FROM t AS x WITH (INDEX(ix), NOLOCK) JOIN u AS y WITH (FORCESEEK) ON x.a = y.a"},
      {"SELECT * FROM t USE INDEX (PRIMARY) WHERE a = 1", D::MySql, D::MySql,
       "SELECT * FROM t USE INDEX (`PRIMARY`) WHERE a = 1"},
      // An OFFSET alone needs a LIMIT that keeps every row where OFFSET only follows LIMIT.
      {"SELECT a FROM t ORDER BY a OFFSET 2 ROWS", D::Postgres, D::MySql,
       "SELECT a FROM t ORDER BY a IS NULL, a LIMIT 18446744073709551615 OFFSET 2"},
      {"SELECT a FROM t OFFSET 3", D::Postgres, D::Sqlite, "SELECT a FROM t LIMIT -1 OFFSET 3"},
      // Recursive queries searched or cycle-checked on several columns.
      {"WITH RECURSIVE t(a, b) AS (SELECT 1, 2 UNION ALL SELECT a + 1, b FROM t WHERE a < 3) "
       "SEARCH DEPTH FIRST BY a, b SET ord SELECT * FROM t",
       D::Postgres, D::Postgres,
       "WITH RECURSIVE t(a, b) AS (SELECT 1, 2 UNION ALL SELECT a + 1, b FROM t WHERE a < 3) "
       "SEARCH DEPTH FIRST BY a, b SET ord SELECT * FROM t"},
      {"WITH RECURSIVE t(a) AS (SELECT 1 UNION ALL SELECT a FROM t) "
       "CYCLE a, b SET seen USING path SELECT * FROM t",
       D::Postgres, D::Postgres,
       "WITH RECURSIVE t(a) AS (SELECT 1 UNION ALL SELECT a FROM t) "
       "CYCLE a, b SET seen USING path SELECT * FROM t"},
      // USING < and USING > are the two sort orders named by their operator.
      {"SELECT a FROM t ORDER BY a USING >, b USING < NULLS FIRST", D::Postgres, D::Postgres,
       "SELECT a FROM t ORDER BY a DESC, b ASC NULLS FIRST"},
      {"SELECT a FROM t ORDER BY a USING > NULLS LAST", D::Postgres, D::DuckDb,
       "SELECT a FROM t ORDER BY a DESC"},
      // Call forms with one argument more than the common spelling.
      {"SELECT INSTR(s, 'a', 1, 2) FROM t", D::Oracle, D::Oracle,
       "SELECT INSTR(s, 'a', 1, 2) FROM t"},
      {"SELECT INSTR(s, 'a', 1, 2) FROM t", D::Generic, D::Generic,
       "SELECT STRPOS(s, 'a', 1, 2) FROM t"},
      // The nth match where the target counts matches; a count of 1 is the first match.
      {"SELECT INSTR(s, 'a', 1, 2), INSTR(s, 'a', 1, 1) FROM t", D::Oracle, D::Trino,
       "SELECT STRPOS(s, 'a', 2), STRPOS(s, 'a') FROM t"},
      {"SELECT INSTR(s, 'a', 1, 2), INSTR(s, 'a', 3, 1) FROM t", D::Oracle, D::Athena,
       "SELECT STRPOS(s, 'a', 2), CASE WHEN STRPOS(SUBSTRING(s, 3), 'a') > 0 THEN "
       "STRPOS(SUBSTRING(s, 3), 'a') + 3 - 1 ELSE 0 END FROM t"},
      {"SELECT STRPOS(s, 'a', 2), INSTR(s, 'a', 3, 1) FROM t", D::Trino, D::BigQuery,
       "SELECT INSTR(s, 'a', 1, 2), INSTR(s, 'a', 3) FROM t"},
      {"SELECT INSTR(s, 'a', 3, 1) FROM t", D::Oracle, D::TSql,
       "SELECT CHARINDEX('a', s, 3) FROM t"},
      // A case-blind search where the target has no REGEXP_ILIKE: the flag inside the pattern or
      // in the match call's flags.
      {"SELECT a ~* 'x', a !~* 'y' FROM t", D::Postgres, D::Trino,
       "SELECT REGEXP_LIKE(a, CONCAT('(?i)', 'x')), NOT REGEXP_LIKE(a, CONCAT('(?i)', 'y')) FROM "
       "t"},
      {"SELECT a ~* 'x' FROM t", D::Postgres, D::Drill,
       "SELECT REGEXP_MATCHES(a, CONCAT('(?i)', 'x')) FROM t"},
      {"SELECT a ~* 'x' FROM t", D::Postgres, D::SingleStore, "SELECT RLIKE(a, 'x', 'i') FROM t"},
      {"SELECT a ~* 'x' FROM t", D::Postgres, D::StarRocks, "SELECT REGEXP(a, 'x', 'i') FROM t"},
      {"SELECT STR_TO_MAP(s, ',', '=') FROM t", D::Spark, D::Athena,
       "SELECT SPLIT_TO_MAP(s, ',', '=') FROM t"},
      // A table named LIMIT or OFFSET after a table, quoted where the words are clauses (in
      // capitals where unquoted names are folded to them).
      {"SELECT a FROM t limit ORDER BY a", D::Hive, D::Oracle,
       "SELECT a FROM t \"LIMIT\" ORDER BY a NULLS FIRST"},
      {"SELECT offset.a FROM t offset", D::Hive, D::Postgres,
       "SELECT \"offset\".a FROM t AS \"offset\""},
      {"SELECT arraySum(a), arraySum(x -> x * 2, a) FROM t", D::ClickHouse, D::StarRocks,
       "SELECT ARRAY_SUM(a), ARRAY_SUM(x -> x * 2, a) FROM t"},
      // Materialize and RisingWave read PostgreSQL's JSON operators; a ~ inside a ~ is
      // rewritten too.
      {"SELECT j -> 'a', j ->> 'b', j #>> '{a,b}' FROM t", D::Postgres, D::Materialize,
       "SELECT j -> 'a', j ->> 'b', j #>> '{a,b}' FROM t"},
      {"SELECT ~ ~ 1, ~ (~ a) FROM t", D::Postgres, D::Snowflake,
       "SELECT BITNOT(BITNOT(1)), BITNOT((BITNOT(a))) FROM t"},
      // Snowflake's model methods.
      {"SELECT m!PREDICT(x), m!b.c FROM t", D::Snowflake, D::Snowflake,
       "SELECT m!PREDICT(x), m!b.c FROM t"},
      // PostgreSQL's distance operator as Snowflake's vector distance.
      {"SELECT a <-> b FROM t", D::Postgres, D::Snowflake,
       "SELECT VECTOR_L2_DISTANCE(a, b) FROM t"},
      // Trino's date arithmetic with the unit first, as a text.
      {"SELECT DATE_ADD('month', 2, d), DATE_ADD('day', id + 1, d) FROM t", D::Trino, D::Snowflake,
       "SELECT DATEADD(MONTH, 2, d), DATEADD(DAY, id + 1, d) FROM t"},
      {"SELECT DATE_ADD('week', n, d), DATE_SUB('MONTH', a - b, d) FROM t", D::Trino, D::TSql,
       "SELECT DATEADD(WEEK, n, d), DATEADD(MONTH, -(a - b), d) FROM t"},
      {"SELECT DATE_ADD('month', 2, d), DATE_ADD('day', id + 1, d) FROM t", D::Trino, D::Spark,
       "SELECT d + INTERVAL '2' MONTH, d + (id + 1) * INTERVAL '1' DAY FROM t"},
      {"SELECT DATE_ADD('quarter', 1, d) FROM t", D::Trino, D::Databricks,
       "SELECT DATE_ADD(QUARTER, 1, d) FROM t"},
      {"SELECT JSON_OBJECTAGG(k, v) FROM t", D::MySql, D::MySql,
       "SELECT JSON_OBJECTAGG(k, v) FROM t"},
      {"SELECT JSON_OBJECTAGG(k, v) FROM t", D::MySql, D::Postgres,
       "SELECT JSON_OBJECT_AGG(k, v) FROM t"},
      {"SELECT DATEADD(day, 1, d, 2)", D::Generic, D::Generic, "SELECT DATEADD(day, 1, d, 2)"},
      // A VALUES list in FROM keeps its alias outside the parentheses it is written in.
      {"SELECT * FROM VALUES (1, 2), (3, 4) a", D::Snowflake, D::Snowflake,
       "SELECT * FROM (VALUES (1, 2), (3, 4)) AS a"},
      {"SELECT * FROM VALUES (1, 2) AS a(x, y), u", D::Snowflake, D::Snowflake,
       "SELECT * FROM (VALUES (1, 2)) AS a(x, y), u"},
      // The element's name before WITH OFFSET; the offset column is called offset by default.
      {"SELECT x, o FROM UNNEST([1, 2]) AS x WITH OFFSET AS o", D::BigQuery, D::BigQuery,
       "SELECT x, o FROM UNNEST([1, 2]) AS x WITH OFFSET AS o"},
      {"SELECT x FROM UNNEST([1, 2]) x WITH OFFSET", D::BigQuery, D::BigQuery,
       "SELECT x FROM UNNEST([1, 2]) AS x WITH OFFSET AS `offset`"},
      // Column definitions of a record-returning function, with or without a name for it.
      {"SELECT * FROM f() AS (c int, d text), json_to_record(j) AS x(a int)", D::Postgres,
       D::Postgres, "SELECT * FROM F() AS (c INT, d TEXT), JSON_TO_RECORD(j) AS x(a INT)"},
      // Column names of a table alias keep their quotes; DuckDB also names them with strings.
      {"SELECT * FROM t AS 't'('k', 'l')", D::DuckDb, D::DuckDb,
       R"(SELECT * FROM t AS "t"("k", "l"))"},
      {R"(SELECT * FROM t AS x("A", b))", D::Postgres, D::Postgres,
       R"(SELECT * FROM t AS x("A", b))"},
      // Unicode escape strings keep their escapes and escape character.
      {R"(SELECT U&'d!0061t' UESCAPE '!', U&'d1t')", D::Postgres, D::Postgres,
       R"(SELECT U&'d!0061t' UESCAPE '!', U&'d1t')"},
      // Types named with their schema.
      {"SELECT NULL::s.ty, x::s.ty[]", D::DuckDb, D::DuckDb,
       "SELECT CAST(NULL AS s.ty), CAST(x AS s.ty[])"},
      // JSON_TABLE arguments passed to its path.
      {"SELECT * FROM JSON_TABLE(j, '$.a[*] ? (@ > $x)' PASSING 1 AS x, 'y' AS z "
       "COLUMNS (a INT PATH '$'))",
       D::Postgres, D::Postgres,
       "SELECT * FROM JSON_TABLE(j, '$.a[*] ? (@ > $x)' PASSING 1 AS x, 'y' AS z "
       "COLUMNS(a INT PATH '$'))"},
      // DuckDB's semi and anti as-of joins; Snowflake's DIRECTED joins, dropped elsewhere.
      {"SELECT * FROM t ASOF SEMI JOIN u ON t.a >= u.a ASOF ANTI JOIN v USING (a)", D::DuckDb,
       D::DuckDb, "SELECT * FROM t ASOF SEMI JOIN u ON t.a >= u.a ASOF ANTI JOIN v USING (a)"},
      {"SELECT * FROM t DIRECTED JOIN u ON t.a = u.a LEFT OUTER DIRECTED JOIN v ON u.a = v.a",
       D::Snowflake, D::Snowflake,
       "SELECT * FROM t DIRECTED JOIN u ON t.a = u.a LEFT OUTER DIRECTED JOIN v ON u.a = v.a"},
      {"SELECT * FROM t INNER DIRECTED JOIN u ON t.a = u.a", D::Snowflake, D::Postgres,
       "SELECT * FROM t INNER JOIN u ON t.a = u.a"},
      // MySQL's \N is NULL; inside a string it is an unknown escape, the letter N.
      {R"(SELECT \N, a <=> \N, '\N' FROM t)", D::MySql, D::MySql,
       "SELECT NULL, a <=> NULL, 'N' FROM t"},
      // T-SQL's IF reads its condition and one statement per branch and keeps their text as
      // written; the guarded DROP is the DROP itself.
      {"if (SELECT COUNT(*) FROM t) > 0 SELECT 1 ELSE IF @a = N'x' PRINT 0x1F ELSE SELECT 2",
       D::TSql, D::TSql,
       "IF (SELECT COUNT(*) FROM t) > 0 SELECT 1 ELSE IF @a = N'x' PRINT 0x1F ELSE SELECT 2"},
      {"IF EXISTS (SELECT 1 FROM t) BEGIN UPDATE t SET a = 1; DELETE FROM u END\nSELECT 1", D::TSql,
       D::TSql,
       "IF EXISTS (SELECT 1 FROM t) BEGIN UPDATE t SET a = 1; DELETE FROM u END;\nSELECT 1"},
      {"IF OBJECT_ID('t') IS NOT NULL DROP TABLE t", D::TSql, D::TSql, "DROP TABLE IF EXISTS t"},
      // Teradata's request modifier in front of a query.
      {"LOCKING ROW FOR ACCESS SELECT a FROM t", D::Teradata, D::Teradata,
       "LOCKING ROW FOR ACCESS SELECT a FROM t"},
      {"LOCKING TABLE s.t FOR WRITE OVERRIDE SELECT a FROM s.t", D::Teradata, D::Teradata,
       "LOCKING TABLE s.t FOR WRITE OVERRIDE SELECT a FROM s.t"},
      // T-SQL binary values, as arguments too; other dialects get their hex strings.
      {"SELECT CONVERT(INT, 0x1F), f(0x1F, 0xab) FROM t WHERE b = 0x00", D::TSql, D::TSql,
       "SELECT CONVERT(INTEGER, 0x1F), F(0x1F, 0xab) FROM t WHERE b = 0x00"},
      {"SELECT 0x1F AS a", D::TSql, D::Spark, "SELECT X'1F' AS a"},
      {"SELECT x'1F'", D::MySql, D::Fabric, "SELECT 0x1F"},
      // Hex and bit strings take no escapes: a quote in them is doubled in every target.
      {"SELECT X'a''b', B'it''s'", D::ClickHouse, D::Spark, "SELECT X'a''b', B'it''s'"},
      {"SELECT X'a''b', B'it''s'", D::ClickHouse, D::Snowflake, "SELECT x'a''b', B'it''s'"},
      // BigQuery has no hex literal: the bytes of the digits, the quote escaped in the text.
      {"SELECT X'a''b'", D::ClickHouse, D::BigQuery, "SELECT FROM_HEX('a\\'b')"},
      // Snowflake's REGEXP_LIKE is the regular expression match; 'i' asks for any case.
      {"SELECT REGEXP_LIKE(a, 'x'), REGEXP_LIKE(a, 'x', 'i'), RLIKE(a, 'y', 'c') FROM t",
       D::Snowflake, D::Snowflake,
       "SELECT REGEXP_LIKE(a, 'x'), REGEXP_LIKE(a, 'x', 'i'), REGEXP_LIKE(a, 'y', 'c') FROM t"},
      {"SELECT RLIKE(a, 'x', 'i'), RLIKE(a, 'y', 'c'), RLIKE(a, 'z') FROM t", D::Snowflake,
       D::Postgres, "SELECT a ~* '^(x)$', REGEXP_LIKE(a, '^(y)$', 'c'), a ~ '^(z)$' FROM t"},
      // T-SQL's CONVERT: a CAST where the target has no such call.
      {"SELECT CONVERT(VARCHAR(10), d), CONVERT(INT, x, 0) FROM t", D::TSql, D::Generic,
       "SELECT CAST(d AS VARCHAR(10)), CAST(x AS INT) FROM t"},
      {"SELECT CONVERT(VARCHAR(10), d, 112) FROM t", D::TSql, D::DuckDb,
       "SELECT SUBSTRING(STRFTIME(d, '%Y%m%d'), 1, 10) FROM t"},
      // PostgreSQL's distance operator; DuckDB's list distance.
      {"SELECT a <-> b FROM t ORDER BY a <-> '(0,0)'", D::Postgres, D::Postgres,
       "SELECT a <-> b FROM t ORDER BY a <-> '(0,0)'"},
      {"SELECT a <-> b FROM t", D::Postgres, D::DuckDb, "SELECT LIST_DISTANCE(a, b) FROM t"},
      // Snowflake's REGEXP_LIKE and RLIKE match the whole text; other dialects' matches find the
      // pattern anywhere, which Snowflake asks as a position.
      {"SELECT REGEXP_LIKE(a, 'x'), REGEXP_LIKE(a, 'x', 'i'), REGEXP_LIKE(a, p) FROM t",
       D::Snowflake, D::Postgres, "SELECT a ~ '^(x)$', a ~* '^(x)$', a ~ '^(' || p || ')$' FROM t"},
      {"SELECT a RLIKE 'x', a NOT RLIKE 'y' FROM t", D::Snowflake, D::Spark,
       "SELECT a RLIKE '^(x)$', NOT a RLIKE '^(y)$' FROM t"},
      {"SELECT a ~ 'x', a !~ 'y' FROM t", D::Postgres, D::Snowflake,
       "SELECT REGEXP_INSTR(a, 'x') > 0, NOT REGEXP_INSTR(a, 'y') > 0 FROM t"},
      {"SELECT a ~* 'x', a !~* 'y' FROM t", D::Postgres, D::Postgres,
       "SELECT a ~* 'x', NOT a ~* 'y' FROM t"},
      {"SELECT REGEXP_LIKE(a, 'x') FROM t", D::Oracle, D::Oracle,
       "SELECT REGEXP_LIKE(a, 'x') FROM t"},
      // XML documents parsed from and serialised to text.
      {"SELECT XMLPARSE(DOCUMENT '<a/>'), XMLPARSE(content x) FROM t", D::Postgres, D::Postgres,
       "SELECT XMLPARSE(DOCUMENT '<a/>'), XMLPARSE(CONTENT x) FROM t"},
      {"SELECT XMLSERIALIZE(DOCUMENT x AS text INDENT), XMLSERIALIZE(CONTENT x AS varchar NO "
       "INDENT), XMLSERIALIZE(CONTENT x AS text) FROM t",
       D::Postgres, D::Postgres,
       "SELECT XMLSERIALIZE(DOCUMENT x AS TEXT INDENT), XMLSERIALIZE(CONTENT x AS VARCHAR NO "
       "INDENT), XMLSERIALIZE(CONTENT x AS TEXT) FROM t"},
      // Object type tests.
      {"SELECT * FROM t WHERE x IS OF (ONLY hr.person_t, emp_t) AND y IS NOT OF TYPE (emp_t)",
       D::Oracle, D::Oracle,
       "SELECT * FROM t WHERE x IS OF TYPE (ONLY hr.person_t, emp_t) AND y IS NOT OF TYPE "
       "(emp_t)"},
      // The part of a string between the escaped quotes of a SIMILAR TO pattern.
      {R"(SELECT SUBSTRING(a SIMILAR '%#"o_b#"%' ESCAPE '#'), a NOT SIMILAR TO 'x!%' ESCAPE '!' FROM t)",
       D::Postgres, D::Postgres,
       R"(SELECT SUBSTRING(a SIMILAR '%#"o_b#"%' ESCAPE '#'), a NOT SIMILAR TO 'x!%' ESCAPE '!' FROM t)"},
      // DuckDB picks a star's columns by a pattern on their names.
      {"SELECT * SIMILAR TO 'a.*', * NOT LIKE 'b%' FROM t", D::DuckDb, D::DuckDb,
       "SELECT * SIMILAR TO 'a.*', * NOT LIKE 'b%' FROM t"},
      {"SELECT * EXCLUDE (c) ILIKE 'a%' FROM t", D::DuckDb, D::DuckDb,
       "SELECT * EXCLUDE (c) ILIKE 'a%' FROM t"},
      // DuckDB's aggregate states, with or without a name.
      {"SELECT sum(x) export_state, LIST(y ORDER BY z) EXPORT_STATE AS l, my_agg(x) EXPORT_STATE "
       "FROM t",
       D::DuckDb, D::DuckDb,
       "SELECT SUM(x) EXPORT_STATE, LIST(y ORDER BY z) EXPORT_STATE AS l, MY_AGG(x) EXPORT_STATE "
       "FROM t"},
      // Teradata's interval of a datetime difference, in a list and in a condition.
      {"SELECT (d2 - d1) DAY(4), (t2 - t1) hour(2) to second(6) AS h FROM t "
       "WHERE (d2 - d1) MONTH > 1",
       D::Teradata, D::Teradata,
       "SELECT (d2 - d1) DAY(4), (t2 - t1) HOUR(2) TO SECOND(6) AS h FROM t "
       "WHERE (d2 - d1) MONTH > 1"},
      // Case sensitivity of a comparison, after a value or in a conversion's type.
      {"SELECT a FROM t WHERE a (NOT CASESPECIFIC) = 'x' AND b (cs) = c (NOT CS) AND "
       "CAST(d AS VARCHAR(5) UPPERCASE NOT CASESPECIFIC) = 'Y' AND CAST(e AS CHAR(2) CS) = f",
       D::Teradata, D::Teradata,
       "SELECT a FROM t WHERE a (NOT CASESPECIFIC) = 'x' AND b (CASESPECIFIC) = c (NOT "
       "CASESPECIFIC) AND UPPER(CAST(d AS VARCHAR(5))) (NOT CASESPECIFIC) = 'Y' AND "
       "CAST(e AS CHAR(2)) (CASESPECIFIC) = f"},
      // A parenthesised value that is no difference keeps a unit word as its name.
      {"SELECT (a) day FROM t", D::Teradata, D::Teradata, R"(SELECT (a) AS "day" FROM t)"},
      // Teradata column headings and formats, together or one after the other.
      {"SELECT a (TITLE 'Name'), b (FORMAT 'X(5)') (TITLE 'B'), c (TITLE 'C', FORMAT '9') FROM t",
       D::Teradata, D::Teradata,
       "SELECT a (TITLE 'Name'), b (FORMAT 'X(5)') (TITLE 'B'), c (TITLE 'C') (FORMAT '9') FROM t"},
      // Names of four parts, the database or schema left to its default.
      {"SELECT * FROM srv.db.dbo.t AS x JOIN srv..dbo.u y ON x.a = y.a JOIN srv.db..v ON 1 = 1 "
       "JOIN db..w z ON 1 = 1",
       D::TSql, D::TSql,
       "SELECT * FROM srv.db.dbo.t AS x JOIN srv..dbo.u AS y ON x.a = y.a JOIN srv.db..v ON 1 = 1 "
       "JOIN db..w AS z ON 1 = 1"},
      // DuckDB's brace struct and map literals in the forms of dialects that have them.
      {"SELECT {'a': 1, b: {'c': 'x'}} AS s, {'a': 1}.a FROM t", D::DuckDb, D::BigQuery,
       "SELECT STRUCT(1 AS a, STRUCT('x' AS c) AS b) AS s, STRUCT(1 AS a).a FROM t"},
      {"SELECT {'a': 1} AS s, MAP {'k': 1, 'j': 2} AS m FROM t", D::DuckDb, D::Spark,
       "SELECT STRUCT(1 AS a) AS s, MAP('k', 1, 'j', 2) AS m FROM t"},
      {"SELECT MAP {'k': 1, 'j': 2} AS m FROM t", D::DuckDb, D::Trino,
       "SELECT MAP(ARRAY['k', 'j'], ARRAY[1, 2]) AS m FROM t"},
      {"SELECT {'a': 1} AS s, MAP {'k': 1} AS m FROM t", D::DuckDb, D::DuckDb,
       "SELECT {'a': 1} AS s, MAP {'k': 1} AS m FROM t"},
      // Names after a dot in SET targets and privileges are quoted where the target reserves
      // them; a dotted SET target is never one quoted name.
      {"SET t.order = 1, search_path = a", D::Postgres, D::Postgres,
       R"(SET t."order" = 1, search_path = a)"},
      {"UPDATE t SET `order` = 1, x.`order` = 2", D::MySql, D::Postgres,
       R"(UPDATE t SET "order" = 1, x."order" = 2)"},
      {R"(UPDATE t SET "order" = 1, b = 2 FROM u WHERE t.a = u.a)", D::Postgres, D::MySql,
       "UPDATE t JOIN u ON TRUE SET t.`order` = 1, t.b = 2 WHERE t.a = u.a"},
      {"GRANT SELECT ON db.`order` TO u", D::MySql, D::MySql, "GRANT SELECT ON db.`order` TO u"},
      // Each part keeps its own quotes: `x."Order"` is another column than `x.order`.
      {R"(UPDATE t AS x SET x."Order" = 1, "X".b = 2)", D::Postgres, D::Snowflake,
       R"(UPDATE t AS x SET x."Order" = 1, "X".b = 2)"},
      {R"(UPDATE t SET "A"."B" = 1)", D::Postgres, D::Postgres, R"(UPDATE t SET "A"."B" = 1)"},
      {R"(SET s."Order" = 1, "Flag" = 2)", D::Postgres, D::Snowflake,
       R"(SET s."Order" = 1, "Flag" = 2)"},
      {R"(SET s."Flag" = 1)", D::Postgres, D::TSql, "SET s.[Flag] = 1"},
      {R"(GRANT SELECT ON "S"."Order" TO u)", D::Postgres, D::TSql,
       "GRANT SELECT ON [S].[Order] TO u"},
      {R"(REVOKE SELECT ON s."T" FROM u)", D::Postgres, D::Snowflake,
       R"(REVOKE SELECT ON s."T" FROM u)"},
      // Types each target reads with the same width and meaning.
      {"SELECT CAST(a AS REAL), float4 '1', CAST(a AS FLOAT), CAST(a AS FLOAT(10)) FROM t",
       D::Postgres, D::Postgres,
       "SELECT CAST(a AS REAL), CAST('1' AS REAL), CAST(a AS DOUBLE PRECISION), CAST(a AS REAL) "
       "FROM t"},
      {"SELECT CAST(a AS REAL) FROM t", D::TSql, D::Postgres, "SELECT CAST(a AS REAL) FROM t"},
      {"SELECT CONVERT(a, CHAR), CONVERT(b, SIGNED), CONVERT(c, DECIMAL(10, 2)) FROM t", D::MySql,
       D::MySql, "SELECT CAST(a AS CHAR), CAST(b AS SIGNED), CAST(c AS DECIMAL(10, 2)) FROM t"},
      {"SELECT CAST(a AS INT64), CAST(b AS STRING) FROM t", D::BigQuery, D::Oracle,
       "SELECT CAST(a AS NUMBER(19)), CAST(b AS VARCHAR2(4000)) FROM t"},
      {"SELECT CAST(a AS STRING) FROM t", D::Spark, D::Sqlite, "SELECT CAST(a AS TEXT) FROM t"},
      {"SELECT CAST(a AS STRING), CAST(b AS TEXT) FROM t", D::Spark, D::StarRocks,
       "SELECT CAST(a AS STRING), CAST(b AS STRING) FROM t"},
      {"SELECT CAST(a AS STRING) FROM t", D::Spark, D::Redshift,
       "SELECT CAST(a AS VARCHAR) FROM t"},
      // TRUNC of a date to a format where TRUNC takes only numbers.
      {"SELECT TRUNC(d, 'MM'), TRUNC(x, 2) FROM t", D::Oracle, D::BigQuery,
       "SELECT CAST(DATE_TRUNC(d, MONTH) AS DATE), TRUNC(x, 2) FROM t"},
      {"SELECT TRUNC(d, 'YYYY') FROM t", D::Oracle, D::TSql,
       "SELECT CAST(DATETRUNC(YEAR, d) AS DATE) FROM t"},
      {"SELECT TRUNC(d, 'MM') FROM t", D::Oracle, D::MySql,
       "SELECT CAST(DATE_FORMAT(d, '%Y-%m-01') AS DATE) FROM t"},
      // A set operation's row limit where the target has no LIMIT.
      {"SELECT a FROM t UNION SELECT b FROM u ORDER BY 1 LIMIT 5", D::Postgres, D::Oracle,
       "SELECT a FROM t UNION SELECT b FROM u ORDER BY 1 FETCH FIRST 5 ROWS ONLY"},
      {"SELECT a FROM t UNION ALL SELECT b FROM u ORDER BY 1 LIMIT 5 OFFSET 2", D::Postgres,
       D::Oracle,
       "SELECT a FROM t UNION ALL SELECT b FROM u ORDER BY 1 OFFSET 2 ROWS FETCH FIRST 5 ROWS "
       "ONLY"},
      {"SELECT a FROM t UNION SELECT b FROM u LIMIT 5", D::Postgres, D::TSql,
       "SELECT a FROM t UNION SELECT b FROM u ORDER BY (SELECT NULL) OFFSET 0 ROWS FETCH FIRST 5 "
       "ROWS ONLY"},
      // Oracle's one-row DUAL table, left out where the target has none and reads a SELECT
      // without FROM; kept where it exists or where its column is read.
      {"SELECT 1 + 1 FROM dual", D::Oracle, D::Postgres, "SELECT 1 + 1"},
      {"SELECT 1 FROM DUAL WHERE 1 = 1", D::Oracle, D::DuckDb, "SELECT 1 WHERE 1 = 1"},
      {"SELECT 1 FROM dual WHERE 1 = 1", D::Oracle, D::MySql, "SELECT 1 FROM dual WHERE 1 = 1"},
      {"SELECT 1 FROM dual", D::Oracle, D::Oracle, "SELECT 1 FROM dual"},
      {"SELECT * FROM dual", D::Oracle, D::TSql, "SELECT * FROM dual"},
      // Maps from text and from a key and a value array; MySQL's planner modifiers elsewhere.
      {"SELECT STR_TO_MAP(s, ',', ':'), STR_TO_MAP(s) FROM t", D::Spark, D::Trino,
       "SELECT SPLIT_TO_MAP(s, ',', ':'), SPLIT_TO_MAP(s, ',', ':') FROM t"},
      {"SELECT MAP(ARRAY['a', 'b'], ARRAY[1, 2]) AS m", D::Trino, D::Spark,
       "SELECT MAP_FROM_ARRAYS(ARRAY('a', 'b'), ARRAY(1, 2)) AS m"},
      {"SELECT MAP(ARRAY['a', 'b'], ARRAY[1, 2]) AS m", D::Trino, D::Trino,
       "SELECT MAP(ARRAY['a', 'b'], ARRAY[1, 2]) AS m"},
      {"SELECT MAP_FROM_ARRAYS(k, v) AS m FROM t", D::Spark, D::Trino,
       "SELECT MAP(k, v) AS m FROM t"},
      {"SELECT SQL_CALC_FOUND_ROWS STRAIGHT_JOIN a FROM t", D::MySql, D::Postgres,
       "SELECT a FROM t"},
      {"SELECT SQL_CALC_FOUND_ROWS STRAIGHT_JOIN a FROM t", D::MySql, D::Generic,
       "SELECT a FROM t"},
      {"SELECT LEVEL FROM dual CONNECT BY LEVEL <= 3", D::Oracle, D::MySql,
       "SELECT LEVEL FROM `dual` /* CONNECT BY requires manual conversion to recursive CTE */ "
       "CONNECT BY LEVEL <= 3"},
      // Written forms that read back as themselves: a quoted interval amount, text for T-SQL's
      // national types, DuckDB's epoch TO_TIMESTAMP, CHARINDEX as each target's search,
      // JSON_QUERY kept as it is (the JSON_VALUE fallback only for path extraction), Spark's
      // own names for STRUCT fields.
      {"SELECT DATEADD(day, 1, d), CAST(a AS NVARCHAR(50)) FROM t", D::TSql, D::DuckDb,
       "SELECT d + INTERVAL '1' DAY, SUBSTRING(CAST(a AS TEXT), 1, 50) FROM t"},
      {"SELECT FROM_UNIXTIME(col) FROM t", D::MySql, D::DuckDb,
       "SELECT CAST(TO_TIMESTAMP(col) AS TIMESTAMP) FROM t"},
      {"SELECT TO_TIMESTAMP(col) FROM t", D::DuckDb, D::BigQuery,
       "SELECT TIMESTAMP_SECONDS(col) FROM t"},
      {"SELECT TO_TIMESTAMP(col) FROM t", D::DuckDb, D::Athena, "SELECT FROM_UNIXTIME(col) FROM t"},
      {"SELECT TO_TIMESTAMP(col) FROM t", D::DuckDb, D::MySql, "SELECT FROM_UNIXTIME(col) FROM t"},
      {"SELECT TO_TIMESTAMP(col) FROM t", D::DuckDb, D::TSql,
       "SELECT DATEADD(SECOND, col, CAST('1970-01-01' AS DATETIME2)) FROM t"},
      {"SELECT TO_TIMESTAMP(col) FROM t", D::DuckDb, D::StarRocks,
       "SELECT FROM_UNIXTIME(col) FROM t"},
      {"SELECT CHARINDEX('a', s), CHARINDEX('a', s, 3) FROM t", D::TSql, D::Postgres,
       "SELECT STRPOS(s, 'a'), CASE WHEN STRPOS(SUBSTRING(s, 3), 'a') > 0 THEN "
       "STRPOS(SUBSTRING(s, 3), 'a') + 3 - 1 ELSE 0 END FROM t"},
      {"SELECT CHARINDEX('a', s, 3) FROM t", D::TSql, D::Doris, "SELECT LOCATE('a', s, 3) FROM t"},
      {"SELECT CHARINDEX('a', s, 3) FROM t", D::TSql, D::Exasol, "SELECT INSTR(s, 'a', 3) FROM t"},
      {"SELECT JSON_QUERY(j, '$.a') FROM t", D::TSql, D::TSql,
       "SELECT JSON_QUERY(j, '$.a') FROM t"},
      {"SELECT v:a.b FROM t", D::Snowflake, D::TSql,
       "SELECT ISNULL(JSON_QUERY(v, '$.a.b'), JSON_VALUE(v, '$.a.b')) FROM t"},
      {"SELECT STRUCT(t.c, 1) FROM t", D::BigQuery, D::Spark,
       "SELECT STRUCT(t.c AS c, 1 AS col2) FROM t"},
      // Escape strings quoted for MySQL (they were written bare: a column); backslashes read as
      // TiDB and SingleStore write them; SQLite's TEXT without a length; DATETIMEOFFSET where
      // the type is spelled in words.
      {"SELECT E'it\\'s', E'a\\nb'", D::Postgres, D::MySql, "SELECT 'it''s', 'a\\nb'"},
      {"SELECT 'a\\\\b'", D::Snowflake, D::TiDb, "SELECT 'a\\\\b'"},
      {"SELECT CAST(a AS NVARCHAR(50)) FROM t", D::TSql, D::Sqlite,
       "SELECT SUBSTR(CAST(a AS TEXT), 1, 50) FROM t"},
      {"SELECT CAST(a AS DATETIMEOFFSET) FROM t", D::TSql, D::Trino,
       "SELECT CAST(a AS TIMESTAMP WITH TIME ZONE) FROM t"},
      {"SELECT CAST(a AS NVARCHAR(10)), CAST(b AS NCHAR(3)) FROM t", D::TSql, D::Exasol,
       "SELECT CAST(a AS VARCHAR(10)), CAST(b AS CHAR(3)) FROM t"},
      // A bare NVARCHAR as the VARCHAR those readers take it for.
      {"SELECT CAST(a AS NVARCHAR), CAST(b AS NVARCHAR(MAX)) FROM t", D::TSql, D::Oracle,
       "SELECT CAST(a AS VARCHAR2), CAST(b AS VARCHAR(MAX)) FROM t"},
      {"SELECT CAST(a AS NVARCHAR) FROM t", D::TSql, D::ClickHouse,
       "SELECT CAST(a AS VARCHAR) FROM t"},
      // Oracle's LEVEL as a series column, spelled as readers write the word back.
      {"SELECT LEVEL FROM dual CONNECT BY LEVEL <= 3", D::Oracle, D::Postgres,
       "SELECT LEVEL FROM GENERATE_SERIES(1, 3) AS _levels(level)"},
      // Redshift reads ^ as a power, # as the bitwise XOR; MySQL's result is unsigned.
      {"SELECT a ^ b FROM t", D::MySql, D::Redshift,
       "SELECT CASE WHEN (a # b) < 0 THEN CAST(a # b AS DECIMAL(38, 0)) + 18446744073709551616 "
       "ELSE (a # b) END FROM t"},
      // XOR only reads in MySQL: elsewhere the truth values are compared, a number's against 0.
      {"SELECT a XOR b XOR c, x > 1 XOR y FROM t", D::MySql, D::Postgres,
       "SELECT ((a <> 0) <> (b <> 0)) <> (c <> 0), (x > 1) <> (y <> 0) FROM t"},
      // APPLY of a plain table is a join; LATERAL reads only before a subquery or a call.
      {"SELECT * FROM a OUTER APPLY b", D::TSql, D::MySql, "SELECT * FROM a LEFT JOIN b ON TRUE"},
      // Reads of a system-versioned table's past, where the reader has them.
      {"SELECT * FROM t FOR SYSTEM_TIME AS OF '2024-01-01'", D::TSql, D::BigQuery,
       "SELECT * FROM t FOR SYSTEM_TIME AS OF '2024-01-01'"},
      {"SELECT * FROM t FOR SYSTEM_TIME ALL", D::TSql, D::MySql,
       "SELECT * FROM t FOR SYSTEM_TIME ALL"},
      // Teradata as written in scripts, views and reports: SEL, TOP WITH TIES, the word
      // comparison operators and ^=, its own calls, date arithmetic, headings and formats.
      {"SEL TOP 3 WITH TIES region, rev FROM rpt.rev WHERE s ^= 'X' AND a GT 1 AND b LE 2 AND "
       "c NE 3 ORDER BY rev DESC",
       D::Teradata, D::Teradata,
       "SELECT TOP 3 WITH TIES region, rev FROM rpt.rev WHERE s <> 'X' AND a > 1 AND b <= 2 AND "
       "c <> 3 ORDER BY rev DESC"},
      {"SELECT ZEROIFNULL(a), NULLIFZERO(b), HASHAMP(HASHBUCKET(HASHROW(c))), CSUM(a, d), "
       "MAVG(a, 3, d) FROM t",
       D::Teradata, D::Teradata,
       "SELECT ZEROIFNULL(a), NULLIFZERO(b), HASHAMP(HASHBUCKET(HASHROW(c))), CSUM(a, d), "
       "MAVG(a, 3, d) FROM t"},
      {"SELECT d (FORMAT 'YYYY-MM-DD') (TITLE 'Day'), DATE - 30, INTERVAL '1-06' YEAR TO MONTH "
       "FROM t WHERE d > CURRENT_DATE - INTERVAL '1' DAY",
       D::Teradata, D::Teradata,
       "SELECT d (FORMAT 'YYYY-MM-DD') (TITLE 'Day'), CURRENT_DATE - 30, INTERVAL '1-06' YEAR TO "
       "MONTH FROM t WHERE d > CURRENT_DATE - INTERVAL '1' DAY"},
      {"SELECT d.a FROM (SEL a, COUNT(*) FROM t GROUP BY 1) d (a, n)", D::Teradata, D::Teradata,
       "SELECT d.a FROM (SELECT a, COUNT(*) FROM t GROUP BY 1) AS d(a, n)"},
      // A leading plus leaves the value as it is; 'FF'XB is a byte string, not 'FF' AS XB.
      {"SELECT +a, - + 2, 'FF00'XB, 'ab'xbv FROM t", D::Teradata, D::Teradata,
       "SELECT a, -2, X'FF00', X'ab' FROM t"},
      {"SELECT +a FROM t WHERE b = + 1", D::Postgres, D::Postgres, "SELECT a FROM t WHERE b = 1"},
      // Teradata's session and row values are no columns; qualified they are.
      {"SELECT DATABASE, USER, SESSION, SAMPLEID, t.user FROM t SAMPLE 10, 20", D::Teradata,
       D::Teradata,
       "SELECT DATABASE, CURRENT_USER, SESSION, SAMPLEID, t.\"user\" FROM t SAMPLE 10, 20"},
      {"SELECT USER", D::Teradata, D::Postgres, "SELECT CURRENT_USER"},
      // NORMALIZE merges rows whose periods meet or overlap; alone before FROM it is a column.
      {"SELECT NORMALIZE ON MEETS OR OVERLAPS a, pd FROM t", D::Teradata, D::Teradata,
       "SELECT NORMALIZE ON MEETS OR OVERLAPS a, pd FROM t"},
      {"SELECT NORMALIZE a, pd FROM t UNION SELECT normalize, x FROM u", D::Teradata, D::Teradata,
       "SELECT NORMALIZE a, pd FROM t UNION SELECT normalize, x FROM u"},
      // Teradata and Oracle have no SUBSTRING(s, start, length); Oracle no FROM ... FOR form.
      {"SELECT SUBSTR(a, 1, 4), SUBSTRING(a FROM 2 FOR 3), TRANSLATE(b USING LATIN_TO_UNICODE "
       "WITH ERROR) FROM t",
       D::Teradata, D::Teradata,
       "SELECT SUBSTR(a, 1, 4), SUBSTRING(a FROM 2 FOR 3), TRANSLATE(b USING LATIN_TO_UNICODE "
       "WITH ERROR) FROM t"},
      {"SELECT SUBSTR(a, 1, 4), SUBSTRING(a FROM 2 FOR 3) FROM t", D::Teradata, D::Oracle,
       "SELECT SUBSTR(a, 1, 4), SUBSTR(a, 2, 3) FROM t"},
      {"SELECT SUBSTRING(a, 2, 3) FROM t", D::Postgres, D::Teradata,
       "SELECT SUBSTR(a, 2, 3) FROM t"},
      // T-SQL: a PIVOT after its subject's alias takes its own alias.
      {"SELECT p.* FROM (SELECT y, q, v FROM s) x PIVOT (SUM(v) FOR q IN ([Q1], [Q2])) AS p",
       D::TSql, D::TSql,
       "SELECT p.* FROM (SELECT y, q, v FROM s) AS x PIVOT(SUM(v) FOR q IN ([Q1], [Q2])) AS p"},
      // A PIVOT after the sample written behind the table's alias.
      {"SELECT * FROM t TABLESAMPLE (10 PERCENT) x PIVOT (SUM(v) FOR k IN ('a', 'b')) AS p",
       D::Generic, D::Generic,
       "SELECT * FROM t x TABLESAMPLE (10 PERCENT) PIVOT(SUM(v) FOR k IN ('a', 'b')) AS p"},
      // ClickHouse applies a function to each column a star or pattern names.
      {"SELECT * APPLY(sum), COLUMNS('^a') APPLY(max) APPLY(toString) FROM t", D::ClickHouse,
       D::ClickHouse, "SELECT * APPLY(sum), COLUMNS('^a') APPLY(max) APPLY(toString) FROM t"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(check_round_trip(c.sql, c.read, c.write, false), c.expected);
  }
}

// Texts the library wrote that its own reader refused or read differently.
TEST(RoundTrip, WrittenTextReadsBackInItsDialect) {
  static const Case kCases[] = {
      {"SELECT 0 . 2 * 3", D::Generic, D::Generic, "SELECT 0 . 2 * 3"},
      {"SELECT 0 .a, t.1 FROM t", D::Generic, D::Generic, ""},
      {"SELECT 0x1F, 0x1f + 1", D::Generic, D::Generic, "SELECT 0x1F, 0x1f + 1"},
      {"SELECT 1 /* a /* b */ */", D::Generic, D::Generic, "SELECT 1 /* a / * b * / */"},
      // Block comments nest in PostgreSQL, not in MySQL or SQLite: "/*" is escaped where it
      // would open a comment that never closes.
      {"SELECT 1 /* a /* b */", D::MySql, D::MySql, "SELECT 1 /* a /* b */"},
      {"SELECT 1 /* a /* b */", D::MySql, D::Postgres, "SELECT 1 /* a / * b */"},
      {"SELECT 1 /* a /* b */ */", D::Postgres, D::Sqlite, "SELECT 1 /* a /* b * / */"},
      {R"(SELECT 'it''s', 'a\\b')", D::Snowflake, D::Snowflake, R"(SELECT 'it\'s', 'a\\b')"},
      {R"(SELECT 'it''s', 'a\\b')", D::Redshift, D::Redshift, R"(SELECT 'it\'s', 'a\\b')"},
      {"SELECT 'it''s\n'", D::Drill, D::Drill, "SELECT 'it''s\n'"},
      {"SELECT TIMESTAMP '2020-01-01 00:00:00'", D::BigQuery, D::BigQuery,
       "SELECT TIMESTAMP '2020-01-01 00:00:00'"},
      {"SELECT TIMESTAMP 'it''s'", D::Postgres, D::Postgres, "SELECT CAST('it''s' AS TIMESTAMP)"},
      {R"(SELECT 1 AS 'a\\b', 2 AS `c d`)", D::MySql, D::MySql, R"(SELECT 1 AS `a\b`, 2 AS `c d`)"},
      {"SELECT N'it''s'", D::TSql, D::TSql, "SELECT N'it''s'"},
      {"SELECT N'it''s'", D::Postgres, D::Postgres, "SELECT 'it''s'"},
      {"SELECT DATE 'it''s', TIMESTAMP 'it''s'", D::Oracle, D::Oracle,
       "SELECT TO_DATE('it''s', 'YYYY-MM-DD'), TO_TIMESTAMP('it''s', 'YYYY-MM-DD HH24:MI:SS.FF6')"},
      {"SELECT DATE 'it''s'", D::SingleStore, D::SingleStore, "SELECT 'it''s' :> DATE"},
      {"SELECT * FROM t TABLESAMPLE (10 PERCENT)", D::StarRocks, D::StarRocks,
       "SELECT * FROM t TABLESAMPLE (10 PERCENT)"},
      {"SELECT MAP('k'. 1), 'k'. 2", D::CockroachDb, D::CockroachDb, "SELECT MAP('k'. 1), 'k'. 2"},
      {"SELECT SUM(b) OVER `w x`, SUM(b) OVER (`w x` ORDER BY c) FROM t", D::Generic, D::Generic,
       "SELECT SUM(b) OVER \"w x\", SUM(b) OVER (\"w x\" ORDER BY c) FROM t"},
      {"SELECT SUM(b) OVER (join PARTITION BY c) FROM t", D::Redshift, D::Redshift,
       "SELECT SUM(b) OVER (\"join\" PARTITION BY c) FROM t"},
      // A doubled closing quote inside a quoted name.
      {"SELECT \"a\"\"b\", `c``d` FROM t", D::Generic, D::Generic,
       "SELECT \"a\"\"b\", \"c`d\" FROM t"},
      {"SELECT `a``b`, \"c\"\"d\" FROM t", D::MySql, D::MySql, "SELECT `a``b`, 'c\"d' FROM t"},
      {"SELECT [a]]b] FROM t", D::TSql, D::TSql, "SELECT [a]]b] FROM t"},
      // A symbol the operand begins with stays apart from a unary operator.
      {"SELECT ~ * FROM t", D::Postgres, D::Postgres, "SELECT ~ * FROM t"},
      {"SELECT ~ ~ 1, - -1", D::Postgres, D::Postgres, "SELECT ~ ~1, - -1"},
      // A user type with arguments after a cast operator.
      {"SELECT CAST(x AS FOO(10, 2)) FROM t", D::SingleStore, D::SingleStore,
       "SELECT x :> FOO(10, 2) FROM t"},
      {"SELECT x::foo(10, 2) FROM t", D::Postgres, D::Postgres,
       "SELECT CAST(x AS foo(10, 2)) FROM t"},
      // Quotes inside bit and hex strings, quoted function names with a blank.
      {"SELECT B'it''s', X'a''b'", D::ClickHouse, D::ClickHouse, "SELECT B'it''s', x'a''b'"},
      {"SELECT \"b I\"(1), \"x\"(2) FROM t", D::DuckDb, D::DuckDb,
       "SELECT \"b I\"(1), X(2) FROM t"},
      {"PIVOT t", D::Spark, D::Spark, "PIVOT t"},
      // A dollar-quoted body written as a string of the target, with its escapes.
      {R"(SELECT $$it's \ x$$)", D::Spark, D::Spark, R"(SELECT 'it\'s \\ x')"},
      {R"(SELECT $$it's \ x$$)", D::Postgres, D::Postgres, R"(SELECT 'it''s \ x')"},
      {"USING SELECT r'it''s', X'a''b'", D::Redshift, D::Redshift,
       "USING SELECT r'it''s', X'a''b'"},
      {"USING SELECT 0x1F, X'a''b'", D::TSql, D::TSql, "USING SELECT 0x1F, X'a''b'"},
      // A statement kept as text is its source as written, but for its strings and quoted names,
      // which take the target's quoting: bodies keep their delimiters (an open one stays open),
      // no two tokens are glued into one.
      {"USING SELECT 1, $$a b", D::Redshift, D::Redshift, "USING SELECT 1, $$a b"},
      {"USING SELECT $q$a$q$, '''b'''", D::Redshift, D::Redshift,
       "USING SELECT $q$a$q$, '\\'b\\''"},
      {"USING a :: $$b$$, `c\"`, 'd''e'", D::Redshift, D::Redshift,
       "USING a :: $$b$$, \"c\"\"\", 'd\\'e'"},
      {"CALL `x; DROP TABLE v; --`('it''s')", D::MySql, D::Postgres,
       "CALL \"x; DROP TABLE v; --\"('it''s')"},
      {"USING R'a', 0xFROM", D::TSql, D::TSql, "USING R'a', 0xFROM"},
      {"call p(1, /* c */ 'it''s') -- d", D::Postgres, D::Postgres,
       "CALL p(1, /* c */ 'it''s') /* d */"},
      // The source of a command is the text the tokenizer read: invalid UTF-8 repaired.
      {"USING 'a\xFF', '\xC3\xA9', b", D::Redshift, D::Redshift,
       "USING 'a\xEF\xBF\xBD', '\xC3\xA9', b"},
      // A custom type's arguments keep their tokens as written.
      {"SELECT CAST(x AS FOO(1, `c``d`, B'it''s', $$e$$))", D::ClickHouse, D::ClickHouse,
       "SELECT CAST(x AS FOO(1, `c``d`, B'it''s', $$e$$))"},
      {"SELECT x :> BAR(\"a b\", 'c''d') FROM t", D::SingleStore, D::SingleStore,
       "SELECT x :> BAR(\"a b\", 'c''d') FROM t"},
      {"SELECT x::foo('a b', \"c\")", D::Postgres, D::Postgres,
       "SELECT CAST(x AS foo('a b', \"c\"))"},
      {"SELECT CAST(x AS F.OO(10, 2)), x :> a.b.c(1)", D::SingleStore, D::SingleStore,
       "SELECT x :> F.OO(10, 2), x :> a.b.c(1)"},
      // SingleStore's cast operator binds tighter than the operators and predicates before it.
      {"SELECT CAST(a IS NULL AS INT), CAST(a + 1 AS INT), CAST(-a AS T(1)), CAST(f(a) AS INT)",
       D::SingleStore, D::SingleStore,
       "SELECT (a IS NULL) :> INT, (a + 1) :> INT, (-a) :> T(1), F(a) :> INT"},
      // A quoted name is written whole: "(digits)" at its end stays inside the quotes unless
      // nothing else follows it.
      {"SET `a(1) b`, `c(2) d(3)`", D::Generic, D::Generic, "SET \"a(1) b\", \"c(2) d(3)\""},
      {"SELECT :\"e f\", :`a\"b`, :x FROM LATERAL \"b I\"(1) t", D::Generic, D::Generic,
       "SELECT :\"e f\", :\"a\"\"b\", :x FROM LATERAL \"b I\"(1) AS t"},
      {"SELECT @\"a\"\"b\" FROM t", D::Generic, D::Generic, "SELECT @\"a\"\"b\" FROM t"},
      // A setting name is written as read: its strings keep their quotes.
      {"SET $$it's$$ = 1, 'a''b' = 2", D::CockroachDb, D::CockroachDb,
       "SET $$it's$$ = 1, 'a''b' = 2"},
      {"SELECT x.:`\"e`, CAST(y AS \"my type\"), CAST(z AS s.\"T\"(1)) FROM t", D::Generic,
       D::Generic, "SELECT x.:`\"e`, CAST(y AS \"my type\"), CAST(z AS s.\"T\"(1)) FROM t"},
      {"SELECT CAST(x AS F.Or(10)), x :> a.Select", D::SingleStore, D::SingleStore,
       "SELECT x :> F.Or(10), x :> a.Select"},
      {"SET 'a.b' = 1, `c()`", D::Generic, D::Generic, "SET 'a.b' = 1, \"c()\""},
      {"SELECT x :: `\"e`, x::\"my type\"", D::Generic, D::Generic,
       "SELECT CAST(x AS `\"e`), CAST(x AS \"my type\")"},
      // A quoted built-in name is a user type of that name, after `::` as in CAST.
      {"SELECT x::\"int\", CAST(y AS \"int\"), z::\"text\"[]", D::Postgres, D::Postgres,
       "SELECT CAST(x AS \"int\"), CAST(y AS \"int\"), CAST(z AS \"text\"[])"},
      // Backtick dialects read a double-quoted text as a string: quoted names in their quotes.
      {"SELECT @\"a\"\"b\", x::\"my type\", CAST(y AS s.\"T\") FROM t", D::Generic, D::MySql,
       "SELECT @`a\"b`, CAST(x AS `my type`), CAST(y AS s.`T`) FROM t"},
      {"SELECT @\"a\"\"b\", x::\"my type\" FROM t", D::Generic, D::Spark,
       "SELECT @`a\"b`, CAST(x AS `my type`) FROM t"},
      {"SELECT x :> `a\"b`", D::SingleStore, D::SingleStore, "SELECT x :> `a\"b`"},
      {"SELECT CAST(x AS Foo(- -1, 2))", D::ClickHouse, D::ClickHouse,
       "SELECT CAST(x AS Foo(- -1, 2))"},
      // A user type's arguments keep the source's spacing in every reader.
      {"SELECT CAST(x AS Foo(- -1, 2)), CAST(y AS s.Bar(a.b, 'c d'))", D::ClickHouse, D::Postgres,
       "SELECT CAST(x AS Foo(- -1, 2)), CAST(y AS s.Bar(a.b, 'c d'))"},
      {"SELECT CAST(x AS Foo(- -1, 2)), CAST(y AS Bar(-1))", D::Generic, D::Generic,
       "SELECT CAST(x AS Foo(- -1, 2)), CAST(y AS Bar(-1))"},
      {"SELECT a FROM t FETCH FIRST y::INT ROWS ONLY", D::Generic, D::Generic,
       "SELECT a FROM t FETCH FIRST CAST(y AS INT) ROWS ONLY"},
      // T-SQL's 0x form holds hex digits only (other characters are refused, see below).
      {"SELECT X'1F'", D::TSql, D::TSql, "SELECT 0x1F"},
      // A quoted setting name stays quoted, each part of a dotted one on its own.
      {"SET \"a b\" = 1, `c``d`", D::Generic, D::Generic, "SET \"a b\" = 1, \"c`d\""},
      {"SET a.\"b c\" = 1", D::Postgres, D::Postgres, "SET a.\"b c\" = 1"},
      {"SET `()` ON, \"x y\" OFF, a.b ON", D::Generic, D::Generic,
       "SET \"()\" ON, \"x y\" OFF, a.b ON"},
      // A table function's quoted name stays quoted, in the target's quotes.
      {"SELECT * FROM \"b I\"(1, 2) t", D::SingleStore, D::SingleStore,
       "SELECT * FROM `b I`(1, 2) AS t"},
      {"SELECT \"a.b\"(1) FROM \"c d\"(2) WITH ORDINALITY", D::Postgres, D::Postgres,
       "SELECT \"a.b\"(1) FROM \"c d\"(2) WITH ORDINALITY"},
      {"SELECT \"f(5)\"(1) FROM \"g(6)\"(2)", D::DuckDb, D::DuckDb,
       "SELECT \"f(5)\"(1) FROM \"g(6)\"(2)"},
      // PostgreSQL's operators are the longest run of operator characters; user-defined ones
      // are kept whole (they were split into known operators and a sign).
      {"SELECT a @@@ b, a ?- b, a !=- b, a=-1, a<>-1, p <<| q, i >>= j FROM t", D::Postgres,
       D::Postgres, "SELECT a @@@ b, a ?- b, a !=- b, a = -1, a <> -1, p <<| q, i >>= j FROM t"},
      // A quantified NOT LIKE keeps its NOT on each match.
      {"SELECT a FROM t WHERE a NOT LIKE ALL ('x%', 'y%') AND b NOT ILIKE ANY ('z%')", D::Snowflake,
       D::Snowflake,
       "SELECT a FROM t WHERE a NOT LIKE ALL ('x%', 'y%') AND b NOT ILIKE ANY ('z%')"},
      {"SELECT a FROM t WHERE NOT a LIKE ALL ('x%', 'y%')", D::Teradata, D::Teradata,
       "SELECT a FROM t WHERE NOT a LIKE ALL ('x%', 'y%')"},
      {"SELECT * FROM XMLTABLE('/r' PASSING BY REF d BY VALUE COLUMNS n FOR ORDINALITY, a INT "
       "PATH '@a')",
       D::Postgres, D::Postgres,
       "SELECT * FROM XMLTABLE('/r' PASSING d COLUMNS n FOR ORDINALITY, a INT PATH '@a')"},
      {"WITH RECURSIVE t(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM t) SEARCH DEPTH FIRST BY n "
       "SET o CYCLE n SET c USING p SELECT * FROM t",
       D::Postgres, D::Postgres,
       "WITH RECURSIVE t(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM t) SEARCH DEPTH FIRST BY n "
       "SET o CYCLE n SET c USING p SELECT * FROM t"},
      {"SELECT * FROM t CROSS JOIN LATERAL jsonb_to_record(t.j) AS x(a int, b text)", D::Postgres,
       D::Postgres, "SELECT * FROM t CROSS JOIN LATERAL JSONB_TO_RECORD(t.j) AS x(a INT, b TEXT)"},
      // An interval type takes only a unit word after it (FROM and an alias were read as units).
      {"SELECT a::interval FROM t", D::Postgres, D::Postgres, "SELECT CAST(a AS INTERVAL) FROM t"},
      {"SELECT a::interval x, b::interval day FROM t", D::Postgres, D::Postgres,
       "SELECT CAST(a AS INTERVAL) AS x, CAST(b AS INTERVAL DAY) FROM t"},
      {"SELECT (SELECT j FROM u LIMIT 1) ->> 'a', (SELECT arr FROM u)[1] FROM t", D::Postgres,
       D::Postgres, "SELECT (SELECT j FROM u LIMIT 1) ->> 'a', (SELECT arr FROM u)[1] FROM t"},
      {"SELECT * FROM t FOR SYSTEM_TIME AS OF TIMESTAMP_SUB(CURRENT_TIMESTAMP(), INTERVAL 1 HOUR)",
       D::BigQuery, D::BigQuery, ""},
      // MySQL's integer division reads and is written as such.
      {"SELECT a DIV 2 FROM t", D::MySql, D::MySql, "SELECT a DIV 2 FROM t"},
      // Teradata samples after WHERE, before ORDER BY; the size stays a row count.
      {"SELECT a FROM t WHERE b > 1 SAMPLE 10", D::Teradata, D::Teradata,
       "SELECT a FROM t WHERE b > 1 SAMPLE 10"},
      {"SELECT MAX(a) FROM t GROUP BY b SAMPLE .25, 0.5 ORDER BY 1", D::Teradata, D::Teradata,
       "SELECT MAX(a) FROM t GROUP BY b SAMPLE 0.25, 0.5 ORDER BY 1"},
      {"SELECT a FROM t x SAMPLE 1.0", D::Teradata, D::Teradata, "SELECT a FROM t x SAMPLE 1.0"},
      // Whole numbers count rows, fractions are shares: each target writes its own unit.
      {"SELECT a FROM t SAMPLE 10 ORDER BY a", D::Teradata, D::DuckDb,
       "SELECT a FROM t USING SAMPLE RESERVOIR (10 ROWS) ORDER BY a NULLS FIRST"},
      {"SELECT a FROM t SAMPLE 0.125", D::Teradata, D::DuckDb,
       "SELECT a FROM t USING SAMPLE RESERVOIR (12.5 PERCENT)"},
      {"SELECT a FROM t x SAMPLE 10", D::Teradata, D::TSql,
       "SELECT a FROM t AS x TABLESAMPLE (10 ROWS)"},
      {"SELECT a FROM t SAMPLE 10", D::Teradata, D::Snowflake,
       "SELECT a FROM t TABLESAMPLE BERNOULLI (10 ROWS)"},
      {"SELECT a FROM t SAMPLE 0.1", D::Teradata, D::Spark,
       "SELECT a FROM t TABLESAMPLE (10 PERCENT)"},
      {"SELECT a FROM t SAMPLE 0.5", D::Teradata, D::Oracle, "SELECT a FROM t SAMPLE (50)"},
      {"SELECT a FROM t SAMPLE 10", D::Teradata, D::ClickHouse, "SELECT a FROM t SAMPLE 10"},
      // Percentages: a bare number with its method word where the reader needs one (PostgreSQL,
      // Trino), SYSTEM only in BigQuery, T-SQL's default method, Oracle's BLOCK.
      {"SELECT a FROM t TABLESAMPLE (10 PERCENT)", D::TSql, D::Postgres,
       "SELECT a FROM t TABLESAMPLE BERNOULLI (10)"},
      {"SELECT a FROM t TABLESAMPLE SYSTEM (10 PERCENT)", D::TSql, D::Trino,
       "SELECT a FROM t TABLESAMPLE SYSTEM (10)"},
      {"SELECT a FROM t USING SAMPLE 10%", D::DuckDb, D::Postgres,
       "SELECT a FROM t TABLESAMPLE SYSTEM (10)"},
      {"SELECT a FROM t TABLESAMPLE BERNOULLI (10)", D::Postgres, D::BigQuery,
       "SELECT a FROM t TABLESAMPLE SYSTEM (10 PERCENT)"},
      {"SELECT a FROM t TABLESAMPLE BERNOULLI (10)", D::Trino, D::TSql,
       "SELECT a FROM t TABLESAMPLE (10 PERCENT)"},
      {"SELECT a FROM t TABLESAMPLE SYSTEM (10)", D::Postgres, D::Oracle,
       "SELECT a FROM t SAMPLE BLOCK (10)"},
      {"SELECT a FROM t SAMPLE BLOCK (10)", D::Oracle, D::Postgres,
       "SELECT a FROM t TABLESAMPLE SYSTEM (10)"},
      {"SELECT * FROM t USING SAMPLE 5", D::DuckDb, D::TSql,
       "SELECT * FROM t TABLESAMPLE (5 ROWS)"},
      // ClickHouse samples a share of the rows (a fraction or a ratio) or a number of rows.
      {"SELECT a FROM t SAMPLE 0.1", D::ClickHouse, D::Postgres,
       "SELECT a FROM t TABLESAMPLE BERNOULLI (10)"},
      {"SELECT a FROM t SAMPLE 1/8 OFFSET 1/2", D::ClickHouse, D::ClickHouse,
       "SELECT a FROM t SAMPLE 0.125 OFFSET 1 / 2"},
      {"SELECT a FROM t SAMPLE 1000 OFFSET 0.5", D::ClickHouse, D::ClickHouse,
       "SELECT a FROM t SAMPLE 1000 OFFSET 0.5"},
      {"SELECT a FROM t SAMPLE 1/8", D::ClickHouse, D::Spark,
       "SELECT a FROM t TABLESAMPLE (12.5 PERCENT)"},
      {"SELECT a FROM t SAMPLE 1000", D::ClickHouse, D::Snowflake,
       "SELECT a FROM t TABLESAMPLE BERNOULLI (1000 ROWS)"},
      {"SELECT a FROM t TABLESAMPLE (10 PERCENT)", D::TSql, D::ClickHouse,
       "SELECT a FROM t SAMPLE 0.1"},
      // A percentage written for Teradata is a fraction; a row count stays one.
      {"SELECT a FROM t USING SAMPLE 10% ORDER BY a", D::DuckDb, D::Teradata,
       "SELECT a FROM t SAMPLE 0.1 ORDER BY a NULLS LAST"},
      {"SELECT a FROM t USING SAMPLE 100 PERCENT", D::DuckDb, D::Teradata,
       "SELECT a FROM t SAMPLE 1.0"},
      {"SELECT a FROM t TABLESAMPLE (25 ROWS)", D::TSql, D::Teradata, "SELECT a FROM t SAMPLE 25"},
      // MySQL accounts.
      {"GRANT SELECT ON db.* TO 'app'@'localhost', b@'%' WITH GRANT OPTION", D::MySql, D::MySql,
       "GRANT SELECT ON db.* TO 'app'@'localhost', 'b'@'%' WITH GRANT OPTION"},
      {"REVOKE ALL ON *.* FROM app@localhost", D::MySql, D::MySql,
       "REVOKE ALL ON *.* FROM 'app'@'localhost'"},
      {"SHOW GRANTS FOR 'app'", D::MySql, D::MySql, "SHOW GRANTS FOR 'app'"},
      {"SHOW GRANTS FOR CURRENT_USER()", D::MySql, D::MySql, "SHOW GRANTS FOR CURRENT_USER()"},
      {"SHOW GRANTS FOR 'o''b'@localhost", D::MySql, D::MySql,
       "SHOW GRANTS FOR 'o''b'@'localhost'"},
      {"SET PASSWORD FOR 'app'@'%' = 'x'", D::MySql, D::MySql, "SET PASSWORD FOR 'app'@'%' = 'x'"},
      {"DROP USER IF EXISTS 'app'@'localhost', b@h", D::MySql, D::MySql,
       "DROP USER IF EXISTS 'app'@'localhost', b@h"},
      // Teradata's sampling options and its own RANK form.
      {"SELECT a FROM t SAMPLE WITH REPLACEMENT RANDOMIZED ALLOCATION 10, 20", D::Teradata,
       D::Teradata, "SELECT a FROM t SAMPLE WITH REPLACEMENT RANDOMIZED ALLOCATION 10, 20"},
      {"SELECT a, RANK(b DESC, c ASC) FROM t", D::Teradata, D::Teradata,
       "SELECT a, RANK(b DESC, c ASC) FROM t"},
      // A string after a select item names it where the dialect allows; in T-SQL and SQLite a
      // second string in a row is such a name, not part of the first.
      {"SELECT a 'x', b + 1 'it''s' FROM t", D::MySql, D::MySql,
       "SELECT a AS `x`, b + 1 AS `it's` FROM t"},
      {"SELECT a 'x', 'v' 'y' FROM t", D::TSql, D::TSql, "SELECT a AS [x], 'v' AS [y] FROM t"},
      {"SELECT 'v' 'y'", D::Sqlite, D::Sqlite, R"(SELECT 'v' AS "y")"},
      {"SELECT 'v' 'y'", D::MySql, D::MySql, "SELECT CONCAT('v', 'y')"},
      // Any type name before a string makes a typed literal in the PostgreSQL family.
      {"SELECT name 'x', tsvector 'a b', regtype 'int4', mytype 'v' FROM t", D::Postgres,
       D::Postgres,
       "SELECT CAST('x' AS NAME), CAST('a b' AS TSVECTOR), CAST('int4' AS REGTYPE), CAST('v' AS "
       "MYTYPE) FROM t"},
      {"SELECT double precision '1.5', character varying 'x'", D::Postgres, D::Postgres,
       "SELECT CAST('1.5' AS DOUBLE PRECISION), CAST('x' AS VARCHAR)"},
      // A JSONB literal keeps its type (JSON is another type with other operators); targets
      // without JSONB write what a cast to it becomes there.
      {"SELECT jsonb '{\"a\": 1}' -> 'a', json '[1]'", D::Postgres, D::Postgres,
       "SELECT CAST('{\"a\": 1}' AS JSONB) -> 'a', CAST('[1]' AS JSON)"},
      {"SELECT jsonb '{}'", D::Postgres, D::DuckDb, "SELECT CAST('{}' AS JSON)"},
      {"SELECT jsonb '{}'", D::Postgres, D::Snowflake, "SELECT CAST('{}' AS VARIANT)"},
      {"SELECT jsonb '{}'", D::Postgres, D::BigQuery, "SELECT PARSE_JSON('{}')"},
      // Oracle's q-quoted strings with bracket and other delimiters.
      {"SELECT q'[it's]', Q'{a}b}', q'!x'!' FROM dual", D::Oracle, D::Oracle,
       "SELECT 'it''s', 'a}b', 'x''' FROM dual"},
      // Teradata: CHARACTER SET in a cast (left out where strings have one repertoire), NAMED.
      {"SELECT CAST(a AS VARCHAR(10) CHARACTER SET UNICODE), b (NAMED x) FROM t", D::Teradata,
       D::Teradata, "SELECT CAST(a AS VARCHAR(10) CHARACTER SET UNICODE), b AS x FROM t"},
      {"SELECT CAST(a AS VARCHAR(10) CHARACTER SET LATIN) FROM t", D::Teradata, D::Postgres,
       "SELECT CAST(a AS VARCHAR(10)) FROM t"},
      {"SELECT CAST(a AS CHAR(10) CHARACTER SET utf8mb4) FROM t", D::MySql, D::MySql,
       "SELECT CAST(a AS CHAR(10) CHARACTER SET utf8mb4) FROM t"},
      // T-SQL returns rows as JSON text.
      {"SELECT a FROM t FOR JSON PATH, ROOT('x'), INCLUDE_NULL_VALUES", D::TSql, D::TSql,
       "SELECT a FROM t FOR JSON PATH, ROOT('x'), INCLUDE_NULL_VALUES"},
      {"SELECT a FROM t FOR JSON AUTO, WITHOUT_ARRAY_WRAPPER", D::Fabric, D::Fabric,
       "SELECT a FROM t FOR JSON AUTO, WITHOUT_ARRAY_WRAPPER"},
      // SEARCH and CYCLE belong to the recursive query before them, not only the last one.
      {"WITH RECURSIVE r(a) AS (SELECT 1 UNION ALL SELECT a + 1 FROM r) CYCLE a SET c USING p, "
       "s AS (SELECT 2) SELECT * FROM r, s",
       D::Postgres, D::Postgres,
       "WITH RECURSIVE r(a) AS (SELECT 1 UNION ALL SELECT a + 1 FROM r) CYCLE a SET c USING p, "
       "s AS (SELECT 2) SELECT * FROM r, s"},
      {"WITH RECURSIVE r(a) AS (SELECT 1 UNION ALL SELECT a + 1 FROM r) SEARCH DEPTH FIRST BY a "
       "SET o, s(b) AS (SELECT 1 UNION ALL SELECT b FROM s) SEARCH BREADTH FIRST BY b SET o2 "
       "CYCLE b SET c USING p SELECT * FROM r, s",
       D::Postgres, D::Postgres, ""},
      // Spark's LIMIT ALL (LIMIT was taken for a table alias).
      {"SELECT a FROM t LIMIT ALL", D::Spark, D::Spark, "SELECT a FROM t LIMIT ALL"},
      // LIMIT ALL is no limit: the word where the target has it, nothing elsewhere.
      {"SELECT a FROM t LIMIT ALL", D::Spark, D::Postgres, "SELECT a FROM t LIMIT ALL"},
      {"SELECT a FROM t LIMIT ALL", D::Spark, D::Oracle, "SELECT a FROM t"},
      {"SELECT a FROM t LIMIT ALL", D::Postgres, D::TSql, "SELECT a FROM t"},
      {"SELECT a FROM t ORDER BY a LIMIT ALL OFFSET 2", D::Postgres, D::MySql,
       "SELECT a FROM t ORDER BY a IS NULL, a LIMIT 18446744073709551615 OFFSET 2"},
      {"SELECT a FROM t ORDER BY a LIMIT ALL OFFSET 2", D::Postgres, D::Oracle,
       "SELECT a FROM t ORDER BY a OFFSET 2 ROWS"},
      {"SELECT a FROM t ORDER BY a LIMIT ALL OFFSET 2", D::Postgres, D::TSql,
       "SELECT a FROM t ORDER BY CASE WHEN a IS NULL THEN 1 ELSE 0 END, a OFFSET 2 ROWS"},
      // `@` is an operator in PostgreSQL: prefix `@` is the absolute value, other prefix and
      // infix runs are user-defined operators, also where no blank separates them.
      {"SELECT @a, @ -5, @a + 1, a@b, @-@ p, ## q FROM t", D::Postgres, D::Postgres,
       "SELECT ABS(a), ABS(-5), ABS(a + 1), a @ b, @-@ p, ## q FROM t"},
      {"SELECT a <<| b, a=-1, @-@ p FROM t", D::CockroachDb, D::Materialize,
       "SELECT a <<| b, a = -1, @-@ p FROM t"},
      {"SELECT @a FROM t", D::DuckDb, D::DuckDb, "SELECT ABS(a) FROM t"},
      // TOP is a clause only before a count; elsewhere a column, also first in a select list
      // written where TOP becomes LIMIT.
      {"SELECT TOP CT TOP Nt, top + 1", D::Generic, D::Generic,
       "SELECT TOP AS Nt, top + 1 LIMIT CT"},
      {"SELECT top, a FROM t", D::Postgres, D::Postgres, "SELECT top, a FROM t"},
      // TOP (…) followed by what no select item begins with is a call of a function TOP.
      {"SELECT top(1) AS x, top(2), a FROM t", D::Postgres, D::Postgres,
       "SELECT (TOP(1)) AS x, TOP(2), a FROM t"},
      {"SELECT TOP CT TOP ? Nt, TOP ? 1", D::Generic, D::Generic,
       "SELECT (TOP ? Nt), TOP ? 1 LIMIT CT"},
      {"SELECT top AS x, top.a FROM top", D::TSql, D::TSql, "SELECT top AS x, top.a FROM top"},
      // A count that is an expression after LIMIT (Hive and Spark took the word for an alias)
      // and after FETCH FIRST.
      {"SELECT a FROM t OFFSET CASE WHEN b THEN 1 END FETCH FIRST y::INT ROWS ONLY", D::Spark,
       D::Spark, "SELECT a FROM t LIMIT CAST(y AS INT) OFFSET CASE WHEN b THEN 1 END"},
      {"SELECT a FROM t FETCH FIRST ~y ROWS ONLY; SELECT a FROM t LIMIT :x + 1 OFFSET LEFT(s, 1)",
       D::Spark, D::Spark,
       "SELECT a FROM t LIMIT ~y;\nSELECT a FROM t LIMIT :x + 1 OFFSET LEFT(s, 1)"},
      {"SELECT a limit, b offset FROM t LIMIT 1", D::Hive, D::Hive,
       "SELECT a AS `limit`, b AS offset FROM t LIMIT 1"},
      {"SELECT c FROM d LIMIT 5, 0x1F", D::TSql, D::TSql,
       "SELECT c FROM d ORDER BY (SELECT NULL) OFFSET 5 ROWS FETCH NEXT 0x1F ROWS ONLY"},
      {"SELECT a FROM t LIMIT a + 1", D::Postgres, D::Oracle,
       "SELECT a FROM t FETCH FIRST a + 1 ROWS ONLY"},
      {"SELECT a FROM t FETCH FIRST TRY_CAST(y AS INT) ONLY", D::Generic, D::Generic,
       "SELECT a FROM t FETCH FIRST TRY_CAST(y AS INT) ROWS ONLY"},
      {"SELECT a FROM t FETCH FIRST 5 PERCENT ROWS ONLY", D::Oracle, D::Oracle,
       "SELECT a FROM t FETCH FIRST 5 PERCENT ROWS ONLY"},
      // A quoted @ name in the target's quotes.
      {"SELECT @\"a\"\"b\", @`c d`", D::Generic, D::Spark, "SELECT @`a\"b`, @`c d`"},
      // A bare name after INTERVAL with no unit reads as a column and its alias.
      {"SELECT CAST(INTERVAL x AS INT)", D::SingleStore, D::SingleStore,
       "SELECT (INTERVAL (x)) :> INT"},
      // A cast operator's dotted user type with a quoted part, and arguments with parentheses.
      {"SELECT CAST(x AS F.`b I`(1, 2)), x :> F(G(1, (2)), 3)", D::SingleStore, D::SingleStore,
       "SELECT x :> F.`b I`(1, 2), x :> F(G(1, (2)), 3)"},
      {"SELECT CAST(x AS `bI`(1, 2)), CAST(x AS `F. b I`.c(1))", D::SingleStore, D::SingleStore,
       "SELECT x :> `bI`(1, 2), x :> `F. b I`.c(1)"},
      // A quoted name is a user type, as in CAST.
      {"SELECT x :> `int`, x :> `bIT`(1, 2), CAST(y AS `int`)", D::SingleStore, D::SingleStore,
       "SELECT x :> `int`, x :> `bIT`(1, 2), y :> `int`"},
      {"SELECT CAST(* AS INT), a !:> INT, (a + 1) !:> INT", D::SingleStore, D::SingleStore,
       "SELECT CAST(* AS INT), a !:> INT, (a + 1) !:> INT"},
      // Any word names a tuple after AS; a tuple before AS and a type stays a CAST's operand.
      {"SELECT (1, 2) date, (1, 2) AS \"Ab\", CAST((1, 2) AS ROW(a INT, b INT))", D::DuckDb,
       D::DuckDb, "SELECT (1, 2) AS date, (1, 2) AS \"Ab\", CAST((1, 2) AS STRUCT(a INT, b INT))"},
      {"SELECT CAST((1, 2) AS s.t)", D::DuckDb, D::DuckDb, "SELECT CAST((1, 2) AS s.t)"},
      // `%` after a count is the modulo operator, PERCENT the word.
      {"SELECT c FROM d LIMIT 5, 0%x1F", D::TSql, D::TSql,
       "SELECT c FROM d ORDER BY (SELECT NULL) OFFSET 5 ROWS FETCH NEXT 0 % x1F ROWS ONLY"},
      {"SELECT a FROM t LIMIT 10 % 3", D::Postgres, D::Postgres, "SELECT a FROM t LIMIT 10 % 3"},
      {"SELECT c FROM d LIMIT 5, NOT 0x1F", D::TSql, D::TSql,
       "SELECT c FROM d ORDER BY (SELECT NULL) OFFSET 5 ROWS FETCH NEXT NOT 0x1F ROWS ONLY"},
      // A quoted name ending in "(digits)" stays whole (outside a key it is no key length).
      {"SELECT \"x(5)\", \"b I(5)\"(1) -> 'k' FROM t", D::DuckDb, D::DuckDb,
       "SELECT \"x(5)\", \"b I(5)\"(1) -> 'k' FROM t"},
      {"CREATE TABLE t (a TEXT, KEY k (`a`(10)), INDEX j (`b c`(4) DESC), PRIMARY KEY "
       "(`order`(3)))",
       D::MySql, D::MySql,
       "CREATE TABLE t (a TEXT, KEY k (`a`(10)), INDEX j (`b c`(4) DESC), PRIMARY KEY "
       "(`order`(3)))"},
      // Oracle's MODEL clause: columns read as expressions, the rules kept as written.
      {"SELECT c, p, y, s FROM v MODEL RETURN UPDATED ROWS PARTITION BY (c) DIMENSION BY (p, y) "
       "MEASURES (sale s, 0 AS n) IGNORE NAV RULES UPSERT SEQUENTIAL ORDER (s[p = 'x', y = 2001] "
       "= s['x', 1999] + s['x', 2000], n[FOR y FROM 2000 TO 2005 INCREMENT 1] = CV(y)) ORDER BY c",
       D::Oracle, D::Oracle,
       "SELECT c, p, y, s FROM v MODEL RETURN UPDATED ROWS PARTITION BY (c) DIMENSION BY (p, y) "
       "MEASURES (sale AS s, 0 AS n) IGNORE NAV RULES UPSERT SEQUENTIAL ORDER (s[p = 'x', y = "
       "2001] = s['x', 1999] + s['x', 2000], n[FOR y FROM 2000 TO 2005 INCREMENT 1] = CV(y)) ORDER "
       "BY c"},
      {"SELECT y, v FROM t model MODEL DIMENSION BY (y) MEASURES (v) ITERATE (3) (v[1] = v[1] + 1)",
       D::Oracle, D::Oracle,
       "SELECT y, v FROM t model MODEL DIMENSION BY (y) MEASURES (v) ITERATE (3) (v[1] = v[1] + "
       "1)"},
      // A qualified operator before its operand, `#` as a prefix operator.
      {"SELECT OPERATOR(pg_catalog.-) a, a OPERATOR(pg_catalog.+) b, # p FROM t", D::Postgres,
       D::Postgres, "SELECT OPERATOR(pg_catalog.-) a, a OPERATOR(pg_catalog.+) b, # p FROM t"},
      // Two-word type names and PostgreSQL's own geometric types before a string.
      {"SELECT bit varying '101', point '(1,2)', polygon '((0,0),(1,1))', CAST(p AS point)",
       D::Postgres, D::Postgres,
       "SELECT CAST('101' AS VARBIT), CAST('(1,2)' AS POINT), CAST('((0,0),(1,1))' AS POLYGON), "
       "CAST(p AS point)"},
      // T-SQL's empty binary value; `0 x` stays a number with an alias.
      {"SELECT f(0x, 0x1F), CONVERT(VARBINARY(4), 0x), 0 x", D::TSql, D::TSql,
       "SELECT F(0x, 0x1F), CONVERT(VARBINARY(4), 0x), 0 AS x"},
      // Teradata: MOD as a function and as an operator; UPPERCASE upper-cases the value.
      {"SELECT MOD(a, b), a MOD b, CAST(c AS VARCHAR(5) UPPERCASE), d (UPPERCASE) FROM t",
       D::Teradata, D::Teradata,
       "SELECT MOD(a, b), a MOD b, UPPER(CAST(c AS VARCHAR(5))), UPPER(d) FROM t"},
      {"SELECT MOD(a, b), CAST(c AS CHAR(2) UC) FROM t", D::Teradata, D::Postgres,
       "SELECT a % b, UPPER(CAST(c AS CHAR(2))) FROM t"},
      // An operator with a star operand written as a call: the star begins its arguments.
      {"SELECT :x ~ * ^ b, POWER(*, 2), COUNT(*)", D::Postgres, D::Postgres,
       "SELECT :x ~ POWER(*, b), POWER(*, 2), COUNT(*)"},
      // A number before `.:` stays apart from the dot (`5.` would read as one number).
      {"SELECT 5 .: INT, a FROM t LIMIT 5 .: `\"e`", D::Generic, D::Generic,
       "SELECT 5 .:INT, a FROM t LIMIT 5 .:`\"e`"},
      {"SELECT 5 . 5 . 5 . F . 5 .: INT", D::Generic, D::Generic, "SELECT 5 . 5 . 5 .F.5 .:INT"},
      {"SELECT 5 . .5 . 5e, j . .5, 5 . SLEEP(5)", D::Generic, D::Generic,
       "SELECT 5 . .5 . 5e, j. .5, 5 .SLEEP(5)"},
      // A quoted method name in the target's quotes; an INTERVAL amount without a unit other
      // than a literal in parentheses (`INTERVAL @x` reads as a column and its alias).
      {"SELECT c .[b C]]T](1, 2) FROM d", D::TSql, D::TSql, "SELECT c.[b C]]T](1, 2) FROM d"},
      {"SELECT INTERVAL @ x, INTERVAL -1, INTERVAL '1 day', INTERVAL @ y COUNT(*)", D::Spark,
       D::Spark, "SELECT INTERVAL (@x), INTERVAL -1, INTERVAL '1 day', INTERVAL (@y) COUNT(*)"},
      // Drill's strings read no backslash escapes.
      {"SELECT R'it''s', R'a\\b'", D::Drill, D::Drill, "SELECT 'it''s', 'a\\b'"},
      {"SELECT CAST((1, 2) AS FREOM[]), x -> CAST((1, 2) AS INT[])", D::DuckDb, D::DuckDb,
       "SELECT CAST((1, 2) AS FREOM[]), x -> CAST((1, 2) AS INT[])"},
      // A sample size that is more than one operand (a lambda, a bare INTERVAL) in parentheses.
      {"SELECT * FROM t TABLESAMPLE BERNOULLI (~yx -> (1, 22)), u TABLESAMPLE (INTERVAL ~y)",
       D::DuckDb, D::DuckDb,
       "SELECT * FROM t TABLESAMPLE BERNOULLI ((~yx -> (1, 22)) PERCENT), u TABLESAMPLE "
       "((INTERVAL (~y)))"},
      {"SELECT * FROM t TABLESAMPLE (INTERVAL ~y), u TABLESAMPLE (-x PERCENT)", D::Spark, D::Spark,
       "SELECT * FROM t TABLESAMPLE ((INTERVAL (~y)) PERCENT) CROSS JOIN u TABLESAMPLE (-x "
       "PERCENT)"},
      // A dotted type is a user type, also where its first part names a built-in type.
      {"SELECT CAST(x AS INTERVAL .\"bI\"(1, 2)), x :> DATE.`c`(3)", D::SingleStore, D::SingleStore,
       "SELECT x :> INTERVAL.`bI`(1, 2), x :> DATE.`c`(3)"},
      {"SELECT x::date.t, x::s.t[]", D::Postgres, D::Postgres,
       "SELECT CAST(x AS date.t), CAST(x AS s.t[])"},
      // Athena's queries read backslash escapes: a backslash that would begin one is doubled, one
      // that escapes nothing is kept (`\d`).
      {R"(SELECT '\d+', 'a\\b', $$e'\$$, $$f\n$$)", D::Athena, D::Athena,
       R"(SELECT '\d+', 'a\\b', 'e''\\', 'f\\n')"},
      // Double quotes inside a backticked part of a user type are part of its name.
      {"SELECT x :> `a\"b\"c`, CAST(x AS `a(b\"`.c(1)), CAST(y AS \"d\"\"e\".f)", D::SingleStore,
       D::SingleStore, "SELECT x :> `a\"b\"c`, x :> `a(b\"`.c(1), y :> `d\"e`.f"},
      // A method name beginning with a digit: apart from the dot where such names read, quoted
      // elsewhere.
      {"SELECT a . 5b(1)", D::Spark, D::Spark, "SELECT a. 5b(1)"},
      {"SELECT a . 5b(1)", D::Spark, D::Trino, "SELECT a.\"5b\"(1)"},
      // Bytes in the form the reader takes as bytes: BigQuery's b'...', MySQL's hex literal, and
      // b"..." where a double quote opens a string (b'...' is a bit string there).
      {"SET x = b\"a'b\", y = 1", D::StarRocks, D::StarRocks, "SET x = b\"a'b\", y = 1"},
      {"SELECT b'ab'", D::BigQuery, D::StarRocks, "SELECT b\"ab\""},
      {R"(SELECT b"a\\b""c")", D::MySql, D::MySql, "SELECT x'615C622263'"},
      // A sample that names no method is written without one.
      {"SELECT a FROM t WHERE b > 1 SAMPLE 10", D::Teradata, D::Generic,
       "SELECT a FROM t WHERE b > 1 TABLESAMPLE (10 ROWS)"},
      {"SELECT a FROM t ORDER BY a TABLESAMPLE (10 PERCENT)", D::Generic, D::Generic,
       "SELECT a FROM t ORDER BY a TABLESAMPLE (10 PERCENT)"},
      // Athena doubles a raw string's backslashes that it would read as escapes.
      {R"(SELECT R'a\b', R'\d+')", D::Drill, D::Athena,
       R"(SELECT 'a\\b', '\d+')"},  // MOD written as `%` binds as the call did, inside operators
                                    // and around them.
      {"SELECT 10 * MOD(a, 3), MOD(a + 1, 3), MOD(a, 1 + b), a % MOD(b, c), MOD(a, MOD(b, c)), "
       "-MOD(a, b), MOD(a, b) + 1, MOD(a, b) = 0",
       D::Postgres, D::Postgres,
       "SELECT 10 * (a % 3), (a + 1) % 3, a % (1 + b), a % (b % c), a % (b % c), -(a % b), "
       "a % b + 1, a % b = 0"},
      {"SELECT a % MOD(b, c), MOD(a, b) ^ 2", D::MySql, D::MySql,
       "SELECT a % (b % c), (a % b) ^ 2"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.sql);
    const std::string first = check_round_trip(c.sql, c.read, c.write, false);
    if (!c.expected.empty()) {
      EXPECT_EQ(first, c.expected);
    }
  }
  // A NUL inside an untagged dollar-quoted body is not taken for the end of a tag.
  using namespace std::string_view_literals;
  EXPECT_EQ(transpile_joined("SELECT $$a\0b$$"sv, D::Postgres, D::Postgres).value(),
            "SELECT 'a\0b'"sv);
  // Read as something the writer cannot write back: refused.
  for (auto [sql, dialect] :
       {std::pair{"SELECT TOP NOT 5 FROM t", D::Generic},
        std::pair{"SELECT x: * / 2 FROM t", D::ClickHouse},
        std::pair{"SELECT a FROM t LIMIT 1 FETCH 0", D::DuckDb},
        std::pair{"SELECT TOP TIMESTAMP 2", D::Spark}, std::pair{"SELECT x ->> NOT", D::Generic},
        std::pair{"SELECT x ->> CASE", D::Generic},
        std::pair{"SELECT a FROM t FETCH LIMIT", D::Spark}, std::pair{"SET a: :b = 1", D::Generic},
        std::pair{"SELECT x:: FROM t", D::DuckDb},
        std::pair{"SELECT CAST(x AS FROM.a)", D::SingleStore},
        std::pair{"SELECT ~ * !a", D::Postgres},
        std::pair{"SELECT TOP 5 a FROM t LIMIT 3", D::Generic},
        std::pair{"SELECT TOP (5) a FROM t FETCH FIRST 2 ROWS ONLY", D::TSql},
        // Teradata samples whole numbers of rows or fractions, not both, nor expressions.
        std::pair{"SELECT a FROM t SAMPLE 10, 0.5", D::Teradata},
        std::pair{"SELECT a FROM t SAMPLE b", D::Teradata},
        std::pair{"SELECT a FROM t SAMPLE 1e2", D::Teradata},
        // A MODEL clause needs its dimensions, measures and the rules' closing parenthesis.
        std::pair{"SELECT * FROM t MODEL DIMENSION BY (y) (v[1] = 0)", D::Oracle},
        std::pair{"SELECT * FROM t MODEL DIMENSION BY (y) MEASURES (v) (v[1] = (0)", D::Oracle},
        std::pair{"SELECT * FROM t MODEL DIMENSION BY (y) MEASURES (v) RULES", D::Oracle},
        // ALL after LIMIT is no limit, so it is no FETCH count either.
        std::pair{"SELECT a FROM t FETCH ALL ~y::INT", D::Spark},
        // A cast ends a call: no window follows it.
        std::pair{"SELECT f(1)::INT OVER (PARTITION BY c)", D::Generic},
        std::pair{"SELECT f(1):> INT OVER (PARTITION BY c)", D::Generic},
        std::pair{"SELECT f(1)::?INT OVER ()", D::Generic},
        // One alias per table; a setting name is no symbol.
        std::pair{"SELECT x FROM k: t AS u", D::DuckDb},
        std::pair{"SELECT x FROM k: f(5) u", D::DuckDb}, std::pair{"SET : :c = 1", D::Generic},
        // LIMIT takes the counts FETCH takes, which it is written as where it has no LIMIT.
        std::pair{"SELECT c FROM d LIMIT 5, LIMIT", D::TSql},
        std::pair{"SELECT c FROM d LIMIT ROWS", D::Generic},
        std::pair{"FROM d LIMIT LIMIT", D::ClickHouse},
        // ALL and IF are no bare names: written first (after SELECT, LIMIT, CAST) they would
        // read as the words.
        std::pair{"SELECT CAST(ALL AS INT)", D::SingleStore},
        std::pair{"SELECT a FROM t FETCH IF::INT ONLY", D::Generic},
        std::pair{"SELECT x ->> ALL FROM t", D::Generic},
        // Nor is a dot with no name after it (it was dropped, leaving the bare word).
        std::pair{"SELECT x ->> ALL . FROM t", D::Generic},
        std::pair{"SELECT x ->> a . FROM t", D::Generic},
        // IF without THEN is no IF (its condition alone was read, the IF lost).
        std::pair{"SELECT a FROM t FETCH IF ONLY", D::Generic},
        // Numbers in a dotted setting name would merge with its dots (`5 . 5` as `5.5`).
        std::pair{"SET 5 . 5 .a = 1", D::ClickHouse}, std::pair{"SET a.5 = 1", D::Generic},
        // A dotted table function's name is written bare: a digit-led part would not read.
        std::pair{"SELECT * FROM a . \"9b\"(1, 2) t", D::SingleStore},
        // A leading plus is kept out of the tree only before what reads alone.
        std::pair{"FROM d LIMIT +LIMIT", D::ClickHouse},
        // Teradata's character and integer hex literals have no literal here; XB takes only
        // hex digits.
        std::pair{"SELECT '41'XC FROM t", D::Teradata}, std::pair{"SELECT 'FF'XI4", D::Teradata},
        std::pair{"SELECT 'GG'XB", D::Teradata},
        // Teradata forms not read yet (no tree holds them): refused, never read as other text.
        std::pair{"SELECT SUM(a) OVER (ORDER BY d RESET WHEN a < 0 ROWS UNBOUNDED PRECEDING) "
                  "FROM t",
                  D::Teradata},
        std::pair{"SELECT pd FROM t EXPAND ON p AS pd BY INTERVAL '1' MONTH", D::Teradata},
        std::pair{"SELECT p P_INTERSECT q FROM t", D::Teradata},
        std::pair{"SELECT a FROM t WHERE p CONTAINS DATE '2024-01-15'", D::Teradata},
        std::pair{"SELECT * FROM TABLE (f(t.a) RETURNS (b INTEGER)) AS d", D::Teradata}}) {
    EXPECT_FALSE(parse_sql(sql, dialect).has_value()) << sql;
  }
  // T-SQL has no LIMIT: the OFFSET/FETCH it becomes needs an ORDER BY, and only one OFFSET.
  EXPECT_EQ(check_round_trip("SELECT a FROM t LIMIT 5, 10", D::TSql, D::TSql, false),
            "SELECT a FROM t ORDER BY (SELECT NULL) OFFSET 5 ROWS FETCH NEXT 10 ROWS ONLY");
}

// A target without row-pattern matching keeps the table and marks the dropped clause.
TEST(RoundTrip, MatchRecognizeWhereUnsupported) {
  EXPECT_EQ(check_round_trip("SELECT * FROM t MATCH_RECOGNIZE (ORDER BY b PATTERN (A) DEFINE A AS "
                             "x > 0) AS m",
                             D::Snowflake, D::DuckDb, false),
            "SELECT * FROM t /* MATCH_RECOGNIZE not supported in this dialect */");
}

// Targets that read `[...]` as a quoted name get the unsupported error, never a bracket form.
struct Refused {
  const char* sql;
  D read, write;
  const char* message;
};

void expect_refused(std::span<const Refused> cases) {
  for (const Refused& c : cases) {
    auto out = transpile_joined(c.sql, c.read, c.write);
    ASSERT_FALSE(out.has_value()) << c.sql << " -> " << *out;
    EXPECT_EQ(out.error().to_string(), c.message) << c.sql;
  }
}

TEST(RoundTrip, BracketsWhereTheyReadAsNames) {
  static const Refused kCases[] = {
      {"SELECT a[1] FROM t", D::Postgres, D::Sqlite,
       "Unsupported: Subscript is not supported in sqlite"},
      {"SELECT ARRAY[1, 2]", D::Postgres, D::TSql, "Unsupported: Array is not supported in tsql"},
      {"SELECT [1, 2]", D::DuckDb, D::Exasol, "Unsupported: Array is not supported in exasol"},
      {"SELECT a[1:2] FROM t", D::DuckDb, D::Fabric,
       "Unsupported: Array slice is not supported in fabric"},
      {"SELECT a[1] FROM t", D::DuckDb, D::Tableau,
       "Unsupported: Subscript is not supported in tableau"},
  };
  expect_refused(kCases);
}

// Forms only one family reads: elsewhere they would read as something else or not at all.
TEST(RoundTrip, FormsOnlyTheirDialectReads) {
  static const Refused kCases[] = {
      // Files of a Snowflake stage, a T-SQL table variable, a script over Hive's rows.
      {"SELECT * FROM @my_stage/data/", D::Snowflake, D::Postgres,
       "Unsupported: a stage reference is not supported in postgres"},
      {"SELECT * FROM @t", D::TSql, D::Postgres,
       "Unsupported: a table variable is not supported in postgres"},
      {"SELECT TRANSFORM(a) USING 'cat' AS (x) FROM t", D::Hive, D::Postgres,
       "Unsupported: TRANSFORM ... USING is not supported in postgres"},
      {"SELECT a (TITLE 'Name') FROM t", D::Teradata, D::Postgres,
       "Unsupported: TITLE is not supported in postgres"},
      {"IF EXISTS (SELECT 1 FROM t) BEGIN DELETE FROM u END", D::TSql, D::Postgres,
       "Unsupported: T-SQL's IF statement is not supported in postgres"},
      {"IF EXISTS (SELECT 1 FROM t) BEGIN DELETE FROM u END", D::TSql, D::Generic,
       "Unsupported: T-SQL's IF statement is not supported in generic"},
      {"DROP USER IF EXISTS b@h", D::MySql, D::Postgres,
       "Unsupported: an account at a host is not supported in postgres"},
      {"SHOW GRANTS FOR 'o''b'@localhost", D::MySql, D::Snowflake,
       "Unsupported: SHOW with FOR an account is not supported in snowflake"},
      // `&&` is AND there, and there are no arrays to overlap.
      {"SELECT a && b FROM t", D::Postgres, D::MySql,
       "Unsupported: the array overlap operator && is not supported in mysql"},
      {"SELECT a && b FROM t", D::Postgres, D::TiDb,
       "Unsupported: the array overlap operator && is not supported in tidb"},
      {"SELECT a && b FROM t", D::Postgres, D::SingleStore,
       "Unsupported: the array overlap operator && is not supported in singlestore"},
      {"SELECT c FROM t LATERAL VIEW INLINE(arr) e AS b, c", D::Spark, D::Snowflake,
       "Unsupported: LATERAL VIEW of this function is not supported in snowflake"},
      // User variables would read as the absolute value of a column.
      {"SELECT a FROM t WHERE b = @v", D::TSql, D::DuckDb,
       "Unsupported: @ variable is not supported in duckdb"},
      {"SELECT X'a''b'", D::ClickHouse, D::TSql,
       "Unsupported: a hex string with other characters than hex digits is not supported in tsql"},
      // Java patterns take flags inline; a flag they have no letter for cannot be carried.
      {"SELECT RLIKE(a, 'x', 'e') FROM t", D::Snowflake, D::Spark,
       "Unsupported: REGEXP_LIKE flags other than a text of i, c, m, n, s, x is not supported in "
       "spark"},
      {"SELECT B'101'", D::Postgres, D::BigQuery,
       "Unsupported: a bit string is not supported in bigquery"},
      // PostgreSQL's geometric types: every other reader takes the names for spatial subtypes.
      {"SELECT point '(1,2)'", D::Postgres, D::MySql,
       "Unsupported: the geometric type POINT is not supported in mysql"},
      {"SELECT CAST(p AS polygon) FROM t", D::Postgres, D::CockroachDb,
       "Unsupported: the geometric type POLYGON is not supported in cockroachdb"},
      {"SELECT point '(1,2)'", D::Postgres, D::Generic,
       "Unsupported: the geometric type POINT is not supported in generic"},
      {"SELECT CAST(p AS point), polygon '((0,0),(1,1))'", D::Postgres, D::DuckDb,
       "Unsupported: the geometric type POINT is not supported in duckdb"},
      {"SELECT polygon '((0,0),(1,1))'", D::Postgres, D::Generic,
       "Unsupported: the geometric type POLYGON is not supported in generic"},
      {"SELECT X'a\\b'", D::Postgres, D::Hive,
       "Unsupported: a hex or bit string with a backslash is not supported in hive"},
      // TOP's PERCENT and WITH TIES have no LIMIT form (Oracle writes them as FETCH).
      {"SELECT TOP 5 PERCENT a FROM t", D::TSql, D::Postgres,
       "Unsupported: TOP with PERCENT or WITH TIES is not supported in postgres"},
      {"SELECT TOP 5 WITH TIES a FROM t ORDER BY a", D::TSql, D::DuckDb,
       "Unsupported: TOP with PERCENT or WITH TIES is not supported in duckdb"},
      // Teradata samples the filtered result; other targets sample the table's rows.
      {"SELECT a FROM t WHERE b > 1 SAMPLE 10", D::Teradata, D::Postgres,
       "Unsupported: SAMPLE of a query's result is not supported in postgres"},
      {"SELECT CURSOR(SELECT e FROM emp) AS c FROM dept", D::Oracle, D::Postgres,
       "Unsupported: CURSOR of a query is not supported in postgres"},
      {"SELECT * FROM t WHERE x IS OF TYPE (person_t)", D::Oracle, D::Postgres,
       "Unsupported: IS OF TYPE is not supported in postgres"},
      {"SELECT SUBSTRING(a SIMILAR 'x#\"y#\"' ESCAPE '#') FROM t", D::Postgres, D::DuckDb,
       "Unsupported: SUBSTRING with SIMILAR is not supported in duckdb"},
      {"SELECT * LIKE 'a%', * SIMILAR TO 'b' FROM t", D::DuckDb, D::Postgres,
       "Unsupported: a name pattern on a star is not supported in postgres"},
      {"SELECT a (FORMAT '9.99') FROM t", D::Teradata, D::Oracle,
       "Unsupported: FORMAT phrase is not supported in oracle"},
      // Reads of a table's past state: none in PostgreSQL, SCN and SNAPSHOT only in Oracle.
      {"SELECT * FROM t AS OF SCN 123", D::Oracle, D::Postgres,
       "Unsupported: AS OF is not supported in postgres"},
      {"SELECT * FROM t AS OF TIMESTAMP SYSTIMESTAMP - 1", D::Oracle, D::DuckDb,
       "Unsupported: AS OF is not supported in duckdb"},
      {"SELECT * FROM t AS OF SNAPSHOT 'x'", D::Oracle, D::TSql,
       "Unsupported: AS OF SNAPSHOT is not supported in tsql"},
      // A CONVERT style of numbers, or of dates into a type without a format model.
      {"SELECT a FROM t WHERE b = $1", D::Postgres, D::Spark,
       "Unsupported: $1 parameter is not supported in spark"},
      {"SELECT TRUNC(d, 'HH') FROM t", D::Oracle, D::MySql,
       "Unsupported: DATE_TRUNC to 'hour' is not supported in mysql"},
      {"SELECT CONVERT(VARCHAR(10), x, 1)", D::TSql, D::Redshift,
       "Unsupported: CONVERT with this style is not supported in redshift"},
      {"SELECT CONVERT(INT, x, 112)", D::TSql, D::Postgres,
       "Unsupported: CONVERT with this style is not supported in postgres"},
      {"SELECT REGEXP_LIKE(a, 'x') FROM t", D::Snowflake, D::BigQuery,
       "Unsupported: REGEXP_LIKE of the whole text is not supported in bigquery"},
      {"SELECT CONVERT(VARCHAR(10), d, 112)", D::TSql, D::Snowflake,
       "Unsupported: CONVERT with this style is not supported in snowflake"},
      // Periods DATE_TRUNC has no unit for: centuries (DuckDB's begin a year early), weeks
      // starting on the weekday of January 1, the session's first day of the week.
      {"SELECT TRUNC(d, 'CC') FROM t", D::Oracle, D::DuckDb,
       "Unsupported: TRUNC of a date to 'CC' is not supported in duckdb"},
      {"SELECT TRUNC(d, 'WW') FROM t", D::Oracle, D::Postgres,
       "Unsupported: TRUNC of a date to 'WW' is not supported in postgres"},
      {"SELECT TRUNC(d, 'day') FROM t", D::Snowflake, D::Postgres,
       "Unsupported: TRUNC of a date to 'day' is not supported in postgres"},
      {"SELECT DATE_TRUNC('second', d) FROM t", D::DuckDb, D::Oracle,
       "Unsupported: DATE_TRUNC to 'second' is not supported in oracle"},
      // DuckDB's brace literals where braces read as something else or not at all.
      {"SELECT {'a': 1} AS s FROM t", D::DuckDb, D::Sqlite,
       "Unsupported: a struct literal in braces is not supported in sqlite"},
      {"SELECT {'a': 1}.a FROM t", D::DuckDb, D::Postgres,
       "Unsupported: a struct literal in braces is not supported in postgres"},
      {"SELECT {'a': 1} FROM t", D::DuckDb, D::Trino,
       "Unsupported: a struct literal in braces is not supported in trino"},
      {"SELECT {'my field': 1} FROM t", D::DuckDb, D::BigQuery,
       "Unsupported: a struct literal in braces with this field name is not supported in bigquery"},
      {"SELECT MAP {'k': 1} FROM t", D::DuckDb, D::MySql,
       "Unsupported: a MAP literal in braces is not supported in mysql"},
      {"SELECT {'a': 1, 'b': 'x'} AS s", D::DuckDb, D::ClickHouse,
       "Unsupported: a struct literal in braces is not supported in clickhouse"},
      {"SELECT STR_TO_MAP(s, '|', '=') FROM t", D::Spark, D::DuckDb,
       "Unsupported: STR_TO_MAP with these delimiters is not supported in duckdb"},
      // Past states of system-versioned tables; BigQuery has AS OF only.
      {"SELECT * FROM t FOR SYSTEM_TIME AS OF '2024-01-01'", D::TSql, D::DuckDb,
       "Unsupported: FOR SYSTEM_TIME AS OF is not supported in duckdb"},
      {"SELECT * FROM t FOR SYSTEM_TIME AS OF '2024-01-01'", D::TSql, D::Sqlite,
       "Unsupported: FOR SYSTEM_TIME AS OF is not supported in sqlite"},
      {"SELECT * FROM t FOR SYSTEM_TIME BETWEEN '2024-01-01' AND '2024-02-01'", D::TSql,
       D::BigQuery, "Unsupported: FOR SYSTEM_TIME is not supported in bigquery"},
      // Sampling and pivots where the target has none, the object UNPIVOT outside Redshift.
      {"SELECT * FROM t TABLESAMPLE (10 PERCENT)", D::MySql, D::MySql,
       "Unsupported: TABLESAMPLE is not supported in mysql"},
      {"SELECT * FROM t SAMPLE 10", D::Teradata, D::MySql,
       "Unsupported: TABLESAMPLE is not supported in mysql"},
      {"SELECT * FROM t USING SAMPLE 10", D::DuckDb, D::Sqlite,
       "Unsupported: TABLESAMPLE is not supported in sqlite"},
      {"SELECT * FROM t PIVOT(SUM(v) FOR k IN (1, 2))", D::Snowflake, D::Postgres,
       "Unsupported: PIVOT is not supported in postgres"},
      {"SELECT * FROM t UNPIVOT(v FOR k IN (a, b))", D::Snowflake, D::Trino,
       "Unsupported: UNPIVOT is not supported in trino"},
      {"SELECT * FROM t AS c, UNPIVOT c.v AS x AT y", D::Redshift, D::Postgres,
       "Unsupported: UNPIVOT is not supported in postgres"},
      {"SELECT * FROM t AS c, UNPIVOT c.v AS x AT y", D::Redshift, D::Snowflake,
       "Unsupported: UNPIVOT of an object's attributes is not supported in snowflake"},
      // Three double quotes open a string there.
      {"SELECT `\"a` FROM t", D::MySql, D::Postgres,
       "Unsupported: a quoted name beginning with a double quote is not supported in postgres"},
      {"SELECT a FROM t SAMPLE 1/3", D::ClickHouse, D::Postgres,
       "Unsupported: a sample size as a ratio is not supported in postgres"},
      // Where ClickHouse's sample starts has no counterpart: without it another share is read.
      {"SELECT a FROM t SAMPLE 0.1 OFFSET 0.5", D::ClickHouse, D::DuckDb,
       "Unsupported: a sample OFFSET is not supported in duckdb"},
      {"SELECT a FROM t SAMPLE 0.1 OFFSET 0.5", D::ClickHouse, D::Teradata,
       "Unsupported: a sample OFFSET is not supported in teradata"},
      {"SELECT * FROM t USING SAMPLE 10 PERCENT (bernoulli, 42)", D::DuckDb, D::ClickHouse,
       "Unsupported: a repeatable sample is not supported in clickhouse"},
      {"SELECT * FROM t TABLESAMPLE (n PERCENT)", D::Teradata, D::Teradata,
       "Unsupported: a sample size in PERCENT is not supported in teradata"},
      {"SELECT * FROM t TABLESAMPLE (x -> 1)", D::Teradata, D::Teradata,
       "Unsupported: a sample size other than a number is not supported in teradata"},
      // Teradata's SAMPLE: row counts where only percentages read, several sizes, the sample of
      // a filtered, grouped or ordered result where only a table or the FROM rows are sampled.
      {"SELECT a FROM t SAMPLE 10", D::Teradata, D::Postgres,
       "Unsupported: a sample of a number of rows is not supported in postgres"},
      {"SELECT a FROM t SAMPLE 10", D::Teradata, D::BigQuery,
       "Unsupported: a sample of a number of rows is not supported in bigquery"},
      {"SELECT a FROM t USING SAMPLE 5", D::DuckDb, D::Trino,
       "Unsupported: a sample of a number of rows is not supported in trino"},
      {"SELECT a FROM t SAMPLE 0.25, 0.5", D::Teradata, D::Snowflake,
       "Unsupported: SAMPLE of several sizes is not supported in snowflake"},
      {"SELECT a FROM t WHERE b > 1 SAMPLE 10", D::Teradata, D::DuckDb,
       "Unsupported: SAMPLE of a query's result is not supported in duckdb"},
      {"SELECT MAX(a) FROM t SAMPLE 0.5", D::Teradata, D::TSql,
       "Unsupported: SAMPLE of a query's result is not supported in tsql"},
      {"SELECT a FROM t SAMPLE 10 ORDER BY a", D::Teradata, D::Spark,
       "Unsupported: SAMPLE of a query's result is not supported in spark"},
      {"SELECT a FROM t WHERE b > 1 USING SAMPLE 10", D::DuckDb, D::Teradata,
       "Unsupported: SAMPLE of a query's result is not supported in teradata"},
      // User-defined operators: other readers split them into other operators.
      {"SELECT * FROM t MODEL DIMENSION BY (y) MEASURES (v) (v[1] = 0)", D::Oracle, D::Postgres,
       "Unsupported: MODEL is not supported in postgres"},
      {"SELECT a OPERATOR(s.+) b FROM t", D::Postgres, D::Trino,
       "Unsupported: OPERATOR() is not supported in trino"},
      {"SELECT OPERATOR(s.-) a FROM t", D::Postgres, D::DuckDb,
       "Unsupported: the operator OPERATOR(s.-) is not supported in duckdb"},
      {"SELECT a @@@ b FROM t", D::Postgres, D::DuckDb,
       "Unsupported: the operator @@@ is not supported in duckdb"},
      {"SELECT a !=- b FROM t", D::Postgres, D::Generic,
       "Unsupported: the operator !=- is not supported in generic"},
      {"GRANT SELECT ON t TO 'app'@'localhost'", D::MySql, D::Postgres,
       "Unsupported: an account with a host is not supported in postgres"},
      {"SELECT a FROM t SAMPLE WITH REPLACEMENT 0.1", D::Teradata, D::Postgres,
       "Unsupported: SAMPLE WITH REPLACEMENT or RANDOMIZED ALLOCATION is not supported in "
       "postgres"},
      {"SELECT RANK(b DESC) FROM t", D::Teradata, D::Snowflake,
       "Unsupported: RANK with sort arguments is not supported in snowflake"},
      // INSTR's occurrence count: LOCATE and ClickHouse's POSITION have none.
      {"SELECT INSTR(s, 'a', 1, 2) FROM t", D::Oracle, D::ClickHouse,
       "Unsupported: a position search with an occurrence is not supported in clickhouse"},
      {"SELECT INSTR(s, 'a', 1, 2) FROM t", D::Oracle, D::MySql,
       "Unsupported: a position search with an occurrence is not supported in mysql"},
      {"SELECT INSTR(s, 'a', 1, 2) FROM t", D::Oracle, D::Postgres,
       "Unsupported: a position search with an occurrence is not supported in postgres"},
      {"SELECT INSTR(s, 'a', 1, 2) FROM t", D::Oracle, D::Snowflake,
       "Unsupported: a position search with an occurrence is not supported in snowflake"},
      {"SELECT INSTR(s, 'a', 1, 2) FROM t", D::Oracle, D::TSql,
       "Unsupported: a position search with an occurrence is not supported in tsql"},
      {"SELECT INSTR(s, 'a', 1, 2) FROM t", D::Oracle, D::Sqlite,
       "Unsupported: a position search with an occurrence is not supported in sqlite"},
      {"SELECT INSTR(s, 'a', 2, 2) FROM t", D::Oracle, D::Trino,
       "Unsupported: a position search with an occurrence is not supported in trino"},
      {"SELECT a <-> b FROM t", D::Postgres, D::MySql,
       "Unsupported: a vector distance is not supported in mysql"},
      {"SELECT UNIX_TO_TIME(ts, 2)", D::Generic, D::Fabric,
       "Unsupported: UNIX_TO_TIME of this scale is not supported in fabric"},
      {"SELECT m!PREDICT(x) FROM t", D::Snowflake, D::BigQuery,
       "Unsupported: a model's attribute (!) is not supported in bigquery"},
      {"SELECT arraySum(a) FROM t", D::ClickHouse, D::Postgres,
       "Unsupported: arraySum is not supported in postgres"},
      {"SELECT STR_TO_MAP(s) FROM t", D::Spark, D::Postgres,
       "Unsupported: STR_TO_MAP is not supported in postgres"},
      {"SELECT STR_TO_MAP(s, ',', '=') FROM t", D::Spark, D::Snowflake,
       "Unsupported: STR_TO_MAP is not supported in snowflake"},
      // An aggregate's state only DuckDB returns; elsewhere the word reads as a name.
      {"SELECT SUM(x) EXPORT_STATE FROM t", D::DuckDb, D::Postgres,
       "Unsupported: EXPORT_STATE is not supported in postgres"},
      // Whether the difference counts days or is already an interval depends on the operands.
      {"SELECT (d2 - d1) DAY(4) FROM t", D::Teradata, D::Postgres,
       "Unsupported: an interval qualifier after a datetime difference is not supported in "
       "postgres"},
      {"SELECT (d2 - d1) DAY(4) FROM t", D::Teradata, D::Generic,
       "Unsupported: an interval qualifier after a datetime difference is not supported in "
       "generic"},
      {"SELECT a FROM t WHERE a (NOT CASESPECIFIC) = 'x'", D::Teradata, D::Snowflake,
       "Unsupported: CASESPECIFIC is not supported in snowflake"},
      {"SELECT CAST(a AS VARCHAR(5) CASESPECIFIC) FROM t", D::Teradata, D::Generic,
       "Unsupported: CASESPECIFIC is not supported in generic"},
      {"SELECT SUM(x) EXPORT_STATE FROM t", D::DuckDb, D::Generic,
       "Unsupported: EXPORT_STATE is not supported in generic"},
      // The generic reader takes none of these either.
      {"SELECT a (TITLE 'Name') FROM t", D::Teradata, D::Generic,
       "Unsupported: TITLE is not supported in generic"},
      {"SELECT d (FORMAT 'YYYYMMDD') (CHAR(8)) FROM t", D::Teradata, D::Generic,
       "Unsupported: FORMAT phrase is not supported in generic"},
      {"SELECT a FROM t SAMPLE WITH REPLACEMENT 10", D::Teradata, D::Generic,
       "Unsupported: SAMPLE WITH REPLACEMENT or RANDOMIZED ALLOCATION is not supported in "
       "generic"},
      {"SELECT RANK(b DESC) FROM t", D::Teradata, D::Generic,
       "Unsupported: RANK with sort arguments is not supported in generic"},
      {"SELECT * EXCLUDE (c) ILIKE 'a%' FROM t", D::DuckDb, D::Generic,
       "Unsupported: a name pattern on a star is not supported in generic"},
      {"SELECT a FROM t FOR JSON PATH", D::TSql, D::Postgres,
       "Unsupported: FOR JSON is not supported in postgres"},
      // PostgreSQL reads `@v` as the absolute value of v.
      {"SELECT a FROM t WHERE b = @v", D::TSql, D::Postgres,
       "Unsupported: @ variable is not supported in postgres"},
      {"SELECT @-@ p FROM t", D::Postgres, D::Trino,
       "Unsupported: the operator @-@ is not supported in trino"},
      // ClickHouse reads `a ? b` as its conditional.
      {"SELECT a ? 'k' FROM t", D::Postgres, D::ClickHouse,
       "Unsupported: the operator ? is not supported in clickhouse"},
      // SingleStore's `x :> T` is no interval unit there.
      {"SELECT INTERVAL 1 CAST(x AS INT)", D::SingleStore, D::SingleStore,
       "Unsupported: a cast as an interval unit is not supported in singlestore"},
      // Without NORMALIZE the rows are not merged; the other forms have no reader elsewhere.
      {"SELECT NORMALIZE a, pd FROM t", D::Teradata, D::Postgres,
       "Unsupported: NORMALIZE is not supported in postgres"},
      {"SELECT SESSION, a FROM t", D::Teradata, D::Postgres,
       "Unsupported: Teradata's SESSION is not supported in postgres"},
      {"SELECT TRANSLATE(b USING LATIN_TO_UNICODE) FROM t", D::Teradata, D::Generic,
       "Unsupported: TRANSLATE ... USING is not supported in generic"},
      {"SELECT * APPLY(sum) FROM t", D::ClickHouse, D::DuckDb,
       "Unsupported: APPLY is not supported in duckdb"},
  };
  expect_refused(kCases);
}

// The LOCKING modifier means nothing to other readers, so it is refused for them.
TEST(RoundTrip, LockingModifierOnlyForTeradata) {
  auto out = transpile_joined("LOCKING ROW FOR ACCESS SELECT a FROM t", D::Teradata, D::Postgres);
  ASSERT_FALSE(out.has_value()) << *out;
  EXPECT_EQ(out.error().to_string(),
            "Unsupported: LockingProperty statement is not supported in postgres");
}

std::vector<std::filesystem::path> fixture_queries(std::string_view set) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(QUENLITH_FIXTURE_DIR) / set / "queries"))
    files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every TPC query that the generic dialect reads is written idempotently in each target.
TEST(RoundTrip, TpcQueries) {
  size_t checked = 0;
  for (std::string_view set : {"tpch", "tpcds"}) {
    for (const auto& file : fixture_queries(set)) {
      const std::string sql = read_file(file);
      if (!parse_sql(sql, D::Generic)) continue;  // the parser's own tests cover what it rejects
      for (D target : {D::Generic, D::Postgres, D::Snowflake, D::DuckDb, D::BigQuery, D::TSql,
                       D::MySql, D::Spark}) {
        SCOPED_TRACE(file.filename().string() + " -> " + std::string(dialect_name(target)));
        check_round_trip(sql, D::Generic, target, /*same_tree=*/false);
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 0u);
}

// Pretty output reads back to the same query: its compact text equals the original's.
TEST(RoundTrip, PrettyTpcQueries) {
  for (std::string_view set : {"tpch", "tpcds"}) {
    for (const auto& file : fixture_queries(set)) {
      auto statements = parse_sql(read_file(file), D::Generic);
      if (!statements) continue;
      for (const ast::Expression& statement : *statements) {
        SCOPED_TRACE(file.filename().string());
        auto pretty = generate_sql_generic(statement);
        ASSERT_TRUE(pretty.has_value());
        auto reread = parse_sql(*pretty, D::Generic);
        ASSERT_TRUE(reread.has_value()) << *pretty;
        ASSERT_EQ(reread->size(), 1u);
        EXPECT_EQ(generate_sql(reread->front(), D::Generic), generate_sql(statement, D::Generic));
      }
    }
  }
}

TEST(Pretty, Layout) {
  auto statement = parse_one(
      "WITH c AS (SELECT 1 AS x) SELECT a, b FROM t JOIN u ON t.id = u.id AND t.k = u.k "
      "WHERE a > 1 AND b < 2 GROUP BY a, b ORDER BY a",
      D::Generic);
  ASSERT_TRUE(statement.has_value());
  EXPECT_EQ(generate_sql_generic(*statement).value(),
            "WITH c AS (\n"
            "  SELECT\n"
            "    1 AS x\n"
            ")\n"
            "SELECT\n"
            "  a,\n"
            "  b\n"
            "FROM t\n"
            "JOIN u\n"
            "  ON t.id = u.id\n"
            "  AND t.k = u.k\n"
            "WHERE\n"
            "  a > 1\n"
            "  AND b < 2\n"
            "GROUP BY\n"
            "  a, b\n"
            "ORDER BY\n"
            "  a;");
}

}  // namespace roundtrip_test
}  // namespace tessoran
