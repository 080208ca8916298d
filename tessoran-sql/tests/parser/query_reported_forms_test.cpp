// Forms that used to fail or lose detail: SQL/JSON behaviour clauses, T-SQL table hints, typed
// date and conversion calls, and the text of MATCH_RECOGNIZE patterns.
#include <gtest/gtest.h>

#include "ast/dml.h"
#include "ast/func2_b.h"
#include "ast/ops.h"
#include "query_support.h"

namespace tessoran {
namespace query_reported_forms_test {

using D = DialectType;

using Case = test::ParseCase;

class ReportedForms : public testing::TestWithParam<Case> {};

TEST_P(ReportedForms, ParsesToTree) {
  const Case& c = GetParam();
  EXPECT_EQ(test::parse_rendered(c.sql, c.dialect), c.expected) << c.sql;
}

INSTANTIATE_TEST_SUITE_P(
    JsonClauses, ReportedForms,
    testing::Values(
        Case{"JSON_VALUE(j, '$.a' DEFAULT 0 ON EMPTY)",
             {},
             "JSONValue(j, '$.a', OnCondition(DefaultColumnConstraint(0)))"},
        Case{"JSON_VALUE(j, '$.a' RETURNING INT NULL ON EMPTY DEFAULT -1 ON ERROR)",
             {},
             "JSONValue(j, '$.a', DataType(INT), OnCondition(DefaultColumnConstraint(Neg(1)), "
             "Var()))"},
        Case{"JSON_VALUE(j, '$.a' ERROR ON EMPTY NULL ON ERROR)",
             {},
             "JSONValue(j, '$.a', OnCondition(Var(), Var()))"},
        Case{"JSON_VALUE(j, '$.a' NULL ON ERROR)", {}, "JsonValue(j, '$.a')"},
        Case{"JSON_VALUE(j, '$.a' DEFAULT 0 ON NOTHING)",
             {},
             "error: Parse error: Expected EMPTY or ERROR after ON"},
        Case{"JSON_VALUE(j, '$.a' WITH WRAPPER NULL ON EMPTY)",
             {},
             "error: Parse error: JSON_VALUE cannot combine ON EMPTY or DEFAULT with wrapper or "
             "quotes clauses"},
        Case{
            "JSON_EXISTS(j, '$.a' ERROR ON ERROR)", {}, "JSONExists(j, '$.a', OnCondition(Var()))"},
        Case{"JSON_EXISTS(j, '$.a')", {}, "JSONExists(j, '$.a')"},
        Case{
            "JSON_EXISTS(j, '$.a' FALSE ON ERROR TRUE)",
            {},
            "error: Parse error: Expected RParen, got True ('TRUE') near [FALSE ON ERROR TRUE)]"}));

// These names have no typed form in the name table: they stay calls under the name as written.
INSTANTIATE_TEST_SUITE_P(
    GenericCalls, ReportedForms,
    testing::Values(Case{"STR_TO_DATE(s, '%Y')", D::MySql, "Function:STR_TO_DATE(s, '%Y')"},
                    Case{"TO_CHAR(d, 'YYYY')", D::Oracle, "Function:TO_CHAR(d, 'YYYY')"},
                    Case{"DATE_FORMAT(d, '%Y')", D::MySql, "Function:DATE_FORMAT(d, '%Y')"},
                    Case{"TIMESTAMP_DIFF(a, b, DAY)", D::BigQuery,
                         "Function:TIMESTAMP_DIFF(a, b, DAY)"},
                    Case{"DATETIME_ADD(d, INTERVAL 1 DAY)", D::BigQuery,
                         "Function:DATETIME_ADD(d, Interval('1'))"},
                    Case{"JSON_EXTRACT_PATH(j, 'a', 'b')", D::Postgres,
                         "Function:JSON_EXTRACT_PATH(j, 'a', 'b')"},
                    Case{"DECODE(x, 1, 'a', 'b')", D::Oracle, "Function:DECODE(x, 1, 'a', 'b')"},
                    Case{"NAMED_STRUCT('a', 1)", D::Spark, "Function:NAMED_STRUCT('a', 1)"}));

// PostgreSQL's user-defined operators are one operator each, kept with their text; a quantified
// NOT LIKE keeps its NOT on the match, which NOT before the operand does not.
TEST(ReportedForms, OperatorsAndNegatedQuantifiedLike) {
  for (std::string_view op : {"@@@", "!=-", "?-", "<<|", ">>="}) {
    auto e = test::parse_single(std::string("a ") + std::string(op) + " -b", D::Postgres);
    ASSERT_TRUE(e && e->is(ast::Kind::Operator)) << op;
    const auto& node = e->get<ast::Kind::Operator>();
    ASSERT_TRUE(node.operator_ && node.operator_->is(ast::Kind::Var));
    EXPECT_EQ(node.operator_->get<ast::Kind::Var>().this_, op);
    EXPECT_TRUE(node.expression.is(ast::Kind::Neg)) << op;
  }
  auto negated = test::parse_single("a NOT LIKE ALL (b, c)");
  ASSERT_TRUE(negated && negated->is(ast::Kind::Like));
  EXPECT_TRUE(negated->as<ast::LikeOp>().negated);
  EXPECT_EQ(negated->as<ast::LikeOp>().quantifier, "ALL");
  auto outer = test::parse_single("NOT a ILIKE ANY (b, c)");
  ASSERT_TRUE(outer && outer->is(ast::Kind::Not));
  EXPECT_FALSE(outer->as<ast::UnaryOp>().this_.as<ast::LikeOp>().negated);
  auto plain = test::parse_single("a NOT LIKE b");
  ASSERT_TRUE(plain && plain->is(ast::Kind::Not));
}

// The row pattern is rebuilt from its tokens: quantifiers stay on their variable, and a token
// starting with "{" is glued to what precedes it, while the tokens inside the braces are spaced.
TEST(ReportedForms, MatchRecognizePatternText) {
  auto statement = test::first_statement(
      "SELECT * FROM t MATCH_RECOGNIZE (ORDER BY x PATTERN ((^A B+? C{2,}$)) DEFINE A AS x > 0)");
  ASSERT_TRUE(statement);
  const auto& from = statement->get<ast::Kind::Select>().from->expressions.front();
  EXPECT_EQ(from.get<ast::Kind::MatchRecognize>().pattern, "(^ A B+? C{ 2 , } $)");
}

// The behaviour words are kept upper-cased as written, in the slot their ON word names.
TEST(ReportedForms, JsonBehaviourWords) {
  auto value = test::parse_single("JSON_VALUE(j, '$.a' error ON EMPTY NULL ON ERROR)");
  ASSERT_TRUE(value);
  const auto& on = value->get<ast::Kind::JSONValue>().on_condition->get<ast::Kind::OnCondition>();
  EXPECT_EQ(on.empty->get<ast::Kind::Var>().this_, "ERROR");
  EXPECT_EQ(on.error->get<ast::Kind::Var>().this_, "NULL");
  EXPECT_FALSE(on.null);

  auto exists = test::parse_single("JSON_EXISTS(j, '$.a' unknown ON ERROR)");
  ASSERT_TRUE(exists);
  const auto& x = exists->get<ast::Kind::JSONExists>().on_condition->get<ast::Kind::OnCondition>();
  EXPECT_EQ(x.error->get<ast::Kind::Var>().this_, "UNKNOWN");
}

TEST(ReportedForms, TableHintsWithIndex) {
  auto statement = test::first_statement("SELECT * FROM t WITH (NOLOCK, INDEX(ix))", D::TSql);
  ASSERT_TRUE(statement);
  const auto& table =
      statement->get<ast::Kind::Select>().from->expressions.front().get<ast::Kind::Table>();
  ASSERT_EQ(table.hints.size(), 1u);
  EXPECT_EQ(test::render(table.hints.front()), "WithTableHint(Var(), Function:INDEX(ix))");
}

}  // namespace query_reported_forms_test
}  // namespace tessoran
