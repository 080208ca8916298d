// What the dialect walk tells a node transform's step about the query it is handed.
#pragma once

#include "ast/expression.h"

namespace tessoran::transforms {

// Whether `query` is the node whose step is running and the dialect's entry step
// (`Dialect::query_entry_step`) made its part of that step as the walk entered it.
bool entry_step_made(const ast::Expression& query);

}  // namespace tessoran::transforms
