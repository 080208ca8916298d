#pragma once
// The SQL library's 34 dialects. The numbering is the library's own.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>

namespace tessoran {

enum class DialectType : uint8_t {
  Generic,
  Postgres,
  MySql,
  BigQuery,
  Snowflake,
  DuckDb,
  Sqlite,
  Hive,
  Spark,
  Trino,
  Presto,
  Redshift,
  TSql,
  Oracle,
  ClickHouse,
  Databricks,
  Athena,
  Teradata,
  Doris,
  StarRocks,
  Materialize,
  RisingWave,
  SingleStore,
  CockroachDb,
  TiDb,
  Druid,
  Solr,
  Tableau,
  Dune,
  Fabric,
  Drill,
  Dremio,
  Exasol,
  DataFusion,
};

inline constexpr size_t kDialectCount = 34;

// Every dialect, in numbering order.
const std::array<DialectType, kDialectCount>& all_dialects();

// The dialect's lower-case name ("generic", "postgres", ..., "datafusion").
std::string_view dialect_name(DialectType dialect);

// Reads a dialect name without regard to ASCII case; "postgresql" names postgres and "mssql"
// names tsql. Nothing for an unknown name.
std::optional<DialectType> parse_dialect_name(std::string_view name);

std::ostream& operator<<(std::ostream& out, DialectType dialect);

}  // namespace tessoran
