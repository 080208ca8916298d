// Presto output through `transpile_sql`.
#include "rewrites/presto/presto_transform.h"
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace {

TEST(PrestoRewrites, NodesAndCalls) {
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
  check_all(refused);
}

}  // namespace
}  // namespace tessoran::rewrites_test
