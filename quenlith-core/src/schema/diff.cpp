/*
 * Compares two schema definitions and reports the differences as a sorted list of changes.
 * compute_schema_diff finds added and removed tables itself and hands each table present in both
 * to diff_columns, which appends to the same list. Only when the list is complete are the breaking
 * flag and the summary derived from it. Tables and columns are matched by name alone, so a rename
 * shows up as one addition and one removal.
 */
#include "quenlith/schema/diff.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <tuple>

#include "quenlith/common/unicode_case.h"

namespace quenlith {
namespace {

using ChangeKind = SchemaChangeKind;

// Columns by name; a later column with the same name stands for it.
std::map<std::string_view, const schema::ColumnDef*> columns_by_name(const TableDef& table) {
  // The keys are views of the names inside the table, and the values point at its columns, so the
  // map must not outlive the table or any change to its column list.
  std::map<std::string_view, const schema::ColumnDef*> columns;
  for (const schema::ColumnDef& column : table.columns) columns[column.name] = &column;
  return columns;
}

// The walk over the new columns finds only additions; the walk over the old ones finds removals
// and changes. One column can yield two entries, one for its type and one for its nullability.
void diff_columns(const std::string& table, const TableDef& before, const TableDef& after,
                  std::vector<SchemaChange>& changes) {
  const auto old_columns = columns_by_name(before);
  const auto new_columns = columns_by_name(after);
  for (const auto& [name, column] : new_columns) {
    if (!old_columns.contains(name)) {
      changes.push_back({.kind = ChangeKind::column_added,
                         .table = table,
                         .column = std::string(name),
                         .data_type = column->type});
    }
  }
  for (const auto& [name, old_column] : old_columns) {
    const auto found = new_columns.find(name);
    if (found == new_columns.end()) {
      changes.push_back(
          {.kind = ChangeKind::column_removed, .table = table, .column = std::string(name)});
      continue;
    }
    const schema::ColumnDef& new_column = *found->second;
    // Only case is folded: "varchar" against "VARCHAR" is no change, but "INT" against "INTEGER"
    // is one. The entry keeps both spellings as they were given.
    if (unicode_upper(old_column->type) != unicode_upper(new_column.type)) {
      changes.push_back({.kind = ChangeKind::column_type_changed,
                         .table = table,
                         .column = std::string(name),
                         .old_type = old_column->type,
                         .new_type = new_column.type});
    }
    if (old_column->nullable != new_column.nullable) {
      changes.push_back({.kind = ChangeKind::nullability_changed,
                         .table = table,
                         .column = std::string(name),
                         .old_nullable = old_column->nullable,
                         .new_nullable = new_column.nullable});
    }
  }
}

}  // namespace

std::string_view schema_change_kind_name(SchemaChangeKind kind) {
  // Indexed by the enum's numeric value, so the names must stay in the order of the enumerators,
  // and a new kind needs a name here.
  static constexpr std::array<std::string_view, 6> kNames{
      "table_added",    "table_removed",       "column_added",
      "column_removed", "column_type_changed", "nullability_changed"};
  return kNames[static_cast<std::size_t>(kind)];
}

bool SchemaChange::is_breaking() const {
  switch (kind) {
    case ChangeKind::table_added:
    case ChangeKind::column_added: return false;
    case ChangeKind::table_removed:
    case ChangeKind::column_removed:
    case ChangeKind::column_type_changed: return true;
    // Only tightening breaks: going from nullable to not nullable returns true, the other
    // direction false.
    case ChangeKind::nullability_changed: return old_nullable && !new_nullable;
  }
  // Reached only if `kind` holds a value that none of the cases names.
  return false;
}

nlohmann::json SchemaChange::to_json() const {
  nlohmann::json out{{"type", schema_change_kind_name(kind)}, {"table", table}};
  // Only the members that belong to the kind are written, so a reader must look at "type" before
  // expecting "column" or the old and new values.
  switch (kind) {
    case ChangeKind::table_added:
    case ChangeKind::table_removed: break;
    case ChangeKind::column_added:
      out["column"] = column;
      out["data_type"] = data_type;
      break;
    case ChangeKind::column_removed: out["column"] = column; break;
    case ChangeKind::column_type_changed:
      out["column"] = column;
      out["old_type"] = old_type;
      out["new_type"] = new_type;
      break;
    case ChangeKind::nullability_changed:
      out["column"] = column;
      out["old_nullable"] = old_nullable;
      out["new_nullable"] = new_nullable;
      break;
  }
  return out;
}

// The flag and the summary are written as stored, not recomputed, so editing `changes` after the
// comparison leaves them at their earlier values.
nlohmann::json SchemaDiff::to_json() const {
  nlohmann::json list = nlohmann::json::array();
  for (const SchemaChange& change : changes) list.push_back(change.to_json());
  return {{"changes", std::move(list)},
          {"has_breaking_changes", has_breaking_changes},
          {"summary", summary}};
}

SchemaDiff compute_schema_diff(const SchemaDefinition& old_schema,
                               const SchemaDefinition& new_schema) {
  SchemaDiff diff;
  std::vector<SchemaChange>& changes = diff.changes;
  for (const auto& [name, table] : new_schema.tables) {
    // An added table gets this single entry; its columns are not listed as additions. Removed
    // tables are treated alike below.
    if (!old_schema.tables.contains(name))
      changes.push_back({.kind = ChangeKind::table_added, .table = name});
  }
  for (const auto& [name, table] : old_schema.tables) {
    const auto found = new_schema.tables.find(name);
    if (found == new_schema.tables.end()) {
      changes.push_back({.kind = ChangeKind::table_removed, .table = name});
    } else {
      diff_columns(name, table, found->second, changes);
    }
  }
  // Kind is compared first, by its enum value, so all entries of one kind stand together across
  // tables, and a column whose type and nullability both changed appears in two separate groups.
  std::stable_sort(
      changes.begin(), changes.end(), [](const SchemaChange& a, const SchemaChange& b) {
        return std::tie(a.kind, a.table, a.column) < std::tie(b.kind, b.table, b.column);
      });
  const auto breaking = std::count_if(changes.begin(), changes.end(),
                                      [](const SchemaChange& c) { return c.is_breaking(); });
  diff.has_breaking_changes = breaking > 0;
  // One added and one removed column give "2 changes (1 breaking)" and a true flag; equal schemas
  // give "0 changes (0 breaking)".
  diff.summary = fmt::format("{} changes ({} breaking)", changes.size(), breaking);
  return diff;
}

}  // namespace quenlith
