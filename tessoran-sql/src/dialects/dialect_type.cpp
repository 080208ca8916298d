/*
 * Converts dialects between their enum value and their lower-case name. One name table, indexed by
 * the enum value, serves printing and parsing alike, so its order must follow DialectType exactly.
 */
#include <algorithm>

#include "tessoran/dialect_type.h"

namespace tessoran {
namespace {

constexpr std::array<std::string_view, kDialectCount> kNames = {
    "generic", "postgres",  "mysql",       "bigquery",   "snowflake",   "duckdb",
    "sqlite",  "hive",      "spark",       "trino",      "presto",      "redshift",
    "tsql",    "oracle",    "clickhouse",  "databricks", "athena",      "teradata",
    "doris",   "starrocks", "materialize", "risingwave", "singlestore", "cockroachdb",
    "tidb",    "druid",     "solr",        "tableau",    "dune",        "fabric",
    "drill",   "dremio",    "exasol",      "datafusion",
};

}  // namespace

const std::array<DialectType, kDialectCount>& all_dialects() {
  static const std::array<DialectType, kDialectCount> dialects = [] {
    std::array<DialectType, kDialectCount> all{};
    for (size_t i = 0; i < kDialectCount; ++i) all[i] = static_cast<DialectType>(i);
    return all;
  }();
  return dialects;
}

std::string_view dialect_name(DialectType dialect) {
  const auto index = static_cast<size_t>(dialect);
  // A value outside the table yields the text unknown, which parse_dialect_name does not accept
  // back.
  return index < kDialectCount ? kNames[index] : std::string_view("unknown");
}

std::optional<DialectType> parse_dialect_name(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
  // The two aliases are tested apart because the table has no entry for them: PostgreSQL folds to
  // postgresql and gives Postgres, which dialect_name writes as postgres.
  if (lower == "postgresql") return DialectType::Postgres;
  if (lower == "mssql") return DialectType::TSql;
  const auto it = std::find(kNames.begin(), kNames.end(), lower);
  if (it == kNames.end()) return std::nullopt;
  // The position is the enum value: hive stands at index 7.
  return static_cast<DialectType>(it - kNames.begin());
}

std::ostream& operator<<(std::ostream& out, DialectType dialect) {
  return out << dialect_name(dialect);
}

}  // namespace tessoran
