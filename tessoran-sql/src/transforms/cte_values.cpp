// CTE column lists pushed into the CTE queries' projections, and redundant parentheses around
// VALUES in FROM removed.
#include "transforms/nodes.h"
#include "transforms/passes.h"

namespace tessoran::transforms {
namespace {

using ast::Expression;
using ast::Kind;

bool projects_only_a_star(const Expression& query) {
  const auto* select = query.try_get<Kind::Select>();
  return select && select->expressions.size() == 1 && select->expressions[0].is(Kind::Star);
}

void name_projections(Expression& query, std::vector<ast::Identifier> columns) {
  auto* select = query.try_get<Kind::Select>();
  if (!select) return;  // a set operation, VALUES ...: the list is dropped
  const std::size_t n = std::min(columns.size(), select->expressions.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (columns[i].name.empty()) continue;
    Expression& projection = select->expressions[i];
    if (auto* alias = projection.try_get<Kind::Alias>()) {
      alias->alias = std::move(columns[i]);
    } else {
      projection = nodes::alias(std::move(projection), std::move(columns[i]));
    }
  }
}

bool is_paren_values(const Expression& e) {
  const auto* paren = e.try_get<Kind::Paren>();
  return paren && paren->this_.is(Kind::Values);
}

// The first matching shape of a FROM item, rebuilt without its redundant parentheses.
Expression unwrap(Expression item) {
  if (auto* subquery = item.try_get<Kind::Subquery>()) {
    if (is_paren_values(subquery->this_)) {
      subquery->this_ = std::move(subquery->this_.get<Kind::Paren>().this_);
    }
    return item;
  }
  auto* paren = item.try_get<Kind::Paren>();
  if (!paren) return item;
  if (auto* inner = paren->this_.try_get<Kind::Subquery>()) {
    if (is_paren_values(inner->this_) || inner->this_.is(Kind::Values)) {
      return unwrap(std::move(paren->this_));
    }
    return item;
  }
  if (is_paren_values(paren->this_)) return std::move(paren->this_);
  return item;
}

}  // namespace

Result<Expression> push_cte_column_aliases_into_query(Expression statement) {
  auto* select = statement.try_get<Kind::Select>();
  if (!select || !select->with) return statement;
  for (ast::Cte& cte : select->with->ctes) {
    if (cte.columns.empty()) continue;
    std::vector<ast::Identifier> columns = std::move(cte.columns);
    cte.columns.clear();
    if (projects_only_a_star(cte.this_)) continue;
    name_projections(cte.this_, std::move(columns));
  }
  return statement;
}

Result<Expression> unwrap_parenthesized_values(Expression statement) {
  auto* select = statement.try_get<Kind::Select>();
  if (!select || !select->from) return statement;
  for (Expression& item : select->from->expressions) item = unwrap(std::move(item));
  return statement;
}

}  // namespace tessoran::transforms
