#include "quenlith/schema/ddl_export.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace quenlith {
namespace {

std::string create_table(const std::string& name, const TableDef& table) {
  std::vector<std::string> lines;
  for (const schema::ColumnDef& column : table.columns) {
    lines.push_back(
        fmt::format("    {} {}{}", column.name, column.type, column.nullable ? "" : " NOT NULL"));
  }
  if (table.primary_key) {
    lines.push_back(fmt::format("    PRIMARY KEY ({})", fmt::join(*table.primary_key, ", ")));
  }
  for (const ForeignKeyDef& key : table.foreign_keys) {
    lines.push_back(fmt::format("    FOREIGN KEY ({}) REFERENCES {}({})",
                                fmt::join(key.columns, ", "), key.references.table,
                                fmt::join(key.references.columns, ", ")));
  }
  return fmt::format("CREATE TABLE {} (\n{}\n);\n", name, fmt::join(lines, ",\n"));
}

}  // namespace

std::string schema_to_ddl(const SchemaDefinition& schema) {
  // Explicit byte order, whatever order the table map keeps.
  std::vector<const std::string*> names;
  for (const auto& entry : schema.tables) names.push_back(&entry.first);
  std::sort(names.begin(), names.end(),
            [](const std::string* a, const std::string* b) { return *a < *b; });

  std::string ddl;
  for (const std::string* name : names) {
    if (!ddl.empty()) ddl += '\n';
    ddl += create_table(*name, schema.tables.find(*name)->second);
  }
  return ddl;
}

}  // namespace quenlith
