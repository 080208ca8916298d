/*
 * Finds the provider behind a table name by going from catalog to schema to table, with the
 * configured defaults for missing parts. A new context registers its default catalog with one
 * empty schema, so table lookups there fail until another catalog is registered under that name.
 * Two caches save repeated work: a table provider keeps the scan schema it built last, and the
 * context keeps the tables it has found.
 */
#include "planner/catalog.h"

#include "planner/pool.h"

namespace planner {
namespace {

class EmptySchema final : public SchemaProvider {
 public:
  std::string debug_form() const override { return "EmptySchema"; }
  std::vector<std::string> table_names() const override { return {}; }
  TableProviderRef table(std::string_view) const override { return nullptr; }
  bool table_exist(std::string_view) const override { return false; }
};

class SingleSchemaCatalog final : public CatalogProvider {
 public:
  explicit SingleSchemaCatalog(std::string name)
      : name_(std::move(name)), schema_(std::make_shared<EmptySchema>()) {}
  std::string debug_form() const override { return "MemoryCatalog { schemas: [" + name_ + "] }"; }
  std::vector<std::string> schema_names() const override { return {name_}; }
  SchemaProviderRef schema(std::string_view name) const override {
    return name == name_ ? schema_ : nullptr;
  }

 private:
  std::string name_;
  SchemaProviderRef schema_;
};

}  // namespace

// Holds one entry, matched on both source schema and name: scans as a, a share one PlanSchema,
// while a, b, a builds three.
PlanSchemaRef TableProvider::scan_schema(const TableReference& name) const {
  SchemaRef source = schema();
  std::shared_ptr<const ScanSchema> last = last_scan_.load(std::memory_order_acquire);
  if (last && last->source == source && last->name == name) return last->fields;
  auto built = make_pooled<const ScanSchema>(
      ScanSchema{source, name,
                 make_pooled<const PlanSchema>(
                     PlanSchema::of_table(make_pooled<const TableReference>(name), *source))});
  // Threads that miss together each build an entry; the last one stored stays, and each caller
  // returns its own.
  last_scan_.store(built, std::memory_order_release);
  return built->fields;
}

CatalogProviderRef empty_catalog(std::string schema_name) {
  return std::make_shared<SingleSchemaCatalog>(std::move(schema_name));
}

// The body must read config_, since the parameter has already been moved from.
PlanningContext::PlanningContext(PlannerConfig config) : config_(std::move(config)) {
  register_catalog(config_.default_catalog, empty_catalog(config_.default_schema));
}

void PlanningContext::register_catalog(std::string name, CatalogProviderRef catalog) {
  catalogs_.insert_or_assign(std::move(name), std::move(catalog));
  // Remembered tables may come from a catalog just replaced, so they are all dropped.
  found_.clear();
}

CatalogProviderRef PlanningContext::catalog(std::string_view name) const {
  auto it = catalogs_.find(name);
  return it == catalogs_.end() ? nullptr : it->second;
}

TableReference PlanningContext::resolve(const TableReference& ref) const {
  return TableReference{ref.catalog.value_or(config_.default_catalog),
                        ref.schema.value_or(config_.default_schema), ref.table};
}

PlanResult<TableProviderRef> PlanningContext::table(const TableReference& ref) const {
  // Entries match the reference as written, so a bare name and its fully qualified form are kept
  // separately.
  for (const FoundTable& found : found_) {
    if (found.ref == ref) return found.table;
  }
  // Looked up by the parts as written, the defaults in place of missing ones: the full name is
  // only written out for the error.
  auto cat = catalogs_.find(ref.catalog ? std::string_view(*ref.catalog) : config_.default_catalog);
  if (cat != catalogs_.end()) {
    if (SchemaProviderRef sch =
            cat->second->schema(ref.schema ? *ref.schema : config_.default_schema)) {
      if (TableProviderRef t = sch->table(ref.table)) {
        // Bounds the linear scan above: the 65th distinct reference empties the list and becomes
        // its only entry.
        constexpr std::size_t kMaxFound = 64;
        if (found_.size() == kMaxFound) found_.clear();
        found_.push_back({ref, t});
        return t;
      }
    }
  }
  // An unknown catalog, schema or table ends here alike; misses are not remembered, so the next
  // call searches again.
  return fail(PlanError::plan("table '" + resolve(ref).to_string() + "' not found"));
}

}  // namespace planner
