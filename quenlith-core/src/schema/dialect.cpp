#include "quenlith/schema/dialect.h"

#include <array>

#include "quenlith/common/unicode_case.h"

namespace quenlith {
namespace {

struct DialectRow {
  SqlDialect dialect;
  std::string_view name;
  ParserDialect ddl_import;
  ParserDialect lineage;
};

using P = ParserDialect;
using S = SqlDialect;

// Indexed by the SqlDialect value.
constexpr std::array<DialectRow, kSqlDialectCount> kDialects{{
    {S::generic, "generic", P::generic, P::generic},
    {S::snowflake, "snowflake", P::snowflake, P::snowflake},
    {S::postgres, "postgres", P::postgresql, P::postgresql},
    {S::bigquery, "bigquery", P::bigquery, P::bigquery},
    {S::databricks, "databricks", P::databricks, P::generic},
    {S::duckdb, "duckdb", P::duckdb, P::duckdb},
    {S::athena, "athena", P::generic, P::generic},
    {S::clickhouse, "clickhouse", P::clickhouse, P::generic},
    {S::cockroachdb, "cockroachdb", P::postgresql, P::postgresql},
    {S::datafusion, "datafusion", P::generic, P::generic},
    {S::doris, "doris", P::mysql, P::mysql},
    {S::dremio, "dremio", P::generic, P::generic},
    {S::drill, "drill", P::generic, P::generic},
    {S::druid, "druid", P::generic, P::generic},
    {S::dune, "dune", P::generic, P::generic},
    {S::exasol, "exasol", P::generic, P::generic},
    {S::fabric, "fabric", P::generic, P::generic},
    {S::hive, "hive", P::hive, P::hive},
    {S::materialize, "materialize", P::generic, P::generic},
    {S::mysql, "mysql", P::mysql, P::mysql},
    {S::oracle, "oracle", P::generic, P::generic},
    {S::presto, "presto", P::generic, P::generic},
    {S::redshift, "redshift", P::redshift, P::redshift},
    {S::risingwave, "risingwave", P::postgresql, P::postgresql},
    {S::singlestore, "singlestore", P::mysql, P::mysql},
    {S::solr, "solr", P::generic, P::generic},
    {S::spark, "spark", P::hive, P::hive},
    {S::sqlite, "sqlite", P::sqlite, P::sqlite},
    {S::starrocks, "starrocks", P::mysql, P::mysql},
    {S::tableau, "tableau", P::generic, P::generic},
    {S::teradata, "teradata", P::generic, P::generic},
    {S::tidb, "tidb", P::mysql, P::mysql},
    {S::trino, "trino", P::generic, P::generic},
    {S::tsql, "tsql", P::mssql, P::generic},
}};

constexpr bool rows_follow_numbering() {
  for (std::size_t i = 0; i < kDialects.size(); ++i) {
    if (static_cast<std::size_t>(kDialects[i].dialect) != i) return false;
  }
  return true;
}
static_assert(rows_follow_numbering());

const DialectRow& row(SqlDialect dialect) { return kDialects[static_cast<std::size_t>(dialect)]; }

}  // namespace

std::span<const SqlDialect> all_sql_dialects() {
  static const auto& values = *new std::array<SqlDialect, kSqlDialectCount>([] {
    std::array<SqlDialect, kSqlDialectCount> out{};
    for (std::size_t i = 0; i < kDialects.size(); ++i) out[i] = kDialects[i].dialect;
    return out;
  }());
  return values;
}

std::string_view write_name(SqlDialect dialect) { return row(dialect).name; }

std::optional<SqlDialect> sql_dialect_from_name(std::string_view name) {
  for (const DialectRow& r : kDialects) {
    if (r.name == name) return r.dialect;
  }
  return std::nullopt;
}

std::optional<SqlDialect> sql_dialect_from_argument(std::string_view name) {
  const std::string lowered = unicode_lower(name);
  if (lowered == "postgresql") return SqlDialect::postgres;
  if (lowered == "mssql") return SqlDialect::tsql;
  return sql_dialect_from_name(lowered);
}

const std::string& sql_dialect_expectation() {
  static const auto& text = *new std::string([] {
    std::string out = "one of ";
    for (std::size_t i = 0; i < kDialects.size(); ++i) {
      if (i > 0) out += ", ";
      out += '`';
      out += kDialects[i].name;
      out += '`';
    }
    return out;
  }());
  return text;
}

ParserDialect ddl_import_parser_dialect(SqlDialect dialect) { return row(dialect).ddl_import; }

ParserDialect parser_dialect(SqlDialect dialect) { return row(dialect).lineage; }

}  // namespace quenlith
