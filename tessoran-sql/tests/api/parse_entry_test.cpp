// The library's parse entry points: statement splitting, the one-statement rule, per-dialect
// settings and the template entry.
#include <gtest/gtest.h>

#include <string>

#include "ast/display.h"
#include "ast/expression.h"
#include "tessoran/big_stack.h"
#include "tessoran/parse.h"

namespace tessoran {
namespace parse_entry_test {

// The last statement has no `;` after it and still counts.
TEST(ParseEntry, SplitsStatementsInSourceOrder) {
  auto statements = parse_sql("SELECT 1; SELECT a FROM t;\nSELECT 2", DialectType::Generic);
  ASSERT_TRUE(statements) << statements.error().to_string();
  ASSERT_EQ(statements->size(), 3u);
  for (const auto& statement : *statements) EXPECT_EQ(statement.kind(), ast::Kind::Select);
}

// Text without a statement is a success with an empty list, not an error.
TEST(ParseEntry, BlankTextHasNoStatements) {
  for (const char* sql : {"", "   \n\t", "-- only a comment\n"}) {
    auto statements = parse_sql(sql, DialectType::Generic);
    ASSERT_TRUE(statements) << sql;
    EXPECT_TRUE(statements->empty()) << sql;
  }
}

// The error must state the number found, so the test looks for that text and not just for a
// failure.
TEST(ParseEntry, ParseOneWantsExactlyOneStatement) {
  ASSERT_TRUE(parse_one("SELECT 1", DialectType::Postgres));
  auto two = parse_one("SELECT 1; SELECT 2", DialectType::Postgres);
  ASSERT_FALSE(two);
  EXPECT_NE(two.error().to_string().find("Expected 1 statement, found 2"), std::string::npos)
      << two.error().to_string();
}

TEST(ParseEntry, HonoursTheDialectsQuoting) {
  // Backquotes quote identifiers in MySQL; in T-SQL brackets do.
  auto mysql = parse_one("SELECT `my col` FROM t", DialectType::MySql);
  ASSERT_TRUE(mysql) << mysql.error().to_string();
  auto tsql = parse_one("SELECT [my col] FROM t", DialectType::TSql);
  ASSERT_TRUE(tsql) << tsql.error().to_string();
}

// Either outcome is accepted for these texts, the last of which is not valid UTF-8. What is
// checked is that parse_sql returns, and that an error it reports has a message.
TEST(ParseEntry, ErrorsAreValuesNotCrashes) {
  for (const char* sql : {"SELECT (1", "SELECT 'unterminated", "SELECT * FROM", ")", "\xff\xfe"}) {
    auto result = parse_sql(sql, DialectType::Generic);
    if (!result) {
      EXPECT_FALSE(result.error().to_string().empty()) << sql;
    }
  }
}

// 20,000 open parentheses must end in an error value within a 32 MiB stack (32u << 20 bytes).
TEST(ParseEntry, DeepNestingFailsCleanlyOnABigStack) {
  std::string sql = "SELECT " + std::string(20000, '(') + "1" + std::string(20000, ')');
  // Starts as false, so a parse that succeeds fails the test; `ran` separately tells whether the
  // thread did its work.
  bool failed_cleanly = false;
  auto ran = run_on_big_stack("parse-test", 32u << 20, [&] {
    failed_cleanly = !parse_sql(sql, DialectType::Generic).has_value();
  });
  ASSERT_TRUE(ran);
  EXPECT_TRUE(failed_cleanly);
}

// The statement comes back wrapped as a Subquery, not as a bare Select. Empty text is an error
// here, whereas parse_sql accepts it.
TEST(ParseEntry, TemplateSubqueryTakesTheFirstStatement) {
  auto sub = parse_template_subquery("SELECT x FROM t");
  ASSERT_TRUE(sub) << sub.error().to_string();
  EXPECT_EQ(sub->kind(), ast::Kind::Subquery);
  auto empty = parse_template_subquery("");
  ASSERT_FALSE(empty);
  EXPECT_NE(empty.error().to_string().find("Failed to parse template SQL"), std::string::npos);
}

}  // namespace parse_entry_test
}  // namespace tessoran
