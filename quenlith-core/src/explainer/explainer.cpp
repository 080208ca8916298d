/*
 * Validates a SQL query against a schema and, if that yields a usable plan, derives steps,
 * lineage, cost signals, suggestions and a summary from it, the later stages reading the results
 * of the earlier ones.
 */
#include "quenlith/explainer/explainer.h"

#include <chrono>

#include "quenlith/common/elapsed.h"
#include "quenlith/explainer/plan_facts.h"
#include "quenlith/validator/validator.h"

namespace quenlith {

ExplainResponse explain_query(std::string_view sql, const SchemaDefinition& schema) {
  const auto start = std::chrono::steady_clock::now();
  ExplainResponse response;
  response.metadata.dialect = std::string(write_name(schema.dialect));
  ExplainResult result;
  bool explained = false;
  on_big_stack([&] {
    auto [validation, plan] = validate_query_with_plan_here(sql, schema);
    // The counts are taken before the lists are moved from.
    response.validation.error_count = validation.errors.size();
    response.validation.warning_count = validation.warnings.size();
    response.validation.errors = std::move(validation.errors);
    response.validation.warnings = std::move(validation.warnings);
    // Leaves only the lambda: the response still carries the errors, counts, dialect and timing,
    // with valid and explanation left as constructed.
    if (!validation.valid || !plan) return;
    response.metadata.plan_node_count = count_plan_nodes(*plan);
    result.plan_steps = build_plan_steps(*plan);
    result.lineage = build_plan_lineage(*plan);
    explained = true;
  });
  if (explained) {
    result.cost_signals = compute_cost_signals(result.plan_steps, result.lineage);
    result.suggestions = build_explain_suggestions(result.cost_signals, result.plan_steps);
    result.summary = build_explain_summary(result.lineage, result.cost_signals);
    response.valid = true;
    response.explanation = std::move(result);
  }
  response.metadata.analysis_time_ms = elapsed_ms(start);
  return response;
}

}  // namespace quenlith
