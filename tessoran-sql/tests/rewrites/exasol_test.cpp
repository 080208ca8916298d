// Exasol output through `transpile_sql`.
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace exasol_test {

TEST(ExasolRewrites, OperatorsAndCalls) {
  const Case cases[] = {
      {"SELECT a % b, a & b, a | b, a ^ b, a << b, a >> b, ~a", D::MySql, D::Exasol,
       "SELECT MOD(a, b), BIT_AND(a, b), BIT_OR(a, b), BIT_XOR(a, b), BIT_LSHIFT(a, b), "
       "BIT_RSHIFT(a, b), BIT_NOT(a)"},
      // SHA2 keeps its length: a 512-bit digest is not the 256-bit one.
      {"SELECT SHA2(x, 512), SHA2(x, 0), SHA2(x), SHA1(x), MD5(x)", D::Generic, D::Exasol,
       "SELECT HASH_SHA512(x), HASH_SHA256(x), HASH_SHA256(x), HASH_SHA(x), HASH_MD5(x)"},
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
      // Typed calls Exasol spells otherwise; JSON is text here.
      {"SELECT ANY_VALUE(s), COUNT_IF(i > 1), CONTAINS(s, 'a'), DAYOFMONTH(d)", D::Generic,
       D::Exasol,
       "SELECT MAX(s), SUM(CASE WHEN i > 1 THEN 1 ELSE 0 END), INSTR(s, 'a') > 0, DAY(d)"},
      {"SELECT PARSE_JSON(s), JSON_EXTRACT_SCALAR(j, '$.a'), LOG(x), LOG(2, x)", D::Generic,
       D::Exasol, "SELECT s, JSON_VALUE(j, '$.a'), LOG10(x), LOG(2, x)"},
  };
  check_all(cases);
  const Refusal refusals[] = {
      {"SELECT ARRAY_LENGTH(arr)", D::Generic, D::Exasol,
       "Unsupported: ARRAY_LENGTH is not supported in exasol"},
      {"SELECT SHA2(x, 384)", D::Spark, D::Exasol,
       "Unsupported: SHA2 of another length than 256 or 512 is not supported in exasol"},
      {"SELECT BIT_AND(i)", D::Generic, D::Exasol,
       "Unsupported: BITWISE_AND_AGG is not supported in exasol"},
      {"SELECT JSON_EXTRACT(j, '$.a')", D::Generic, D::Exasol,
       "Unsupported: JSON_EXTRACT is not supported in exasol"},
  };
  check_all(refusals);
  // CONVERT_TZ names the zone it converts from; the two-argument form leaves it to the session.
  check(
      Refusal{"SELECT CONVERT_TIMEZONE('Europe/Berlin', t)", D::Snowflake, D::Exasol,
              "Unsupported: CONVERT_TIMEZONE from the session's zone is not supported in exasol"});
}

}  // namespace exasol_test
}  // namespace tessoran::rewrites_test
