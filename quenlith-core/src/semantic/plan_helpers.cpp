/*
 * Answers small questions about plans, expressions and primary keys by walking the trees it is
 * given, without changing them or keeping state.
 */
#include "plan_helpers.h"

#include <algorithm>

namespace quenlith::semantic {

using planner::Expr;
using planner::ExprKind;
using planner::LogicalPlan;
using planner::PlanKind;

FirstNames base_tables() {
  return FirstNames([](const LogicalPlan& node) -> std::optional<std::string> {
    // Only the table part of the name is kept, so the same table name under two schemas looks
    // alike to the rules.
    if (node.kind() == PlanKind::TableScan) return node.table_name().table;
    return std::nullopt;
  });
}

std::optional<std::string> column_name(const Expr& e) {
  const Expr* at = &e;
  while (at->kind == ExprKind::Cast) at = at->args[0].get();
  // The result loses the qualifier, so callers must know from elsewhere which table the column
  // belongs to. An alias is not looked through.
  if (at->kind == ExprKind::Column) return at->name;
  return std::nullopt;
}

bool contains_aggregate(const Expr& e) {
  switch (e.kind) {
    case ExprKind::AggregateFunction: return true;
    case ExprKind::Alias:
    case ExprKind::Cast:
    case ExprKind::BinaryExpr:
      return std::any_of(e.args.begin(), e.args.end(),
                         [](const auto& arg) { return contains_aggregate(*arg); });
    // Kinds not listed above end the search, even if they have arguments.
    default: return false;
  }
}

bool plan_contains(const LogicalPlan& plan, PlanKind kind) {
  if (plan.kind() == kind) return true;
  return std::any_of(plan.inputs().begin(), plan.inputs().end(),
                     [&](const auto& input) { return plan_contains(*input, kind); });
}

const Expr& without_aliases(const Expr& e) {
  const Expr* at = &e;
  while (at->kind == ExprKind::Alias) at = at->args[0].get();
  return *at;
}

bool is_null_literal(const Expr& e) {
  return e.kind == ExprKind::Literal && e.type.id == planner::TypeId::Null;
}

bool covers_primary_key(const SchemaDefinition& schema, const std::string& table,
                        const std::string& column, const std::vector<std::string>& columns) {
  auto found = schema.tables.find(table);
  if (found == schema.tables.end() || !found->second.primary_key) return false;
  const auto& key = *found->second.primary_key;
  auto has = [](const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
  };
  // With the key (order_id, line_no), order_id alone does not cover it, but both columns together
  // do. The first test keeps a non-key column from passing merely because the whole key stands
  // beside it.
  return has(key, column) &&
         std::all_of(key.begin(), key.end(), [&](const std::string& k) { return has(columns, k); });
}

}  // namespace quenlith::semantic
