#pragma once
// A schema written as compact plain text for prompts, at the richest of five detail levels that
// fits a token budget, and the schema's SHA-256 fingerprint.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "quenlith/schema/model.h"

namespace quenlith {

enum class ContextLevel : std::uint8_t {
  fingerprint,
  table_list,
  column_names,
  full_relevant,
  full
};

std::string_view context_level_name(ContextLevel level);

struct ContextOptions {
  std::vector<std::string> focus_tables;  // relevant in addition to the query's tables
  std::uint64_t max_tokens = 2000;
  bool include_descriptions = true;
  bool include_tags = false;
  bool include_foreign_keys = true;
  ContextLevel level = ContextLevel::column_names;
};

struct ContextOptimization {
  std::string compressed_schema;
  ContextLevel level_used = ContextLevel::fingerprint;
  std::uint64_t estimated_tokens = 0;
  std::uint64_t tables_included = 0;
  std::uint64_t tables_total = 0;
  double compression_ratio = 1.0;
  std::string fingerprint;
};

using TableNameSet = std::set<std::string, std::less<>>;

// A quarter of the UTF-8 length, rounded up.
std::uint64_t estimate_tokens(std::string_view text);

std::string render_compact_schema(const SchemaDefinition& schema, ContextLevel level,
                                  const ContextOptions& options, const TableNameSet* relevant);

// How many schema table names occur in the text (exact bytes).
std::uint64_t count_tables_mentioned(std::string_view text, const SchemaDefinition& schema);

ContextOptimization optimize_schema_context(const SchemaDefinition& schema,
                                            const ContextOptions& options);

// Reads the query in the schema's dialect; a query that cannot be read only leaves the
// relevant set without the query's tables.
ContextOptimization optimize_context_for_query(std::string_view sql, const SchemaDefinition& schema,
                                               const ContextOptions& options);

// 64 lower-case hexadecimal digits: SHA-256 of the schema's JSON with every object's keys in
// ascending byte order, so the order of the source file does not matter.
std::string compute_schema_fingerprint(const SchemaDefinition& schema);

void to_json(nlohmann::json& out, const ContextOptimization& result);

}  // namespace quenlith
