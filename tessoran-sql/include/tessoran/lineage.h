#pragma once
// Column lineage of one query, computed from the query text alone: for every output column, the
// source columns its value comes from, followed through CTEs, derived tables, set operations and
// subqueries. The library knows no schema, so a column whose table the text does not tell is
// reported as of unknown source.
//
// The analysis recurses once per nesting level of the query; call it on a thread with a large
// stack (the library's callers use 64 MiB).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tessoran/dialect_type.h"

namespace tessoran {

struct LineageSettings {
  // Leave out the columns that only choose which value is taken: the operand and the WHEN
  // conditions of a CASE, the first argument of IFF and DECODE.
  bool value_columns_only = false;
  // Leave every record's `path` empty: the steps' texts grow with (column mentions) x (length of
  // the expressions around them), which a caller may not afford for a large query.
  bool without_steps = false;
};

// How a value changed on its way to the output column; a record carries the strongest.
enum class LineageTransform : std::uint8_t { Passthrough = 0, Alias = 1, Transform = 2 };

enum class LineageSourceKind : std::uint8_t { Table = 0, Star = 1, Placeholder = 2, Unknown = 3 };

// One expression between a source and its output column. `kind` is "passthrough", "alias" or
// "transform" for the steps in between, and "table", "star", "placeholder" or "unknown" for the
// source's own step.
struct LineageStep {
  std::string sql;
  std::string kind;

  bool operator==(const LineageStep&) const = default;
};

// One source of one output column.
struct LineageNode {
  std::string table;  // dotted table name, the qualifier of an unknown source, or empty
  std::string column;
  std::string output_column;
  std::vector<LineageStep> path;  // from the source (first) to the output column (last)
  LineageTransform transform = LineageTransform::Passthrough;
  LineageSourceKind source_kind = LineageSourceKind::Table;

  bool operator==(const LineageNode&) const = default;
};

struct LineageError {
  std::string column;  // the output column concerned, "*" for the whole text
  std::string message;

  bool operator==(const LineageError&) const = default;
};

struct LineageResult {
  std::vector<LineageNode> nodes;
  std::vector<LineageError> errors;
};

// The lineage of the first statement of `sql` read in `dialect`. Never fails: a text that does
// not parse or holds no statement gives a single error for column "*"; statements other than
// queries give nothing. `settings` may be null (all flags clear).
LineageResult lineage(std::string_view sql, DialectType dialect,
                      const LineageSettings* settings = nullptr);

}  // namespace tessoran
