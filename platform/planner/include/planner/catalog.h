#pragma once
// What plans are resolved against: catalog, schema and table providers, the planning
// configuration, and the planning context that holds the registered catalogs.
//
// Providers are immutable once built and shared read-only between threads. A planning context is
// built per validation and plans on one thread at a time: planning reads it through a const
// reference and changes nothing it reports, only the tables it remembers having found.
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "planner/error.h"
#include "planner/schema.h"

namespace planner {

class LogicalPlan;

enum class TableType : std::uint8_t { Base, View, Temporary };

class TableProvider {
 public:
  virtual ~TableProvider() = default;
  virtual std::string debug_form() const = 0;
  const TableProvider* as_any() const { return this; }
  virtual SchemaRef schema() const = 0;
  virtual std::optional<std::string> table_definition() const { return std::nullopt; }
  virtual std::shared_ptr<const LogicalPlan> logical_plan() const { return nullptr; }
  virtual TableType table_type() const { return TableType::Base; }
  // Reading rows; providers without data refuse.
  virtual PlanResult<void> scan() const = 0;
  virtual bool supports_filter_pushdown() const { return false; }
  virtual PlanResult<void> insert_into() const {
    return fail(PlanError::not_implemented("Insert into not implemented for this table"));
  }

  // The fields a scan of this table under `name` outputs, qualified by `name`. Tables are read
  // again and again under one name, so the last schema built is kept and shared while `schema()`
  // stays the same.
  PlanSchemaRef scan_schema(const TableReference& name) const;

 private:
  struct ScanSchema {
    SchemaRef source;
    TableReference name;
    PlanSchemaRef fields;
  };
  mutable std::atomic<std::shared_ptr<const ScanSchema>> last_scan_;
};
using TableProviderRef = std::shared_ptr<const TableProvider>;

class SchemaProvider {
 public:
  virtual ~SchemaProvider() = default;
  virtual std::string debug_form() const = 0;
  virtual std::optional<std::string> owner_name() const { return std::nullopt; }
  const SchemaProvider* as_any() const { return this; }
  virtual std::vector<std::string> table_names() const = 0;
  // Exact lookup; nothing when there is no such table.
  virtual TableProviderRef table(std::string_view name) const = 0;
  virtual PlanResult<void> register_table(std::string_view, TableProviderRef) const {
    return fail(PlanError::not_implemented("schema provider does not support registering tables"));
  }
  virtual PlanResult<void> deregister_table(std::string_view) const {
    return fail(
        PlanError::not_implemented("schema provider does not support deregistering tables"));
  }
  virtual bool table_exist(std::string_view name) const = 0;
};
using SchemaProviderRef = std::shared_ptr<const SchemaProvider>;

class CatalogProvider {
 public:
  virtual ~CatalogProvider() = default;
  virtual std::string debug_form() const = 0;
  const CatalogProvider* as_any() const { return this; }
  virtual std::vector<std::string> schema_names() const = 0;
  virtual SchemaProviderRef schema(std::string_view name) const = 0;
  virtual PlanResult<void> register_schema(std::string_view, SchemaProviderRef) const {
    return fail(PlanError::not_implemented("Registering new schemas is not supported"));
  }
  virtual PlanResult<void> deregister_schema(std::string_view) const {
    return fail(PlanError::not_implemented("Deregistering new schemas is not supported"));
  }
};
using CatalogProviderRef = std::shared_ptr<const CatalogProvider>;

struct PlannerConfig {
  std::string default_catalog = "default";
  std::string default_schema = "public";
  bool information_schema = false;
};

// A catalog with one empty schema: what a new context holds under the default names.
CatalogProviderRef empty_catalog(std::string schema_name);

class PlanningContext {
 public:
  explicit PlanningContext(PlannerConfig config);

  const PlannerConfig& config() const { return config_; }
  // Registers a catalog; a catalog already held under the name is replaced and dropped.
  void register_catalog(std::string name, CatalogProviderRef catalog);
  CatalogProviderRef catalog(std::string_view name) const;

  // The reference with missing parts filled from the defaults.
  TableReference resolve(const TableReference& ref) const;
  // The table a reference names, or "table '{c}.{s}.{t}' not found".
  PlanResult<TableProviderRef> table(const TableReference& ref) const;

 private:
  // A table found, by the reference as written.
  struct FoundTable {
    TableReference ref;
    TableProviderRef table;
  };

  PlannerConfig config_;
  std::map<std::string, CatalogProviderRef, std::less<>> catalogs_;
  // The tables found since the catalogs last changed, at most a few dozen: statements name the
  // same few tables again and again, and going through the catalog and schema providers costs
  // more than comparing the names.
  mutable std::vector<FoundTable> found_;
};

}  // namespace planner
