/*
 * Checks a query against a policy and reports the verdict, with an audit record, as JSON.
 * check_policy_task reads the policy text and passes it to check_query_policy, which gets the
 * query's facts from the explain callback, runs the default rules over them and derives the
 * verdict from the violations found. The result is then serialized, and failures on the way come
 * back as error text.
 */
#include "quenlith/guardrails/check.h"

#include <chrono>
#include <new>
#include <nlohmann/json.hpp>

#include "quenlith/common/elapsed.h"

namespace quenlith {
namespace {

// Stands in for the rules' findings when there are no facts to run them on, so that the refusal
// still carries a reason and a remedy.
PolicyViolation validation_failed() {
  return PolicyViolation{
      .rule = "validation_failed",
      .category = PolicyCategory::custom,
      .severity = ViolationSeverity::error,
      .message = "Query failed validation and cannot be checked against policies",
      .remediation = "Fix the validation errors before running policy checks",
      .detail = {ViolationDetail::CustomRule{"Query did not pass SQL validation"}}};
}

nlohmann::json detail_json(const ViolationDetail& detail) {
  using D = ViolationDetail;
  // Each kind gets a "type" tag and its own keys. The last branch takes whatever the others do
  // not, now CustomRule; a new kind with a detail member would silently be tagged "custom_rule",
  // so give it a branch of its own.
  return std::visit(
      [](const auto& d) -> nlohmann::json {
        using T = std::decay_t<decltype(d)>;
        if constexpr (std::is_same_v<T, D::BlockedColumn>) {
          return {{"type", "blocked_column"}, {"table", d.table}, {"column", d.column}};
        } else if constexpr (std::is_same_v<T, D::BlockedTable>) {
          return {{"type", "blocked_table"}, {"table", d.table}};
        } else if constexpr (std::is_same_v<T, D::ExceededLimit>) {
          return {{"type", "exceeded_limit"},
                  {"metric", d.metric},
                  {"limit", d.limit},
                  {"actual", d.actual}};
        } else if constexpr (std::is_same_v<T, D::BlockedStatement>) {
          return {{"type", "blocked_statement"}, {"statement", d.statement}};
        } else if constexpr (std::is_same_v<T, D::BlockedPattern>) {
          return {{"type", "blocked_pattern"}, {"pattern", d.pattern}};
        } else if constexpr (std::is_same_v<T, D::TagViolation>) {
          return {
              {"type", "tag_violation"}, {"tag", d.tag}, {"table", d.table}, {"column", d.column}};
        } else {
          return {{"type", "custom_rule"}, {"detail", d.detail}};
        }
      },
      detail.value);
}

}  // namespace

PolicyCheckResult check_query_policy(std::string_view sql, const SchemaDefinition& schema,
                                     const PolicyConfig& policy, const ExplainFacts& explain) {
  const auto start = std::chrono::steady_clock::now();
  const std::optional<PolicyFacts> facts = explain(sql, schema);
  PolicyCheckResult result;
  // Without facts no rule runs, so the audit record is filled with fixed counts: one violation, no
  // warnings and no policies checked.
  if (!facts) {
    result.violations.push_back(validation_failed());
    result.audit = build_audit_record(sql, false, 1, 0, 0, elapsed_ms(start));
    return result;
  }
  PolicyEvaluation evaluation =
      evaluate_policy_rules(default_policy_rules(), sql, *facts, schema, policy);
  // Every rule's violation is an error, so any violation refuses the query; warnings never do.
  result.allowed =
      std::none_of(evaluation.violations.begin(), evaluation.violations.end(),
                   [](const PolicyViolation& v) { return v.severity == ViolationSeverity::error; });
  // Moved after the verdict above has read the severities; doing it earlier would leave an empty
  // list there and allow the query.
  result.violations = std::move(evaluation.violations);
  result.warnings = std::move(evaluation.warnings);
  result.policies_evaluated = evaluation.policies_evaluated;
  // The counts come from the result, because the evaluation's lists have been moved from by now.
  // The elapsed time covers both the explain call and the rules.
  result.audit =
      build_audit_record(sql, result.allowed, result.violations.size(), result.warnings.size(),
                         result.policies_evaluated, elapsed_ms(start));
  return result;
}

// The lists start as explicit arrays so that a result without findings shows [] and not null.
nlohmann::json serialize_policy_check_result(const PolicyCheckResult& result) {
  nlohmann::json violations = nlohmann::json::array();
  for (const PolicyViolation& v : result.violations) {
    nlohmann::json item{{"rule", v.rule},
                        {"category", policy_category_name(v.category)},
                        {"severity", violation_severity_name(v.severity)},
                        {"message", v.message},
                        {"detail", detail_json(v.detail)}};
    // Optional, so the key is left out when the violation offers no remedy.
    if (v.remediation) item["remediation"] = *v.remediation;
    violations.push_back(std::move(item));
  }
  nlohmann::json warnings = nlohmann::json::array();
  for (const PolicyWarning& w : result.warnings) {
    warnings.push_back(
        {{"rule", w.rule}, {"category", policy_category_name(w.category)}, {"message", w.message}});
  }
  const AuditRecord& a = result.audit;
  return {{"allowed", result.allowed},
          {"violations", std::move(violations)},
          {"warnings", std::move(warnings)},
          {"policies_evaluated", result.policies_evaluated},
          {"audit",
           {{"timestamp", a.timestamp},
            {"sql_hash", a.sql_hash},
            {"allowed", a.allowed},
            {"violation_count", a.violation_count},
            {"warning_count", a.warning_count},
            {"policies_checked", a.policies_checked},
            {"evaluation_time_ms", a.evaluation_time_ms}}}};
}

// Reads the policy before touching the query, so an unreadable policy is reported without calling
// explain. A refused query is a normal result here, not an error.
Result<nlohmann::json> check_policy_task(std::string_view sql, const SchemaDefinition& schema,
                                         std::string_view policy_text,
                                         const ExplainFacts& explain) {
  auto policy = read_policy_document(policy_text);
  if (!policy) return error("invalid policy JSON: " + policy.error());
  const PolicyCheckResult result = check_query_policy(sql, schema, *policy, explain);
  try {
    return serialize_policy_check_result(result);
  } catch (const std::bad_alloc&) {
    throw;  // rejected as out of memory by the call's guard
  } catch (const std::exception& failure) {
    return error(std::string("serialization error: ") + failure.what());
  }
}

}  // namespace quenlith
