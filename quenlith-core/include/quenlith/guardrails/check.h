#pragma once
// The policy check behind checkPolicy: read the policy, have the explainer validate and explain
// the query, run the twelve guardrail rules on its facts and add an audit record.
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quenlith/common/result.h"
#include "quenlith/guardrails/rules.h"

namespace quenlith {

struct AuditRecord {
  std::string timestamp;  // UTC, "2025-03-01T09:05:07.042Z"
  std::string sql_hash;   // first 16 hexadecimal digits of the SHA-256 of the SQL text
  bool allowed = false;
  std::uint64_t violation_count = 0;
  std::uint64_t warning_count = 0;
  std::uint64_t policies_checked = 0;
  std::uint64_t evaluation_time_ms = 0;
};

struct PolicyCheckResult {
  bool allowed = false;  // no violation of severity error
  std::vector<PolicyViolation> violations;
  std::vector<PolicyWarning> warnings;
  std::uint64_t policies_evaluated = 0;  // 12, or 0 when the query did not validate
  AuditRecord audit;
};

// The explainer as the check sees it: the facts of a query that validated and was planned, or
// nothing when it did not validate or no plan was built.
using ExplainFacts =
    std::function<std::optional<PolicyFacts>(std::string_view sql, const SchemaDefinition& schema)>;

PolicyCheckResult check_query_policy(std::string_view sql, const SchemaDefinition& schema,
                                     const PolicyConfig& policy, const ExplainFacts& explain);

// The whole task: the JSON value of the result, or "invalid policy JSON: {}" when the policy text
// cannot be read (the query is then not explained), or "serialization error: {}".
Result<nlohmann::json> check_policy_task(std::string_view sql, const SchemaDefinition& schema,
                                         std::string_view policy_text, const ExplainFacts& explain);

AuditRecord build_audit_record(std::string_view sql, bool allowed, std::uint64_t violation_count,
                               std::uint64_t warning_count, std::uint64_t policies_checked,
                               std::uint64_t evaluation_time_ms);

std::string sql_hash(std::string_view sql);
std::string utc_timestamp_now();

nlohmann::json serialize_policy_check_result(const PolicyCheckResult& result);

}  // namespace quenlith
