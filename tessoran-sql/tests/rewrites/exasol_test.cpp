// Exasol output through `transpile_sql`.
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace {

TEST(ExasolRewrites, OperatorsAndCalls) {
  const Case cases[] = {
      {"SELECT a % b, a & b, a | b, a ^ b, a << b, a >> b, ~a", D::MySql, D::Exasol,
       "SELECT MOD(a, b), BIT_AND(a, b), BIT_OR(a, b), BIT_XOR(a, b), BIT_LSHIFT(a, b), "
       "BIT_RSHIFT(a, b), BIT_NOT(a)"},
      {"SELECT SHA2(x, 512), SHA1(x), MD5(x)", D::Generic, D::Exasol,
       "SELECT HASH_SHA256(x), HASH_SHA(x), HASH_MD5(x)"},
      // Exasol only adds days, so a subtraction adds the negated amount.
      {"SELECT DATE_SUB(d, 3), DATEDIFF(a, b), LEVENSHTEIN(a, b)", D::Generic, D::Exasol,
       "SELECT ADD_DAYS(d, -(3)), DAYS_BETWEEN(a, b), EDIT_DISTANCE(a, b)"},
      {"SELECT TIME_TO_STR(t, '%Y-%m-%d %H:%M:%S', x), TIME_TO_STR(t, f), STRFTIME(t, '%Y')",
       D::Generic, D::Exasol,
       "SELECT TO_CHAR(t, 'YYYY-MM-DD HH:MI:SS'), TO_CHAR(t, f), TO_CHAR(t, 'YYYY')"},
      {"SELECT TO_DATE(s, 'yyyy-mm-dd'), TO_DATE(s)", D::Generic, D::Exasol,
       "SELECT TO_DATE(s, 'YYYY-MM-DD'), TO_DATE(s)"},
      {"SELECT GROUP_CONCAT(x ORDER BY y SEPARATOR ';')", D::MySql, D::Exasol,
       "SELECT LISTAGG(x, ';') WITHIN GROUP (ORDER BY y NULLS FIRST)"},
      {"SELECT NVL(a, b), IFNULL(a, b), ISNULL(a, b)", D::Generic, D::Exasol,
       "SELECT COALESCE(a, b), COALESCE(a, b), COALESCE(a, b)"},
      {"SELECT x AT TIME ZONE 'Europe/Berlin'", D::Postgres, D::Exasol,
       "SELECT CONVERT_TZ(x, 'UTC', 'Europe/Berlin')"},
  };
  check_all(cases);
  // CONVERT_TZ names the zone it converts from; the two-argument form leaves it to the session.
  check(
      Refusal{"SELECT CONVERT_TIMEZONE('Europe/Berlin', t)", D::Snowflake, D::Exasol,
              "Unsupported: CONVERT_TIMEZONE from the session's zone is not supported in exasol"});
}

}  // namespace
}  // namespace tessoran::rewrites_test
