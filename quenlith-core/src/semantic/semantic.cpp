/*
 * Scores and reports the semantic findings of one SQL query. A query is first validated and
 * planned against the schema, and the rule checks run on the plan only when both succeed. The
 * findings then give a score from 0 to 1, and the response can be turned into JSON. A severity's
 * numeric value indexes both the weight table and the name table, so the two must keep the same
 * order.
 */
#include "quenlith/semantic/semantic.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "quenlith/explainer/plan_facts.h"
#include "quenlith/validator/validator.h"

namespace quenlith {

// Each finding costs its severity's weight times its confidence. An error at 1.0 and a warning at
// 0.8 cost 0.3 + 0.12, which leaves 0.58. Four errors at 1.0 cost 1.2, and the floor holds the
// score at 0.
double semantic_score(const std::vector<SemanticFinding>& findings) {
  if (findings.empty()) return 1.0;
  static constexpr double kWeights[] = {0.3, 0.15, 0.05};
  double penalty = 0.0;
  for (const auto& f : findings) penalty += kWeights[static_cast<int>(f.severity)] * f.confidence;
  return std::max(0.0, 1.0 - penalty);
}

SemanticCheckResponse check_query_semantics(std::string_view sql, const SchemaDefinition& schema) {
  SemanticCheckResponse response;
  SemanticReport report;
  // The lambda fills response and report by reference because the plan lives only inside it. Its
  // early return leaves just the lambda, so the valid flag tells the code below whether the checks
  // ran.
  on_big_stack([&] {
    auto [validation, plan] = validate_query_with_plan_here(sql, schema);
    if (!validation.valid || !plan) {
      for (const auto& e : validation.errors) response.validation_errors.push_back(e.message);
      return;
    }
    report = run_semantic_checks(*plan, schema);
    response.valid = true;
  });
  if (!response.valid) return response;
  // The score must be taken before the next line moves the findings out, since an emptied list
  // would score 1.0.
  response.semantic_score = semantic_score(report.findings);
  response.findings = std::move(report.findings);
  response.passed_checks = std::move(report.passed_checks);
  return response;
}

// The cast is not range-checked, so a severity added to the enum needs an entry here and in
// kWeights.
std::string_view semantic_severity_name(SemanticSeverity severity) {
  static constexpr std::string_view kNames[] = {"error", "warning", "info"};
  return kNames[static_cast<int>(severity)];
}

nlohmann::json serialize_semantic_response(const SemanticCheckResponse& response) {
  // Starting from an explicit array makes a response without findings serialize as [] instead of
  // null.
  nlohmann::json findings = nlohmann::json::array();
  for (const auto& f : response.findings) {
    nlohmann::json item = {{"rule", f.rule},
                           {"severity", semantic_severity_name(f.severity)},
                           {"message", f.message},
                           {"explanation", f.explanation},
                           {"confidence", f.confidence}};
    // The key is left out when there is no suggestion, so readers must not expect it on every
    // finding.
    if (f.suggestion) item["suggestion"] = *f.suggestion;
    findings.push_back(std::move(item));
  }
  return {{"valid", response.valid},
          {"semantic_score", response.semantic_score},
          {"findings", std::move(findings)},
          {"passed_checks", response.passed_checks},
          {"validation_errors", response.validation_errors}};
}

}  // namespace quenlith
