#pragma once
// The correction loop: validate, fix one pass, judge whether the pass helped, and go on, back
// off or stop; then a heuristic quality score of the final text.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quenlith/schema/model.h"

namespace quenlith {

struct CorrectionConfig {
  std::uint64_t max_iterations = 5;
  double min_fix_confidence = 0.7;
  bool lint_in_score = true;
};

enum class CorrectionStatus : std::uint8_t { already_valid, fixed, partial_fix, unfixable };
enum class IterationOutcome : std::uint8_t { fixed, still_invalid, new_errors, skipped };

struct CorrectionIteration {
  std::uint64_t iteration = 0;
  std::string input_sql;
  std::vector<std::string> validation_errors;
  std::optional<std::string> fix_applied;
  std::optional<std::string> fix_description;
  IterationOutcome result = IterationOutcome::skipped;
};

struct QueryScore {
  bool syntax_valid = true;
  double lint_score = 1.0;
  double safety_score = 1.0;
  double complexity_score = 1.0;
  double overall = 1.0;
};

struct CorrectionResult {
  CorrectionStatus status = CorrectionStatus::unfixable;
  std::string original_sql;
  std::optional<std::string> corrected_sql;
  std::vector<CorrectionIteration> iterations;
  std::optional<nlohmann::json> final_validation;
  QueryScore final_score;
  std::uint64_t total_time_ms = 0;
};

// Never fails for bad input.
CorrectionResult correct_query(std::string_view sql, const SchemaDefinition& schema,
                               const CorrectionConfig& config = {});

// `parses`: whether the text parsed (its validation found no syntax error).
QueryScore score_query_heuristics(std::string_view sql, const SchemaDefinition& schema,
                                  const CorrectionConfig& config, bool parses);

// 1 less a penalty for joins, nested SELECTs, window functions, UNION and CROSS JOIN found in
// the upper-cased text; not below 0.
double complexity_heuristic_score(std::string_view sql);

std::string_view correction_status_name(CorrectionStatus status);
std::string_view iteration_outcome_name(IterationOutcome outcome);
nlohmann::json serialize_query_score(const QueryScore& score);
nlohmann::json serialize_correction_result(const CorrectionResult& result);

}  // namespace quenlith
