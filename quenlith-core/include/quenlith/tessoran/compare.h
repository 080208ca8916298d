#pragma once
// Whether two queries differ and how, from the SQL library's tree diff, on a big-stack thread.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "quenlith/common/result.h"
#include "quenlith/schema/dialect.h"

namespace quenlith {

struct QueryDiffEntry {
  std::string change_type;  // "insert", "remove", "move" or "update"
  std::string description;  // names the node(s) by their debug text
};

struct CompareResult {
  bool identical = true;
  std::uint64_t diff_count = 0;
  std::vector<QueryDiffEntry> diffs;
};

// Each text must hold exactly one statement. Fails with "Left query: {}", "Right query: {}" or
// a thread failure.
Result<CompareResult> compare_query_trees(std::string_view left, std::string_view right,
                                          SqlDialect dialect);

void to_json(nlohmann::json& out, const CompareResult& result);

}  // namespace quenlith
