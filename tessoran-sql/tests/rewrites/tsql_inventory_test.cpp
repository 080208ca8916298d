// The T-SQL and Fabric rule inventory: every rule of the T-SQL node transform, call rewrite and
// projection naming, and of Fabric's own node and type rules over them, written as SQL in a
// dialect that has the form, with the target's output. Rows already in tsql_test.cpp and
// fabric_test.cpp are not repeated here. A call with another argument count than its rule takes
// stays as written. Rows with a comment differ on purpose from a plain reading of the rule.
//
// Rules no SQL text reaches, and why:
// - the `Cte` rule met as a node of its own: every CTE is reached through its SELECT's WITH
//   clause, which names the projections first;
// - an `Aliases` projection and the literal kinds no T-SQL projection is read as (byte, bit,
//   triple-quoted and dollar strings): named by the same table as the rows below.
// Written otherwise on purpose: ARRAY_AGG and ARRAY_TO_STRING are refused rather than written
// as STRING_AGG, which joins text instead of building an array and takes no call without a
// separator; EXPLODE and UNNEST become OPENJSON in FROM only, as a select list takes no rows.
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace tsql_inventory_test {

// Node rules: operators, queries, types, aggregates and the one-function nodes.
TEST(TsqlRuleInventory, Nodes) {
  const Case cases[] = {
      {"SELECT 1 FROM t WHERE x IS FALSE OR y IS NOT TRUE", D::Postgres, D::TSql,
       "SELECT 1 FROM t WHERE x = 0 OR (y IS NULL OR y <> 1)"},
      {"CREATE VIEW db.s.v AS SELECT 1 AS a", D::TSql, D::TSql, "CREATE VIEW s.v AS SELECT 1 AS a"},
      {"DROP VIEW db.s.v", D::TSql, D::TSql, "DROP VIEW s.v"},
      {"SELECT SAFE_CAST(x AS INT64), TRY_CAST(y AS INT)", D::BigQuery, D::TSql,
       "SELECT TRY_CAST(x AS BIGINT), TRY_CAST(y AS INTEGER)"},
      // STRING_AGG has no default separator: GROUP_CONCAT's comma and LISTAGG's empty text.
      {"SELECT GROUP_CONCAT(x), LISTAGG(x)", D::Generic, D::TSql,
       "SELECT STRING_AGG(x, ','), STRING_AGG(x, '')"},
      {"SELECT GROUP_CONCAT(x SEPARATOR ';')", D::MySql, D::TSql, "SELECT STRING_AGG(x, ';')"},
      {"SELECT CHR(65), REPEAT(s, 3), NVL(a, b)", D::Oracle, D::TSql,
       "SELECT CHAR(65), REPLICATE(s, 3), ISNULL(a, b)"},
      {"SELECT IF(c, x, y), IF(c, x)", D::MySql, D::TSql, "SELECT IIF(c, x, y), IIF(c, x, NULL)"},
      {"SELECT * FROM UNNEST(a)", D::Postgres, D::TSql, "SELECT * FROM OPENJSON(a)"},
      {"SELECT RAND(), UUID()", D::Generic, D::TSql, "SELECT RAND(), NEWID()"},
      // T-SQL writes IDENTITY without parentheses or with both seed and increment.
      {"CREATE TABLE t (a INT AUTO_INCREMENT)", D::MySql, D::TSql,
       "CREATE TABLE t (a INTEGER IDENTITY)"},
      {"SELECT LAST_DAY(d)", D::Snowflake, D::TSql, "SELECT EOMONTH(d)"},
      {"SELECT DATEADD(month, n, d), DATEDIFF(hour, a, b)", D::Snowflake, D::TSql,
       "SELECT DATEADD(MONTH, n, d), DATEDIFF(HOUR, a, b)"},
  };
  check_all(cases);
}

// JSON: values, queries (which drop scalars in T-SQL) and variant paths.
TEST(TsqlRuleInventory, Json) {
  const Case cases[] = {
      {"SELECT JSON_VALUE(j, '$.a')", D::Postgres, D::TSql, "SELECT JSON_VALUE(j, '$.a')"},
      // Another dialect's JSON_QUERY yields scalars too: JSON_VALUE takes those.
      {"SELECT JSON_QUERY(j, '$.a')", D::Postgres, D::TSql,
       "SELECT ISNULL(JSON_QUERY(j, '$.a'), JSON_VALUE(j, '$.a'))"},
      {"SELECT JSON_QUERY(j, '$.a')", D::Trino, D::Fabric,
       "SELECT ISNULL(JSON_QUERY(j, '$.a'), JSON_VALUE(j, '$.a'))"},
      // T-SQL's own JSON_QUERY keeps its meaning.
      {"SELECT JSON_QUERY(j, '$.a'), JSON_QUERY(j)", D::TSql, D::TSql,
       "SELECT JSON_QUERY(j, '$.a'), JSON_QUERY(j, '$')"},
      {"SELECT JSON_QUERY(j, '$.a')", D::Fabric, D::TSql, "SELECT JSON_QUERY(j, '$.a')"},
      {"SELECT v:a.b, v:c", D::Snowflake, D::TSql,
       "SELECT ISNULL(JSON_QUERY(v, '$.a.b'), JSON_VALUE(v, '$.a.b')), "
       "ISNULL(JSON_QUERY(v, '$.c'), JSON_VALUE(v, '$.c'))"},
      {"SELECT GET_PATH(v, '$.a'), GET_PATH(v, p), GET_PATH(v)", D::Generic, D::TSql,
       "SELECT ISNULL(JSON_QUERY(v, '$.a'), JSON_VALUE(v, '$.a')), "
       "ISNULL(JSON_QUERY(v, p), JSON_VALUE(v, p)), GET_PATH(v)"},
      // JSON_EXTRACT yields objects and arrays too, which JSON_VALUE alone gives as NULL.
      {"SELECT JSON_EXTRACT(j, '$.a'), JSON_EXTRACT_SCALAR(j, '$.b'), PARSE_JSON(a, b)", D::Generic,
       D::TSql,
       "SELECT ISNULL(JSON_QUERY(j, '$.a'), JSON_VALUE(j, '$.a')), JSON_VALUE(j, '$.b'), "
       "PARSE_JSON(a, b)"},
      {"SELECT JSON_EXTRACT(j, '$.a')", D::MySql, D::TSql,
       "SELECT ISNULL(JSON_QUERY(j, '$.a'), JSON_VALUE(j, '$.a'))"},
      // JSON_PATH_EXISTS gives 1 or 0, T-SQL's truth values.
      {"SELECT a FROM t WHERE JSON_EXISTS(j, '$.a.b[0]')", D::Oracle, D::TSql,
       "SELECT a FROM t WHERE JSON_PATH_EXISTS(j, '$.a.b[0]') <> 0"},
      {"SELECT JSON_EXISTS(j, '$.a')", D::Postgres, D::Fabric, "SELECT JSON_PATH_EXISTS(j, '$.a')"},
  };
  check_all(cases);
  const Refusal refused[] = {
      {"SELECT JSON_EXISTS(j, '$.a?(@ > 1)')", D::Oracle, D::TSql,
       "Unsupported: JSON_EXISTS with this path is not supported in tsql"},
      // Refusals of the T-SQL rules name the target written for.
      {"SELECT JSON_EXISTS(j, p)", D::Oracle, D::Fabric,
       "Unsupported: JSON_EXISTS with this path is not supported in fabric"},
  };
  check_all(refused);
}

// STRING_AGG: an order after the call without NULLS clauses (T-SQL sorts NULLs first), and no
// DISTINCT.
TEST(TsqlRuleInventory, StringAggregation) {
  const Case cases[] = {
      {"SELECT STRING_AGG(x, ',' ORDER BY y)", D::Postgres, D::TSql,
       "SELECT STRING_AGG(x, ',') WITHIN GROUP (ORDER BY CASE WHEN y IS NULL THEN 1 ELSE 0 END, "
       "y)"},
      {"SELECT STRING_AGG(x, ',' ORDER BY y DESC)", D::MySql, D::Fabric,
       "SELECT STRING_AGG(x, ',') WITHIN GROUP (ORDER BY y DESC)"},
  };
  check_all(cases);
  const Refusal refused[] = {
      {"SELECT STRING_AGG(DISTINCT x, ',')", D::Postgres, D::TSql,
       "Unsupported: STRING_AGG with DISTINCT is not supported in tsql"},
      {"SELECT LISTAGG(DISTINCT x, ',')", D::Snowflake, D::Fabric,
       "Unsupported: STRING_AGG with DISTINCT is not supported in fabric"},
      {"SELECT GROUP_CONCAT(DISTINCT x)", D::MySql, D::TSql,
       "Unsupported: STRING_AGG with DISTINCT is not supported in tsql"},
  };
  check_all(refused);
}

// The call table and the calls that change shape.
TEST(TsqlRuleInventory, Calls) {
  const Case cases[] = {
      {"SELECT ln(x), nvl(a, b), NVL(a, b, c)", D::Generic, D::TSql,
       "SELECT LOG(x), ISNULL(a, b), COALESCE(a, b, c)"},
      {"SELECT ceiling(x), length(s, 1)", D::Generic, D::TSql, "SELECT CEILING(x), LENGTH(s, 1)"},
      {"SELECT SPLIT(s, ','), SUBSTR(s, 1, 2), INSERT(s, 1, 2, 'x')", D::Generic, D::TSql,
       "SELECT STRING_SPLIT(s, ','), SUBSTRING(s, 1, 2), STUFF(s, 1, 2, 'x')"},
      {"SELECT POSITION('a', s)", D::Generic, D::TSql, "SELECT CHARINDEX('a', s)"},
      {"SELECT TO_DATE(s), TO_TIMESTAMP(s)", D::Generic, D::TSql, "SELECT CONVERT(s), CONVERT(s)"},
      {"SELECT STDDEV_SAMP(x), STDDEV_POP(x), VAR_SAMP(x)", D::Generic, D::TSql,
       "SELECT STDEV(x), STDEVP(x), VAR(x)"},
      {"SELECT CHARINDEX('a', s), STRING_AGG(x, ',')", D::TSql, D::TSql,
       "SELECT CHARINDEX('a', s), STRING_AGG(x, ',')"},
      {"SELECT CURRENT_TIMESTAMP(), CURRENT_DATE()", D::Generic, D::TSql,
       "SELECT GETDATE(), CAST(GETDATE() AS DATE)"},
      {"SELECT SUSER_NAME(), SUSER_SNAME(), SYSTEM_USER()", D::Generic, D::TSql,
       "SELECT CURRENT_USER, CURRENT_USER, CURRENT_USER"},
      {"SELECT DATEADD(day, 1, d), DATEDIFF(day, a, b), DATE_ADD(month, 1, d)", D::TSql, D::TSql,
       "SELECT DATEADD(DAY, 1, d), DATEDIFF(DAY, a, b), DATEADD(MONTH, 1, d)"},
      {"SELECT DATETRUNC(month, d)", D::TSql, D::TSql, "SELECT DATETRUNC(MONTH, d)"},
      {"SELECT EXTRACT(YEAR FROM d)", D::Postgres, D::TSql, "SELECT DATEPART(YEAR, d)"},
      // Digests as the lower-case hex text the other dialects give, not HASHBYTES' bytes.
      {"SELECT MD5(s), SHA1(s), SHA(s)", D::MySql, D::TSql,
       "SELECT LOWER(CONVERT(VARCHAR(32), HASHBYTES('MD5', s), 2)), "
       "LOWER(CONVERT(VARCHAR(40), HASHBYTES('SHA1', s), 2)), "
       "LOWER(CONVERT(VARCHAR(40), HASHBYTES('SHA1', s), 2))"},
      {"SELECT SHA2(s, 512), SHA2(s, 0)", D::Spark, D::Fabric,
       "SELECT LOWER(CONVERT(VARCHAR(128), HASHBYTES('SHA2_512', s), 2)), "
       "LOWER(CONVERT(VARCHAR(64), HASHBYTES('SHA2_256', s), 2))"},
      // Typed calls in T-SQL's terms; WEEKOFYEAR counts ISO weeks.
      {"SELECT WEEKOFYEAR(d), HOUR(ts), SECOND(ts), QUARTER(d), YEAR(d)", D::Generic, D::TSql,
       "SELECT DATEPART(ISO_WEEK, d), DATEPART(HOUR, ts), DATEPART(SECOND, ts), "
       "DATEPART(QUARTER, d), YEAR(d)"},
      {"SELECT ANY_VALUE(s), COUNT_IF(i > 1), APPROX_DISTINCT(s), LOG(x)", D::Generic, D::TSql,
       "SELECT MAX(s), SUM(CASE WHEN i > 1 THEN 1 ELSE 0 END), APPROX_COUNT_DISTINCT(s), "
       "LOG10(x)"},
  };
  check_all(cases);
  // T-SQL has no arrays: the calls over them are refused, not written as string aggregation.
  const Refusal refusals[] = {
      {"SELECT ARRAY_AGG(i)", D::Generic, D::TSql,
       "Unsupported: ARRAY_AGG is not supported in tsql"},
      // FORMAT takes a .NET pattern: a call without one has no FORMAT form.
      {"SELECT TO_CHAR(x)", D::Generic, D::TSql,
       "Unsupported: TO_CHAR with this format is not supported in tsql"},
      {"SELECT DATE_FORMAT(x)", D::Generic, D::TSql,
       "Unsupported: DATE_FORMAT with this format is not supported in tsql"},
      {"SELECT ARRAY_TO_STRING(arr, ',')", D::Postgres, D::Fabric,
       "Unsupported: ARRAY_TO_STRING is not supported in fabric"},
      {"SELECT SHA2(s, 384)", D::Spark, D::TSql,
       "Unsupported: SHA2 of another length than 256 or 512 is not supported in tsql"},
      {"SELECT CONTAINS(s, 'a')", D::Generic, D::TSql,
       "Unsupported: CONTAINS is not supported in tsql"},
      {"SELECT DAYOFWEEK(d)", D::Generic, D::Fabric,
       "Unsupported: DAY_OF_WEEK is not supported in fabric"},
      // OPENJSON gives rows only as a FROM item.
      {"SELECT EXPLODE(a)", D::Spark, D::TSql,
       "Unsupported: EXPLODE or UNNEST in a select list is not supported in tsql"},
      // T-SQL has no LATERAL: only a derived table becomes an APPLY.
      {"SELECT u.x FROM t CROSS JOIN LATERAL UNNEST(t.arr) AS u(x)", D::Postgres, D::TSql,
       "Unsupported: LATERAL is not supported in tsql"},
  };
  check_all(refusals);
}

// Names given to the unnamed projections of a derived table or CTE without a column list.
TEST(TsqlRuleInventory, ProjectionNames) {
  const Case cases[] = {
      // COUNT is read as a node of its own, not a call: named like other expressions.
      {"SELECT * FROM (SELECT 1.5, x'0A', N'n', TRUE, col, t.amount, count(x), a + b, "
       "CAST(c AS INT)) AS d",
       D::Generic, D::TSql,
       "SELECT * FROM (SELECT 1.5 AS [1.5], 0x0A AS [0x0A], N'n' AS [N'n'], 1 AS [1], "
       "col AS [col], t.amount AS [amount], COUNT(x) AS [_col_0], a + b AS [_col_0], "
       "CAST(c AS INTEGER) AS [_col_0]) AS d"},
      {"SELECT * FROM (SELECT a AS x, * FROM t) AS d", D::Generic, D::TSql,
       "SELECT * FROM (SELECT a AS x, * FROM t) AS d"},
      {"WITH c AS (SELECT 1 INTERSECT SELECT 2) SELECT * FROM c", D::Generic, D::TSql,
       "WITH c AS (SELECT 1 AS [1] INTERSECT SELECT 2) SELECT * FROM c"},
      {"SELECT * FROM (SELECT 1 EXCEPT SELECT 2) AS d", D::Generic, D::TSql,
       "SELECT * FROM (SELECT 1 AS [1] EXCEPT SELECT 2) AS d"},
  };
  check_all(cases);
}

// Fabric's own rules: CREATE TABLE columns, precisions, decimals and the custom type names.
TEST(FabricRuleInventory, Types) {
  const Case cases[] = {
      {"CREATE TABLE t (a TIME, b TIMESTAMP(2) WITH TIME ZONE, c DECIMAL, d UUID, e JSON)",
       D::Postgres, D::Fabric,
       "CREATE TABLE t (a TIME(6), b DATETIME2(2), c DECIMAL, d UNIQUEIDENTIFIER, e VARCHAR)"},
      {"CREATE TABLE t (a SMALLDATETIME, b DATETIME2, c TIME(3), d SMALLMONEY, e NCHAR, "
       "f NUMERIC(8), g NUMERIC, h SQL_VARIANT, i NVARCHAR(20))",
       D::TSql, D::Fabric,
       "CREATE TABLE t (a DATETIME2(6), b DATETIME2(6), c TIME(3), d DECIMAL, e CHAR, "
       "f DECIMAL(8), g DECIMAL, h SQL_VARIANT, i VARCHAR(20))"},
      {"SELECT CAST(a AS TIMESTAMPTZ), CAST(b AS TIMESTAMPNTZ)", D::Snowflake, D::Fabric,
       "SELECT CAST(a AS DATETIME2(6)), CAST(b AS DATETIME2(6))"},
      {"SELECT CAST(a AS VARIANT), CAST(b AS UTINYINT)", D::Snowflake, D::Fabric,
       "SELECT CAST(a AS SQL_VARIANT), CAST(b AS SMALLINT)"},
      {"SELECT CAST(x AS TIMESTAMP) AT TIME ZONE 'UTC'", D::Postgres, D::Fabric,
       "SELECT CAST(x AS DATETIME2(6)) AT TIME ZONE 'UTC'"},
      {"SELECT UNIX_TO_TIME()", D::Generic, D::Fabric, "SELECT UNIX_TO_TIME()"},
  };
  check_all(cases);
}

}  // namespace tsql_inventory_test
}  // namespace tessoran::rewrites_test
