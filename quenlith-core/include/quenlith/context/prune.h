#pragma once
// Cutting a schema down to the tables one query needs, for prompts that cannot hold it whole.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "quenlith/common/result.h"
#include "quenlith/schema/model.h"

namespace quenlith {

struct PruneResult {
  std::vector<std::string> relevant_tables;  // as the schema spells them, sorted byte-wise
  std::uint64_t total_tables = 0;
  std::string pruned_schema_yaml;
  std::uint64_t tables_pruned = 0;
};

// Reads the query in the schema's dialect. Fails with the extraction's error text or
// "failed to serialize pruned schema: {}".
Result<PruneResult> prune_schema_for_query(std::string_view sql, const SchemaDefinition& schema);

void to_json(nlohmann::json& out, const PruneResult& result);

}  // namespace quenlith
