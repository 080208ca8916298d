#include "quenlith/schema/ddl_export.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "ast/all.h"
#include "quenlith/schema/sql_names.h"
#include "tessoran/parse_type.h"

namespace quenlith {
namespace {

// Writes the names of one schema in its dialect, keeping the first failure.
class Names {
 public:
  explicit Names(SqlDialect dialect) : dialect_(dialect) {}

  std::string name(std::string_view name) {
    auto written = write_sql_name(name, dialect_);
    if (written) return std::move(*written);
    if (error_.empty()) error_ = std::move(written.error());
    return {};
  }
  std::string list(const std::vector<std::string>& names) {
    std::vector<std::string> written;
    for (const std::string& each : names) written.push_back(name(each));
    return fmt::format("{}", fmt::join(written, ", "));
  }
  const std::string& error() const { return error_; }

 private:
  SqlDialect dialect_;
  std::string error_;
};

// The stored type text, written as it stands once the library has read it as exactly one type
// of the dialect: anything else would put text of the schema's choosing into the statement. An
// empty type (a computed column read without one) writes nothing.
Result<std::string_view> checked_type(const std::string& table, const schema::ColumnDef& column,
                                      SqlDialect dialect) {
  if (column.type.empty()) return column.type;
  auto type = tessoran::parse_data_type(column.type, to_dialect_type(dialect));
  if (!type) {
    return error(fmt::format("Column '{}' in table '{}' has a type that is not one data type: {}",
                             column.name, table, type.error().to_string()));
  }
  return column.type;
}

Result<std::string> create_table(const std::string& table_name, const TableDef& table,
                                 SqlDialect dialect) {
  Names names(dialect);
  std::vector<std::string> lines;
  for (const schema::ColumnDef& column : table.columns) {
    auto type = checked_type(table_name, column, dialect);
    if (!type) return error(std::move(type.error()));
    lines.push_back(fmt::format("    {} {}{}", names.name(column.name), *type,
                                column.nullable ? "" : " NOT NULL"));
  }
  if (table.primary_key) {
    lines.push_back(fmt::format("    PRIMARY KEY ({})", names.list(*table.primary_key)));
  }
  for (const ForeignKeyDef& key : table.foreign_keys) {
    lines.push_back(fmt::format("    FOREIGN KEY ({}) REFERENCES {}({})", names.list(key.columns),
                                names.name(key.references.table),
                                names.list(key.references.columns)));
  }
  const std::string name = names.name(table_name);
  if (!names.error().empty()) return error(names.error());
  return fmt::format("CREATE TABLE {} (\n{}\n);\n", name, fmt::join(lines, ",\n"));
}

}  // namespace

Result<std::string> schema_to_ddl(const SchemaDefinition& schema) {
  // Explicit byte order, whatever order the table map keeps.
  std::vector<const std::string*> names;
  for (const auto& entry : schema.tables) names.push_back(&entry.first);
  std::sort(names.begin(), names.end(),
            [](const std::string* a, const std::string* b) { return *a < *b; });

  std::string ddl;
  for (const std::string* name : names) {
    auto table = create_table(*name, schema.tables.find(*name)->second, schema.dialect);
    if (!table) return table;
    if (!ddl.empty()) ddl += '\n';
    ddl += *table;
  }
  return ddl;
}

}  // namespace quenlith
