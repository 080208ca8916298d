// The MySQL-family rule inventory: every rule of the MySQL, TiDB, Doris, StarRocks and SingleStore
// node transforms and call, cast and aggregate rewrites, written as SQL in a dialect that has the
// form, with the target's output. Rows already in mysql_test.cpp and mysql_family_test.cpp are not
// repeated here. A call with another argument count than its rule takes stays as written. Rows
// with a comment differ on purpose from a plain reading of the rule.
//
// Rules no SQL text reaches, and why:
// - TimeStrToUnix and SessionUser as nodes of their own: no reader builds them from a
//   call MySQL would be given (TIME_STR_TO_UNIX stays a call, covered by its call row);
// - a `Show` whose `this` holds index in lower case: the reader upper-cases SHOW words.
#include "ast/all.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/mysql/mysql_transform.h"
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace mysql_inventory_test {

// Plain STDDEV and VARIANCE calls are the sample ones, which MySQL names STDDEV_SAMP and VAR_SAMP
// (its STD, STDDEV and VARIANCE are the population ones); those names stay.
TEST(MySqlRuleInventory, PlainSpreadCallsStaySample) {
  const std::pair<const char*, const char*> rows[] = {{"STDDEV", "STDDEV_SAMP"},
                                                      {"variance", "VAR_SAMP"},
                                                      {"STDDEV_SAMP", "STDDEV_SAMP"},
                                                      {"VAR_SAMP", "VAR_SAMP"},
                                                      {"STD", "STD"}};
  for (const auto& [name, out] : rows) {
    std::vector<ast::Expression> args;
    args.push_back(rewrites::make_identifier("x"));
    Result<ast::Expression> call =
        rewrites::mysql_rewrite_function(ast::new_function(name, std::move(args)));
    ASSERT_TRUE(call.has_value()) << name;
    const auto* f = call->try_get<ast::Kind::Function>();
    ASSERT_NE(f, nullptr) << name;
    EXPECT_EQ(f->name, out) << name;
  }
}

// Node rules of the MySQL transform: types, operands, aggregates, date nodes and SHOW.
TEST(MySqlRuleInventory, Nodes) {
  const Case cases[] = {
      {"CREATE TABLE t (a TIMESTAMP(3) WITH TIME ZONE, b TIMESTAMPTZ)", D::Postgres, D::MySql,
       "CREATE TABLE t (a TIMESTAMP(3), b TIMESTAMP)"},
      {"CREATE TABLE t (a TIMESTAMP_LTZ)", D::Snowflake, D::MySql, "CREATE TABLE t (a TIMESTAMP)"},
      {"SELECT NOT j->>'$.a', j->'$.a' IN (1), j->'$.a' <> 2", D::MySql, D::MySql,
       "SELECT NOT (j ->> '$.a'), (j -> '$.a') IN (1), (j -> '$.a') <> 2"},
      {"SELECT x MEMBER OF (j->>'$.a')", D::MySql, D::MySql,
       "SELECT x MEMBER OF(JSON_UNQUOTE(JSON_EXTRACT(j, '$.a')))"},
      {"SELECT ARRAY_AGG(x), BOOL_AND(b), BOOL_OR(b)", D::Postgres, D::MySql,
       "SELECT GROUP_CONCAT(x), MIN(b), MAX(b)"},
      {"SELECT BIT_AND(x), BIT_OR(x), BIT_XOR(x)", D::Postgres, D::MySql,
       "SELECT BIT_AND(x), BIT_OR(x), BIT_XOR(x)"},
      {"SELECT DATEDIFF(a, b), DAYOFWEEK(d), DAYOFMONTH(d), DAYOFYEAR(d), WEEKOFYEAR(d)", D::Spark,
       D::MySql, "SELECT DATEDIFF(a, b), DAYOFWEEK(d), DAYOFMONTH(d), DAYOFYEAR(d), WEEKOFYEAR(d)"},
      {"SELECT TIMESTAMPDIFF(MONTH, a, b)", D::MySql, D::MySql,
       "SELECT TIMESTAMPDIFF(MONTH, a, b)"},
      {"SELECT BIT_COUNT(x)", D::MySql, D::MySql, "SELECT BIT_COUNT(x)"},
      {"SELECT SESSION_USER", D::Postgres, D::MySql, "SELECT SESSION_USER()"},
      // A timestamp literal keeps the digits of its fraction of a second.
      {"SELECT TIMESTAMP '2024-01-01 10:00:00.25', TIMESTAMP '2024.01.01 10:00:00'", D::Postgres,
       D::MySql,
       "SELECT CAST('2024-01-01 10:00:00.25' AS DATETIME(2)), CAST('2024.01.01 10:00:00' AS "
       "DATETIME)"},
      {"SELECT TIME_FROM_PARTS(h, m, s)", D::Snowflake, D::MySql,
       "SELECT CAST(TIMESTAMP('2000-01-01') + INTERVAL ((h * 3600) + (m * 60) + s) SECOND AS "
       "TIME)"},
      {"SELECT TIME_FROM_PARTS(13, 5, 9)", D::Snowflake, D::MySql, "SELECT MAKETIME(13, 5, 9)"},
      {"SELECT STRPOS(s, 'a'), POSITION('b' IN s)", D::Postgres, D::MySql,
       "SELECT LOCATE('a', s), LOCATE('b', s)"},
      {"SELECT STUFF(s, 1, 2, 'x')", D::TSql, D::MySql, "SELECT INSERT(s, 1, 2, 'x')"},
      {"SELECT v:a.b, v:c[0]", D::Snowflake, D::MySql,
       "SELECT JSON_EXTRACT(v, '$.a.b'), JSON_EXTRACT(v, '$.c[0]')"},
      {"SHOW SLAVE STATUS", D::MySql, D::MySql, "SHOW REPLICA STATUS"},
      {"SHOW COLUMNS FROM s.t", D::MySql, D::MySql, "SHOW COLUMNS FROM t FROM s"},
      {"SHOW INDEX FROM t", D::MySql, D::MySql, "SHOW INDEX FROM t"},
      {"SHOW INDEX FROM s.t FROM d", D::MySql, D::MySql, "SHOW INDEX FROM s.t FROM d"},
  };
  check_all(cases);
}

// Call rules: renames with their argument counts, then the calls that change shape.
TEST(MySqlRuleInventory, Calls) {
  const Case cases[] = {
      // DAY and CEIL are read as nodes, written as MySQL's DAY and CEIL (synonyms of DAYOFMONTH
      // and CEILING).
      {"SELECT DAY(d), DAY_OF_MONTH(d), DAY_OF_YEAR(d), WEEK_OF_YEAR(d)", D::Generic, D::MySql,
       "SELECT DAY(d), DAYOFMONTH(d), DAYOFYEAR(d), WEEKOFYEAR(d)"},
      {"SELECT CEIL(x), CEIL(x, 2)", D::Generic, D::MySql, "SELECT CEIL(x), CEIL(x, 2)"},
      {"SELECT STUFF(s, 1, 2, 'x'), STUFF(s, 1)", D::Generic, D::MySql,
       "SELECT INSERT(s, 1, 2, 'x'), STUFF(s, 1)"},
      // MySQL's STDDEV and STD are the population deviation: the sample one keeps its name.
      {"SELECT STDDEV(x), STDDEV_SAMP(x)", D::Generic, D::MySql,
       "SELECT STDDEV_SAMP(x), STDDEV_SAMP(x)"},
      {"SELECT REGEXP(s, 'a'), REGEXP(s)", D::Generic, D::MySql,
       "SELECT REGEXP_LIKE(s, 'a'), REGEXP(s)"},
      {"SELECT TO_DATE(s, '%Y'), TO_TIMESTAMP(s, '%Y')", D::Generic, D::MySql,
       "SELECT STR_TO_DATE(s, '%Y'), STR_TO_DATE(s, '%Y')"},
      {"SELECT DATABASE()", D::Generic, D::MySql, "SELECT SCHEMA()"},
      {"SELECT ARRAY_AGG(x), STRING_AGG(x, ',')", D::Generic, D::MySql,
       "SELECT GROUP_CONCAT(x), GROUP_CONCAT(x SEPARATOR ',')"},
      {"SELECT TIMESTAMPADD(d, 1)", D::Generic, D::MySql, "SELECT DATE_ADD(d, INTERVAL (1) DAY)"},
      // Date arithmetic of other dialects: MySQL adds only an INTERVAL to a date, whose amount
      // is any expression, and multiplies no intervals.
      {"SELECT date_add(d, 2), date_sub(d, n + 1), add_months(d, k)", D::Spark, D::MySql,
       "SELECT DATE_ADD(CAST(d AS DATE), INTERVAL (2) DAY), DATE_SUB(CAST(d AS DATE), INTERVAL (n "
       "+ 1) DAY), CAST(d + INTERVAL (k) MONTH AS DATE)"},
      {"SELECT DATEADD(day, -1, d), DATEADD(hour, n, ts)", D::Snowflake, D::MySql,
       "SELECT d + INTERVAL (-1) DAY, ts + INTERVAL (n) HOUR"},
      {"SELECT TIMESTAMPADD(DAY, 1, d), DATE_ADD(d, INTERVAL 1 DAY)", D::MySql, D::MySql,
       "SELECT TIMESTAMPADD(DAY, 1, d), DATE_ADD(d, INTERVAL '1' DAY)"},
      {"SELECT EXTRACT(DAYOFYEAR FROM d)", D::BigQuery, D::MySql, "SELECT DAYOFYEAR(d)"},
      {"SELECT TRUNC(x), TRUNC(x, 2), TRUNC(d, 'MONTH')", D::Snowflake, D::MySql,
       "SELECT TRUNCATE(x, 0), TRUNCATE(x, 2), CAST(DATE_FORMAT(d, '%Y-%m-01') AS DATE)"},
      // TRIM(s, c) cuts any of c; MySQL's TRIM(c FROM s) cuts c as one text.
      {"SELECT TRIM(s, 'x'), TRIM(s, 'é')", D::Snowflake, D::MySql,
       "SELECT TRIM('x' FROM s), TRIM('é' FROM s)"},
      {"SELECT TIME_FROM_PARTS(h, m, s), TIME_FROM_PARTS(h, m)", D::Generic, D::MySql,
       "SELECT CAST(TIMESTAMP('2000-01-01') + INTERVAL ((h * 3600) + (m * 60) + s) SECOND AS "
       "TIME), "
       "TIME_FROM_PARTS(h, m)"},
      {"SELECT TIME_STR_TO_UNIX(s)", D::Generic, D::MySql, "SELECT UNIX_TIMESTAMP(s)"},
      {"SELECT NVL(a, b), NVL(a, b, c)", D::Generic, D::MySql,
       "SELECT IFNULL(a, b), COALESCE(a, b, c)"},
      {"SELECT CONVERT_TIMEZONE('CET', t)", D::Generic, D::MySql,
       "SELECT CONVERT_TIMEZONE('CET', t)"},
      // A seed is kept: RAND(n) is MySQL's seeded form.
      {"SELECT PARSE_JSON(s, 'x'), RANDOM(3), GENERATE_UUID()", D::Generic, D::MySql,
       "SELECT PARSE_JSON(s, 'x'), RAND(3), UUID()"},
      {"SELECT CURRENT_TIMESTAMP(6), CURRENT_TIMESTAMP(p)", D::Generic, D::MySql,
       "SELECT CURRENT_TIMESTAMP(6), CURRENT_TIMESTAMP"},
      {"SELECT JSON_EXTRACT_PATH_TEXT(j, 'a', 'b'), GET_PATH(v, 'a.b'), GET_PATH(v, p)", D::Generic,
       D::MySql,
       "SELECT JSON_UNQUOTE(JSON_EXTRACT(j, '$.\"a\".\"b\"')), JSON_EXTRACT(v, '$.a.b'), "
       "JSON_EXTRACT(v, p)"},
      {"SELECT DATE_FORMAT(d, '%H:%i:%S')", D::MySql, D::MySql, "SELECT DATE_FORMAT(d, '%T')"},
  };
  check_all(cases);
  const Refusal refused[] = {
      // LOCATE counts no occurrences: the first match would be found instead.
      {"SELECT INSTR(s, 'a', 1, 2)", D::Generic, D::MySql,
       "Unsupported: a position search with an occurrence is not supported in mysql"},
      // JSON_TABLE needs a row path and columns that an UNNEST does not give.
      {"SELECT x FROM UNNEST(ARRAY[1, 2]) AS x", D::Postgres, D::MySql,
       "Unsupported: UNNEST is not supported in mysql"},
      {"SELECT TRIM(s, 'xy')", D::Snowflake, D::MySql,
       "Unsupported: TRIM of a set of characters is not supported in mysql"},
  };
  check_all(refused);
  // The trimmed characters come second; only one character means the same in every reader.
  for (D target : {D::Doris, D::StarRocks}) {
    const Case trims[] = {
        {"SELECT TRIM(LEADING 'x' FROM s), TRIM(TRAILING 'x' FROM s), TRIM(BOTH 'x' FROM s), "
         "TRIM(s), TRIM(LEADING FROM s)",
         D::Postgres, target,
         "SELECT LTRIM(s, 'x'), RTRIM(s, 'x'), TRIM(s, 'x'), TRIM(s), LTRIM(s)"},
    };
    check_all(trims);
    const Lacked lacked[] = {
        {"SELECT TRIM(LEADING 'xy' FROM s)", D::Postgres, "TRIM of other than one given character"},
        {"SELECT TRIM(BOTH c FROM s)", D::Postgres, "TRIM of other than one given character"},
    };
    check_lacked(lacked, target);
  }
}

// Cast targets MySQL's CAST takes, by the type read.
TEST(MySqlRuleInventory, CastTargets) {
  const Case cases[] = {
      {"SELECT CAST(a AS BOOLEAN), CAST(b AS TINYINT), CAST(c AS SMALLINT), CAST(d AS INT)",
       D::Generic, D::MySql,
       "SELECT CAST(a AS SIGNED), CAST(b AS SIGNED), CAST(c AS SIGNED), CAST(d AS SIGNED)"},
      {"SELECT CAST(a AS FLOAT), CAST(b AS DOUBLE), CAST(c AS DECIMAL), CAST(d AS CHAR(3))",
       D::Generic, D::MySql,
       "SELECT CAST(a AS FLOAT), CAST(b AS DOUBLE), CAST(c AS DECIMAL), CAST(d AS CHAR(3))"},
      {"SELECT CAST(a AS BINARY(4)), CAST(b AS TIME), CAST(c AS JSON)", D::MySql, D::MySql,
       "SELECT CAST(a AS BINARY(4)), CAST(b AS TIME), CAST(c AS JSON)"},
      {"SELECT CAST(a AS VARBINARY(4)), CAST(b AS BLOB), CAST(c AS UUID), CAST(d AS INTERVAL)",
       D::Generic, D::MySql,
       "SELECT LEFT(CAST(a AS BINARY), 4), CAST(b AS BINARY), CAST(c AS CHAR), CAST(d AS CHAR)"},
      {"SELECT CAST(a AS JSONB), CAST(b AS INT[])", D::Postgres, D::MySql,
       "SELECT CAST(a AS CHAR), CAST(b AS CHAR)"},
      {"SELECT CAST(a AS TIMESTAMPTZ), CAST(b AS TIMESTAMPLTZ)", D::Snowflake, D::MySql,
       "SELECT TIMESTAMP(a), TIMESTAMP(b)"},
      {"SELECT CAST(a AS UINT), CAST(b AS UTINYINT), CAST(c AS USMALLINT), "
       "CAST(d AS UMEDIUMINT)",
       D::Generic, D::MySql,
       "SELECT CAST(a AS UNSIGNED), CAST(b AS UNSIGNED), CAST(c AS UNSIGNED), "
       "CAST(d AS UNSIGNED)"},
      // The text and blob types are read as such, and MySQL's CAST takes none of them: CHAR and
      // BINARY.
      {"SELECT CAST(a AS mediumint), CAST(b AS tinytext), CAST(c AS mediumtext), "
       "CAST(d AS tinyblob), CAST(e AS mediumblob), CAST(f AS longblob)",
       D::Generic, D::MySql,
       "SELECT CAST(a AS SIGNED), CAST(b AS CHAR), CAST(c AS CHAR), CAST(d AS BINARY), "
       "CAST(e AS BINARY), CAST(f AS BINARY)"},
      // Bytes in any dialect's spelling; MySQL's own text and blob types kept as types.
      {"SELECT CAST(a AS BYTES), CAST(b AS BYTES)", D::BigQuery, D::MySql,
       "SELECT CAST(a AS BINARY), CAST(b AS BINARY)"},
      {"SELECT CAST(a AS BYTEA)", D::Postgres, D::MySql, "SELECT CAST(a AS BINARY)"},
      {"SELECT CAST(a AS LONGTEXT), CAST(b AS LONGBLOB)", D::Snowflake, D::MySql,
       "SELECT CAST(a AS CHAR), CAST(b AS BINARY)"},
  };
  check_all(cases);
}

// TiDB, Doris and StarRocks: the shared rule set, then each one's own.
TEST(MySqlFamilyRuleInventory, SharedRules) {
  for (D target : {D::TiDb, D::Doris, D::StarRocks}) {
    const Case cases[] = {
        {"SELECT NVL(a, b, c), ISNULL(a, b), LEN(s), LEN(s, 1)", D::Generic, target,
         "SELECT COALESCE(a, b, c), IFNULL(a, b), CHAR_LENGTH(s), LEN(s, 1)"},
        // STRPOS is read as a position node, written as LOCATE, which all three have.
        {"SELECT STRPOS(s, 'a')", D::Generic, target, "SELECT LOCATE('a', s)"},
        {"SELECT TO_CHAR(d, '%Y')", D::Generic, target, "SELECT DATE_FORMAT(d, '%Y')"},
        // Doris takes the separator as the second argument.
        {"SELECT LISTAGG(x, ','), STRING_AGG(x, ',')", D::Generic, target,
         target == D::Doris
             ? "SELECT GROUP_CONCAT(x, ','), GROUP_CONCAT(x, ',')"
             : "SELECT GROUP_CONCAT(x SEPARATOR ','), GROUP_CONCAT(x SEPARATOR ',')"},
        {"SELECT COALESCE(a, b, c)", D::Generic, target, "SELECT COALESCE(a, b, c)"},
        // A modifier has no DATE_FORMAT form (the call stays whole), and a start is kept (LOCATE
        // takes it; INSTR would search from the first character).
        {"SELECT STRFTIME('%Y', d, 'x'), CHARINDEX('b', s, 2)", D::Generic, target,
         "SELECT STRFTIME('%Y', d, 'x'), LOCATE('b', s, 2)"},
        {"SELECT COUNT_IF(x) FILTER (WHERE y)", D::Generic, target,
         "SELECT SUM(CASE WHEN x THEN 1 ELSE 0 END) FILTER(WHERE y)"},
    };
    check_all(cases);
  }
}

TEST(MySqlFamilyRuleInventory, OwnRules) {
  const Case cases[] = {
      {"SELECT TO_DATE(s)", D::Generic, D::TiDb, "SELECT TO_DATE(s)"},
      // Doris has LOCATE: MySQL's is read as a position node and kept, its start too.
      {"SELECT LOCATE('a', s), LOCATE('a', s, 2)", D::MySql, D::Doris,
       "SELECT LOCATE('a', s), LOCATE('a', s, 2)"},
      {"SELECT CURRENT_TIMESTAMP(3)", D::Generic, D::Doris, "SELECT CURRENT_TIMESTAMP"},
      {"SELECT REGEXP_LIKE(s, 'a', 'i')", D::Generic, D::Doris, "SELECT REGEXP(s, 'a', 'i')"},
      {"SELECT FLATTEN(a), ST_MAKEPOINT(x, y), ARRAY_INTERSECTION(a, b)", D::Generic, D::StarRocks,
       "SELECT ARRAY_FLATTEN(a), ST_POINT(x, y), ARRAY_INTERSECT(a, b)"},
      // StarRocks has no ->>: the value's text comes from GET_JSON_STRING.
      {"SELECT j ->> '$.a'", D::MySql, D::StarRocks, "SELECT GET_JSON_STRING(j, '$.a')"},
      {"SELECT * FROM t, LATERAL UNNEST(arr) AS u", D::Postgres, D::StarRocks,
       "SELECT * FROM t, LATERAL UNNEST(arr) AS u(unnest)"},
  };
  check_all(cases);
}

// The typed calls of the MySQL-compatible targets in their own terms, or refused where they have no
// counterpart: their STDDEV and VARIANCE are the population ones.
TEST(MySqlFamilyRuleInventory, TypedCalls) {
  for (D target : {D::TiDb, D::Doris, D::StarRocks, D::SingleStore, D::MySql}) {
    const Case cases[] = {
        {"SELECT STDDEV(x), VARIANCE(x), STDDEV_POP(x)", D::Generic, target,
         "SELECT STDDEV_SAMP(x), VAR_SAMP(x), STDDEV_POP(x)"},
        {"SELECT STDDEV(x), VARIANCE(x)", D::MySql, target, "SELECT STDDEV_POP(x), VAR_POP(x)"},
        {"SELECT CONTAINS(s, 'a')", D::Generic, target,
         target == D::MySql ? "SELECT LOCATE('a', s) > 0" : "SELECT INSTR(s, 'a') > 0"},
    };
    check_all(cases);
  }
  const Case cases[] = {
      {"SELECT STDDEV(x), VARIANCE(x)", D::Hive, D::Postgres, "SELECT STDDEV_POP(x), VAR_POP(x)"},
      {"SELECT APPROX_DISTINCT(s), DAYOFWEEK_ISO(d)", D::Generic, D::TiDb,
       "SELECT APPROX_COUNT_DISTINCT(s), (WEEKDAY(d) + 1)"},
      {"SELECT APPROX_DISTINCT(s), BIT_AND(i), BIT_OR(i), BIT_XOR(DISTINCT i)", D::Generic,
       D::Doris,
       "SELECT APPROX_COUNT_DISTINCT(s), GROUP_BIT_AND(i), GROUP_BIT_OR(i), "
       "GROUP_BIT_XOR(DISTINCT i)"},
      {"SELECT ARRAY_AGG(i), ARRAY_AGG(DISTINCT i), DAYOFWEEK_ISO(d)", D::Generic, D::Doris,
       "SELECT COLLECT_LIST(i), COLLECT_SET(i), (WEEKDAY(d) + 1)"},
      {"SELECT ARRAY_APPEND(arr, 1), ARRAY_PREPEND(arr, 1), ARRAY_REVERSE(arr)", D::Generic,
       D::Doris, "SELECT ARRAY_PUSHBACK(arr, 1), ARRAY_PUSHFRONT(arr, 1), REVERSE(arr)"},
      {"SELECT ARRAY_LENGTH(arr), ARRAY_SIZE(arr), ARRAY_TO_STRING(arr, ','), PARSE_JSON(s)",
       D::Generic, D::Doris,
       "SELECT ARRAY_SIZE(arr), ARRAY_SIZE(arr), ARRAY_JOIN(arr, ','), JSON_PARSE(s)"},
      {"SELECT CHR(65)", D::Generic, D::Doris, "SELECT CHAR(65)"},
      {"SELECT ARRAY_LENGTH(arr), ARRAY_SIZE(arr), ARRAY_TO_STRING(arr, ','), CHR(65)", D::Generic,
       D::StarRocks, "SELECT ARRAY_LENGTH(arr), ARRAY_LENGTH(arr), ARRAY_JOIN(arr, ','), CHAR(65)"},
      {"SELECT APPROX_DISTINCT(s), ARRAY_REVERSE(arr), DAYOFWEEK_ISO(d)", D::Generic, D::StarRocks,
       "SELECT APPROX_COUNT_DISTINCT(s), REVERSE(arr), DAYOFWEEK_ISO(d)"},
      {"SELECT COLLECT_SET(i), COLLECT_LIST(i)", D::Spark, D::StarRocks,
       "SELECT ARRAY_AGG(DISTINCT i), ARRAY_AGG(i)"},
      // A failed conversion gives NULL from their CAST, as from TRY_CAST.
      {"SELECT TRY_CAST(x AS INT), SAFE_CAST(y AS INT64)", D::BigQuery, D::Doris,
       "SELECT CAST(x AS INT), CAST(y AS BIGINT)"},
      {"SELECT TRY_CAST(x AS INT64)", D::BigQuery, D::StarRocks, "SELECT CAST(x AS BIGINT)"},
      {"SELECT GROUP_CONCAT(DISTINCT s ORDER BY s SEPARATOR ';'), GROUP_CONCAT(s)", D::MySql,
       D::Doris, "SELECT GROUP_CONCAT(DISTINCT s, ';' ORDER BY s), GROUP_CONCAT(s)"},
      {"SELECT STRING_AGG(s, ',' ORDER BY i)", D::Postgres, D::Doris,
       "SELECT GROUP_CONCAT(s, ',' ORDER BY i NULLS LAST)"},
      // The value's text, not JSON: StarRocks has no ->> operator.
      {"SELECT JSON_EXTRACT_SCALAR(j, '$.a'), JSON_EXTRACT(j, '$.a')", D::Generic, D::StarRocks,
       "SELECT GET_JSON_STRING(j, '$.a'), j -> '$.a'"},
  };
  check_all(cases);
  const Refusal refused[] = {
      // TiDB's CAST gives zero and a warning where TRY_CAST gives NULL.
      {"SELECT TRY_CAST(x AS INT)", D::Generic, D::TiDb,
       "Unsupported: TRY_CAST or SAFE_CAST is not supported in tidb"},
      // COLLECT_LIST and COLLECT_SET take no order.
      {"SELECT ARRAY_AGG(i ORDER BY i)", D::Postgres, D::Doris,
       "Unsupported: an ordered aggregation into a list is not supported in doris"},
      {"SELECT CHR(65)", D::Generic, D::MySql, "Unsupported: CHR is not supported in mysql"},
  };
  check_all(refused);
  // Calls neither has: MEDIAN, MODE, NTH_VALUE, MONTHS_BETWEEN, EXPLODE, the standard JSON_VALUE;
  // Doris's ARRAY_COMPACT drops repeated neighbours (not NULLs) and its JSON_TYPE takes a path.
  for (D target : {D::Doris, D::StarRocks}) {
    const Lacked lacked[] = {
        {"SELECT MEDIAN(x)", D::Generic, "MEDIAN"},
        {"SELECT MODE(i)", D::Generic, "MODE"},
        {"SELECT NTH_VALUE(i, 2) OVER (ORDER BY i)", D::Generic, "NTH_VALUE"},
        {"SELECT MONTHS_BETWEEN(d, d)", D::Generic, "MONTHS_BETWEEN"},
        {"SELECT ARRAY_COMPACT(arr)", D::Generic, "ARRAY_COMPACT"},
        {"SELECT EXPLODE(arr)", D::Generic, "EXPLODE"},
        {"SELECT MAP_FROM_ENTRIES(arr)", D::Generic, "MAP_FROM_ENTRIES"},
        {"SELECT JSON_VALUE(j, '$.a')", D::Generic, "JSON_VALUE"},
        {"SELECT JSON_TYPE(j)", D::Generic, "JSON_TYPE"},
        {"SELECT TO_JSON(s)", D::Generic, "TO_JSON"},
        {"SELECT LIST(i)", D::DuckDb, "LIST"},
    };
    check_lacked(lacked, target);
  }
  const Lacked doris[] = {
      {"SELECT NEXT_DAY(d, 'MO')", D::Generic, "NEXT_DAY"},
      {"SELECT MAP_FROM_ARRAYS(arr, arr)", D::Generic, "MAP_FROM_ARRAYS"},
      {"SELECT JSON_KEYS(j)", D::Generic, "JSON_KEYS"},
  };
  check_lacked(doris, D::Doris);
  const Lacked starrocks[] = {
      {"SELECT BIT_AND(i)", D::Generic, "BITWISE_AND_AGG"},
      {"SELECT INITCAP(s)", D::Generic, "INITCAP"},
      {"SELECT ARRAY_PREPEND(arr, 1)", D::Generic, "ARRAY_PREPEND"},
      {"SELECT ARRAY_EXCEPT(arr, arr)", D::Generic, "ARRAY_EXCEPT"},
      {"SELECT ARRAY_UNION(arr, arr)", D::Generic, "ARRAY_UNION"},
      {"SELECT MAP_CONTAINS_KEY(m, 'a')", D::Generic, "MAP_CONTAINS_KEY"},
      {"SELECT JSON_OBJECTAGG(s, i)", D::MySql, "JSONOBJECT_AGG"},
      {"SELECT SHA1(s)", D::Generic, "SHA1"},
  };
  check_lacked(starrocks, D::StarRocks);
}

// SingleStore's typed calls: its own names, or refused where it has no counterpart.
TEST(SingleStoreRuleInventory, TypedCalls) {
  const Case cases[] = {
      {"SELECT APPROX_DISTINCT(s), RANDOM(), RAND(), MEDIAN(x), ANY_VALUE(s), INITCAP(s)",
       D::Generic, D::SingleStore,
       "SELECT APPROX_COUNT_DISTINCT(s), RAND(), RAND(), MEDIAN(x), ANY_VALUE(s), INITCAP(s)"},
      {"SELECT LAST_DAY(d), MONTHS_BETWEEN(d, e), DAYOFWEEK_ISO(d), TRY_CAST(s AS INT)", D::Generic,
       D::SingleStore,
       "SELECT LAST_DAY(d), MONTHS_BETWEEN(d, e), ((DAYOFWEEK(d) + 5) % 7 + 1), s !:> INT"},
  };
  check_all(cases);
  const Lacked lacked[] = {
      {"SELECT ADD_MONTHS(d, 1)", D::Generic, "ADD_MONTHS"},
      {"SELECT NEXT_DAY(d, 'MO')", D::Generic, "NEXT_DAY"},
      {"SELECT JSON_TYPE(j)", D::Generic, "JSON_TYPE"},
      {"SELECT ARRAY_TO_STRING(arr, ',')", D::Generic, "ARRAY_TO_STRING"},
      {"SELECT CHR(65)", D::Generic, "CHR"},
      {"SELECT MODE(i)", D::Generic, "MODE"},
  };
  check_lacked(lacked, D::SingleStore);
}

// SingleStore: node rules, then the call table and the calls it builds from others.
TEST(SingleStoreRuleInventory, NodesAndCalls) {
  const Case cases[] = {
      {"SELECT NVL(a, b), SECOND(ts)", D::Oracle, D::SingleStore,
       "SELECT IFNULL(a, b), DATE_FORMAT(ts :> TIME(6), '%s') :> INT"},
      // STRPOS is read as a position node, written as LOCATE, which SingleStore has.
      {"SELECT NVL(a, b, c), LEN(s), STRPOS(s, 'a')", D::Generic, D::SingleStore,
       "SELECT COALESCE(a, b, c), CHAR_LENGTH(s), LOCATE('a', s)"},
      {"SELECT LISTAGG(x, ','), STRING_AGG(x, ',')", D::Generic, D::SingleStore,
       "SELECT GROUP_CONCAT(x SEPARATOR ','), GROUP_CONCAT(x SEPARATOR ',')"},
      // JSON_EXTRACT_JSON takes a path as its keys, positions from 0; JSON_EXTRACT of one
      // argument is read with the root path, the document itself.
      {"SELECT REGEXP_LIKE(s, 'a'), JSON_EXTRACT(j, '$.a'), JSON_EXTRACT(j)", D::Generic,
       D::SingleStore, "SELECT s RLIKE 'a', JSON_EXTRACT_JSON(j, 'a'), j"},
      {"SELECT JSON_EXTRACT(j, '$.a[0]'), JSON_EXTRACT(j, '$[1].\"b c\"'), JSON_EXTRACT(j, 'k')",
       D::MySql, D::SingleStore,
       "SELECT JSON_EXTRACT_JSON(j, 'a', 0), JSON_EXTRACT_JSON(j, 1, 'b c'), "
       "JSON_EXTRACT_JSON(j, 'k')"},
      // The start of CHARINDEX is kept (LOCATE takes it).
      {"SELECT COALESCE(a, b, c), STRFTIME('%Y', d), CHARINDEX('b', s, 2)", D::Generic,
       D::SingleStore, "SELECT COALESCE(a, b, c), DATE_FORMAT(d, '%Y'), LOCATE('b', s, 2)"},
      {"SELECT MICROSECOND(ts)", D::Generic, D::SingleStore,
       "SELECT DATE_FORMAT(ts :> TIME(6), '%f') :> INT"},
      {"SELECT DAYNAME(d), TIME_FORMAT(t)", D::Generic, D::SingleStore,
       "SELECT DATE_FORMAT(d, '%W'), TIME_FORMAT(t)"},
      {"SHOW INDEXES FROM t", D::MySql, D::SingleStore, "SHOW INDEX FROM t"},
      {"SELECT COUNT_IF(x) FILTER (WHERE y)", D::Generic, D::SingleStore,
       "SELECT SUM(CASE WHEN x THEN 1 ELSE 0 END) FILTER(WHERE y)"},
  };
  check_all(cases);
  const Refusal refused[] = {
      {"SELECT JSON_EXTRACT(j, '$.a[*]')", D::MySql, D::SingleStore,
       "Unsupported: a JSON path with wildcards or filters is not supported in singlestore"},
      {"SELECT JSON_EXTRACT(j, p)", D::MySql, D::SingleStore,
       "Unsupported: JSON_EXTRACT with a computed path is not supported in singlestore"},
      // DATE_FORMAT has neither a modifier that moves the time nor the %-codes of a format it
      // cannot see.
      {"SELECT STRFTIME('%Y', d, '+1 day')", D::Generic, D::SingleStore,
       "Unsupported: STRFTIME with modifiers is not supported in singlestore"},
      {"SELECT STRFTIME(f, d)", D::Generic, D::SingleStore,
       "Unsupported: STRFTIME with a computed format is not supported in singlestore"},
  };
  check_all(refused);
}

}  // namespace mysql_inventory_test
}  // namespace tessoran::rewrites_test
