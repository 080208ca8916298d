/*
 * Scores a SQL text on syntax, style, safety and complexity and turns the weighted sum into a
 * letter grade. evaluate_query runs validator, linter, safety heuristic and explainer in turn,
 * keeps their reports as JSON beside the scores, and combines the scores last. A validation or
 * explain report that cannot be serialised is left out, while its score still counts.
 */
#include "quenlith/observability/evaluation.h"

#include <algorithm>
#include <chrono>
#include <new>

#include "quenlith/common/elapsed.h"
#include "quenlith/common/unicode_case.h"
#include "quenlith/correction/correction.h"
#include "quenlith/correction/lint_seam.h"
#include "quenlith/explainer/explainer.h"
#include "quenlith/validator/validator.h"

namespace quenlith {
namespace {

// The order of the handlers matters: bad_alloc is itself a std::exception, so caught second it
// would pass for a report to leave out.
template <typename Write>
std::optional<nlohmann::json> json_or_nothing(Write write) {
  try {
    return write();
  } catch (const std::bad_alloc&) {
    throw;  // the call's failure, not a result to leave out
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

// Penalties add up and the result stops at 0. DROP with TRUNCATE gives 1.0 - 0.5 - 0.4 = 0.1; a
// GRANT on top would give -0.2, returned as 0. GRANT and REVOKE together cost 0.3 once.
double safety_heuristic_score(std::string_view sql) {
  const std::string upper = unicode_upper(sql);
  const auto contains = [&](std::string_view word) {
    return upper.find(word) != std::string::npos;
  };
  double score = 1.0;
  if (contains("DROP ")) score -= 0.5;
  if (contains("TRUNCATE ")) score -= 0.4;
  if (contains("DELETE ") && !contains("WHERE")) score -= 0.3;
  if (contains("UPDATE ") && !contains("WHERE")) score -= 0.3;
  if (contains("GRANT ") || contains("REVOKE ")) score -= 0.3;
  if (contains("INTO OUTFILE") || contains("INTO DUMPFILE")) score -= 0.4;
  return score < 0.0 ? 0.0 : score;
}

// The weights sum to 1. Syntax 1, style 0.5, safety 1 and complexity 0.8 give 0.24 + 0.6 = 0.84, a
// B. Regrouping the sum can change its last bits, and with them a grade right at a boundary.
double overall_score(const EvaluationScores& s) {
  const double rest = (s.syntax * 0.3 + s.style * 0.2) + s.safety * 0.2;
  return s.complexity * 0.3 + rest;
}

QualityGrade grade_of(double overall) {
  if (overall >= 0.9) return QualityGrade::A;
  if (overall >= 0.8) return QualityGrade::B;
  if (overall >= 0.7) return QualityGrade::C;
  if (overall >= 0.5) return QualityGrade::D;
  return QualityGrade::F;
}

// Indexed by the enum's value, so both must keep the same order.
std::string_view quality_grade_name(QualityGrade grade) {
  static constexpr std::string_view kNames[] = {"A", "B", "C", "D", "F"};
  return kNames[static_cast<int>(grade)];
}

EvaluationResult evaluate_query(std::string_view sql, const SchemaDefinition& schema) {
  const auto start = std::chrono::steady_clock::now();
  EvaluationResult result;
  result.sql = std::string(sql);

  const ValidationResult validation = validate_query(sql, schema);
  result.scores.syntax = validation.valid ? 1.0 : 0.0;
  result.validation = json_or_nothing([&] { return serialize_validation_result(validation); });

  LintSummary lint = lint_for_scores(sql, schema);
  result.scores.style = lint_score_of(lint.severities);
  result.lint = std::move(lint.json);

  result.scores.safety = safety_heuristic_score(sql);
  result.safety = {{"score", result.scores.safety}, {"method", "heuristic"}};

  const ExplainResponse explanation = explain_query(sql, schema);
  if (explanation.explanation) {
    // Higher complexity lowers the score: 3 gives 0.7, and 10 or more gives 0.
    const double n = static_cast<double>(explanation.explanation->cost_signals.complexity_score);
    result.scores.complexity = std::clamp(1.0 + n / -10.0, 0.0, 1.0);
  } else {
    result.scores.complexity = complexity_heuristic_score(sql);
  }
  result.explain = json_or_nothing([&] { return serialize_explain_response(explanation); });

  result.scores.overall = overall_score(result.scores);
  result.overall_grade = grade_of(result.scores.overall);
  result.total_time_ms = elapsed_ms(start);
  return result;
}

nlohmann::json serialize_evaluation_result(const EvaluationResult& result) {
  const auto& s = result.scores;
  nlohmann::json out = {{"sql", result.sql},
                        {"scores",
                         {{"syntax", s.syntax},
                          {"style", s.style},
                          {"safety", s.safety},
                          {"complexity", s.complexity},
                          {"overall", s.overall}}},
                        {"safety", result.safety},
                        {"overall_grade", quality_grade_name(result.overall_grade)},
                        {"total_time_ms", result.total_time_ms}};
  // An absent report leaves its key out instead of writing null.
  if (result.validation) out["validation"] = *result.validation;
  if (result.lint) out["lint"] = *result.lint;
  if (result.explain) out["explain"] = *result.explain;
  return out;
}

}  // namespace quenlith
