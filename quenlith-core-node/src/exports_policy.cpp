// checkPolicy(sql, schema, policy): a Promise of the governance check, computed on the task
// runtime. The check reads its facts from the explainer.
#include <algorithm>
#include <nlohmann/json.hpp>  // the check's result

#include "convert.h"
#include "export_registry.h"
#include "promise_task.h"
#include "quenlith/explainer/explainer.h"
#include "quenlith/guardrails/check.h"

namespace quenlith::binding {
namespace {

// The explainer's facts that the guardrail rules read; nothing unless the query validated and
// was planned.
std::optional<PolicyFacts> explain_policy_facts(std::string_view sql,
                                                const SchemaDefinition& schema) {
  const ExplainResponse response = explain_query(sql, schema);
  if (!response.valid || !response.explanation) return std::nullopt;
  const ExplainResult& explanation = *response.explanation;
  const CostSignals& signals = explanation.cost_signals;
  PolicyFacts facts{
      .has_filter_step = std::any_of(
          explanation.plan_steps.begin(), explanation.plan_steps.end(),
          [](const PlanStep& step) { return plan_operation_type(step.operation) == "filter"; }),
      .tables = explanation.lineage.tables,
      .columns_read = {},
      .join_count = signals.join_count,
      .table_count = signals.table_count,
      .complexity_score = signals.complexity_score,
      .has_limit = signals.has_limit,
      .has_cross_join = signals.has_cross_join,
      .uses_select_star = signals.uses_select_star};
  for (const PlanColumnRef& ref : explanation.lineage.columns_read)
    facts.columns_read.push_back({ref.table, ref.column});
  return facts;
}

BindingResult<napi_value> check_policy_call(const CallArgs& args) {
  return start_promise_task(args, /*schema_index=*/1, [&]() -> BindingResult<TaskBody> {
    auto sql = text_from_js(args, 0);
    if (!sql) return std::unexpected(sql.error());
    auto schema = shared_schema_from_js(args, 1);
    if (!schema) return std::unexpected(schema.error());
    auto policy = text_from_js(args, 2);
    if (!policy) return std::unexpected(policy.error());
    return TaskBody([sql = std::move(*sql), schema = *schema,
                     policy = std::move(*policy)]() mutable -> TaskOutcome {
      auto result = check_policy_task(sql, *schema, policy, explain_policy_facts);
      // The inputs are released before the outcome is posted.
      sql.clear();
      schema.reset();
      if (!result) return std::unexpected(result.error());
      return std::move(*result);
    });
  });
}

const ExportRegistration kCheckPolicy{35, "checkPolicy", "check_policy", "sql, schema, policy",
                                      check_policy_call};

}  // namespace
}  // namespace quenlith::binding
