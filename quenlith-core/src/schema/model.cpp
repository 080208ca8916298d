/*
 * Lists a schema's columns as string views into the definition itself, so the results hold only
 * while it lives unchanged.
 */
#include "quenlith/schema/model.h"

namespace quenlith {

std::string default_schema_version() { return "1"; }

std::vector<std::pair<std::string_view, std::string_view>> SchemaDefinition::table_column_pairs()
    const {
  std::vector<std::pair<std::string_view, std::string_view>> pairs;
  for (const auto& [table, def] : tables) {
    for (const schema::ColumnDef& column : def.columns) pairs.emplace_back(table, column.name);
  }
  return pairs;
}

std::optional<std::vector<std::string_view>> SchemaDefinition::column_names(
    std::string_view table) const {
  const auto found = tables.find(table);
  // An unknown table gives nullopt, which callers can tell apart from a known table without
  // columns: that gives an empty vector.
  if (found == tables.end()) return std::nullopt;
  std::vector<std::string_view> names;
  names.reserve(found->second.columns.size());
  for (const schema::ColumnDef& column : found->second.columns) names.push_back(column.name);
  return names;
}

}  // namespace quenlith
