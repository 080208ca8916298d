#pragma once
// Questions about SQL text answered with the SQL library, each on a big-stack thread: which
// tables, columns and functions a script uses, and which output columns a query has. Every
// failure is an error text; nothing is returned partially.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "quenlith/common/result.h"
#include "quenlith/schema/dialect.h"

namespace quenlith {

struct ExtractedMetadata {
  std::vector<std::string> tables;     // bare names, sorted, unique
  std::vector<std::string> columns;    // bare names, sorted, unique
  std::vector<std::string> functions;  // debug text of each generic call node, sorted, unique
  bool has_subqueries = false;
  bool has_aggregation = false;
  bool has_window_functions = false;
  std::uint64_t node_count = 0;  // nodes below each statement's root, summed
};

Result<ExtractedMetadata> extract_query_metadata(std::string_view sql, SqlDialect dialect);

// The output column names of the first SELECT statement, in projection order.
Result<std::vector<std::string>> extract_query_output_columns(std::string_view sql,
                                                              SqlDialect dialect);

// Bare table / column names over all statements, sorted byte-wise without duplicates.
Result<std::vector<std::string>> extract_query_tables(std::string_view sql, SqlDialect dialect);
Result<std::vector<std::string>> extract_query_columns(std::string_view sql, SqlDialect dialect);

void to_json(nlohmann::json& out, const ExtractedMetadata& metadata);

}  // namespace quenlith
