#include "quenlith/explainer/plan_facts.h"

#include <stdexcept>
#include <vector>

#include "general_parser/parse.h"

namespace quenlith {

using planner::LogicalPlan;
using planner::PlanKind;

// Depth first with an explicit stack, not below a named node.
std::optional<std::string> plan_side_name(const LogicalPlan& plan) {
  std::optional<std::string> name;
  std::vector<const LogicalPlan*> stack{&plan};
  while (!stack.empty() && !name) {
    const LogicalPlan& node = *stack.back();
    stack.pop_back();
    if (node.kind() == PlanKind::TableScan) {
      name = table_part(node.table_name());
    } else if (node.kind() == PlanKind::SubqueryAlias) {
      name = table_part(node.alias());
    } else {
      const auto& inputs = node.inputs();
      for (auto it = inputs.rbegin(); it != inputs.rend(); ++it) stack.push_back(it->get());
    }
  }
  return name;
}

void for_each_plan_node(const LogicalPlan& plan,
                        const std::function<void(const LogicalPlan&)>& visit) {
  // An explicit stack: plans nest one level per CTE or derived table.
  std::vector<const LogicalPlan*> stack{&plan};
  while (!stack.empty()) {
    const LogicalPlan& node = *stack.back();
    stack.pop_back();
    visit(node);
    const auto& inputs = node.inputs();
    for (auto it = inputs.rbegin(); it != inputs.rend(); ++it) stack.push_back(it->get());
  }
}

void on_big_stack(const std::function<void()>& work) {
  auto ran = general_parser::run_on_big_stack("plan-analysis", work);
  if (!ran) throw std::runtime_error(ran.error());
}

}  // namespace quenlith
