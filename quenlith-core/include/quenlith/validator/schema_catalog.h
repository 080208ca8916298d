#pragma once
// The schema-only planning catalog: a schema description registered with the planner as
// catalogs, schemas and tables that expose columns and types but hold no data.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "planner/catalog.h"
#include "quenlith/schema/model.h"

namespace quenlith {

// Maps by name, looked up by a view of the name without copying it.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const noexcept {
    return std::hash<std::string_view>{}(name);
  }
};
template <class Value>
using NameMap = std::unordered_map<std::string, Value, NameHash, std::equal_to<>>;

class SchemaOnlyTableProvider final : public planner::TableProvider {
 public:
  SchemaOnlyTableProvider(std::string table_name, planner::SchemaRef schema)
      : table_name_(std::move(table_name)), schema_(std::move(schema)) {}
  std::string debug_form() const override;
  planner::SchemaRef schema() const override { return schema_; }
  // Always fails: there is nothing to read.
  planner::PlanResult<void> scan() const override;
  const std::string& table_name() const { return table_name_; }

 private:
  std::string table_name_;
  planner::SchemaRef schema_;
};

class SchemaOnlySchemaProvider final : public planner::SchemaProvider {
 public:
  using TableMap = NameMap<std::shared_ptr<const SchemaOnlyTableProvider>>;
  explicit SchemaOnlySchemaProvider(TableMap tables) : tables_(std::move(tables)) {}
  std::string debug_form() const override;
  std::vector<std::string> table_names() const override;
  planner::TableProviderRef table(std::string_view name) const override;
  bool table_exist(std::string_view name) const override;

 private:
  TableMap tables_;
};

class SchemaOnlyCatalog final : public planner::CatalogProvider {
 public:
  using SchemaMap = NameMap<std::shared_ptr<const SchemaOnlySchemaProvider>>;
  explicit SchemaOnlyCatalog(SchemaMap schemas) : schemas_(std::move(schemas)) {}
  std::string debug_form() const override;
  std::vector<std::string> schema_names() const override;
  planner::SchemaProviderRef schema(std::string_view name) const override;

 private:
  SchemaMap schemas_;
};

// The default catalog and schema names of a description: its `database` or "quenlith-core",
// its `schema_name` or "public", lower-cased.
std::string default_catalog_name(const SchemaDefinition& schema);
std::string default_schema_name(const SchemaDefinition& schema);

// The description's tables as immutable catalogs, one per catalog name, in name order.
using SchemaCatalogs = std::vector<std::pair<std::string, planner::CatalogProviderRef>>;
SchemaCatalogs build_schema_catalogs(const SchemaDefinition& schema);

// Registers the description's tables in the context, one catalog per catalog name; a catalog
// already held under a name is replaced.
void register_schema_catalog(planner::PlanningContext& context, const SchemaDefinition& schema);
void register_schema_catalog(planner::PlanningContext& context, const SchemaCatalogs& catalogs);

planner::Field column_to_arrow_field(const schema::ColumnDef& column);
planner::DataType sql_type_to_arrow_type(std::string_view type_text);

}  // namespace quenlith
