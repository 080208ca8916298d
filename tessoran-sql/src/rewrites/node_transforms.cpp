#include "rewrites/node_transforms.h"

#include <array>
#include <optional>
#include <utility>

#include "ast/ops.h"
#include "rewrites/athena/athena_transform.h"
#include "rewrites/bigquery/bigquery_transform.h"
#include "rewrites/clickhouse/clickhouse_transform.h"
#include "rewrites/common/changed_kinds.h"
#include "rewrites/common/date_trunc.h"
#include "rewrites/common/regexp_calls.h"
#include "rewrites/common/typed_calls.h"
#include "rewrites/databricks/databricks_transform.h"
#include "rewrites/dremio/dremio_transform.h"
#include "rewrites/duckdb/duckdb_transform.h"
#include "rewrites/exasol/exasol_transform.h"
#include "rewrites/fabric/fabric_transform.h"
#include "rewrites/hive/hive_transform.h"
#include "rewrites/mysql/mysql_transform.h"
#include "rewrites/mysql_family/mysql_family_transform.h"
#include "rewrites/oracle/oracle_transform.h"
#include "rewrites/postgres/postgres_family.h"
#include "rewrites/postgres/postgres_transform.h"
#include "rewrites/presto/presto_transform.h"
#include "rewrites/singlestore/singlestore_transform.h"
#include "rewrites/small_dialects/small_dialects.h"
#include "rewrites/snowflake/snowflake_transform.h"
#include "rewrites/spark/spark_transform.h"
#include "rewrites/sqlite/sqlite_transform.h"
#include "rewrites/teradata/teradata_transform.h"
#include "rewrites/trino/trino_transform.h"
#include "rewrites/tsql/tsql_transform.h"

namespace tessoran::rewrites {
namespace {

// One entry per dialect, in numbering order. A dialect's rules go in `rewrites/<dialect>/` as a
// function `Result<ast::Expression> <dialect>_transform_expr(ast::Expression)`, declared in that
// folder's header and named here; null leaves every node unchanged.
constexpr std::array<DialectTransformFn, kDialectCount> kOwnTransforms = [] {
  std::array<DialectTransformFn, kDialectCount> table{};
  auto set = [&](DialectType type, DialectTransformFn fn) {
    table[static_cast<std::size_t>(type)] = fn;
  };
  set(DialectType::Postgres, postgres_transform_expr);
  set(DialectType::Redshift, redshift_transform_expr);
  set(DialectType::RisingWave, risingwave_transform_expr);
  set(DialectType::Materialize, materialize_transform_expr);
  set(DialectType::CockroachDb, cockroachdb_transform_expr);
  set(DialectType::Sqlite, sqlite_transform_expr);
  set(DialectType::DuckDb, duckdb_transform_expr);
  set(DialectType::Snowflake, snowflake_transform_expr);
  set(DialectType::BigQuery, bigquery_transform_expr);
  set(DialectType::MySql, mysql_transform_expr);
  set(DialectType::TSql, tsql_transform_expr);
  set(DialectType::Spark, spark_transform_expr);
  set(DialectType::Hive, hive_transform_expr);
  set(DialectType::Databricks, databricks_transform_expr);
  set(DialectType::Presto, presto_transform_expr);
  set(DialectType::Trino, trino_transform_expr);
  set(DialectType::Dune, trino_transform_expr);
  set(DialectType::Athena, athena_transform_expr);
  set(DialectType::ClickHouse, clickhouse_transform_expr);
  set(DialectType::Oracle, oracle_transform_expr);
  // Fabric, the MySQL family's relatives and the smaller dialects.
  set(DialectType::Fabric, fabric_transform_expr);
  set(DialectType::TiDb, tidb_transform_expr);
  set(DialectType::Doris, doris_transform_expr);
  set(DialectType::StarRocks, starrocks_transform_expr);
  set(DialectType::SingleStore, singlestore_transform_expr);
  set(DialectType::Teradata, teradata_transform_expr);
  set(DialectType::Dremio, dremio_transform_expr);
  set(DialectType::Exasol, exasol_transform_expr);
  set(DialectType::Tableau, tableau_transform_expr);
  set(DialectType::DataFusion, datafusion_transform_expr);
  set(DialectType::Solr, solr_transform_expr);
  set(DialectType::Drill, drill_transform_expr);
  set(DialectType::Druid, druid_transform_expr);
  return table;
}();

// The operand gates of the targets whose rules have one (null: none).
constexpr std::array<const OperandGate*, kDialectCount> kOperandGates = [] {
  std::array<const OperandGate*, kDialectCount> table{};
  table[static_cast<std::size_t>(DialectType::MySql)] = &kMySqlOperandGate;
  return table;
}();

// Whether `gate` hands `node` to the rules: a node of another kind, or one holding a node of the
// operand kinds.
bool passes_gate(const OperandGate& gate, ast::Expression& node) {
  if (!in_kinds(gate.kinds, node)) return true;
  bool found = false;
  ast::for_each_child_fast(
      node, [&](ast::Expression& child) { found = found || in_kinds(gate.operand_kinds, child); });
  return found;
}

// The kinds each target's own rules change, for the targets whose rules name them (null: any
// kind).
std::array<const KindSet*, kDialectCount> own_kinds() {
  std::array<const KindSet*, kDialectCount> table{};
  auto set = [&](DialectType type, const KindSet& kinds) {
    table[static_cast<std::size_t>(type)] = &kinds;
  };
  set(DialectType::Postgres, kPostgresRewrittenKinds);
  set(DialectType::Redshift, kRedshiftRewrittenKinds);
  set(DialectType::RisingWave, kPgLikeRewrittenKinds);
  set(DialectType::Materialize, kPgLikeRewrittenKinds);
  set(DialectType::CockroachDb, kPgLikeRewrittenKinds);
  set(DialectType::DuckDb, kDuckDbRewrittenKinds);
  set(DialectType::Snowflake, kSnowflakeRewrittenKinds);
  set(DialectType::BigQuery, kBigQueryRewrittenKinds);
  set(DialectType::MySql, kMySqlRewrittenKinds);
  set(DialectType::TSql, kTSqlRewrittenKinds);
  set(DialectType::Spark, kSparkRewrittenKinds);
  set(DialectType::Hive, kHiveRewrittenKinds);
  set(DialectType::Databricks, kDatabricksRewrittenKinds);
  set(DialectType::Presto, kPrestoRewrittenKinds);
  set(DialectType::Trino, kTrinoRewrittenKinds);
  set(DialectType::Dune, kTrinoRewrittenKinds);
  set(DialectType::Athena, kAthenaRewrittenKinds);
  set(DialectType::ClickHouse, kClickHouseRewrittenKinds);
  set(DialectType::Oracle, kOracleRewrittenKinds);
  set(DialectType::Fabric, fabric_rewritten_kinds());
  set(DialectType::Sqlite, kSqliteRewrittenKinds);
  set(DialectType::TiDb, kTidbRewrittenKinds);
  set(DialectType::Doris, kDorisRewrittenKinds);
  set(DialectType::StarRocks, kStarRocksRewrittenKinds);
  set(DialectType::SingleStore, kSingleStoreRewrittenKinds);
  set(DialectType::Teradata, kTeradataRewrittenKinds);
  set(DialectType::Exasol, kExasolRewrittenKinds);
  set(DialectType::Dremio, kDremioRewrittenKinds);
  set(DialectType::Tableau, tableau_rewritten_kinds());
  set(DialectType::DataFusion, kDataFusionRewrittenKinds);
  set(DialectType::Solr, kSolrRewrittenKinds);
  set(DialectType::Drill, kDrillRewrittenKinds);
  set(DialectType::Druid, kDruidRewrittenKinds);
  return table;
}

// The kinds the rules of `shared_then_own` read besides the target's own: calls (the shared call
// rules, and the plain calls a target lacks) and the typed calls routed, stood in for or refused.
const KindSet& shared_rule_kinds() {
  static const KindSet& kinds = *new KindSet([] {
    KindSet set{};
    set[static_cast<std::size_t>(ast::Kind::Function)] = true;
    set[static_cast<std::size_t>(ast::Kind::AggregateFunction)] = true;
    for (std::size_t i = 0; i < set.size(); ++i)
      set[i] = set[i] || typed_call_kind(static_cast<ast::Kind>(i));
    return set;
  }());
  return kinds;
}

// For each target that names its kinds, those and the ones the shared rules read.
const std::array<std::optional<KindSet>, kDialectCount>& changed_kind_tables() {
  static const auto& tables = *new std::array<std::optional<KindSet>, kDialectCount>([] {
    const std::array<const KindSet*, kDialectCount> own = own_kinds();
    std::array<std::optional<KindSet>, kDialectCount> out;
    for (std::size_t d = 0; d < kDialectCount; ++d) {
      if (own[d] == nullptr) continue;
      out[d] = any_of_kinds(*own[d], shared_rule_kinds());
    }
    return out;
  }());
  return tables;
}

// A typed call the target has no counterpart of: the unsupported error, never a call it lacks.
// Only calls and typed calls can be lacked: one look at the table passes any other node by.
void refuse_lacked(Result<ast::Expression>& node, const KindSet& shared, DialectType target) {
  if (!node || !in_kinds(shared, *node)) return;
  if (std::optional<SqlError> lacked = typed_call_lacked(*node, target))
    node = std::unexpected(std::move(*lacked));
}

// Rules every target runs on a node before its own: forms whose argument order or spelling
// differs between dialects in ways a dialect's own rules cannot tell apart.
template <std::size_t Index>
Result<ast::Expression> shared_then_own(ast::Expression node) {
  constexpr auto target = static_cast<DialectType>(Index);
  static const KindSet& shared = shared_rule_kinds();
  // A gated kind is no call, typed call or kind of the shared rules: it meets no rule here.
  if (kOperandGates[Index] != nullptr && !passes_gate(*kOperandGates[Index], node)) return node;
  // The shared rules read calls only; any other node goes straight to the dialect's own rules.
  if (node.is(ast::Kind::Function)) {
    if (ast::OptExpr match = regexp_search_call_as_match(node)) node = std::move(*match);
    Result<ast::Expression> shared = date_trunc_for_target(std::move(node), target);
    if (!shared) return shared;
    node = std::move(*shared);
  }
  // Most nodes are of kinds no typed-call rule reads: one look at the table passes them by.
  const bool typed = in_kinds(shared, node) && typed_call_kind(node.kind());
  if (typed)
    if (ast::OptExpr stand_in = typed_call_stand_in(node, target)) node = std::move(*stand_in);
  // A plain `if`: with null-pointer checks kept (the undefined-behaviour sanitizer), comparing a
  // function's address with null is no constant expression. The optimiser folds it all the same.
  if (kOwnTransforms[Index] == nullptr) {
    Result<ast::Expression> out = std::move(node);
    refuse_lacked(out, shared, target);
    return out;
  }
  // A call read into a typed node meets the target's rules for the call as written first.
  if (typed)
    if (std::string_view name = typed_call_name(node); !name.empty()) {
      Result<ast::Expression> plain = kOwnTransforms[Index](typed_call_as_plain(node, name));
      if (!plain || !call_rules_left_alone(*plain, name)) return plain;
    }
  Result<ast::Expression> own = kOwnTransforms[Index](std::move(node));
  refuse_lacked(own, shared, target);
  return own;
}

// The generic dialect writes what it read: no rules at all.
constexpr std::array<DialectTransformFn, kDialectCount> kNodeTransforms =
    []<std::size_t... I>(std::index_sequence<I...>) {
  return std::array<DialectTransformFn, kDialectCount>{
      (static_cast<DialectType>(I) == DialectType::Generic ? kOwnTransforms[I]
                                                           : &shared_then_own<I>)...};
}
(std::make_index_sequence<kDialectCount>{});

}  // namespace

DialectTransformFn node_transform(DialectType type) {
  return kNodeTransforms[static_cast<std::size_t>(type)];
}

const bool* changed_kinds(DialectType type) {
  const std::optional<KindSet>& kinds = changed_kind_tables()[static_cast<std::size_t>(type)];
  return kinds ? kinds->data() : nullptr;
}

GeneratorConfigHook generator_config_hook(DialectType type) {
  return type == DialectType::Athena ? athena_generator_config : nullptr;
}

QueryEntryStep query_entry_step(DialectType type) {
  return type == DialectType::MySql ? mysql_match_qualifier_case_on_entering : nullptr;
}

Dialect dialect_with_rewrites(DialectType type) {
  Dialect dialect = Dialect::get(type);
  dialect.dialect_type = type;
  dialect.transform = node_transform(type);
  dialect.transform_kinds = changed_kinds(type);
  dialect.query_entry_step = query_entry_step(type);
  dialect.transform_kinds_of = dialect.transform;
  dialect.generator_config_hook = generator_config_hook(type);
  return dialect;
}

}  // namespace tessoran::rewrites
