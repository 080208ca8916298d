// Athena's identifier quote by statement, through `transpile_sql` and `generate_sql`.
#include "ast/all.h"
#include "tessoran/parse.h"
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace athena_test {

// The quote follows the kind of statement and holds for the names inside it: a CREATE TABLE with a
// column list turns both "t" and "a b" into backticks, while CREATE TABLE AS SELECT keeps double
// quotes. DROP TABLE and DESCRIBE take backticks, DROP VIEW does not.
TEST(AthenaRewrites, IdentifierQuoteByStatement) {
  // Each row gives the input, the dialect read, the dialect written and the expected text.
  const Case cases[] = {
      // SHOW TABLES names its database bare here; Snowflake writes the implied SCHEMA.
      {"SHOW TABLES IN x", D::Athena, D::Athena, "SHOW TABLES IN x"},
      {"SHOW TABLES IN SCHEMA x", D::Snowflake, D::Athena, "SHOW TABLES IN x"},
      {"SHOW TABLES IN x", D::Athena, D::Snowflake, "SHOW TABLES IN SCHEMA x"},
      {"SELECT \"a b\" FROM \"t\"", D::Generic, D::Athena, "SELECT \"a b\" FROM \"t\""},
      {"INSERT INTO \"t\" (\"a b\") VALUES (1)", D::Generic, D::Athena,
       "INSERT INTO \"t\" (\"a b\") VALUES (1)"},
      {"CREATE TABLE \"t\" (\"a b\" INT)", D::Generic, D::Athena, "CREATE TABLE `t` (`a b` INT)"},
      {"CREATE TABLE \"t\" AS SELECT \"a b\" FROM s", D::Generic, D::Athena,
       "CREATE TABLE \"t\" AS SELECT \"a b\" FROM s"},
      {"DROP TABLE \"t\"", D::Generic, D::Athena, "DROP TABLE `t`"},
      {"DROP VIEW \"v\"", D::Generic, D::Athena, "DROP VIEW \"v\""},
      {"DESCRIBE \"t\"", D::Generic, D::Athena, "DESCRIBE `t`"},
  };
  check_all(cases);
}

// Here generation gets only the tree and the dialect, so the quote has to be derived from the
// statement node itself.
TEST(AthenaRewrites, GenerateUsesTheStatementsQuote) {
  // A failed parse must end the test at the assertion, before the result is dereferenced.
  auto tree = parse_one("DROP TABLE \"a b\"", DialectType::Generic);
  ASSERT_TRUE(tree);
  EXPECT_EQ(generate_sql(*tree, DialectType::Athena), "DROP TABLE `a b`");
}

}  // namespace athena_test
}  // namespace tessoran::rewrites_test
