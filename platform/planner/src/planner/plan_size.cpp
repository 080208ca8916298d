// The size a plan has when read as a tree. Plans share nodes (every reference to a CTE reads the
// same plan), and the analyses that walk a plan, or write it out step by step, go through a
// shared node once per reference: a chain of CTEs that each read the one before twice doubles
// that size at every level while the plan itself grows by a few nodes.
#include <unordered_map>
#include <vector>

#include "planner/plan_size.h"
#include "planner/pool.h"

namespace planner {
namespace {

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

// One step of the walk: a plan node or an expression to size (`shared` when it has other owners
// than the one that led here, so that another path may reach it), or the end of a shared node's
// children.
struct Step {
  enum Kind : std::uint8_t { plan, expr, close };
  const void* node;
  Kind kind;
  bool shared;
};
// The walk's work lists come from the per-thread block lists: every statement planned is sized,
// and the general allocator costs more than the walk of a small plan.
using Steps = std::vector<Step, PoolAllocator<Step>>;

// True when the expression may hold a subquery below it: leaves (columns, literals) add nothing
// to a plan's size and are not visited.
bool may_hold_plans(const ExprRef& e) {
  return e && (e->subquery || !e->args.empty() || e->clauses);
}

void push(Steps& steps, const ExprRef& e) {
  if (may_hold_plans(e)) steps.push_back({e.get(), Step::expr, e.use_count() > 1});
}

// Pushes the children of a plan node: its inputs and, unless `inputs_only`, the roots of its
// expressions.
void push_children(Steps& steps, const LogicalPlan& plan, bool inputs_only) {
  for (const PlanRef& input : plan.inputs())
    steps.push_back({input.get(), Step::plan, input.use_count() > 1});
  if (inputs_only) return;
  for (const ExprRef& e : plan.expr()) push(steps, e);
  for (const ExprRef& e : plan.aggr_expr()) push(steps, e);
  for (const SortExpr& s : plan.sort_expr()) push(steps, s.expr);
  push(steps, plan.predicate());
  for (const auto& [left, right] : plan.on()) {
    push(steps, left);
    push(steps, right);
  }
  push(steps, plan.skip());
  push(steps, plan.fetch());
  for (const ExprList& row : plan.values())
    for (const ExprRef& e : row) push(steps, e);
}

// Pushes the children of an expression: its operands, its call clauses and its subquery's plan.
void push_children(Steps& steps, const Expr& e) {
  for (const ExprRef& a : e.args) push(steps, a);
  if (e.clauses) {
    push(steps, e.filter());
    for (const ExprRef& p : e.partition_by()) push(steps, p);
    for (const SortExpr& s : e.order_by()) push(steps, s.expr);
  }
  if (e.subquery) steps.push_back({e.subquery.get(), Step::plan, e.subquery.use_count() > 1});
}

}  // namespace

PlanSize plan_size(const LogicalPlan& plan, bool holds_subqueries) {
  // Depth first with an explicit stack. A node with a single owner is reached by a single path:
  // it adds to the size of the innermost shared node around it, and is forgotten. Only shared
  // nodes (CTE plans read more than once) are sized on their own, once, and remembered: most
  // plans share nothing and remember nothing.
  struct Open {
    const void* node;
    std::uint64_t total;
  };
  // The shared nodes being sized, innermost last.
  std::vector<Open, PoolAllocator<Open>> open{{nullptr, 0}};
  std::unordered_map<const void*, std::uint64_t> shared_sizes;
  Steps steps;
  steps.reserve(64);
  steps.push_back({&plan, Step::plan, false});
  std::uint64_t distinct = 0;
  while (!steps.empty()) {
    const Step step = steps.back();
    steps.pop_back();
    if (step.kind == Step::close) {
      const Open done = open.back();
      open.pop_back();
      shared_sizes.emplace(done.node, done.total);
      open.back().total = saturating_add(open.back().total, done.total);
      continue;
    }
    if (step.shared) {
      // Met again after an earlier path sized it.
      if (auto known = shared_sizes.find(step.node); known != shared_sizes.end()) {
        open.back().total = saturating_add(open.back().total, known->second);
        continue;
      }
      open.push_back({step.node, 0});
      steps.push_back({step.node, Step::close, false});
    }
    if (step.kind == Step::plan) {
      const auto& node = *static_cast<const LogicalPlan*>(step.node);
      ++distinct;
      open.back().total = saturating_add(open.back().total, 1);
      push_children(steps, node, !holds_subqueries);
    } else {
      push_children(steps, *static_cast<const Expr*>(step.node));
    }
  }
  return {distinct, open.front().total};
}

}  // namespace planner
