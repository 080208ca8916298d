#pragma once
// The SQL library's own column lineage, run on a thread of its own with a 64 MiB stack, with its
// records read into the engine's vocabulary.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quenlith/lineage/lineage.h"

namespace quenlith::lineage {

enum class LibrarySourceKind : std::uint8_t {
  table = 0,
  star = 1,
  placeholder = 2,
  unresolved = 3
};

struct LibraryLineageNode {
  std::string source_table;  // as the query names it (table, CTE, derived table or alias)
  std::string source_column;
  std::string output_column;
  std::vector<LineageStep> steps;
  LensType lens_type = LensType::original;
  LibrarySourceKind source_kind = LibrarySourceKind::table;
};

struct LibraryLineageError {
  std::string column;
  std::string message;
};

struct LibraryLineageResult {
  std::vector<LibraryLineageNode> nodes;
  std::vector<LibraryLineageError> errors;
};

inline constexpr std::size_t kMaxLineageNesting = 200;

// Fails with "query nesting depth {} exceeds limit 200" before starting any thread, with
// "lineage thread spawn failed: {}" or with "lineage thread panicked".
Result<LibraryLineageResult> run_library_lineage(std::string_view sql, SqlDialect dialect);

}  // namespace quenlith::lineage
