#pragma once
// Which node kinds the tag rules treat as function calls, and which the tree walk enters.
#include "ast/kind.h"

namespace quenlith::tagging {

using tessoran::ast::Kind;
using tessoran::ast::kKindCount;

// A function call for the search of functions over columns (casts, EXISTS, aggregates and window
// functions included).
bool is_function_like(Kind kind);

// A kind whose operands (every node its record holds) the tree walk visits; the statement,
// query, clause and call kinds the walk names itself are not in this set.
bool walk_enters_operands(Kind kind);

}  // namespace quenlith::tagging
