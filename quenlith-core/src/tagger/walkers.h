#pragma once
// The tree walkers of the tag rules. All read the tree without changing it and keep their own
// stacks, so trees of any depth are walked without recursion.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ast/expression.h"
#include "tessoran/dialect_type.h"

namespace tessoran::ast {
struct Join;
}

namespace quenlith::tagging {

using tessoran::ast::Expression;

// The SELECT nodes reachable through query structure, projection items, FROM items, joins, WHERE,
// HAVING and GROUP BY, CTEs and lateral views, in depth-first order (a SELECT before its inside).
// Queries nested in operators or functions (the subquery of an IN or EXISTS) are not found.
std::vector<const Expression*> find_selects(const Expression& statement);

// Pre-order walk over the statement's query structure, clauses, operators and function operands.
void walk_tree(const Expression& root, const std::function<void(const Expression&)>& action);

// The function calls (casts, EXISTS, aggregates and windows included) inside a condition that
// involve a column; a found call is not searched inside.
std::vector<const Expression*> find_functions_on_columns(const Expression& condition);

// True when a column other than a bare date-unit word (DAY, MONTHS, ...) occurs anywhere in the
// expression, subqueries included.
bool has_column_reference(const Expression& expression);

bool is_date_unit_word(std::string_view text);

// The SQL text of a node, or an empty text when it cannot be written. Trees nested deeper than the
// writer can take on a big-stack thread (a chain of 100,000 ANDs) are not written at all.
std::string printable_sql(const Expression& e, tessoran::DialectType dialect);

// True when the tree is deeper than `limit` levels; copying and writing recurse once per level.
bool deeper_than(const Expression& root, std::size_t limit);

// The deepest tree the tag and lint rules copy or write.
inline constexpr std::size_t kMaxWrittenDepth = 4000;

// Breadth-first search for the first level of the tree that holds a join: the last join of that
// level when some node of the level has a GROUP BY strictly below it, else nullptr. A GROUP BY of
// the joining query itself stands on the level of its joins and does not count.
const tessoran::ast::Join* join_after_aggregation(const Expression& statement);

}  // namespace quenlith::tagging
