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

// True when the expression may hold a subquery below it: leaves (columns, literals) add nothing
// to a plan's size and are not visited.
bool may_hold_plans(const ExprRef& e) {
  return e && (e->subquery || !e->args.empty() || e->clauses);
}

// Calls `visit(child, shared)` with each child of a plan node: its inputs and, unless
// `inputs_only`, the roots of its expressions. `shared` says the child has other owners than this
// node, so another path may reach it.
template <class Visit>
void for_each_child(const LogicalPlan& plan, bool inputs_only, Visit&& visit) {
  for (const PlanRef& input : plan.inputs()) visit(Item(input.get()), input.use_count() > 1);
  if (inputs_only) return;
  auto expr = [&](const ExprRef& e) {
    if (may_hold_plans(e)) visit(Item(e.get()), e.use_count() > 1);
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

// Calls `visit(child, shared)` with each child of an expression: its operands, its call clauses
// and the plan of its subquery.
template <class Visit>
void for_each_child(const Expr& e, bool, Visit&& visit) {
  auto expr = [&](const ExprRef& c) {
    if (may_hold_plans(c)) visit(Item(c.get()), c.use_count() > 1);
  };
  for (const ExprRef& a : e.args) expr(a);
  expr(e.filter());
  for (const ExprRef& p : e.partition_by()) expr(p);
  for (const SortExpr& s : e.order_by()) expr(s.expr);
  if (e.subquery) visit(Item(e.subquery.get()), e.subquery.use_count() > 1);
}

template <class Visit>
void for_each_child(const Item& item, bool inputs_only, Visit&& visit) {
  std::visit([&](const auto* node) { for_each_child(*node, inputs_only, visit); }, item);
}

const void* address(const Item& item) {
  return std::visit([](const auto* node) -> const void* { return node; }, item);
}

}  // namespace

PlanSize plan_size(const LogicalPlan& plan, bool holds_subqueries) {
  // Post-order with an explicit stack: a node's size is added to its parent's once all its
  // children's are in. A node with a single owner is reached by a single path, so only shared
  // nodes (CTE plans read more than once) are remembered, each sized once: most plans share
  // nothing and remember nothing.
  struct Frame {
    Item item;
    std::size_t parent;  // index in the stack; kNone for the root
    bool shared;
    bool expanded = false;
    std::uint64_t total = 0;
  };
  constexpr std::size_t kNone = SIZE_MAX;
  std::unordered_map<const void*, std::uint64_t> shared_sizes;
  std::vector<Frame> stack;
  stack.reserve(64);
  stack.push_back({Item(&plan), kNone, false});
  std::uint64_t distinct = 0;
  std::uint64_t as_tree = 0;
  auto add_to_parent = [&](std::size_t parent, std::uint64_t size) {
    std::uint64_t& total = parent == kNone ? as_tree : stack[parent].total;
    total = saturating_add(total, size);
  };
  while (!stack.empty()) {
    const std::size_t top = stack.size() - 1;
    if (!stack[top].expanded) {
      // A shared node met again, after an earlier path sized it.
      if (stack[top].shared) {
        if (auto known = shared_sizes.find(address(stack[top].item)); known != shared_sizes.end()) {
          add_to_parent(stack[top].parent, known->second);
          stack.pop_back();
          continue;
        }
      }
      stack[top].expanded = true;
      const Item item = stack[top].item;  // the pushes below may move the stack
      const bool is_plan = std::holds_alternative<const LogicalPlan*>(item);
      distinct += is_plan;
      stack[top].total = is_plan ? 1 : 0;
      for_each_child(item, !holds_subqueries, [&](const Item& child, bool shared) {
        stack.push_back({child, top, shared});
      });
      continue;
    }
    const Frame done = stack.back();
    stack.pop_back();
    if (done.shared) shared_sizes.emplace(address(done.item), done.total);
    add_to_parent(done.parent, done.total);
  }
  return {distinct, as_tree};
}

}  // namespace planner
