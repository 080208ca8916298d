#pragma once
// What correction and evaluation take from the lint engine: the severity of each finding, in
// finding order, and the lint result's JSON form. Kept to this one seam so that the engine is
// reached from a single place.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "quenlith/schema/model.h"

namespace quenlith {

enum class LintLevel : std::uint8_t { error, warning, info };

struct LintSummary {
  std::vector<LintLevel> severities;
  std::optional<nlohmann::json> json;  // absent when the result could not be written
};

// Lints `sql` against `schema`; blocks until the lint engine has finished.
LintSummary lint_for_scores(std::string_view sql, const SchemaDefinition& schema);

// 1.0 plus -0.2 per error, -0.1 per warning, -0.05 per info, added in finding order; not below 0.
double lint_score_of(const std::vector<LintLevel>& severities);

}  // namespace quenlith
