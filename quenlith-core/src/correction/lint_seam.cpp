// The one place that reaches the lint engine.
//
// The lint engine is not linked into this build yet, so every text lints clean: no findings and
// the JSON form of an empty result. Wiring the engine means replacing the body of
// lint_for_scores with a call of lint_query and serialize_lint_result, mapping each finding's
// severity onto LintLevel.
#include "quenlith/correction/lint_seam.h"

namespace quenlith {

LintSummary lint_for_scores(std::string_view sql, const SchemaDefinition&) {
  LintSummary summary;
  summary.json = nlohmann::json{{"sql", std::string(sql)},
                                {"findings", nlohmann::json::array()},
                                {"error_count", 0},
                                {"warning_count", 0},
                                {"clean", true}};
  return summary;
}

double lint_score_of(const std::vector<LintLevel>& severities) {
  static constexpr double kPenalty[] = {-0.2, -0.1, -0.05};
  double score = 1.0;
  for (LintLevel level : severities) score += kPenalty[static_cast<int>(level)];
  return score < 0.0 ? 0.0 : score;
}

}  // namespace quenlith
