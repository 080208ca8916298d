// Presto output through `transpile_sql`.
#include "rewrites/presto/presto_transform.h"
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace presto_test {

// Runs SQL through the transpiler with Presto as the target and compares the result with the exact
// text expected. A row of Case or Refusal gives the input, the dialect it is read in, the dialect
// written, and either the output or the error message. The first test covers rewrites of operators
// and statements (division, ILIKE, DELETE with an alias) along with calls read largely as Generic,
// and then the REGEXP_SUBSTR forms that must be refused. The second goes through the call rules
// from the dialects the calls come from, so the same function name may be held to that dialect's
// meaning.
TEST(PrestoRewrites, NodesAndCalls) {
  // A cast goes on the left operand of `/` unless it already has a cast to a fractional type, so
  // CAST(a AS DECIMAL(10, 2)) / b stays as it is. TO_CHAR patterns are matched in either case, and
  // hh24:mi:ss shrinks to %T. TO_UNIXTIME yields seconds, hence the * 1000 for epoch_millisecond.
  // In REGEXP_SUBSTR the 'c' flag asks for the default and vanishes, while with 'e' the group g
  // becomes the third argument.
  const Case cases[] = {
      {"SELECT a / b, CAST(a AS DOUBLE) / b, CAST(a AS DECIMAL(10, 2)) / b", D::Generic, D::Presto,
       "SELECT CAST(a AS DOUBLE) / b, CAST(a AS DOUBLE) / b, CAST(a AS DECIMAL(10, 2)) / b"},
      {"SELECT x ILIKE 'A%' ESCAPE '!'", D::Generic, D::Presto,
       "SELECT LOWER(x) LIKE LOWER('A%') ESCAPE '!'"},
      {"SELECT NVL(a, b), SAFE_CAST(x AS INT)", D::Generic, D::Presto,
       "SELECT COALESCE(a, b), TRY_CAST(x AS INTEGER)"},
      {"SELECT LISTAGG(x, ','), COUNT_IF(c)", D::Generic, D::Presto,
       "SELECT ARRAY_JOIN(ARRAY_AGG(x), ','), SUM(CASE WHEN c THEN 1 ELSE 0 END)"},
      // ARRAY_JOIN needs a separator: GROUP_CONCAT's default is a comma.
      {"SELECT GROUP_CONCAT(x)", D::Generic, D::Presto, "SELECT ARRAY_JOIN(ARRAY_AGG(x), ',')"},
      {"SELECT TO_CHAR(d, 'yyyy-mm-dd hh24:mi:ss'), TO_CHAR(d, 'YYYY-MM-DD')", D::Generic,
       D::Presto, "SELECT DATE_FORMAT(d, '%Y-%m-%d %T'), DATE_FORMAT(d, '%Y-%m-%d')"},
      {"SELECT GET_PATH(v, '[0].x'), GET_PATH(v, ''), v:a.b", D::Snowflake, D::Presto,
       "SELECT JSON_EXTRACT(v, '$[0].x'), JSON_EXTRACT(v, '$.'), JSON_EXTRACT(v, '$.a.b')"},
      {"SELECT DATE_PART(epoch_millisecond, ts), DATE_PART(year, ts)", D::Generic, D::Presto,
       "SELECT TO_UNIXTIME(CAST(ts AS TIMESTAMP)) * 1000, EXTRACT(YEAR FROM ts)"},
      {"SELECT REGEXP_SUBSTR(s, p, 1, 1, 'c'), REGEXP_SUBSTR(s, p, 1, 1, 'e', g)", D::Generic,
       D::Presto, "SELECT REGEXP_EXTRACT(s, p), REGEXP_EXTRACT(s, p, g)"},
      {"SELECT TO_DATE(x), TO_DATE(x, 'yyyy-mm-dd'), nvl(a, b, c)", D::Generic, D::Presto,
       "SELECT CAST(x AS DATE), DATE_PARSE(x, 'yyyy-mm-dd'), COALESCE(a, b, c)"},
      {"DELETE FROM t AS x WHERE x.a = 1 AND t.b IN (SELECT x.c FROM u)", D::Generic, D::Presto,
       "DELETE FROM t WHERE a = 1 AND b IN (SELECT c FROM u)"},
      {"DELETE FROM t AS x WHERE x.a + 1 > 2", D::Generic, D::Presto,
       "DELETE FROM t WHERE x.a + 1 > 2"},
      {"DELETE FROM t WHERE t.a = 1", D::Generic, D::Presto, "DELETE FROM t WHERE t.a = 1"},
  };
  check_all(cases);
  // Flags of a literal pattern go into it as an inline group.
  check(Case{"SELECT REGEXP_SUBSTR(s, 'a', 1, 1, 'i'), REGEXP_SUBSTR(s, 'a', 1, 1, 'icm')",
             D::Snowflake, D::Presto,
             "SELECT REGEXP_EXTRACT(s, '(?i)a'), REGEXP_EXTRACT(s, '(?m)a')"});
  // REGEXP_EXTRACT searches from the start for the first match, and knows no flags.
  const Refusal refused[] = {
      {"SELECT REGEXP_SUBSTR(s, 'a', 2, 3)", D::Oracle, D::Presto,
       "Unsupported: REGEXP_SUBSTR from a position is not supported in presto"},
      {"SELECT REGEXP_SUBSTR(s, p, 1, 1, 'i')", D::Snowflake, D::Presto,
       "Unsupported: REGEXP_SUBSTR with match flags is not supported in presto"},
  };
  // Position 1 and occurrence 1 are the defaults and can be dropped, but 2 and 3 would change
  // which match is returned, so that call must fail. In the second row p is not a literal: there
  // is no pattern text to put (?i) in front of, as was done for 'a' above. The c in 'icm' cancels
  // the i before it, which is why that pattern got (?m) alone.
  check_all(refused);
}

// Every call rule of the Presto target, from the dialect the calls are written in. DATE_PART of
// another unit, which Presto lacks, is still written as read.
TEST(PrestoRewrites, EveryCallRule) {
  // LOCATE with a start searches a substring and shifts the hit back: for s = 'abcb' and start 3,
  // STRPOS('cb', 'b') is 2, and 2 + 3 - 1 gives 4. Without the CASE a miss would give 0 + 3 - 1 =
  // 2 instead of 0. LOCATE and CHARINDEX take the needle first, so their arguments swap for
  // STRPOS; INSTR's do not. The group in '^(a)$' makes both anchors hold for a whole alternation
  // such as a|b.
  const Case cases[] = {
      {"SELECT nvl(a, b), IFNULL(a, b), ISNULL(a, b), nvl(a, b, c)", D::Snowflake, D::Presto,
       "SELECT COALESCE(a, b), COALESCE(a, b), COALESCE(a, b), COALESCE(a, b, c)"},
      {"SELECT NOW(), GETDATE()", D::Snowflake, D::Presto,
       "SELECT CURRENT_TIMESTAMP, CURRENT_TIMESTAMP"},
      {"SELECT LEN(s), TO_DATE(x), TO_TIMESTAMP(x)", D::Snowflake, D::Presto,
       "SELECT LENGTH(s), CAST(x AS DATE), CAST(x AS TIMESTAMP)"},
      {"SELECT GET_PATH(v, 'a.b'), GET_PATH(v, '[0].x'), GET_PATH(v, '$.a'), GET_PATH(v, ''), "
       "GET_PATH(v, p)",
       D::Snowflake, D::Presto,
       "SELECT JSON_EXTRACT(v, '$.a.b'), JSON_EXTRACT(v, '$[0].x'), JSON_EXTRACT(v, '$.a'), "
       "JSON_EXTRACT(v, '$.'), JSON_EXTRACT(v, p)"},
      {"SELECT DATE_PART(epoch_second, ts), DATE_PART(epoch_millisecond, ts), "
       "DATE_PART('epoch_second', ts)",
       D::Snowflake, D::Presto,
       "SELECT TO_UNIXTIME(CAST(ts AS TIMESTAMP)), TO_UNIXTIME(CAST(ts AS TIMESTAMP)) * 1000, "
       "DATE_PART('epoch_second', ts)"},
      {"SELECT SIZE(arr), ARRAY_LENGTH(arr), INSTR(s, 'a'), SUBSTR(s, 2)", D::Spark, D::Presto,
       "SELECT CARDINALITY(arr), CARDINALITY(arr), STRPOS(s, 'a'), SUBSTRING(s, 2)"},
      // Snowflake's RLIKE matches the whole text.
      {"SELECT RLIKE(s, 'a'), REGEXP(s, 'a')", D::Snowflake, D::Presto,
       "SELECT REGEXP_LIKE(s, '^(a)$'), REGEXP_LIKE(s, '^(a)$')"},
      {"SELECT TO_DATE(x, 'yyyy-mm-dd'), TO_TIMESTAMP(x, 'yyyy-mm-dd'), PARSE_JSON(s), "
       "LEVENSHTEIN(a, b)",
       D::Snowflake, D::Presto,
       "SELECT DATE_PARSE(x, 'yyyy-mm-dd'), DATE_PARSE(x, 'yyyy-mm-dd'), JSON_PARSE(s), "
       "LEVENSHTEIN_DISTANCE(a, b)"},
      {"SELECT COLLECT_LIST(x), ARRAY_CONTAINS(arr, 1), GET_JSON_OBJECT(j, '$.a')", D::Spark,
       D::Presto, "SELECT ARRAY_AGG(x), CONTAINS(arr, 1), JSON_EXTRACT_SCALAR(j, '$.a')"},
      {"SELECT TO_CHAR(d, 'yyyy-mm-dd hh24:mi:ss'), TO_CHAR(d, 'YYYY-MM-DD')", D::Snowflake,
       D::Presto, "SELECT DATE_FORMAT(d, '%Y-%m-%d %T'), DATE_FORMAT(d, '%Y-%m-%d')"},
      // A start position is searched from, not dropped.
      {"SELECT RAND(42), LOCATE('b', s, 3), CHARINDEX('b', s), STRFTIME(d, '%Y')", D::Generic,
       D::Presto,
       "SELECT RANDOM(), CASE WHEN STRPOS(SUBSTRING(s, 3), 'b') > 0 THEN STRPOS(SUBSTRING(s, 3), "
       "'b') + 3 - 1 ELSE 0 END, STRPOS(s, 'b'), DATE_FORMAT(d, '%Y')"},
      {"SELECT REPLACE(s, 'a'), REGEXP_REPLACE(s, 'a')", D::Snowflake, D::Presto,
       "SELECT REPLACE(s, 'a', ''), REGEXP_REPLACE(s, 'a', '')"},
      // LISTAGG without a separator joins with none.
      {"SELECT LISTAGG(x, ','), LISTAGG(x), COLLECT_SET(x)", D::Snowflake, D::Presto,
       "SELECT ARRAY_JOIN(ARRAY_AGG(x), ','), ARRAY_JOIN(ARRAY_AGG(x), ''), "
       "ARRAY_DISTINCT(ARRAY_AGG(x))"},
      {"SELECT REGEXP_SUBSTR(s, p), REGEXP_SUBSTR(s, 'a', 1, 1, 'c', 1)", D::Snowflake, D::Presto,
       "SELECT REGEXP_EXTRACT(s, p), REGEXP_EXTRACT(s, 'a', 1)"},
  };
  check_all(cases);
}

}  // namespace presto_test
}  // namespace tessoran::rewrites_test
