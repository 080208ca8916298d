#pragma once
// Table- and column-level differences between two schema descriptions.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "quenlith/schema/model.h"

namespace quenlith {

// In sort order: changes are ordered by kind first.
enum class SchemaChangeKind : std::uint8_t {
  table_added,
  table_removed,
  column_added,
  column_removed,
  column_type_changed,
  nullability_changed,
};

// The kind's name as written under "type".
std::string_view schema_change_kind_name(SchemaChangeKind kind);

// One difference. Which fields belong to which kind:
//   table_added, table_removed:  table
//   column_added:                table, column, data_type
//   column_removed:              table, column
//   column_type_changed:         table, column, old_type, new_type
//   nullability_changed:         table, column, old_nullable, new_nullable
struct SchemaChange {
  SchemaChangeKind kind = SchemaChangeKind::table_added;
  std::string table{};
  std::string column{};
  std::string data_type{};
  std::string old_type{};
  std::string new_type{};
  bool old_nullable = false;
  bool new_nullable = false;

  // Whether queries written against the old schema may break.
  bool is_breaking() const;
  // {"type": kind name, plus the kind's own fields}.
  nlohmann::json to_json() const;

  bool operator==(const SchemaChange&) const = default;
};

struct SchemaDiff {
  std::vector<SchemaChange> changes;
  bool has_breaking_changes = false;
  std::string summary;  // "{} changes ({} breaking)"

  nlohmann::json to_json() const;
};

SchemaDiff compute_schema_diff(const SchemaDefinition& old_schema,
                               const SchemaDefinition& new_schema);

}  // namespace quenlith
