// Teradata output through `transpile_sql`, and its format conversion.
#include "rewrites/teradata/teradata_transform.h"
#include "transpile_cases.h"

namespace tessoran::rewrites {
namespace {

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

}  // namespace
}  // namespace tessoran::rewrites

namespace tessoran::rewrites_test {
namespace {

TEST(TeradataRewrites, NodesAndCalls) {
  const Case cases[] = {
      // BYTEINT is a one-byte integer: PostgreSQL's smallest is SMALLINT.
      {"CREATE TABLE t (a BYTEINT)", D::Teradata, D::Postgres, "CREATE TABLE t (a SMALLINT)"},
      {"SELECT CAST(a AS BYTEINT)", D::Teradata, D::Teradata, "SELECT CAST(a AS BYTEINT)"},
      {"SELECT STRFTIME('%Y', d), DATE_FORMAT(d, '%Y'), LOCATE('a', s), STRPOS(s, 'a')", D::Generic,
       D::Teradata, "SELECT TO_CHAR(d, 'YYYY'), TO_CHAR(d, 'YYYY'), INSTR(s, 'a'), INSTR(s, 'a')"},
      {"SELECT RAND(), COUNT_IF(x), LEN(s), SUBSTR(s, 1, 2), SIZE(a)", D::Generic, D::Teradata,
       "SELECT RANDOM(), SUM(CASE WHEN x THEN 1 ELSE 0 END), LENGTH(s), SUBSTR(s, 1, 2), "
       "CARDINALITY(a)"},
      // Teradata's power operator is the power call everywhere else.
      {"SELECT a ** 2 ** b", D::Teradata, D::Postgres, "SELECT POWER(POWER(a, 2), b)"},
      {"SELECT a ^ 2", D::Postgres, D::Teradata, "SELECT a ** 2"},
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
  };
  check_all(cases);
}

}  // namespace
}  // namespace tessoran::rewrites_test
