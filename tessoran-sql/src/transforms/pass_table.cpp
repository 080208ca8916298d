// Which statement passes each target dialect runs, in order. The table is keyed by the target
// alone: dialects that share a node transform do not share passes.
#include "transforms/passes.h"

namespace tessoran::transforms {
namespace {

constexpr Pass kPostgres[] = {rewrite_qualify_as_subquery, rewrite_semi_anti_joins_as_exists};
constexpr Pass kMySql[] = {rewrite_qualify_as_subquery, rewrite_full_outer_join_as_union,
                           rewrite_semi_anti_joins_as_exists};
constexpr Pass kBigQuery[] = {rewrite_semi_anti_joins_as_exists};
constexpr Pass kSnowflake[] = {rewrite_semi_anti_joins_as_exists};
constexpr Pass kQualifyOnly[] = {rewrite_qualify_as_subquery};
constexpr Pass kTSql[] = {rewrite_qualify_as_subquery, rewrite_semi_anti_joins_as_exists};

}  // namespace

std::span<const Pass> statement_passes(DialectType target) {
  using D = DialectType;
  switch (target) {
    case D::Postgres: return kPostgres;
    case D::MySql: return kMySql;
    case D::BigQuery: return kBigQuery;
    case D::Snowflake: return kSnowflake;
    case D::Sqlite: case D::Hive: case D::Spark: case D::Trino: case D::Presto:
    case D::Redshift: case D::StarRocks:
      return kQualifyOnly;
    case D::TSql: return kTSql;
    default: return {};
  }
}

}  // namespace tessoran::transforms
