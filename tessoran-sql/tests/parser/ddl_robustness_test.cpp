// Bad and huge DDL: every prefix of the DDL fixtures, unbalanced parentheses, a 10,000-column
// table and 100,000-element constraint lists parse or fail with an error; none crashes or hangs.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ast/ddl.h"
#include "ast/expression.h"
#include "parser/expressions.h"
#include "tessoran/dialect.h"
#include "tessoran/tokenizer.h"

namespace tessoran {
namespace ddl_robustness_test {

using D = DialectType;

// Feeds the parser broken and very large DDL and checks that it returns either a tree or an error
// with a message and a position. Broken input comes from cutting fixture files at token starts and
// from a table of statements with unbalanced parentheses. Large input is generated by repeated,
// and the element counts of the resulting nodes are compared with the number requested. A fixture
// that can't be opened reads as empty text here, so callers must notice that themselves.
std::string read_fixture(const std::string& relative) {
  std::ifstream in(std::filesystem::path(QUENLITH_FIXTURE_DIR) / relative);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DdlRobustness, EveryPrefixOfTheFixturesParsesOrFails) {
  const std::vector<std::pair<const char*, D>> files = {
      {"ddl/postgres.sql", D::Postgres},
      {"ddl/mysql.sql", D::MySql},
      {"ddl/tsql.sql", D::TSql},
      {"ddl/snowflake.sql", D::Snowflake},
      {"ddl/bigquery.sql", D::BigQuery},
      {"ddl/hive_spark.sql", D::Hive},
      {"ddl/clickhouse.sql", D::ClickHouse},
      {"ddl/oracle_teradata.sql", D::Oracle},
      {"ddl/teradata.sql", D::Teradata},
  };
  // Every cut parses again from the start of the file, so the work grows with the square of the
  // fixture's length.
  for (const auto& [file, dialect] : files) {
    std::string sql = read_fixture(file);
    auto tokens = Tokenizer(Dialect::get(dialect).tokenizer_config).tokenize(sql);
    ASSERT_TRUE(tokens.has_value()) << file;
    std::size_t failures = 0;
    // Cut within each statement: the statements before the cut parse, the cut one may not.
    for (const Token& token : *tokens) {
      // token.start is used as a byte offset into sql. The prefix ends just before the token, so a
      // cut never falls inside one.
      auto parsed = parse_sql_in_dialect(std::string_view(sql).substr(0, token.start), dialect);
      if (!parsed) {
        ++failures;
        EXPECT_FALSE(parsed.error().message.empty()) << file << " cut at " << token.start;
        EXPECT_GT(parsed.error().line, 0u) << file << " cut at " << token.start;
      }
    }
    // Without this the test would also pass when there was nothing to cut, for example with an
    // empty fixture.
    EXPECT_GT(failures, 0u) << file;
  }
}

TEST(DdlRobustness, UnbalancedParentheses) {
  for (const char* sql : {
           "CREATE TABLE t (a INT, b VARCHAR(10)",
           "CREATE TABLE t (a INT, b VARCHAR(10)))",
           "CREATE TABLE t ((a INT)",
           "CREATE TABLE t (a INT CHECK (a > 0, b INT)",
           "CREATE TABLE t (a INT, PRIMARY KEY (a)",
           "CREATE TABLE t (a DECIMAL(10, 2, b INT)",
           "CREATE INDEX i ON t (a, b",
           "CREATE VIEW v (a, b AS SELECT 1, 2",
           "ALTER TABLE t ADD COLUMNS (a INT",
           "CREATE TABLE t (a INT) WITH (k = (1, 2)",
           "CREATE TABLE t (a INT) TBLPROPERTIES ('a' = 'b'",
       }) {
    auto parsed = parse_sql_generic(sql);
    ASSERT_FALSE(parsed.has_value()) << sql;
    // Each input is a single line and positions count from 1, so the line must be exactly 1 and
    // the column at least 1.
    EXPECT_EQ(parsed.error().line, 1u) << sql;
    EXPECT_GT(parsed.error().column, 0u) << sql;
  }
  // Clauses kept as text take the rest of the input when their parenthesis is never closed.
  auto partition = parse_sql_generic("CREATE TABLE t (a INT) PARTITION BY RANGE (a");
  ASSERT_TRUE(partition.has_value());
  // The stored text is rebuilt rather than copied: RANGE (a comes back as RANGE(a), without the
  // space and with the parenthesis closed.
  EXPECT_EQ(
      partition->front().get<ast::Kind::CreateTable>().properties[0].get<ast::Kind::Raw>().sql,
      "PARTITION BY RANGE(a)");
}

// Joins count copies of item with commas between head and tail, each # replaced by the copy's
// index from 0: head "(", item "c#", count 3 and tail ")" give "(c0, c1, c2)".
std::string repeated(std::string_view head, std::string_view item, std::size_t count,
                     std::string_view tail) {
  std::string out(head);
  // The 8 extra bytes per item are only an estimate for the separator and digits; if the indexes
  // need more, the string grows as usual.
  out.reserve(out.size() + count * (item.size() + 8) + tail.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) out += ", ";
    std::string text(item);
    // Searching again from the start ends because digits never bring in a new #.
    for (std::size_t at = text.find('#'); at != std::string::npos; at = text.find('#'))
      text.replace(at, 1, std::to_string(i));
    out += text;
  }
  return out + std::string(tail);
}

TEST(DdlRobustness, HugeTables) {
  auto wide = parse_sql_generic(repeated("CREATE TABLE t (", "c# INT NOT NULL", 10000, ")"));
  ASSERT_TRUE(wide.has_value());
  EXPECT_EQ(wide->front().get<ast::Kind::CreateTable>().columns.size(), 10000u);

  // The key names c0 to c99999 are not columns of the table, which declares only a; the parser is
  // expected to accept them all the same.
  auto key =
      parse_sql_generic(repeated("CREATE TABLE t (a INT, PRIMARY KEY (", "c#", 100000, "))"));
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(key->front()
                .get<ast::Kind::CreateTable>()
                .constraints[0]
                .get<ast::TableConstraint::PrimaryKey>()
                .columns.size(),
            100000u);

  // Both # marks in an item get the same index, so item 7 reads CONSTRAINT k7 CHECK (a > 7).
  auto checks = parse_sql_generic(
      repeated("CREATE TABLE t (a INT, ", "CONSTRAINT k# CHECK (a > #)", 100000, ")"));
  ASSERT_TRUE(checks.has_value());
  EXPECT_EQ(checks->front().get<ast::Kind::CreateTable>().constraints.size(), 100000u);

  // The empty tail leaves the column list open after 10,000 columns, so the error is only due at
  // the very end of the input.
  auto cut = parse_sql_generic(repeated("CREATE TABLE t (", "c# INT", 10000, ""));
  EXPECT_FALSE(cut.has_value());
}

}  // namespace ddl_robustness_test
}  // namespace tessoran
