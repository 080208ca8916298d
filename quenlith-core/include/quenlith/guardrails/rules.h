#pragma once
// The twelve guardrail rules of a policy check, their findings and the facts they read.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "quenlith/guardrails/policy.h"
#include "quenlith/schema/model.h"

namespace quenlith {

// What the rules read of the explanation of a query's plan.
struct PolicyColumnRef {
  std::string table;
  std::string column;
};

struct PolicyFacts {
  bool has_filter_step = false;     // some plan step filters rows
  std::vector<std::string> tables;  // the tables the query reads, in the explanation's order
  std::vector<PolicyColumnRef> columns_read;
  std::uint64_t join_count = 0;
  std::uint64_t table_count = 0;
  std::uint64_t complexity_score = 0;
  bool has_limit = false;
  bool has_cross_join = false;
  bool uses_select_star = false;
};

enum class PolicyCategory : std::uint8_t {
  cost_control,
  data_protection,
  query_patterns,
  tag_rules,
  custom
};
enum class ViolationSeverity : std::uint8_t { error, warning, info };

struct ViolationDetail {
  struct BlockedColumn {
    std::string table;
    std::string column;
  };
  struct BlockedTable {
    std::string table;
  };
  struct ExceededLimit {
    std::string metric;
    std::uint64_t limit = 0;
    std::uint64_t actual = 0;
  };
  struct BlockedStatement {
    std::string statement;
  };
  struct BlockedPattern {
    std::string pattern;
  };
  struct TagViolation {
    std::string tag;
    std::string table;
    std::string column;
  };
  struct CustomRule {
    std::string detail;
  };
  std::variant<BlockedColumn, BlockedTable, ExceededLimit, BlockedStatement, BlockedPattern,
               TagViolation, CustomRule>
      value;
};

struct PolicyViolation {
  std::string rule;
  PolicyCategory category = PolicyCategory::custom;
  ViolationSeverity severity = ViolationSeverity::error;
  std::string message;
  std::optional<std::string> remediation;
  ViolationDetail detail;
};

struct PolicyWarning {
  std::string rule;
  PolicyCategory category = PolicyCategory::custom;
  std::string message;
};

struct PolicyEvaluation {
  std::vector<PolicyViolation> violations;
  std::vector<PolicyWarning> warnings;
  std::uint64_t policies_evaluated = 0;
};

// A stateless rule: its name, its category and the check over one query.
class PolicyRule {
 public:
  virtual ~PolicyRule() = default;
  virtual std::string_view name() const = 0;
  virtual PolicyCategory category() const = 0;
  virtual std::pair<std::vector<PolicyViolation>, std::vector<PolicyWarning>> check(
      std::string_view sql, const PolicyFacts& facts, const SchemaDefinition& schema,
      const PolicyConfig& policy) const = 0;
};

// The twelve rules in their fixed order, tag_rules last.
std::vector<std::unique_ptr<PolicyRule>> default_policy_rules();

PolicyEvaluation evaluate_policy_rules(const std::vector<std::unique_ptr<PolicyRule>>& rules,
                                       std::string_view sql, const PolicyFacts& facts,
                                       const SchemaDefinition& schema, const PolicyConfig& policy);

// The first word of the statement after leading comments, upper-cased; WITH counts as SELECT.
std::string extract_statement_type(std::string_view sql);

std::string_view policy_category_name(PolicyCategory category);
std::string_view violation_severity_name(ViolationSeverity severity);

}  // namespace quenlith
