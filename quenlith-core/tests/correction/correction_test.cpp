// The correction loop's rounds and stop conditions, the heuristic scores, and the JSON form.
#include <gtest/gtest.h>

#include "../analysis_schema.h"
#include "quenlith/correction/correction.h"
#include "quenlith/correction/lint_seam.h"

namespace quenlith {
namespace correction_test {

using testing::shop_schema;

// Flattens the rounds to their outcome names, in order, so one comparison checks both how many
// rounds ran and how each ended.
std::vector<std::string> outcomes(const CorrectionResult& r) {
  std::vector<std::string> out;
  for (const auto& it : r.iterations) out.emplace_back(iteration_outcome_name(it.result));
  return out;
}

// A round makes one replacement, so the query with a wrong column and a wrong table needs two:
// still_invalid, then fixed. A text that is valid from the start gets no rounds at all.
TEST(Correction, RoundsAndStatus) {
  struct Case {
    const char* sql;
    CorrectionStatus status;
    std::vector<std::string> rounds;
    // Empty when no text better than the input was found. A partial_fix still carries its text,
    // although errors remain in it.
    std::optional<std::string> corrected;
  } cases[] = {
      {"SELECT id FROM users", CorrectionStatus::already_valid, {}, std::nullopt},
      {"SELECT * FROM userz", CorrectionStatus::fixed, {"fixed"}, "SELECT * FROM users"},
      {"SELECT nme FROM userz",
       CorrectionStatus::fixed,
       {"still_invalid", "fixed"},
       "SELECT name FROM users"},
      {"SELECT * FROM zzzzzz", CorrectionStatus::unfixable, {"skipped"}, std::nullopt},
      // The fix lands on the first word "userz", which leaves the same error.
      {"SELECT userz FROM userz",
       CorrectionStatus::partial_fix,
       {"skipped"},
       "SELECT users FROM userz"},
      {"SELECT * FROM userz; SELECT * FROM zzzzzz",
       CorrectionStatus::partial_fix,
       {"still_invalid", "skipped"},
       "SELECT * FROM users; SELECT * FROM zzzzzz"},
      // Fixing the second statement's table breaks the first, valid one: back to the best text.
      {"SELECT userz FROM (SELECT 1 AS userz) AS s; SELECT * FROM userz",
       CorrectionStatus::unfixable,
       {"new_errors"},
       std::nullopt},
  };
  for (const auto& c : cases) {
    const CorrectionResult r = correct_query(c.sql, shop_schema());
    EXPECT_EQ(r.status, c.status) << c.sql;
    EXPECT_EQ(outcomes(r), c.rounds) << c.sql;
    EXPECT_EQ(r.corrected_sql, c.corrected) << c.sql;
    EXPECT_TRUE(r.final_validation.has_value());
    // Syntax is scored apart from validity: "SELECT * FROM zzzzzz" is unfixable, yet it parses and
    // so passes here.
    EXPECT_TRUE(r.final_score.syntax_valid);
    EXPECT_EQ(r.final_score.safety_score, 1.0);
  }
}

TEST(Correction, IterationRecords) {
  const CorrectionResult fixed = correct_query("SELECT * FROM userz", shop_schema());
  const auto& it = fixed.iterations.at(0);
  // Rounds are numbered from 1, while the vector is indexed from 0.
  EXPECT_EQ(it.iteration, 1u);
  EXPECT_EQ(it.input_sql, "SELECT * FROM userz");
  EXPECT_EQ(it.validation_errors, (std::vector<std::string>{"Table 'userz' not found"}));
  // Holds the whole statement after the replacement, not just the changed word.
  EXPECT_EQ(it.fix_applied, "SELECT * FROM users");
  EXPECT_EQ(it.fix_description, "Replace table 'userz' with 'users'");

  const CorrectionResult none = correct_query("SELECT * FROM zzzzzz", shop_schema());
  EXPECT_EQ(none.iterations.at(0).fix_description, "No automatic fix available");
  // A skipped round is still recorded, with a description but no text.
  EXPECT_FALSE(none.iterations.at(0).fix_applied.has_value());

  const auto json = serialize_correction_result(none);
  // Empty optionals are left out of the JSON instead of being written as null.
  EXPECT_FALSE(json.contains("corrected_sql"));
  EXPECT_FALSE(json["iterations"][0].contains("fix_applied"));
  EXPECT_EQ(json["status"], "unfixable");
  EXPECT_EQ(json["final_validation"]["valid"], false);
  const auto valid = serialize_correction_result(correct_query("SELECT 1", shop_schema()));
  EXPECT_EQ(valid["status"], "already_valid");
  EXPECT_TRUE(valid["iterations"].empty());
}

// The score starts at 1.0, loses a share for each costly construct and stops at 0.0: eleven joins
// at 0.1 would give -0.1. A JOIN counts only with a space on both sides, in either case, so one at
// the start of the text or after a newline costs nothing.
TEST(Correction, ComplexityHeuristic) {
  struct Case {
    const char* sql;
    double score;
  } cases[] = {
      {"SELECT a FROM t", 1.0},
      {"SELECT a FROM t JOIN u ON t.id = u.id", 0.9},
      {"select a from t join u on t.id = u.id", 0.9},
      {"JOIN x", 1.0},
      {"SELECT a FROM t\nJOIN u ON 1 = 1", 1.0},
      {"SELECT (SELECT 1) FROM t CROSS JOIN u", 1.0 - (0.1 + 0.15 + 0.2)},
      {"SELECT rank() OVER (ORDER BY a) FROM t UNION SELECT 1", 1.0 - (0.15 + 0.1 + 0.1)},
      {"SELECT 1 FROM a JOIN b JOIN c JOIN d JOIN e JOIN f JOIN g JOIN h JOIN i JOIN j JOIN k JOIN "
       "l",
       0.0},
      {"SELECT 1 FROM a JOIN JOIN JOIN b", 0.8},  // occurrences do not overlap
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(complexity_heuristic_score(c.sql), c.score) << c.sql;
}

TEST(Correction, LintScoreAndOverall) {
  using L = LintLevel;
  // EXPECT_EQ compares doubles bit for bit, so the literal also pins the order of the
  // subtractions.
  EXPECT_EQ(lint_score_of({L::error, L::warning, L::warning}), 0.6000000000000001);
  EXPECT_EQ(lint_score_of(std::vector<L>(6, L::error)), 0.0);
  EXPECT_EQ(lint_score_of({}), 1.0);
  EXPECT_EQ(lint_score_of({L::info}), 0.95);

  const QueryScore score =
      score_query_heuristics("SELECT 1", shop_schema(), CorrectionConfig{}, /*parses=*/true);
  EXPECT_EQ(score.complexity_score, 1.0);
  // The weights sum to 1, and the three parts other than lint are full here.
  EXPECT_EQ(score.overall, 0.2 * score.lint_score + 0.3 + 0.2 + 0.3);
  const QueryScore without_lint =
      score_query_heuristics("SELECT 1", shop_schema(), CorrectionConfig{5, 0.7, false}, true);
  // With lint switched off its score counts as 1.0, so the overall score is not lowered.
  EXPECT_EQ(without_lint.lint_score, 1.0);
  EXPECT_EQ(without_lint.overall, 1.0);
}

TEST(Correction, TextThatDoesNotParseScoresNoSyntax) {
  for (const char* sql : {"SELECT FROM WHERE (", "SELEC id FROM users", ""}) {
    const CorrectionResult r = correct_query(sql, shop_schema());
    EXPECT_EQ(r.status, CorrectionStatus::unfixable) << sql;
    EXPECT_FALSE(r.final_score.syntax_valid) << sql;
    // Losing one of the 0.3 shares leaves at most 0.7; the bound sits just above that to allow for
    // rounding.
    EXPECT_LT(r.final_score.overall, 0.71) << sql;
  }
}

}  // namespace correction_test
}  // namespace quenlith
