#pragma once
// Evaluation scores: a query graded on syntax, style, safety and complexity, with an overall
// weighted score and a letter grade, beside the validation, lint and explanation behind them.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "quenlith/schema/model.h"

namespace quenlith {

struct EvaluationScores {
  double syntax = 0.0;
  double style = 0.0;
  double safety = 0.0;
  double complexity = 0.0;
  double overall = 0.0;
};

enum class QualityGrade : std::uint8_t { A, B, C, D, F };

struct EvaluationResult {
  std::string sql;
  EvaluationScores scores;
  std::optional<nlohmann::json> validation;  // absent when it could not be written
  std::optional<nlohmann::json> lint;
  nlohmann::json safety;  // {"score": ..., "method": "heuristic"}
  std::optional<nlohmann::json> explain;
  QualityGrade overall_grade = QualityGrade::F;
  std::uint64_t total_time_ms = 0;
};

// Never fails for bad input.
EvaluationResult evaluate_query(std::string_view sql, const SchemaDefinition& schema);

// 1 less penalties for destructive statements found in the upper-cased text; not below 0.
double safety_heuristic_score(std::string_view sql);

// The weighted sum of the dimensions, complexity added last.
double overall_score(const EvaluationScores& scores);
QualityGrade grade_of(double overall);
std::string_view quality_grade_name(QualityGrade grade);

nlohmann::json serialize_evaluation_result(const EvaluationResult& result);

}  // namespace quenlith
