// Policy check cost per query: reading a policy document with every section, the twelve rules on
// a query's facts and the audit record (SHA-256, UTC timestamp). The explainer, which plans the
// query, is not part of this figure; its own benchmark measures it.
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "quenlith/guardrails/check.h"

int main() {
  quenlith::SchemaDefinition schema;
  schema.tables["users"] = quenlith::TableDef{
      .columns = {quenlith::schema::ColumnDef{.name = "id", .type = "INT"},
                  quenlith::schema::ColumnDef{.name = "ssn", .type = "TEXT", .tags = {"pii"}}}};
  const quenlith::PolicyFacts facts{
      .has_filter_step = true,
      .tables = {"users", "orders"},
      .columns_read = {{"users", "id"}, {"users", "ssn"}, {"orders", "total"}},
      .join_count = 1,
      .table_count = 2,
      .complexity_score = 3,
      .has_limit = true};
  const char* policy = R"({
    "cost_control": {"max_joins": 3, "max_tables": 5, "block_select_star": true, "require_limit": true,
                     "block_cross_join": true, "max_complexity_score": 10},
    "data_protection": {"blocked_tables": [{"table": "secrets"}],
                        "blocked_columns": [{"table": "users", "columns": ["password"]}],
                        "require_where_clause": true},
    "query_patterns": {"allowed_statements": ["SELECT"], "block_statements": ["DROP", "DELETE"]},
    "tag_rules": [{"tag": "pii", "action": "warn"}]})";
  const auto explain = [&](std::string_view, const quenlith::SchemaDefinition&) {
    return std::optional<quenlith::PolicyFacts>(facts);
  };
  constexpr int kChecks = 100000;
  std::size_t warnings = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kChecks; ++i) {
    auto result = quenlith::check_policy_task(
        "SELECT u.id, u.ssn FROM users u JOIN orders o ON o.uid = u.id LIMIT 5", schema, policy,
        explain);
    warnings += result ? (*result)["warnings"].size() : 0;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("check_policy without the explainer: %d checks, %.2f us per check (%zu warnings)\n",
              kChecks, seconds * 1e6 / kChecks, warnings);
  return 0;
}
