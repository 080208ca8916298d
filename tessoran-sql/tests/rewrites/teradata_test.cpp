// Teradata output through `transpile_sql`, and its format conversion.
#include "rewrites/teradata/teradata_transform.h"
#include "transpile_cases.h"

namespace tessoran::rewrites {
namespace teradata_test {

TEST(TeradataRewrites, FormatTokens) {
  const std::pair<const char*, const char*> cases[] = {
      {"YYYY-MM-DD", "%Y-%m-%d"},
      {"YYYY-MM-DDBHH24:MI:SS", "%Y-%m-%dB%H:%M:%S"},
      {"MMMM DD, YYYY", "%B %d, %Y"},
      {"EEEE", "%A"},
      {"E3", "%a"},
      {"SSSSSS", "%f"},
      {"DDD", "%j"},
      {"yyyy-mm-dd", "yyyy-mm-dd"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(teradata_format_to_strftime(in), out) << in;
}

}  // namespace teradata_test
}  // namespace tessoran::rewrites

namespace tessoran::rewrites_test {
namespace teradata_test {

TEST(TeradataRewrites, NodesAndCalls) {
  const Case cases[] = {
      // BYTEINT is a one-byte integer: PostgreSQL's smallest is SMALLINT.
      {"CREATE TABLE t (a BYTEINT)", D::Teradata, D::Postgres, "CREATE TABLE t (a SMALLINT)"},
      {"SELECT CAST(a AS BYTEINT)", D::Teradata, D::Teradata, "SELECT CAST(a AS BYTEINT)"},
      {"SELECT STRFTIME('%Y', d), DATE_FORMAT(d, '%Y'), LOCATE('a', s), STRPOS(s, 'a')", D::Generic,
       D::Teradata, "SELECT TO_CHAR(d, 'YYYY'), TO_CHAR(d, 'YYYY'), INSTR(s, 'a'), INSTR(s, 'a')"},
      {"SELECT COUNT_IF(x), LEN(s), SUBSTR(s, 1, 2), SIZE(a)", D::Generic, D::Teradata,
       "SELECT SUM(CASE WHEN x THEN 1 ELSE 0 END), LENGTH(s), SUBSTR(s, 1, 2), CARDINALITY(a)"},
      // Teradata's power operator is the power call everywhere else.
      {"SELECT a ** 2 ** b", D::Teradata, D::Postgres, "SELECT POWER(POWER(a, 2), b)"},
      {"SELECT a ^ 2", D::Postgres, D::Teradata, "SELECT a ** 2"},
      // ** binds tighter than every other operator; a chain of them is grouped as the tree is.
      {"SELECT POW(a - 1, b), POW(-a, 2), POW(a, POW(b, c)), 2 * POW(a, 2)", D::Snowflake,
       D::Teradata, "SELECT (a - 1) ** b, (-a) ** 2, a ** (b ** c), 2 * a ** 2"},
      {"SELECT CAST(s AS VARCHAR(10)), CAST(s AS DATE)", D::Teradata, D::Teradata,
       "SELECT CAST(s AS VARCHAR(10)), CAST(s AS DATE)"},
      // A FORMAT phrase is read as a date conversion, which Teradata writes back as the cast.
      {"SELECT CAST(s AS DATE FORMAT 'YYYY-MM-DD')", D::Teradata, D::Teradata,
       "SELECT CAST(s AS DATE FORMAT 'YYYY-MM-DD')"},
      {"SELECT CAST(s AS TIMESTAMP FORMAT 'YYYY-MM-DDBHH:MI:SS')", D::Teradata, D::Teradata,
       "SELECT CAST(s AS TIMESTAMP FORMAT 'YYYY-MM-DDBHH:MI:SS')"},
      {"SELECT STR_TO_TIME(s, '%Y-%m-%d %H:%M:%S'), STR_TO_TIME(s, f)", D::Generic, D::Teradata,
       "SELECT CAST(s AS TIMESTAMP FORMAT 'YYYY-MM-DD HH:MI:SS'), STR_TO_TIME(s, f)"},
      {"SELECT NVL(a, b), IFNULL(a, b), ISNULL(a, b)", D::Generic, D::Teradata,
       "SELECT COALESCE(a, b), COALESCE(a, b), COALESCE(a, b)"},
      // Days between two dates are their difference; ANY_VALUE takes one of the values.
      {"SELECT DATEDIFF(a, b), 2 * DATEDIFF(DAY, b, a)", D::MySql, D::Teradata,
       "SELECT (CAST(a AS DATE) - CAST(b AS DATE)), 2 * (CAST(a AS DATE) - CAST(b AS DATE))"},
      {"SELECT DATEDIFF(day, b, a), ANY_VALUE(s)", D::Snowflake, D::Teradata,
       "SELECT (CAST(a AS DATE) - CAST(b AS DATE)), MAX(s)"},
      // LOG is decimal here and has no base: another base divides natural logarithms.
      {"SELECT LOG(x), LOG(10, x), 1 / LOG(2, x), LN(x)", D::Postgres, D::Teradata,
       "SELECT LOG(x), LOG(x), 1 / (LN(x) / LN(2)), LN(x)"},
      {"SELECT LOG(x)", D::Spark, D::Teradata, "SELECT LN(x)"},
      // Teradata names only the sample and population deviations, has no IF and no YEAR().
      {"SELECT STDDEV(x), VARIANCE(x), IF(a, 1, 2), YEAR(d), HOUR(ts)", D::Generic, D::Teradata,
       "SELECT STDDEV_SAMP(x), VAR_SAMP(x), CASE WHEN a THEN 1 ELSE 2 END, EXTRACT(YEAR FROM d), "
       "EXTRACT(HOUR FROM ts)"},
      {"SELECT CONTAINS(s, 'a'), APPROX_DISTINCT(s), ARRAY_SIZE(arr)", D::Generic, D::Teradata,
       "SELECT INSTR(s, 'a') > 0, COUNT(DISTINCT s), CARDINALITY(arr)"},
  };
  check_all(cases);
  const Refusal refusals[] = {
      {"SELECT DATEDIFF(month, a, b)", D::Snowflake, D::Teradata,
       "Unsupported: DATEDIFF by MONTH is not supported in teradata"},
      {"SELECT REPEAT(s, 2)", D::Generic, D::Teradata,
       "Unsupported: REPEAT is not supported in teradata"},
      {"SELECT ANY_VALUE(s HAVING MAX x)", D::BigQuery, D::Teradata,
       "Unsupported: ANY_VALUE is not supported in teradata"},
      {"SELECT STRING_AGG(s, ',')", D::Postgres, D::Teradata,
       "Unsupported: STRING_AGG is not supported in teradata"},
      {"SELECT MD5(s)", D::MySql, D::Teradata, "Unsupported: MD5 is not supported in teradata"},
  };
  check_all(refusals);
}

}  // namespace teradata_test
}  // namespace tessoran::rewrites_test
