#pragma once
// Semantic checks: ten rules over the logical plan of a valid query and the key facts of the
// schema, for patterns that validate but often give wrong results or waste work.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "planner/plan.h"
#include "quenlith/schema/model.h"

namespace quenlith {

enum class SemanticSeverity : std::uint8_t { error, warning, info };

struct SemanticFinding {
  std::string rule;
  SemanticSeverity severity = SemanticSeverity::info;
  std::string message;
  std::string explanation;
  std::optional<std::string> suggestion;
  double confidence = 0.0;
};

struct SemanticReport {
  std::vector<SemanticFinding> findings;
  std::vector<std::string> passed_checks;
};

struct SemanticCheckResponse {
  bool valid = false;
  double semantic_score = 0.0;
  std::vector<SemanticFinding> findings;
  std::vector<std::string> passed_checks;
  std::vector<std::string> validation_errors;
};

struct ForeignKeyEdge {
  std::string table;
  std::string column;
  std::string ref_table;
  std::string ref_column;
};

// The ten rules in their fixed order.
SemanticReport run_semantic_checks(const planner::LogicalPlan& plan,
                                   const SchemaDefinition& schema);

// Validates `sql` and, when it is valid, checks its plan. Never fails.
SemanticCheckResponse check_query_semantics(std::string_view sql, const SchemaDefinition& schema);

// 1.0 without findings, else 1 less the severity-weighted confidences, not below 0.
double semantic_score(const std::vector<SemanticFinding>& findings);

std::vector<ForeignKeyEdge> foreign_key_edges(const SchemaDefinition& schema);

std::string_view semantic_severity_name(SemanticSeverity severity);
nlohmann::json serialize_semantic_response(const SemanticCheckResponse& response);

}  // namespace quenlith
