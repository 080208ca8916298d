// The one place that reaches the lint engine: correction and evaluation read only the severity of
// each finding and the result's JSON form.
#include "quenlith/correction/lint_seam.h"

#include <new>
#include <stdexcept>

#include "quenlith/linter/lint.h"

namespace quenlith {

LintSummary lint_for_scores(std::string_view sql, const SchemaDefinition& schema) {
  auto linted = lint_query(sql, schema);
  // A lint that could not run has no score to give: the scoring call fails with it rather than
  // count the missing findings as a clean text.
  if (!linted) throw std::runtime_error(linted.error());
  LintResult& result = *linted;
  LintSummary summary;
  summary.severities.reserve(result.findings.size());
  // LintSeverity and LintLevel list the same levels in the same order.
  for (const LintFinding& finding : result.findings)
    summary.severities.push_back(static_cast<LintLevel>(finding.severity));
  try {
    summary.json = serialize_lint_result(result);
  } catch (const std::bad_alloc&) {
    throw;  // the call's failure, not a result to leave out
  } catch (...) {
    // Left absent: the caller reports that the lint result could not be written.
  }
  return summary;
}

double lint_score_of(const std::vector<LintLevel>& severities) {
  static constexpr double kPenalty[] = {-0.2, -0.1, -0.05};
  double score = 1.0;
  for (LintLevel level : severities) score += kPenalty[static_cast<int>(level)];
  return score < 0.0 ? 0.0 : score;
}

}  // namespace quenlith
