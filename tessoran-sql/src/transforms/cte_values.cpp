// CTE column lists pushed into the CTE queries' projections, and redundant parentheses around
// VALUES in FROM removed.
#include "transforms/nodes.h"
#include "transforms/passes.h"

namespace tessoran::transforms {
namespace {

using ast::Expression;
using ast::Kind;

// The SELECT whose projections name a query's columns: the query itself, or the first branch of
// a set operation (through parentheses); none for VALUES and the like.
ast::Select* naming_select(Expression& query) {
  Expression* e = &query;
  while (e && *e) {
    if (auto* select = e->try_get<Kind::Select>()) return select;
    if (auto* u = e->try_get<Kind::Union>())
      e = &u->left;
    else if (auto* i = e->try_get<Kind::Intersect>())
      e = &i->left;
    else if (auto* x = e->try_get<Kind::Except>())
      e = &x->left;
    else if (auto* p = e->try_get<Kind::Paren>())
      e = &p->this_;
    else if (auto* q = e->try_get<Kind::Subquery>(); q && !q->alias)
      e = &q->this_;
    else
      return nullptr;
  }
  return nullptr;
}

bool has_star(const ast::Select& select) {
  for (const Expression& projection : select.expressions)
    if (projection.is(Kind::Star)) return true;
  return false;
}

void name_projections(ast::Select& select, std::vector<ast::Identifier> columns) {
  const std::size_t n = std::min(columns.size(), select.expressions.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (columns[i].name.empty()) continue;
    Expression& projection = select.expressions[i];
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
    // A star or a VALUES list has no projection to take a name: the names are lost (the targets
    // of this pass cannot write a column list).
    ast::Select* naming = naming_select(cte.this_);
    if (naming && !has_star(*naming)) name_projections(*naming, std::move(columns));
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
