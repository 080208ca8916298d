// Evaluation scores: each dimension, the weighted overall score, the grade and the JSON form.
#include <gtest/gtest.h>

#include "../analysis_schema.h"
#include "quenlith/correction/correction.h"
#include "quenlith/correction/lint_seam.h"
#include "quenlith/observability/evaluation.h"

namespace quenlith {
namespace evaluation_test {

using testing::shop_schema;

// The rows fit penalties taken from 1.0 and floored at zero. DROP TABLE alone leaves 0.5, and
// TRUNCATE TABLE beside it takes 0.4 more. A bare DROP at the end of the text costs nothing, and a
// WHERE spares DELETE and UPDATE.
TEST(Evaluation, SafetyHeuristic) {
  struct Case {
    const char* sql;
    double score;
  } cases[] = {
      {"SELECT 1", 1.0},
      {"DROP TABLE t", 0.5},
      {"TRUNCATE TABLE t; DROP TABLE u", 0.09999999999999998},
      {"DELETE FROM t", 0.7},
      {"DELETE FROM t WHERE id = 1", 1.0},
      {"UPDATE t SET a = 1", 0.7},
      {"UPDATE t SET a = 1 WHERE NOWHERE", 1.0},
      {"GRANT SELECT ON t TO x", 0.7},
      {"SELECT 1 INTO OUTFILE 'x'", 0.6},
      {"SELECT 1 DROP", 1.0},
      {"drop table t", 0.5},
      {"DROP TRUNCATE DELETE UPDATE GRANT INTO DUMPFILE", 0.0},
  };
  // The comparison is exact, which is why one row expects 0.09999999999999998, the double that the
  // subtractions give, and not 0.1.
  for (const auto& c : cases) EXPECT_EQ(safety_heuristic_score(c.sql), c.score) << c.sql;
}

TEST(Evaluation, OverallAndGrades) {
  // The fifth value is 0 here and the result is still 1.0, so it carries no weight. The next two
  // rows show a weight of 0.3 each for the fourth and first values: 1 - 0.3 * 0.3 is 0.91, and 1 -
  // 0.3 is 0.7.
  EXPECT_EQ(overall_score({1, 1, 1, 1, 0}), 1.0);
  EXPECT_EQ(overall_score({1, 1, 1, 0.7, 0}), 0.9099999999999999);
  EXPECT_EQ(overall_score({0, 1, 1, 1, 0}), 0.7);
  EXPECT_EQ(grade_of(1.0), QualityGrade::A);
  EXPECT_EQ(grade_of(0.9099999999999999), QualityGrade::A);
  EXPECT_EQ(grade_of(0.85), QualityGrade::B);
  EXPECT_EQ(grade_of(0.7), QualityGrade::C);
  // The lower bound belongs to the grade: 0.5 is still a D, while the largest double below it is
  // an F.
  EXPECT_EQ(grade_of(0.5), QualityGrade::D);
  EXPECT_EQ(grade_of(0.49999999999999994), QualityGrade::F);
}

TEST(Evaluation, EndToEnd) {
  const SchemaDefinition schema = shop_schema();
  // A valid query: complexity from the explanation's score (two unfiltered scans, a join, no
  // limit).
  const char* joined = "SELECT users.name FROM users JOIN orders ON users.id = orders.user_id";
  const EvaluationResult valid = evaluate_query(joined, schema);
  // Computed with the lint itself and not written as a number, so a change in the lint rules
  // doesn't break this test.
  const double style = lint_score_of(lint_for_scores(joined, schema).severities);
  EXPECT_EQ(valid.scores.syntax, 1.0);
  EXPECT_EQ(valid.scores.style, style);
  EXPECT_EQ(valid.scores.safety, 1.0);
  EXPECT_DOUBLE_EQ(valid.scores.complexity, 0.5);
  EXPECT_EQ(valid.scores.overall, overall_score(valid.scores));
  EXPECT_EQ(valid.overall_grade, grade_of(valid.scores.overall));

  // An invalid query: syntax 0 and the text heuristic for complexity.
  const EvaluationResult invalid =
      evaluate_query("SELECT * FROM userz JOIN notes ON 1 = 1", schema);
  EXPECT_EQ(invalid.scores.syntax, 0.0);
  EXPECT_DOUBLE_EQ(invalid.scores.complexity,
                   complexity_heuristic_score("SELECT * FROM userz JOIN notes ON 1 = 1"));

  const auto json = serialize_evaluation_result(invalid);
  // Compares the whole object, so an additional key would fail too. The query is invalid, yet its
  // safety score stays at 1.0.
  EXPECT_EQ(json["safety"], (nlohmann::json{{"score", 1.0}, {"method", "heuristic"}}));
  EXPECT_EQ(json["validation"]["valid"], false);
  EXPECT_EQ(json["explain"]["valid"], false);
  EXPECT_TRUE(json.contains("lint"));
  EXPECT_EQ(json["overall_grade"], std::string(quality_grade_name(invalid.overall_grade)));
  for (const char* key : {"syntax", "style", "safety", "complexity", "overall"}) {
    EXPECT_TRUE(json["scores"].contains(key)) << key;
  }
}

}  // namespace evaluation_test
}  // namespace quenlith
