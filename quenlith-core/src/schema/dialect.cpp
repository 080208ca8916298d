/*
 * Keeps one constexpr table that ties each SqlDialect to its written name and its parser lineage,
 * and answers every lookup here from it. Lookups by enum value index the table directly, so its
 * rows must follow the enum's numbering, which is checked at compile time. Lookups by name scan
 * the rows for an exact match, after case folding and aliases when the name is a user argument.
 */
#include "quenlith/schema/dialect.h"

#include <array>

#include "quenlith/common/unicode_case.h"

namespace quenlith {
namespace {

struct DialectRow {
  SqlDialect dialect;
  std::string_view name;
  ParserDialect lineage;
};

using P = ParserDialect;
using S = SqlDialect;

// Indexed by the SqlDialect value.
constexpr std::array<DialectRow, kSqlDialectCount> kDialects{{
    {S::generic, "generic", P::generic},
    {S::snowflake, "snowflake", P::snowflake},
    {S::postgres, "postgres", P::postgresql},
    {S::bigquery, "bigquery", P::bigquery},
    {S::databricks, "databricks", P::generic},
    {S::duckdb, "duckdb", P::duckdb},
    {S::athena, "athena", P::generic},
    {S::clickhouse, "clickhouse", P::generic},
    {S::cockroachdb, "cockroachdb", P::postgresql},
    {S::datafusion, "datafusion", P::generic},
    {S::doris, "doris", P::mysql},
    {S::dremio, "dremio", P::generic},
    {S::drill, "drill", P::generic},
    {S::druid, "druid", P::generic},
    {S::dune, "dune", P::generic},
    {S::exasol, "exasol", P::generic},
    {S::fabric, "fabric", P::generic},
    {S::hive, "hive", P::hive},
    {S::materialize, "materialize", P::generic},
    {S::mysql, "mysql", P::mysql},
    {S::oracle, "oracle", P::generic},
    {S::presto, "presto", P::generic},
    {S::redshift, "redshift", P::redshift},
    {S::risingwave, "risingwave", P::postgresql},
    {S::singlestore, "singlestore", P::mysql},
    {S::solr, "solr", P::generic},
    {S::spark, "spark", P::hive},
    {S::sqlite, "sqlite", P::sqlite},
    {S::starrocks, "starrocks", P::mysql},
    {S::tableau, "tableau", P::generic},
    {S::teradata, "teradata", P::generic},
    {S::tidb, "tidb", P::mysql},
    {S::trino, "trino", P::generic},
    {S::tsql, "tsql", P::generic},
}};

// Swapping two rows, or moving one, makes an index differ from its enum value and stops the build.
// A row left out at the end would be zero-filled, carry value 0 and fail the same way.
constexpr bool rows_follow_numbering() {
  for (std::size_t i = 0; i < kDialects.size(); ++i) {
    if (static_cast<std::size_t>(kDialects[i].dialect) != i) return false;
  }
  return true;
}
static_assert(rows_follow_numbering());

// The index is not checked here, so the argument must be a real enumerator.
const DialectRow& row(SqlDialect dialect) { return kDialects[static_cast<std::size_t>(dialect)]; }

}  // namespace

std::span<const SqlDialect> all_sql_dialects() {
  // Built on the first call and never freed, so the returned span stays valid until the process
  // ends, even while other statics are destroyed.
  static const auto& values = *new std::array<SqlDialect, kSqlDialectCount>([] {
    std::array<SqlDialect, kSqlDialectCount> out{};
    for (std::size_t i = 0; i < kDialects.size(); ++i) out[i] = kDialects[i].dialect;
    return out;
  }());
  return values;
}

std::string_view write_name(SqlDialect dialect) { return row(dialect).name; }

// The match is case-sensitive: "mysql" is found, "MySQL" gives nullopt.
std::optional<SqlDialect> sql_dialect_from_name(std::string_view name) {
  for (const DialectRow& r : kDialects) {
    if (r.name == name) return r.dialect;
  }
  return std::nullopt;
}

std::optional<SqlDialect> sql_dialect_from_argument(std::string_view name) {
  const std::string lowered = unicode_lower(name);
  // Aliases have no row of their own and must be caught before the scan: "PostgreSQL" lowers to
  // "postgresql" and becomes postgres, which write_name then writes as "postgres".
  if (lowered == "postgresql") return SqlDialect::postgres;
  if (lowered == "mssql") return SqlDialect::tsql;
  return sql_dialect_from_name(lowered);
}

const std::string& sql_dialect_expectation() {
  // Gives "one of `generic`, `snowflake`, ..." in table order; the two aliases are not listed.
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

// Several dialects share a lineage, so this cannot be reversed: doris, singlestore, starrocks,
// tidb and mysql all give the mysql one.
ParserDialect parser_dialect(SqlDialect dialect) { return row(dialect).lineage; }

}  // namespace quenlith
