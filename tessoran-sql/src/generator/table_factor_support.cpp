/*
 * Works out which sampling, pivot and semi-join forms a dialect accepts, starting from the
 * defaults of TableFactorSupport and changing only what differs. The sampling and pivot table
 * creates the value, then the semi-join table overwrites its three join flags in place, except for
 * Generic, which keeps the defaults. With no dialect neither table is consulted. A separate test
 * recognises SQLite's index hints by their exact unquoted words.
 */
#include "generator/table_factor_support.h"

#include "ast/from.h"
#include "ast/names.h"

namespace tessoran::gen {

namespace {

TableFactorSupport samples_and_pivots(DialectType dialect) {
  using D = DialectType;
  switch (dialect) {
    // No sampling and no pivots.
    case D::MySql:
    case D::TiDb:
    case D::SingleStore:
    case D::Sqlite: return {.sampling = false, .pivot = false};
    // Sampling by percentage only, without pivots.
    case D::Postgres:
    case D::Materialize:
    case D::RisingWave:
    case D::CockroachDb:
    case D::Trino:
    case D::Presto:
    case D::Athena:
    case D::Dune: return {.row_samples = false, .pivot = false};
    case D::Hive: return {.pivot = false};
    case D::Redshift: return {.row_samples = false, .object_unpivot = true};
    // Sampling by percentage only.
    case D::BigQuery:
    case D::Oracle: return {.row_samples = false};
    case D::ClickHouse: return {.sample_offset = true};
    // A dialect not listed here keeps the defaults, so it has sampling and pivots.
    default: return {};
  }
}

void set_semi_joins(DialectType dialect, TableFactorSupport& support) {
  using D = DialectType;
  const auto spell = [&support](bool bare, bool left, bool right) {
    support.bare_semi_joins = bare;
    support.left_semi_joins = left;
    support.right_semi_joins = right;
  };
  switch (dialect) {
    case D::Generic: return;
    case D::Spark:
    case D::Databricks: return spell(true, true, false);
    case D::Hive: return spell(false, true, false);
    case D::DuckDb: return spell(true, false, false);
    case D::ClickHouse:
    case D::Doris:
    case D::StarRocks:
    case D::DataFusion: return spell(false, true, true);
    // The opposite of the table above: an unlisted dialect loses all three spellings, so a new one
    // that has semi joins must be added here.
    default: return spell(false, false, false);
  }
}

}  // namespace

TableFactorSupport table_factor_support(std::optional<DialectType> dialect) {
  if (!dialect) return {};
  TableFactorSupport support = samples_and_pivots(*dialect);
  set_semi_joins(*dialect, support);
  return support;
}

bool is_sqlite_index_hint(const ast::IndexTableHint& hint) {
  const auto* words = hint.this_.try_get<ast::Kind::Identifier>();
  return words && !words->quoted && !hint.target &&
         (words->name == "INDEXED BY" || words->name == "NOT INDEXED");
}

}  // namespace tessoran::gen
