// The ten semantic rules, each firing and not firing, the score and the response form.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../analysis_schema.h"
#include "quenlith/semantic/semantic.h"

namespace quenlith {
namespace semantic_test {

using testing::shop_schema;

// Runs single queries through check_query_semantics against small schemas and checks which rules
// fire, then the wording of findings, the score and the JSON response. The table tests reduce a
// response to its rule names with rules_fired, which keeps order and repeats, so a missing, extra
// or doubled finding fails the case. The later tests look at individual responses, including one
// for a query that fails validation and so carries no findings. Every query is checked on its own,
// and no test depends on another.
std::vector<std::string> rules_fired(const SemanticCheckResponse& r) {
  std::vector<std::string> out;
  for (const auto& f : r.findings) out.push_back(f.rule);
  return out;
}

using Rules = std::vector<std::string>;

TEST(Semantic, RulesFireAndStaySilent) {
  struct Case {
    const char* sql;
    Rules rules;
  } cases[] = {
      {"SELECT name FROM users WHERE id = 1", {}},
      {"SELECT users.name FROM users, orders", {"missing_join_condition"}},
      {"SELECT 1 FROM orders JOIN users ON orders.user_id = users.id", {}},
      {"SELECT 1 FROM users JOIN orders ON users.name = orders.status", {"wrong_join_key"}},
      {"SELECT 1 FROM notes JOIN users ON notes.label = users.email", {"wrong_join_key"}},
      {"SELECT name, count(*) FROM users", {"aggregate_without_group_by"}},
      {"SELECT name, count(*) FROM users GROUP BY name", {}},
      {"SELECT status FROM orders GROUP BY status HAVING count(*) > 1", {}},
      {"SELECT u.name, count(*) FROM users u JOIN orders o ON u.id = o.user_id GROUP BY u.name",
       {"duplicate_counting"}},
      {"SELECT u.name, max(o.amount) FROM users u JOIN orders o ON u.id = o.user_id GROUP BY "
       "u.name",
       {}},
      {"SELECT DISTINCT u.name FROM users u JOIN orders o ON u.id = o.user_id",
       {"unnecessary_distinct"}},
      {"SELECT DISTINCT name FROM users", {}},
      {"SELECT id FROM users WHERE email = NULL", {"null_unsafe_comparison"}},
      {"SELECT id FROM users WHERE NOT (email <> NULL)", {"null_unsafe_comparison"}},
      {"SELECT id FROM users WHERE email IS NULL", {}},
      {"SELECT 1 FROM users u JOIN orders o ON u.id = o.user_id WHERE u.name = 'x'",
       {"filter_order"}},
      {"SELECT 1 FROM users u JOIN orders o ON u.id = o.user_id WHERE o.amount > 1",
       {"filter_order"}},
      {"SELECT 1 FROM users u JOIN orders o ON u.id = o.user_id WHERE u.name = o.status", {}},
      {"SELECT id FROM users WHERE CAST(name AS INTEGER) = 5", {"implicit_type_coercion"}},
      {"SELECT id FROM users WHERE name = 'x'", {}},
      {"SELECT 1 FROM users JOIN users AS b ON users.id = b.id", {"self_join_without_alias"}},
      {"SELECT 1 FROM users a JOIN users b ON a.id = b.id", {}},
  };
  for (const auto& c : cases) {
    const auto r = check_query_semantics(c.sql, shop_schema());
    // Validity is checked as well because an invalid query has no findings, so a case expecting
    // none would otherwise pass for the wrong reason. The error text is read only when there is
    // one.
    EXPECT_TRUE(r.valid) << c.sql << (r.validation_errors.empty() ? "" : r.validation_errors[0]);
    EXPECT_EQ(rules_fired(r), c.rules) << c.sql;
  }
}

// A join on one column of a composite key is not a join on the key.
TEST(Semantic, CompositeKeyJoinsNeedTheWholeKey) {
  // No foreign key is declared, so the match rests on the primary key of order_lines: joining on
  // order_id alone fires wrong_join_key, and adding line_no silences it.
  auto schema = load_schema_yaml(R"yaml(
tables:
  order_lines:
    primary_key: [order_id, line_no]
    columns:
      - { name: order_id, type: INTEGER }
      - { name: line_no, type: INTEGER }
  shipments:
    columns:
      - { name: order_id, type: INTEGER }
      - { name: line_no, type: INTEGER }
)yaml");
  ASSERT_TRUE(schema.has_value());
  struct Case {
    const char* sql;
    Rules rules;
  } cases[] = {
      {"SELECT 1 FROM order_lines l JOIN shipments s ON l.order_id = s.order_id",
       {"wrong_join_key"}},
      {"SELECT 1 FROM order_lines l JOIN shipments s ON l.order_id = s.order_id AND l.line_no = "
       "s.line_no",
       {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rules_fired(check_query_semantics(c.sql, *schema)), c.rules) << c.sql;
}

TEST(Semantic, FindingTexts) {
  const auto cartesian =
      check_query_semantics("SELECT users.name FROM users, orders", shop_schema());
  ASSERT_EQ(cartesian.findings.size(), 1u);
  const auto& f = cartesian.findings[0];
  EXPECT_EQ(f.message, "Cartesian product detected between 'users' and 'orders'");
  // The angle-bracket keys are literal text in the suggestion, which names the tables but no
  // columns.
  EXPECT_EQ(f.suggestion, "Add a JOIN condition: JOIN orders ON users.<key> = orders.<key>");
  EXPECT_EQ(f.severity, SemanticSeverity::error);
  // The single error takes 0.3 × 0.95 = 0.285 off a full score of 1, leaving 0.715.
  EXPECT_DOUBLE_EQ(cartesian.semantic_score, 1 - 0.3 * 0.95);
  // The rule that fired is left out of the ten.
  EXPECT_EQ(cartesian.passed_checks.size(), 9u);

  const auto key = check_query_semantics(
      "SELECT 1 FROM users JOIN orders ON users.name = orders.status", shop_schema());
  ASSERT_EQ(key.findings.size(), 1u);
  EXPECT_EQ(key.findings[0].message,
            "JOIN on users.name = orders.status does not match any foreign key relationship");
  // The suggestion puts the referencing column first, although the query names users on the left.
  EXPECT_EQ(key.findings[0].suggestion, "Use the FK relationship: orders.user_id = users.id");

  // NULL stands on the left here; the suggestion still begins with the column, qualified by its
  // table although the query writes a bare email.
  const auto null_eq =
      check_query_semantics("SELECT id FROM users WHERE NULL = email", shop_schema());
  ASSERT_EQ(null_eq.findings.size(), 1u);
  EXPECT_EQ(null_eq.findings[0].suggestion, "users.email IS NULL");
  const auto null_ne =
      check_query_semantics("SELECT id FROM users WHERE email <> NULL", shop_schema());
  EXPECT_EQ(null_ne.findings[0].suggestion, "users.email IS NOT NULL");
  // The query spells the operator <>, and the message reports it as !=.
  EXPECT_EQ(null_ne.findings[0].message,
            "Comparing with NULL using '!=' — this always evaluates to NULL/UNKNOWN");

  const auto counting = check_query_semantics(
      "SELECT u.name, count(*) FROM users u JOIN orders o ON u.id = o.user_id GROUP BY u.name",
      shop_schema());
  // The message is matched by its start and one inner part, so the way the aggregate's argument is
  // printed is left open. It names the tables, not the aliases u and o.
  ASSERT_EQ(counting.findings.size(), 1u);
  EXPECT_EQ(counting.findings[0].message.rfind("Potential duplicate counting: aggregate count(", 0),
            0u);
  EXPECT_NE(counting.findings[0].message.find("between 'users' and 'orders'"), std::string::npos);

  const auto mixed = check_query_semantics("SELECT name, count(*) FROM users", shop_schema());
  EXPECT_EQ(mixed.findings[0].suggestion, "Add GROUP BY users.name");

  const auto left = check_query_semantics(
      "SELECT 1 FROM users u JOIN orders o ON u.id = o.user_id WHERE u.name = 'x'", shop_schema());
  // Only u is filtered, and u is the left input of the join.
  EXPECT_EQ(left.findings[0].message,
            "Filter applied after JOIN could be pushed down to left side");

  const auto self = check_query_semantics("SELECT 1 FROM users JOIN users AS b ON users.id = b.id",
                                          shop_schema());
  // One alias for two uses of the table is not enough; the table test above shows that aliasing
  // both is.
  EXPECT_EQ(self.findings[0].message,
            "Table 'users' is referenced 2 times without sufficient aliases");
}

TEST(Semantic, ScoreInvalidQueryAndJson) {
  const auto clean = check_query_semantics("SELECT name FROM users WHERE id = 1", shop_schema());
  EXPECT_DOUBLE_EQ(clean.semantic_score, 1.0);
  // Passed checks keep the order of the rules, so the first and last names together with the count
  // of ten pin the list's extent.
  EXPECT_EQ(clean.passed_checks.front(), "missing_join_condition");
  EXPECT_EQ(clean.passed_checks.back(), "self_join_without_alias");
  EXPECT_EQ(clean.passed_checks.size(), 10u);

  const auto bad = check_query_semantics("SELECT * FROM userz", shop_schema());
  EXPECT_FALSE(bad.valid);
  // The score is 0 even though nothing was found, so a caller cannot mistake an unchecked query
  // for a perfect one.
  EXPECT_EQ(bad.semantic_score, 0.0);
  EXPECT_TRUE(bad.findings.empty());
  EXPECT_TRUE(bad.passed_checks.empty());
  EXPECT_EQ(bad.validation_errors, (std::vector<std::string>{"Table 'userz' not found"}));

  // At the same weight of 0.3, five errors would take off 5 × 0.3 × 0.99 = 1.485, more than the
  // whole score, so the result must stop at 0 and not go negative.
  std::vector<SemanticFinding> heavy(
      5, SemanticFinding{"x", SemanticSeverity::error, "", "", {}, 0.99});
  EXPECT_EQ(semantic_score(heavy), 0.0);

  const auto json = serialize_semantic_response(check_query_semantics(
      "SELECT 1 FROM users u JOIN orders o ON u.id = o.user_id WHERE u.name = 'x'", shop_schema()));
  EXPECT_EQ(json["findings"][0]["severity"], "info");
  EXPECT_EQ(json["findings"][0]["confidence"], 0.6);
  EXPECT_TRUE(json["findings"][0].contains("suggestion"));
  // For nlohmann::json, empty() is true of an empty array and of null alike.
  EXPECT_TRUE(json["validation_errors"].empty());
}

}  // namespace semantic_test
}  // namespace quenlith
