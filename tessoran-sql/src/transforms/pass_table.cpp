// Which statement passes each target dialect runs, in order. The table is keyed by the target
// alone: dialects that share a node transform do not share passes.
#include "transforms/passes.h"

namespace tessoran::transforms {
namespace {

template <DialectType Target>
Result<ast::Expression> explode_to_unnest_for(ast::Expression statement) {
  return explode_to_unnest(std::move(statement), Target);
}

constexpr Pass kPostgres[] = {rewrite_qualify_as_subquery, rewrite_semi_anti_joins_as_exists};
// The FULL JOIN of any other query is rewritten as the walk enters it.
constexpr Pass kMySql[] = {rewrite_qualify_as_subquery, rewrite_top_full_outer_join,
                           rewrite_semi_anti_joins_as_exists};
constexpr Pass kBigQuery[] = {rewrite_semi_anti_joins_as_exists, push_cte_column_aliases_into_query,
                              explode_to_unnest_for<DialectType::BigQuery>};
constexpr Pass kSnowflake[] = {rewrite_semi_anti_joins_as_exists, inline_named_windows,
                               explode_to_flatten};
constexpr Pass kDuckDb[] = {duckdb_explode_to_unnest};
constexpr Pass kQualifyOnly[] = {rewrite_qualify_as_subquery};
constexpr Pass kSpark[] = {rewrite_qualify_as_subquery, name_anonymous_table_aliases,
                           unwrap_parenthesized_values};
constexpr Pass kTrino[] = {rewrite_qualify_as_subquery, explode_to_unnest_for<DialectType::Trino>};
constexpr Pass kAthena[] = {rewrite_qualify_as_subquery,
                            explode_to_unnest_for<DialectType::Athena>};
constexpr Pass kPresto[] = {rewrite_qualify_as_subquery, inline_named_windows,
                            explode_to_unnest_for<DialectType::Presto>};
constexpr Pass kRedshift[] = {rewrite_qualify_as_subquery, inline_named_windows};
constexpr Pass kTSql[] = {rewrite_qualify_as_subquery, rewrite_semi_anti_joins_as_exists,
                          tsql_rewrite_booleans};
// T-SQL's passes, then the time-zone conversion the node transform cannot see.
constexpr Pass kFabric[] = {rewrite_qualify_as_subquery, rewrite_semi_anti_joins_as_exists,
                            tsql_rewrite_booleans, fabric_convert_time_zones};
constexpr Pass kDatabricks[] = {name_anonymous_table_aliases, unwrap_parenthesized_values};
constexpr Pass kStarRocks[] = {rewrite_qualify_as_subquery, starrocks_rewrite_delete};

}  // namespace

std::span<const Pass> statement_passes(DialectType target) {
  using D = DialectType;
  switch (target) {
    case D::Postgres: return kPostgres;
    case D::MySql: return kMySql;
    case D::BigQuery: return kBigQuery;
    case D::Snowflake: return kSnowflake;
    case D::DuckDb: return kDuckDb;
    // Dialects without QUALIFY, which would read it as a table alias or not at all.
    case D::Sqlite:
    case D::Hive:
    case D::Oracle:
    case D::CockroachDb:
    case D::Materialize:
    case D::RisingWave:
    case D::SingleStore:
    case D::TiDb: return kQualifyOnly;
    case D::Spark: return kSpark;
    // Dune runs Trino's engine.
    case D::Trino:
    case D::Dune: return kTrino;
    case D::Athena: return kAthena;
    case D::Presto: return kPresto;
    case D::Redshift: return kRedshift;
    case D::TSql: return kTSql;
    case D::Fabric: return kFabric;
    case D::Databricks: return kDatabricks;
    case D::StarRocks: return kStarRocks;
    default: return {};
  }
}

EnterQuery query_rewrite_on_entering(DialectType target) {
  return target == DialectType::MySql ? rewrite_full_outer_join_entering : nullptr;
}

}  // namespace tessoran::transforms
