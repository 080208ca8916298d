#pragma once
// The binder: turns one parsed statement of the SQL library's tree into a logical plan,
// resolving names through the planning context. Unquoted identifiers are lower-cased before
// they are resolved; quoted ones are taken as written. The plan is not optimised.
#include "planner/catalog.h"
#include "planner/plan.h"

namespace tessoran::ast {
struct Expression;
}

namespace planner {

PlanResult<PlanRef> plan_statement(const PlanningContext& context,
                                   const tessoran::ast::Expression& statement);

}  // namespace planner
