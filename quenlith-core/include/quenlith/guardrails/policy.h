#pragma once
// The policy document of a governance check: which guardrails apply to a query. Read from JSON
// text; the reader refuses wrong types, missing required keys, duplicate keys and trailing text,
// and skips keys it does not know.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quenlith/common/result.h"

namespace quenlith {

struct CostControlConfig {
  std::optional<std::uint64_t> max_joins;
  std::optional<std::uint64_t> max_tables;
  std::optional<bool> block_select_star;
  std::optional<bool> require_limit;
  std::optional<std::uint64_t> max_limit;  // read, not used by any rule
  std::optional<bool> block_cross_join;
  std::optional<std::uint64_t> max_complexity_score;
};

struct BlockedTableConfig {
  std::string table;
  std::optional<std::string> message;
};

struct BlockedColumnConfig {
  std::string table;
  std::vector<std::string> columns;
  std::optional<std::string> message;
};

struct DataProtectionConfig {
  std::vector<BlockedColumnConfig> blocked_columns;
  std::vector<BlockedTableConfig> blocked_tables;
  std::optional<bool> require_where_clause;
};

struct QueryPatternsConfig {
  std::optional<std::vector<std::string>> allowed_statements;
  std::optional<std::vector<std::string>> block_statements;
};

enum class PolicyAction : std::uint8_t { block, warn };

struct TagRuleConfig {
  std::string tag;
  PolicyAction action = PolicyAction::block;
  std::optional<std::string> message;
  std::vector<std::string> exceptions;  // "table.column"
};

struct PolicyConfig {
  std::optional<CostControlConfig> cost_control;
  std::optional<DataProtectionConfig> data_protection;
  std::optional<QueryPatternsConfig> query_patterns;
  std::vector<TagRuleConfig> tag_rules;
};

// The configuration, or the reader's message followed by " at line L column C".
Result<PolicyConfig> read_policy_document(std::string_view text);

}  // namespace quenlith
