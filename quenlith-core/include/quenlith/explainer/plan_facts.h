#pragma once
// Small facts of a logical plan that several analyses read the same way.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "planner/plan.h"

namespace quenlith {

// The table part (last component) of a table name.
inline const std::string& table_part(const planner::TableReference& name) { return name.table; }

// The first name found depth first from a plan node (the node itself, then each input in order),
// where `own` gives a node's own name or none. Each node's answer is kept: the sides of a chain of
// joins are inputs of one another, so naming the sides of every join visits each node once.
class FirstNames {
 public:
  using Own = std::optional<std::string> (*)(const planner::LogicalPlan&);
  explicit FirstNames(Own own) : own_(own) {}
  const std::optional<std::string>& of(const planner::LogicalPlan& plan);

 private:
  Own own_;
  std::unordered_map<const planner::LogicalPlan*, std::optional<std::string>> known_;
};

// The names join inputs go by: a scan's table part, an alias's table part, else the first such
// name among the inputs.
FirstNames plan_side_names();

// Every node in pre-order: the node, then each input in order. Subquery plans inside expressions
// are not visited.
void for_each_plan_node(const planner::LogicalPlan& plan,
                        const std::function<void(const planner::LogicalPlan&)>& visit);

// Runs `work` on a thread with a large stack and waits for it: validating, walking and freeing a
// deeply nested plan recurse once per level, so analyses do all three inside `work`. Throws
// std::runtime_error when no such thread can be used or `work` throws: an internal fault, never
// an outcome of the query.
void on_big_stack(const std::function<void()>& work);

}  // namespace quenlith
