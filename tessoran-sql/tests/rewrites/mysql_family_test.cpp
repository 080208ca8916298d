// TiDB, Doris, StarRocks and SingleStore output through `transpile_sql`.
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace mysql_family_test {

TEST(MySqlFamilyRewrites, SharedRules) {
  for (D target : {D::TiDb, D::Doris, D::StarRocks}) {
    const Case cases[] = {
        {"SELECT COUNT_IF(x > 0)", D::Generic, target,
         "SELECT SUM(CASE WHEN x > 0 THEN 1 ELSE 0 END)"},
        {"SELECT STRFTIME('%Y', d), CHARINDEX('b', s)", D::Generic, target,
         "SELECT DATE_FORMAT(d, '%Y'), LOCATE('b', s)"},
        {"SELECT NOW(3), GETDATE(), NVL(a, b), LEN(s)", D::Generic, target,
         "SELECT CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, IFNULL(a, b), CHAR_LENGTH(s)"},
        // StarRocks reads a JSON_EXTRACT call as its arrow, and so writes it.
        {"SELECT GET_JSON_OBJECT(j, '$.a')", D::Generic, target,
         target == D::StarRocks ? "SELECT j -> '$.a'" : "SELECT JSON_EXTRACT(j, '$.a')"},
    };
    check_all(cases);
  }
  // Each reads `||` as OR and `&&` as AND, as MySQL does.
  for (D dialect : {D::TiDb, D::Doris, D::StarRocks, D::SingleStore}) {
    const Case cases[] = {
        {"SELECT 'a' || b || c", D::Postgres, dialect, "SELECT CONCAT('a', b, c)"},
        {"SELECT a || b && c", dialect, D::Postgres, "SELECT a OR b AND c"},
    };
    check_all(cases);
  }
  const Case overlaps[] = {
      {"SELECT a && b", D::Postgres, D::Doris, "SELECT ARRAYS_OVERLAP(a, b)"},
      {"SELECT a && b", D::Postgres, D::StarRocks, "SELECT ARRAYS_OVERLAP(a, b)"},
  };
  check_all(overlaps);
}

TEST(MySqlFamilyRewrites, OwnRules) {
  const Case cases[] = {
      {"SELECT TO_DATE(s, f)", D::Generic, D::TiDb, "SELECT STR_TO_DATE(s, f)"},
      // TiDB has no NULLS FIRST/LAST: its own NULL order (NULLs first ascending), or an
      // `IS NULL` key in front, in every ORDER BY list.
      {"SELECT a FROM t ORDER BY a NULLS FIRST, b DESC NULLS LAST, c NULLS LAST, "
       "d DESC NULLS FIRST",
       D::Postgres, D::TiDb,
       "SELECT a FROM t ORDER BY a, b DESC, c IS NULL, c, d IS NULL DESC, d DESC"},
      {"SELECT a FROM t ORDER BY a DESC", D::Postgres, D::TiDb,
       "SELECT a FROM t ORDER BY a IS NULL DESC, a DESC"},
      {"SELECT a FROM t UNION SELECT b FROM u ORDER BY a NULLS LAST", D::Postgres, D::TiDb,
       "SELECT a FROM t UNION SELECT b FROM u ORDER BY a IS NULL, a"},
      {"SELECT ROW_NUMBER() OVER (ORDER BY a NULLS LAST), "
       "GROUP_CONCAT(b ORDER BY b DESC NULLS FIRST) FROM t",
       D::MySql, D::TiDb,
       "SELECT ROW_NUMBER() OVER (ORDER BY a IS NULL, a), "
       "GROUP_CONCAT(b ORDER BY b IS NULL DESC, b DESC) FROM t"},
      {"SELECT * FROM (SELECT a FROM t ORDER BY a NULLS LAST LIMIT 5) AS s", D::Postgres, D::TiDb,
       "SELECT * FROM (SELECT a FROM t ORDER BY a IS NULL, a LIMIT 5) AS s"},
      // REGEXP is written as an operator in TiDB and StarRocks, as a call in Doris.
      {"SELECT REGEXP_LIKE(s, 'a'), REGEXP_LIKE(s, 'b', 'i')", D::Generic, D::TiDb,
       "SELECT s REGEXP 'a', REGEXP_LIKE(s, 'b', 'i')"},
      {"SELECT REGEXP_LIKE(s, 'a')", D::Generic, D::Doris, "SELECT REGEXP(s, 'a')"},
      {"SELECT REGEXP_LIKE(s, 'a')", D::Generic, D::StarRocks, "SELECT s REGEXP 'a'"},
      {"SELECT TO_DATE(s, f)", D::Generic, D::Doris, "SELECT TO_DATE(s, f)"},
      {"SELECT ARRAY_AGG(x), COLLECT_LIST(x)", D::Generic, D::Doris,
       "SELECT COLLECT_LIST(x), COLLECT_LIST(x)"},
      {"SELECT ARRAY_AGG(x), COLLECT_LIST(x)", D::Generic, D::StarRocks,
       "SELECT ARRAY_AGG(x), ARRAY_AGG(x)"},
      {"SELECT ADD_MONTHS(d, 1), HLL_COUNT_DISTINCT(DISTINCT x)", D::Generic, D::Doris,
       "SELECT MONTHS_ADD(d, 1), APPROX_COUNT_DISTINCT(x)"},
      // StarRocks DELETE has no BETWEEN: two comparisons, grouped where AND/OR would regroup them.
      {"DELETE FROM t WHERE x = 1 AND a NOT BETWEEN 1 AND 2", D::Generic, D::StarRocks,
       "DELETE FROM t WHERE x = 1 AND (a < 1 OR a > 2)"},
      {"DELETE FROM t WHERE a BETWEEN 1 AND 2 OR NOT b BETWEEN c AND d", D::Generic, D::StarRocks,
       "DELETE FROM t WHERE a >= 1 AND a <= 2 OR NOT (b >= c AND b <= d)"},
      {"SELECT * FROM t WHERE a BETWEEN 1 AND 2", D::Generic, D::StarRocks,
       "SELECT * FROM t WHERE a BETWEEN 1 AND 2"},
      {"SELECT JSON_EXTRACT(j, '$.a')", D::MySql, D::StarRocks, "SELECT j -> '$.a'"},
      // UNNEST in LATERAL needs a table and a column name.
      {"SELECT * FROM t, LATERAL UNNEST(arr)", D::Postgres, D::StarRocks,
       "SELECT * FROM t, LATERAL UNNEST(arr) AS unnest(unnest)"},
      {"SELECT * FROM t CROSS JOIN LATERAL UNNEST(arr) AS u(v)", D::Postgres, D::StarRocks,
       "SELECT * FROM t CROSS JOIN LATERAL UNNEST(arr) AS u(v)"},
      {"SELECT ST_DISTANCE(p, q), ST_DISTANCE(p, q, r)", D::Generic, D::StarRocks,
       "SELECT ST_DISTANCE_SPHERE(ST_X(p), ST_Y(p), ST_X(q), ST_Y(q)), ST_DISTANCE(p, q, r)"},
      {"SELECT GET_JSON_OBJECT(j, '$.a.b')", D::Spark, D::StarRocks, "SELECT j -> '$.a.b'"},
  };
  check_all(cases);
}

TEST(SingleStoreRewrites, NodesAndCalls) {
  const Case cases[] = {
      // SingleStore writes its casts as :> and TRY casts as !:>.
      {"SELECT SAFE_CAST(x AS INT64), CAST(x AS INT64)", D::BigQuery, D::SingleStore,
       "SELECT x !:> BIGINT, x :> BIGINT"},
      {"SELECT HLL(DISTINCT x), HLL(), VARIANCE(x), COUNT_IF(x > 1)", D::Generic, D::SingleStore,
       "SELECT APPROX_COUNT_DISTINCT(x), HLL(), VAR_SAMP(x), "
       "SUM(CASE WHEN x > 1 THEN 1 ELSE 0 END)"},
      {"SELECT MINUTE(ts), HOUR(ts)", D::Generic, D::SingleStore,
       "SELECT DATE_FORMAT(ts :> TIME(6), '%i') :> INT, DATE_FORMAT(ts :> TIME(6), '%k') :> INT"},
      // STRFTIME with a modifier has no DATE_FORMAT form: refused (see the rule inventory).
      {"SELECT getdate(), NOW(), WEEKDAY(d), DATE_BIN(i, ts)", D::Generic, D::SingleStore,
       "SELECT NOW(), NOW(), (DAYOFWEEK(d) + 5) % 7, TIME_BUCKET(i, ts)"},
      {"SELECT GET_JSON_OBJECT(j, '$.a'), MONTHNAME(d), TIME_FORMAT(t, '%H')", D::Generic,
       D::SingleStore,
       "SELECT JSON_EXTRACT_STRING(j, '$.a'), DATE_FORMAT(d, '%M'), DATE_FORMAT(t :> TIME(6), "
       "'%H')"},
      {"SHOW KEYS FROM t", D::MySql, D::SingleStore, "SHOW INDEX FROM t"},
      // The collation applies to the cast's result, so the cast is wrapped in another.
      {"SELECT CAST(x AS TEXT) COLLATE utf8_bin", D::Postgres, D::SingleStore,
       "SELECT x :> TEXT :> TEXT COLLATE utf8_bin"},
      {"SELECT x :> TEXT :> TEXT COLLATE utf8_bin", D::SingleStore, D::SingleStore,
       "SELECT x :> TEXT :> TEXT COLLATE utf8_bin"},
      // The operator has no place for a character set, and after IS it would cast the whole
      // test (`a IS NULL :> INT`): the call form.
      {"SELECT CAST(a AS VARCHAR(10) CHARACTER SET utf8), a IS CAST(NULL AS INT) FROM t",
       D::Postgres, D::SingleStore,
       "SELECT CAST(a AS VARCHAR(10) CHARACTER SET utf8), a IS CAST(NULL AS INT) FROM t"},
  };
  check_all(cases);
  const Refusal refused[] = {
      {"SELECT CAST(a AS INT DEFAULT 0 ON CONVERSION ERROR) FROM t", D::Oracle, D::SingleStore,
       "Unsupported: a cast with DEFAULT ON CONVERSION ERROR is not supported in singlestore"},
      {"SELECT CAST(a AS DATE FORMAT 'YYYY') FROM t", D::Teradata, D::SingleStore,
       "Unsupported: a cast with FORMAT is not supported in singlestore"},
  };
  check_all(refused);
}

// Typed calls the MySQL-compatible targets write in MySQL's terms, or have no form of.
TEST(MySqlFamilyRewrites, TypedCalls) {
  for (D target : {D::TiDb, D::Doris, D::StarRocks, D::SingleStore}) {
    const Case cases[] = {
        {"SELECT WEEKOFYEAR(d), JSON_ARRAY_LENGTH(j), NVL2(s, 'a', 'b')", D::Generic, target,
         "SELECT WEEKOFYEAR(d), JSON_LENGTH(j), CASE WHEN s IS NOT NULL THEN 'a' ELSE 'b' END"},
    };
    check_all(cases);
    const Lacked lacked[] = {
        {"SELECT EPOCH(ts)", D::DuckDb, "EPOCH"},
        {"SELECT OVERLAY(s PLACING 'ab' FROM 2 FOR 1)", D::Postgres, "OVERLAY"},
        {"SELECT JSON_QUERY(j, '$.a')", D::Generic, "JSON_QUERY"},
        {"SELECT TO_NUMBER(s)", D::Snowflake, "TO_NUMBER"},
    };
    check_lacked(lacked, target);
  }
  // JSON_OBJECT takes its keys and values as plain arguments there.
  const Case cases[] = {
      {"SELECT JSON_OBJECT('a', i), JSON_EXTRACT_SCALAR(j, '$.a')", D::Generic, D::TiDb,
       "SELECT JSON_OBJECT('a', i), JSON_UNQUOTE(JSON_EXTRACT(j, '$.a'))"},
      {"SELECT JSON_OBJECTAGG(s, i) FROM t", D::MySql, D::Doris,
       "SELECT JSON_OBJECTAGG(s, i) FROM t"},
      {"SELECT JSON_OBJECT('a', i)", D::TiDb, D::TiDb, "SELECT JSON_OBJECT('a', i)"},
  };
  check_all(cases);
  const Refusal refused[] = {
      {"SELECT ARRAY_LENGTH(arr)", D::Generic, D::TiDb,
       "Unsupported: ARRAY_LENGTH is not supported in tidb"},
      {"SELECT ADD_MONTHS(d, 1)", D::Generic, D::TiDb,
       "Unsupported: ADD_MONTHS is not supported in tidb"},
      {"SELECT CHAR(77 USING utf8mb4)", D::MySql, D::StarRocks,
       "Unsupported: CHAR with a character set is not supported in starrocks"},
      {"SELECT JSON_OBJECT('a', i)", D::Generic, D::SingleStore,
       "Unsupported: JSON_OBJECT is not supported in singlestore"},
      {"SELECT COLLECT_SET(i) FROM t", D::Spark, D::SingleStore,
       "Unsupported: COLLECT_SET is not supported in singlestore"},
  };
  check_all(refused);
}

}  // namespace mysql_family_test
}  // namespace tessoran::rewrites_test
