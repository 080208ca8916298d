#pragma once
// Facts of plans and expressions that several semantic rules read.
#include <optional>
#include <string>
#include <vector>

#include "planner/plan.h"
#include "quenlith/explainer/plan_facts.h"
#include "quenlith/schema/model.h"

namespace quenlith::semantic {

// The tables of join inputs, looking through aliases: a scan's table part, else the first found
// among the inputs.
FirstNames base_tables();
// The unqualified name of a column reference under any CAST layers.
std::optional<std::string> column_name(const planner::Expr& e);
// An aggregate call, directly or inside an alias, a CAST or either operand of a binary expression.
bool contains_aggregate(const planner::Expr& e);
// The node or any node below it (through inputs) is of `kind`.
bool plan_contains(const planner::LogicalPlan& plan, planner::PlanKind kind);
const planner::Expr& without_aliases(const planner::Expr& e);
bool is_null_literal(const planner::Expr& e);
// `column` belongs to `table`'s primary key and `columns` hold the whole key: only the whole of a
// composite key names one row.
bool covers_primary_key(const SchemaDefinition& schema, const std::string& table,
                        const std::string& column, const std::vector<std::string>& columns);

}  // namespace quenlith::semantic
