/*
 * Expands a bare GROUP BY ALL by testing each projection for an aggregate and cloning the others
 * into a new key list.
 */
#include "rewrites/common/group_by_all.h"

#include <utility>
#include <vector>

#include "ast/aggregate_kinds.h"
#include "rewrites/common/visit_nodes.h"

namespace tessoran::rewrites {
namespace {

using ast::Expression;
using ast::Kind;

bool holds_aggregate(Expression& e) {
  bool found = false;
  visit_nodes(e, [&](Expression& node) {
    if (ast::is_aggregate_kind(node.kind()) || node.is(Kind::AggregateFunction)) found = true;
    // The walk does not go below a nested query, whose aggregates are its own: (SELECT MAX(x) FROM
    // t) still becomes a key.
    return !found && !node.is(Kind::Subquery) && !node.is(Kind::Select);
  });
  return found;
}

bool is_constant(const Expression& e) {
  return e.is(Kind::Literal) || e.is(Kind::Null) || e.is(Kind::Boolean);
}

}  // namespace

bool group_by_all_as_list(ast::Select& select) {
  if (!select.group_by || select.group_by->all != true || !select.group_by->expressions.empty())
    return false;
  std::vector<Expression> keys;
  for (Expression& item : select.expressions) {
    Expression& value = item.is(Kind::Alias) ? item.as<ast::Alias>().this_ : item;
    // The clause is still untouched here, as the keys gathered so far are local.
    if (value.is(Kind::Star)) return false;
    // A literal 1 kept as a key would be read as the first projection's position.
    if (is_constant(value) || holds_aggregate(value)) continue;
    keys.push_back(value.clone());
  }
  if (keys.empty())
    select.group_by.reset();
  else
    select.group_by = ast::GroupBy{.expressions = std::move(keys)};
  return true;
}

}  // namespace tessoran::rewrites
