// The size a plan has when read as a tree. Plans share nodes (every reference to a CTE reads the
// same plan), and the analyses that walk a plan, or write it out step by step, go through a
// shared node once per reference: a chain of CTEs that each read the one before twice doubles
// that size at every level while the plan itself grows by a few nodes.
#include <unordered_map>
#include <variant>
#include <vector>

#include "planner/plan_size.h"

namespace planner {
namespace {

using Item = std::variant<const LogicalPlan*, const Expr*>;

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

// Calls `visit` with each child of a plan node: its inputs and the roots of its expressions.
template <class Visit>
void for_each_child(const LogicalPlan& plan, Visit&& visit) {
  for (const PlanRef& input : plan.inputs()) visit(Item(input.get()));
  auto expr = [&](const ExprRef& e) {
    if (e) visit(Item(e.get()));
  };
  for (const ExprRef& e : plan.expr()) expr(e);
  for (const ExprRef& e : plan.aggr_expr()) expr(e);
  for (const SortExpr& s : plan.sort_expr()) expr(s.expr);
  expr(plan.predicate());
  for (const auto& [left, right] : plan.on()) {
    expr(left);
    expr(right);
  }
  expr(plan.skip());
  expr(plan.fetch());
  for (const ExprList& row : plan.values())
    for (const ExprRef& e : row) expr(e);
}

// Calls `visit` with each child of an expression: its operands, its call clauses and the plan
// of its subquery.
template <class Visit>
void for_each_child(const Expr& e, Visit&& visit) {
  auto expr = [&](const ExprRef& c) {
    if (c) visit(Item(c.get()));
  };
  for (const ExprRef& a : e.args) expr(a);
  expr(e.filter());
  for (const ExprRef& p : e.partition_by()) expr(p);
  for (const SortExpr& s : e.order_by()) expr(s.expr);
  if (e.subquery) visit(Item(e.subquery.get()));
}

template <class Visit>
void for_each_child(const Item& item, Visit&& visit) {
  std::visit([&](const auto* node) { for_each_child(*node, visit); }, item);
}

}  // namespace

PlanSize plan_size(const LogicalPlan& plan) {
  // Post-order over the shared graph with an explicit stack: an item's size is known once all
  // its children's are, and each item is sized once.
  std::unordered_map<Item, std::uint64_t> size;
  struct Frame {
    Item item;
    bool children_pushed;
  };
  std::vector<Frame> stack{{Item(&plan), false}};
  std::uint64_t distinct = 0;
  while (!stack.empty()) {
    Frame& top = stack.back();
    const Item item = top.item;
    if (size.contains(item)) {
      stack.pop_back();
      continue;
    }
    if (!top.children_pushed) {
      top.children_pushed = true;
      for_each_child(item, [&](const Item& child) {
        if (!size.contains(child)) stack.push_back({child, false});
      });
      continue;
    }
    const bool is_plan = std::holds_alternative<const LogicalPlan*>(item);
    distinct += is_plan;
    std::uint64_t total = is_plan ? 1 : 0;
    for_each_child(item, [&](const Item& child) { total = saturating_add(total, size.at(child)); });
    size.emplace(item, total);
    stack.pop_back();
  }
  return {distinct, size.at(Item(&plan))};
}

}  // namespace planner
