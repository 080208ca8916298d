#pragma once
// How large a plan is when each shared node is counted once per use.
#include <cstdint>

#include "planner/plan.h"

namespace planner {

// The plan nodes reached from a plan through inputs and the subquery plans inside expressions:
// `distinct` counts each node once, `as_tree` once for every path to it (at most 2^64 - 1).
struct PlanSize {
  std::uint64_t distinct = 0;
  std::uint64_t as_tree = 0;
};
// Linear in the plan's distinct nodes and expressions. Without `holds_subqueries` (no expression
// of the plan holds a subquery, so none leads to a plan node) only the inputs are followed.
PlanSize plan_size(const LogicalPlan& plan, bool holds_subqueries = true);

// The largest tree a plan may make: a fixed allowance plus a multiple of its distinct nodes, so
// that a plan that shares nothing always passes and what analyses write out stays linear in it.
inline constexpr std::uint64_t kPlanTreeAllowance = 100'000;
inline constexpr std::uint64_t kPlanTreeFactor = 16;
inline std::uint64_t max_plan_tree_size(const PlanSize& size) {
  return kPlanTreeAllowance + kPlanTreeFactor * size.distinct;
}

}  // namespace planner
