#pragma once
// Completion candidates at a cursor inside partly written SQL: tables, columns, keywords,
// functions and join conditions, scored against the word being typed. Works on the raw text
// (never parses it) and the schema; keeps no state.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quenlith/schema/model.h"

namespace quenlith {

enum class CompletionKind : std::uint8_t {
  table,
  column,
  function,
  keyword,
  alias,
  join_condition,
  schema
};

struct CompletionItem {
  std::string label;
  CompletionKind kind = CompletionKind::keyword;
  std::string detail;
  std::optional<std::string> documentation;
  double score = 0.0;
};

struct CompletionResult {
  std::uint64_t cursor_offset = 0;  // the offset used: clamped to the text's length
  std::string context;
  std::vector<CompletionItem> items;
};

// `cursor_offset` is a byte offset into the UTF-8 text; one inside a character moves back to
// the character's start.
CompletionResult complete_query(std::string_view sql, std::uint64_t cursor_offset,
                                const SchemaDefinition& schema);

// 0.8 for an empty prefix, 1.0 for equal texts, 0.95 for a candidate starting with the prefix,
// else the Jaro-Winkler similarity (all ignoring case).
double completion_match_score(std::string_view candidate, std::string_view prefix);

struct TableRef {
  std::string name;  // lower-cased
  std::optional<std::string> alias;
};

// The references of the first FROM clause of the text.
std::vector<TableRef> extract_table_refs(std::string_view sql);

void to_json(nlohmann::json& out, const CompletionResult& result);

}  // namespace quenlith
