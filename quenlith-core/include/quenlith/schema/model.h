#pragma once
// The schema description: tables, columns, keys, statistics and the business glossary. Plain
// values owned by their parent; once loaded they are only read, from any thread.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quenlith/schema/dialect.h"

namespace quenlith {

struct McvEntry {
  std::string value{};
  double frequency = 0.0;
  bool operator==(const McvEntry&) const = default;
};

struct ColumnStatistics {
  std::optional<double> n_distinct{};
  std::optional<double> null_fraction{};
  std::optional<std::string> min_value{};
  std::optional<std::string> max_value{};
  std::vector<McvEntry> most_common_values{};
  std::optional<std::uint64_t> avg_bytes{};
  std::optional<double> compression_ratio{};
  bool operator==(const ColumnStatistics&) const = default;
};

namespace schema {

// One column of a table (not the SQL tree's column definition node).
struct ColumnDef {
  std::string name{};
  std::string type{};
  bool nullable = true;
  std::optional<std::string> description{};
  std::vector<std::string> tags{};
  std::vector<std::string> synonyms{};
  std::optional<ColumnStatistics> statistics{};
  bool operator==(const ColumnDef&) const = default;
};

}  // namespace schema

struct TableStatistics {
  std::optional<std::uint64_t> row_count{};
  std::optional<std::uint32_t> avg_row_bytes{};
  bool partitioned = false;
  std::vector<std::string> partition_columns{};
  std::vector<std::vector<std::string>> correlated_columns{};
  std::optional<std::uint64_t> partition_count{};
  std::optional<std::uint64_t> total_bytes{};
  std::optional<std::uint64_t> historical_scan_median{};
  bool operator==(const TableStatistics&) const = default;
};

struct ForeignKeyRef {
  std::string table{};
  std::vector<std::string> columns{};
  bool operator==(const ForeignKeyRef&) const = default;
};

struct ForeignKeyDef {
  std::vector<std::string> columns{};
  ForeignKeyRef references{};
  bool operator==(const ForeignKeyDef&) const = default;
};

struct TableDef {
  std::optional<std::string> description{};
  std::optional<std::string> database{};
  std::optional<std::string> schema{};
  std::vector<schema::ColumnDef> columns{};
  std::optional<std::vector<std::string>> primary_key{};
  std::vector<ForeignKeyDef> foreign_keys{};
  std::optional<TableStatistics> statistics{};
  std::vector<std::string> clustering_keys{};
  bool operator==(const TableDef&) const = default;
};

struct ColumnReference {
  std::string table{};
  std::string column{};
  bool operator==(const ColumnReference&) const = default;
};

struct GlossaryTerm {
  std::string term{};
  std::string definition{};
  std::optional<ColumnReference> column_ref{};
  std::vector<std::string> synonyms{};
  std::optional<std::string> description{};
  bool operator==(const GlossaryTerm&) const = default;
};

// The tables and glossary terms are maps without a promised order; code that needs a stable
// order sorts explicitly.
using TableMap = std::map<std::string, TableDef, std::less<>>;
using GlossaryTermMap = std::map<std::string, GlossaryTerm, std::less<>>;

struct Glossary {
  GlossaryTermMap terms{};
  bool operator==(const Glossary&) const = default;
};

// The version a document without `version` gets: "1".
std::string default_schema_version();

struct SchemaDefinition {
  std::string version = default_schema_version();
  SqlDialect dialect = SqlDialect::generic;
  std::optional<std::string> database{};
  std::optional<std::string> schema_name{};
  TableMap tables{};
  std::optional<Glossary> glossary{};

  // (table key, column name) for every column: tables in map order, columns in declared order.
  std::vector<std::pair<std::string_view, std::string_view>> table_column_pairs() const;

  // The column names of the table with exactly this key, in declared order; nothing when there
  // is no such table.
  std::optional<std::vector<std::string_view>> column_names(std::string_view table) const;

  bool operator==(const SchemaDefinition&) const = default;
};

}  // namespace quenlith
