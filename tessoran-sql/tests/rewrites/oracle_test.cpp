// Oracle output through `transpile_sql`.
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace oracle_test {

TEST(OracleRewrites, NodesAndCalls) {
  const Case cases[] = {
      {"SELECT IFNULL(a, b), x ILIKE 'a%', TRY_CAST(x AS INT)", D::Generic, D::Oracle,
       "SELECT NVL(a, b), LOWER(x) LIKE LOWER('a%'), CAST(x AS INT)"},
      {"SELECT RANDOM(), RAND(5), GETDATE(), TRUNC(d)", D::Generic, D::Oracle,
       "SELECT DBMS_RANDOM.VALUE(), DBMS_RANDOM.VALUE(), SYSDATE, TRUNC(d, 'DD')"},
      {"SELECT CHARINDEX('a', s, 3), POSITION('a', s), LEN(s), CURRENT_TIMESTAMP(3)", D::Generic,
       D::Oracle, "SELECT INSTR(s, 'a', 3), INSTR(s, 'a'), LENGTH(s), CURRENT_TIMESTAMP(3)"},
      // Oracle's TRUNC takes the value first, and a format model ('day' would start the week).
      {"SELECT DATE_TRUNC('MM', d), DATE_TRUNC('day', d), DATE_TRUNC('week', d), "
       "DATE_TRUNC('hour', d), DATE_TRUNC('Quarter', d)",
       D::Generic, D::Oracle,
       "SELECT TRUNC(d, 'MM'), TRUNC(d, 'DD'), TRUNC(d, 'IW'), TRUNC(d, 'HH24'), TRUNC(d, 'Q')"},
      {"SELECT STRING_AGG(x, ',' ORDER BY x)", D::Postgres, D::Oracle,
       "SELECT LISTAGG(x, ',') WITHIN GROUP (ORDER BY x)"},
      {"SELECT GROUP_CONCAT(y)", D::Generic, D::Oracle, "SELECT LISTAGG(y, ',')"},
      // Oracle refuses AS before a table alias.
      {"SELECT x.a FROM t AS x JOIN (SELECT 1 AS b) AS s ON 1 = 1", D::Generic, D::Oracle,
       "SELECT x.a FROM t x JOIN (SELECT 1 AS b) s ON 1 = 1"},
      {"SELECT x.a FROM t x", D::Oracle, D::Oracle, "SELECT x.a FROM t x"},
  };
  check_all(cases);
}

}  // namespace oracle_test
}  // namespace tessoran::rewrites_test
