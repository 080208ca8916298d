#pragma once
// Query equivalence: two queries validated against one schema, their logical plans compared
// aspect by aspect into a verdict with a confidence. Nothing is executed or proven.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "planner/plan.h"
#include "quenlith/schema/model.h"

namespace quenlith {

enum class DifferenceSeverity : std::uint8_t { structural, semantic, minor };

struct EquivalenceDifference {
  std::string
      aspect;  // "columns", "tables", "filters", "joins", "aggregation", "ordering", "limit"
  std::string description;
  DifferenceSeverity severity = DifferenceSeverity::minor;
};

struct EquivalenceResult {
  bool equivalent = false;
  double confidence = 0.0;
  std::vector<EquivalenceDifference> differences;
  bool output_compatible = false;
  std::vector<std::string> validation_errors;
};

using Differences = std::vector<EquivalenceDifference>;

// Query A is `sql_a`, query B `sql_b`. Never fails for bad input.
EquivalenceResult check_query_equivalence(std::string_view sql_a, std::string_view sql_b,
                                          const SchemaDefinition& schema);

bool compare_output_columns(const planner::LogicalPlan& a, const planner::LogicalPlan& b,
                            Differences& out);
void compare_tables(const planner::LogicalPlan& a, const planner::LogicalPlan& b, Differences& out);
void compare_filters(const planner::LogicalPlan& a, const planner::LogicalPlan& b,
                     Differences& out);
void compare_join_structure(const planner::LogicalPlan& a, const planner::LogicalPlan& b,
                            Differences& out);
void compare_aggregation(const planner::LogicalPlan& a, const planner::LogicalPlan& b,
                         Differences& out);
void compare_ordering_and_limit(const planner::LogicalPlan& a, const planner::LogicalPlan& b,
                                Differences& out);
EquivalenceResult equivalence_verdict(Differences differences, bool output_compatible);

// Lower-cased, doubled spaces halved in one pass, surrounding white space removed.
std::string normalize_sql_whitespace(std::string_view text);

std::string_view difference_severity_name(DifferenceSeverity severity);
nlohmann::json serialize_equivalence_result(const EquivalenceResult& result);

}  // namespace quenlith
