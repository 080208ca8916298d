#include "quenlith/explainer/plan_facts.h"

#include <stdexcept>

#include "general_parser/parse.h"

namespace quenlith {

using planner::LogicalPlan;
using planner::PlanKind;

std::optional<std::string> plan_side_name(const LogicalPlan& plan) {
  if (plan.kind() == PlanKind::TableScan) return table_part(plan.table_name());
  if (plan.kind() == PlanKind::SubqueryAlias) return table_part(plan.alias());
  for (const auto& input : plan.inputs()) {
    if (auto name = plan_side_name(*input)) return name;
  }
  return std::nullopt;
}

void for_each_plan_node(const LogicalPlan& plan,
                        const std::function<void(const LogicalPlan&)>& visit) {
  visit(plan);
  for (const auto& input : plan.inputs()) for_each_plan_node(*input, visit);
}

void on_big_stack(const std::function<void()>& work) {
  auto ran = general_parser::run_on_big_stack("plan-analysis", work);
  if (!ran) throw std::runtime_error(ran.error());
}

}  // namespace quenlith
