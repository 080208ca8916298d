// Query equivalence: verdicts for equal, reordered, renamed and different queries, the message
// texts, and whitespace normalisation.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../analysis_schema.h"
#include "quenlith/equivalence/equivalence.h"

namespace quenlith {
namespace equivalence_test {

using testing::shop_schema;

// Compares pairs of queries and checks the differences found, the equivalent flag, the confidence
// and whether the outputs are compatible. The helper below flattens the differences into one
// string, "aspect: description" joined by " | " in the order the result holds them, so a table row
// can pin wording and order together. Rows run through the full query check against the shop
// schema. The last test skips parsing and hands difference lists straight to the verdict function,
// to reach the ends of its arithmetic.
std::string described(const EquivalenceResult& r) {
  std::string out;
  for (const auto& d : r.differences) {
    if (!out.empty()) out += " | ";
    out += d.aspect + ": " + d.description;
  }
  return out;
}

TEST(Equivalence, Verdicts) {
  struct Case {
    const char* a;
    const char* b;
    bool equivalent;
    double confidence;
    bool compatible;
    const char* differences;
  } cases[] = {
      {"SELECT id, name FROM users", "SELECT id, name FROM users", true, 0.95, true, ""},
      {"SELECT id, name FROM users", "select  ID,name from USERS", true, 0.95, true, ""},
      {"SELECT id AS ID FROM users", "SELECT id FROM users", true, 0.95, true, ""},
      {"SELECT id AS key FROM users", "SELECT id FROM users", true, 0.95, true,
       "columns: Different output column names: 'key' vs 'id'"},
      {"SELECT u.name FROM users u JOIN orders o ON u.id = o.user_id",
       "SELECT u.name FROM users u JOIN orders o ON o.user_id = u.id", true, 0.95, true, ""},
      {"SELECT id, name FROM users", "SELECT id FROM users", false, 0.30000000000000004, false,
       "columns: Different number of output columns: 2 vs 1"},
      {"SELECT id AS v FROM users", "SELECT name AS v FROM users", false, 0.44999999999999996,
       false, "columns: Column 'v' has different types: Int32 vs Utf8"},
      {"SELECT id FROM users", "SELECT name FROM users", false, 0.39999999999999997, false,
       "columns: Different output column names: 'id' vs 'name' | columns: Column 'id' has "
       "different types: Int32 vs Utf8"},
      {"SELECT id FROM users LIMIT 5", "SELECT id FROM users LIMIT 10", true, 0.75, true,
       "limit: Different LIMIT: Some(\"5\") vs Some(\"10\")"},
      {"SELECT id FROM users LIMIT 5", "SELECT id FROM users", true, 0.75, true,
       "limit: Different LIMIT: Some(\"5\") vs None"},
      {"SELECT id FROM users ORDER BY id", "SELECT id FROM users", true, 0.95, true,
       "ordering: Sort differs: query A has ORDER BY, query B no ORDER BY"},
      {"SELECT id FROM users WHERE id > 1", "SELECT id FROM users", true, 0.75, true,
       "filters: Filters only in query A: users.id > 1"},
      {"SELECT id FROM users WHERE id > 1", "SELECT id FROM users WHERE id < 1", false, 0.5, true,
       "filters: Filters only in query A: users.id > 1 | filters: Filters only in query B: "
       "users.id < 1"},
      {"SELECT id FROM users", "SELECT id FROM orders", false, 0.19999999999999996, true,
       "tables: Tables only in query A: users | tables: Tables only in query B: orders"},
      {"SELECT count(*) FROM users", "SELECT count(*) FROM users GROUP BY name", true, 0.75, true,
       "aggregation: Different aggregation structure"},
      {"SELECT u.id FROM users u JOIN orders o ON u.id = o.user_id JOIN items i ON o.id = "
       "i.order_id",
       "SELECT u.id FROM users u JOIN orders o ON u.id = o.user_id", false, 0.19999999999999996,
       true, "tables: Tables only in query A: items | joins: Different number of joins: 2 vs 1"},
  };
  for (const auto& c : cases) {
    const auto r = check_query_equivalence(c.a, c.b, shop_schema());
    // An exact string match, so a reordered or reworded difference fails here. An empty expected
    // string means that no difference may be reported.
    EXPECT_EQ(described(r), c.differences) << c.a << " / " << c.b;
    // A difference need not break equivalence: one changed LIMIT expects 0.75 and true, while two
    // one-sided filters expect 0.5 and false.
    EXPECT_EQ(r.equivalent, c.equivalent) << c.a << " / " << c.b;
    // The confidences come from floating-point arithmetic, hence table values such as
    // 0.30000000000000004. The comparison allows a few units in the last place.
    EXPECT_DOUBLE_EQ(r.confidence, c.confidence) << c.a << " / " << c.b;
    // Compatibility is judged apart from equivalence: id from users against id from orders is not
    // equivalent, yet its output is compatible.
    EXPECT_EQ(r.output_compatible, c.compatible) << c.a << " / " << c.b;
  }
}

TEST(Equivalence, ValidationFailures) {
  // Both queries are validated even though A already fails, and the errors come back with A's
  // entry first.
  auto r = check_query_equivalence("SELECT * FROM userz", "SELECT nme FROM users", shop_schema());
  EXPECT_EQ(r.validation_errors,
            (std::vector<std::string>{"Query A failed validation: Table 'userz' not found",
                                      "Query B failed validation: Column 'nme' not found"}));
  EXPECT_FALSE(r.equivalent);
  EXPECT_EQ(r.confidence, 0.0);
  EXPECT_FALSE(r.output_compatible);

  // Query A is valid here, so B yields the single entry. Its two statements fail separately, and
  // their messages are joined with "; ".
  auto only_b =
      check_query_equivalence("SELECT 1", "SELECT * FROM a; SELECT * FROM b", shop_schema());
  ASSERT_EQ(only_b.validation_errors.size(), 1u);
  EXPECT_EQ(only_b.validation_errors[0],
            "Query B failed validation: Table 'a' not found; Table 'b' not found");

  // Severity is written as a word, and a semantic difference can stand beside equivalent being
  // true.
  const auto json = serialize_equivalence_result(check_query_equivalence(
      "SELECT id FROM users LIMIT 5", "SELECT id FROM users", shop_schema()));
  EXPECT_EQ(json["differences"][0]["severity"], "semantic");
  EXPECT_EQ(json["equivalent"], true);
}

TEST(Equivalence, NormalizeWhitespace) {
  EXPECT_EQ(normalize_sql_whitespace("  A  =  1 "), "a = 1");
  // Four spaces become two, not one: each pair shrinks to a single space in one pass.
  EXPECT_EQ(normalize_sql_whitespace("x    y"), "x  y");
  // Tabs at the ends are trimmed, the inner newline stays, and lower-casing covers letters outside
  // ASCII.
  EXPECT_EQ(normalize_sql_whitespace("\tÄ\nB\t"), "ä\nb");
}

TEST(Equivalence, VerdictArithmetic) {
  Differences three = {{"a", "", DifferenceSeverity::structural},
                       {"b", "", DifferenceSeverity::structural},
                       {"c", "", DifferenceSeverity::structural}};
  // Three structural differences plus incompatible output must stop at exactly 0.0 and not go
  // below it.
  EXPECT_EQ(equivalence_verdict(three, false).confidence, 0.0);
  EXPECT_TRUE(equivalence_verdict({}, true).equivalent);
  // Incompatible output alone, with no listed difference, is enough to deny equivalence, and the
  // confidence is then 0.7.
  EXPECT_FALSE(equivalence_verdict({}, false).equivalent);
  EXPECT_DOUBLE_EQ(equivalence_verdict({}, false).confidence, 0.7);
}

}  // namespace equivalence_test
}  // namespace quenlith
