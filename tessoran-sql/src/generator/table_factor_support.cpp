#include "generator/table_factor_support.h"

namespace tessoran::gen {

TableFactorSupport table_factor_support(std::optional<DialectType> dialect) {
  using D = DialectType;
  if (!dialect) return {};
  switch (*dialect) {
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
    default: return {};
  }
}

}  // namespace tessoran::gen
