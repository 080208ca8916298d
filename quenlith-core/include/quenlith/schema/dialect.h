#pragma once
// The SQL dialects the analysis core knows, with their one text form each and the dialect of the
// general SQL parser that reads DDL and lineage queries for them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quenlith {

// The numbering is fixed: tables elsewhere are indexed by it.
enum class SqlDialect : std::uint8_t {
  generic,
  snowflake,
  postgres,
  bigquery,
  databricks,
  duckdb,
  athena,
  clickhouse,
  cockroachdb,
  datafusion,
  doris,
  dremio,
  drill,
  druid,
  dune,
  exasol,
  fabric,
  hive,
  materialize,
  mysql,
  oracle,
  presto,
  redshift,
  risingwave,
  singlestore,
  solr,
  spark,
  sqlite,
  starrocks,
  tableau,
  teradata,
  tidb,
  trino,
  tsql,
};

inline constexpr std::size_t kSqlDialectCount = 34;

// Every dialect in numbering order.
std::span<const SqlDialect> all_sql_dialects();

// The dialect's lower-case name, its only text form.
std::string_view write_name(SqlDialect dialect);

// Exact, case-sensitive lookup of a name as schema documents spell it (no aliases).
std::optional<SqlDialect> sql_dialect_from_name(std::string_view name);

// Lookup of a name passed as a function argument: Unicode lower-casing first, and the aliases
// postgresql (postgres) and mssql (tsql) are accepted as well.
std::optional<SqlDialect> sql_dialect_from_argument(std::string_view name);

// "one of `generic`, `snowflake`, ..., `tsql`": the expectation text of an unknown dialect name.
const std::string& sql_dialect_expectation();

// Dialects of the general SQL parser that the core parses with.
enum class ParserDialect : std::uint8_t {
  generic,
  snowflake,
  postgresql,
  bigquery,
  databricks,
  duckdb,
  clickhouse,
  mysql,
  hive,
  redshift,
  sqlite,
  mssql,
};

// The parser dialect that column lineage reads queries of `dialect` with.
ParserDialect parser_dialect(SqlDialect dialect);

}  // namespace quenlith
