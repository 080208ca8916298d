#include "quenlith/explainer/plan_facts.h"

#include <stdexcept>
#include <vector>

#include "general_parser/parse.h"

namespace quenlith {

using planner::LogicalPlan;
using planner::PlanKind;

// Depth first with an explicit stack, not below a named node nor one already named.
const std::optional<std::string>& FirstNames::of(const LogicalPlan& plan) {
  struct Frame {
    const LogicalPlan* node;
    std::size_t next;  // the input to name next
  };
  std::vector<Frame> stack{{&plan, 0}};
  const std::optional<std::string>* last = nullptr;  // the name of the node just finished
  while (!stack.empty()) {
    Frame& top = stack.back();
    const LogicalPlan& node = *top.node;
    auto known = known_.find(&node);
    if (known == known_.end()) {
      std::optional<std::string> name;
      if (top.next == 0) name = own_(node);
      if (!name && top.next > 0 && *last) {
        name = *last;
      } else if (!name && top.next < node.inputs().size()) {
        const LogicalPlan* input = node.inputs()[top.next++].get();
        stack.push_back({input, 0});
        continue;
      }
      known = known_.emplace(&node, std::move(name)).first;
    }
    last = &known->second;
    stack.pop_back();
  }
  return *last;
}

FirstNames plan_side_names() {
  return FirstNames([](const LogicalPlan& node) -> std::optional<std::string> {
    if (node.kind() == PlanKind::TableScan) return table_part(node.table_name());
    if (node.kind() == PlanKind::SubqueryAlias) return table_part(node.alias());
    return std::nullopt;
  });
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
