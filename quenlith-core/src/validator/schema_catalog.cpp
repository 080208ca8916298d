/*
 * Turns a schema description into in-memory catalogs against which a planner can resolve names and
 * column types without any data. Tables are grouped by catalog and schema, their type texts are
 * mapped to Arrow types, and the groups are wrapped in shared const providers that are then
 * registered with a planning context. Catalog, schema and table names are lowered while building,
 * but the lookups use a name as given, so callers must pass the lowered form. Scanning a table
 * fails by design.
 */
#include "quenlith/validator/schema_catalog.h"

#include <charconv>
#include <map>

#include "quenlith/common/unicode_case.h"

namespace quenlith {
namespace {

using planner::DataType;
using planner::TimeUnit;
using planner::TypeId;

// Returns a view into s, so the result must not outlive that text. Text made up of whitespace
// gives an empty view.
std::string_view trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n\f\v");
  return s.substr(first, last - first + 1);
}

// An optional sign (only "+" when `allow_minus` is false), then digits only, within [lo, hi].
std::optional<int> read_bounded(std::string_view text, bool allow_minus, int lo, int hi) {
  bool negative = false;
  // A minus that is not allowed stays in the text and then fails the digit test.
  if (!text.empty() && (text[0] == '+' || (allow_minus && text[0] == '-'))) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Stops long before int could overflow, and 1000 lies above both upper limits used in this
    // file, 255 and 127.
    if (value > 1000) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < lo || value > hi) return std::nullopt;
  return value;
}

// Reads the first pair of parentheses: DECIMAL(10,2) gives precision 10 and scale 2, DECIMAL(10)
// gives scale 0, and a bare DECIMAL gives 38 and 10. An unreadable precision discards the scale
// too and uses the fallback, while an unreadable scale only becomes 0.
DataType decimal_type(std::string_view upper) {
  const DataType fallback = DataType::decimal(38, 10);
  const auto open = upper.find('(');
  const auto close = upper.find(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open)
    return fallback;
  std::string_view inside = upper.substr(open + 1, close - open - 1);
  std::vector<std::string_view> pieces;
  // A piece is pushed before the exit test, so pieces[0] exists even for empty parentheses. That
  // empty piece is then refused as a precision.
  for (std::size_t start = 0;;) {
    const auto comma = inside.find(',', start);
    pieces.push_back(trim(inside.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  const auto precision = read_bounded(pieces[0], false, 0, 255);
  if (!precision) return fallback;
  std::optional<int> scale =
      pieces.size() > 1 ? read_bounded(pieces[1], true, -128, 127) : std::nullopt;
  // The limits passed to read_bounded are those of uint8_t and int8_t, so neither cast can change
  // the value.
  return DataType::decimal(static_cast<std::uint8_t>(*precision),
                           static_cast<std::int8_t>(scale.value_or(0)));
}

template <class Map>
std::vector<std::string> keys_of(const Map& map) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : map) keys.push_back(key);
  return keys;
}

}  // namespace

std::string SchemaOnlyTableProvider::debug_form() const {
  return "SchemaOnlyTableProvider { table_name: \"" + table_name_ + "\" }";
}

// Planning needs only the table's name and columns, so a scan returns a not-implemented error that
// names the table.
planner::PlanResult<void> SchemaOnlyTableProvider::scan() const {
  return planner::fail(planner::PlanError::not_implemented(
      "SchemaOnlyTableProvider '" + table_name_ +
      "' does not support execution — it exists only for SQL validation"));
}

std::string SchemaOnlySchemaProvider::debug_form() const {
  std::string out = "SchemaOnlySchemaProvider { tables: [";
  for (const auto& name : keys_of(tables_)) out += "\"" + name + "\", ";
  return out + "] }";
}

std::vector<std::string> SchemaOnlySchemaProvider::table_names() const { return keys_of(tables_); }

// An unknown name gives a null pointer, not an error, so the caller must test the result.
planner::TableProviderRef SchemaOnlySchemaProvider::table(std::string_view name) const {
  auto it = tables_.find(name);
  return it == tables_.end() ? nullptr : it->second;
}

bool SchemaOnlySchemaProvider::table_exist(std::string_view name) const {
  return tables_.contains(name);
}

std::string SchemaOnlyCatalog::debug_form() const {
  std::string out = "SchemaOnlyCatalog { schemas: [";
  for (const auto& name : keys_of(schemas_)) out += "\"" + name + "\", ";
  return out + "] }";
}

std::vector<std::string> SchemaOnlyCatalog::schema_names() const { return keys_of(schemas_); }

planner::SchemaProviderRef SchemaOnlyCatalog::schema(std::string_view name) const {
  auto it = schemas_.find(name);
  return it == schemas_.end() ? nullptr : it->second;
}

// Only a missing database name is replaced. One that is present but empty stays empty.
std::string default_catalog_name(const SchemaDefinition& schema) {
  return unicode_lower(schema.database.value_or("quenlith-core"));
}

std::string default_schema_name(const SchemaDefinition& schema) {
  return unicode_lower(schema.schema_name.value_or("public"));
}

// Matches the upper-cased text before any parenthesis, so "double precision" gives Float64.
// Whatever the table lacks becomes Utf8 without an error: varchar(20) is looked up as VARCHAR, is
// not found, and ends as text.
planner::DataType sql_type_to_arrow_type(std::string_view type_text) {
  const std::string upper = unicode_upper(type_text);
  // base is a view into upper, so upper must stay alive and unchanged until the lookup is done.
  const std::string_view base = trim(std::string_view(upper).substr(0, upper.find('(')));
  // Built on the first call and deliberately not freed, so no destructor runs at program exit
  // while other code might still use it.
  static const auto& kTypes = *new std::map<std::string_view, DataType, std::less<>>{
      {"INT", DataType::of(TypeId::Int32)},
      {"INT4", DataType::of(TypeId::Int32)},
      {"INTEGER", DataType::of(TypeId::Int32)},
      {"INT8", DataType::of(TypeId::Int64)},
      {"BIGINT", DataType::of(TypeId::Int64)},
      {"INT2", DataType::of(TypeId::Int16)},
      {"SMALLINT", DataType::of(TypeId::Int16)},
      {"TINYINT", DataType::of(TypeId::Int8)},
      {"REAL", DataType::of(TypeId::Float32)},
      {"FLOAT", DataType::of(TypeId::Float32)},
      {"FLOAT4", DataType::of(TypeId::Float32)},
      {"DOUBLE", DataType::of(TypeId::Float64)},
      {"FLOAT8", DataType::of(TypeId::Float64)},
      {"DOUBLE PRECISION", DataType::of(TypeId::Float64)},
      {"BOOL", DataType::of(TypeId::Boolean)},
      {"BOOLEAN", DataType::of(TypeId::Boolean)},
      {"DATE", DataType::of(TypeId::Date32)},
      {"TIME", DataType::time64(TimeUnit::Microsecond)},
      {"TIMESTAMP", DataType::timestamp(TimeUnit::Microsecond, std::nullopt)},
      {"DATETIME", DataType::timestamp(TimeUnit::Microsecond, std::nullopt)},
      {"TIMESTAMP_NTZ", DataType::timestamp(TimeUnit::Microsecond, std::nullopt)},
      {"TIMESTAMPTZ", DataType::timestamp(TimeUnit::Microsecond, "UTC")},
      {"TIMESTAMP_TZ", DataType::timestamp(TimeUnit::Microsecond, "UTC")},
      {"BYTEA", DataType::of(TypeId::Binary)},
      {"BINARY", DataType::of(TypeId::Binary)},
      {"VARBINARY", DataType::of(TypeId::Binary)},
  };
  // Decimals get the full text because their precision and scale stand in the parentheses that
  // base has lost.
  if (base == "DECIMAL" || base == "NUMERIC" || base == "NUMBER") return decimal_type(upper);
  auto it = kTypes.find(base);
  return it == kTypes.end() ? DataType::of(TypeId::Utf8) : it->second;
}

// The column name keeps its letter case, unlike the table, schema and catalog names.
planner::Field column_to_arrow_field(const schema::ColumnDef& column) {
  return planner::Field{column.name, sql_type_to_arrow_type(column.type), column.nullable};
}

// Works in two passes: first it sorts the tables into nested maps, then it wraps them from the
// inside out, since each provider is const once made. Catalogs come back in name order, and a
// schema without tables gives an empty list, with no default catalog in it.
SchemaCatalogs build_schema_catalogs(const SchemaDefinition& schema) {
  const std::string default_catalog = default_catalog_name(schema);
  const std::string default_schema = default_schema_name(schema);
  std::map<std::string, std::map<std::string, SchemaOnlySchemaProvider::TableMap>> nested;
  for (const auto& [key, table] : schema.tables) {
    auto arrow = std::make_shared<planner::Schema>();
    arrow->fields.reserve(table.columns.size());
    for (const schema::ColumnDef& column : table.columns)
      arrow->fields.push_back(column_to_arrow_field(column));
    std::string name = unicode_lower(key);
    // A table's own database or schema wins over the default, so one definition can spread over
    // several catalogs.
    const std::string catalog = table.database ? unicode_lower(*table.database) : default_catalog;
    const std::string schema_name = table.schema ? unicode_lower(*table.schema) : default_schema;
    // Keys that differ only in case, such as Users and users, meet here under one name, and the
    // one visited later replaces the earlier.
    nested[catalog][schema_name].insert_or_assign(
        name, std::make_shared<const SchemaOnlyTableProvider>(name, std::move(arrow)));
  }
  SchemaCatalogs catalogs;
  // The loop variables are not const, so the inner table maps can be moved out. nested must not be
  // read afterwards.
  for (auto& [catalog, schemas] : nested) {
    SchemaOnlyCatalog::SchemaMap providers;
    for (auto& [name, tables] : schemas) {
      providers.emplace(name, std::make_shared<const SchemaOnlySchemaProvider>(std::move(tables)));
    }
    catalogs.emplace_back(catalog, std::make_shared<const SchemaOnlyCatalog>(std::move(providers)));
  }
  return catalogs;
}

// The context receives shared pointers, so a caller with several contexts can build the catalogs
// once and register them in each. The overload below rebuilds them on every call.
void register_schema_catalog(planner::PlanningContext& context, const SchemaCatalogs& catalogs) {
  for (const auto& [name, catalog] : catalogs) context.register_catalog(name, catalog);
}

void register_schema_catalog(planner::PlanningContext& context, const SchemaDefinition& schema) {
  register_schema_catalog(context, build_schema_catalogs(schema));
}

}  // namespace quenlith
