#pragma once
// The tag_rules guardrail: columns restricted by the tags the schema gives them.
#include "quenlith/guardrails/rules.h"

namespace quenlith::guardrails {

class TagRulesPolicy final : public PolicyRule {
 public:
  std::string_view name() const override { return "tag_rules"; }
  PolicyCategory category() const override { return PolicyCategory::tag_rules; }
  std::pair<std::vector<PolicyViolation>, std::vector<PolicyWarning>> check(
      std::string_view sql, const PolicyFacts& facts, const SchemaDefinition& schema,
      const PolicyConfig& policy) const override;
};

}  // namespace quenlith::guardrails
