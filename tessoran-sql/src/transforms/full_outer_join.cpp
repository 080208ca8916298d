// Full outer join as UNION ALL: a SELECT with one FULL JOIN becomes its LEFT JOIN form united
// with its RIGHT JOIN form, the right arm keeping only the rows the left arm has not produced.
#include <algorithm>

#include "transforms/nodes.h"
#include "transforms/passes.h"

namespace tessoran::transforms {

using ast::Expression;
using ast::JoinKind;
using ast::Kind;

Result<Expression> rewrite_full_outer_join_as_union(Expression statement) {
  auto* left = statement.try_get<Kind::Select>();
  if (!left) return statement;
  auto is_full = [](const ast::Join& j) { return j.kind == JoinKind::Full; };
  if (std::count_if(left->joins.begin(), left->joins.end(), is_full) != 1) return statement;
  const auto at = static_cast<std::size_t>(
      std::find_if(left->joins.begin(), left->joins.end(), is_full) - left->joins.begin());

  Expression right_arm = statement.clone();
  auto& right = right_arm.get<Kind::Select>();
  left->joins[at].kind = JoinKind::Left;
  right.joins[at].kind = JoinKind::Right;

  const ast::OptExpr& on = left->joins[at].on;
  if (on && left->from && !left->from->expressions.empty()) {
    std::vector<Expression> projection;
    projection.push_back(nodes::number("1"));
    std::vector<Expression> sources;
    for (const Expression& source : left->from->expressions) sources.push_back(source.clone());
    Expression not_matched = Expression::make<Kind::Not>(ast::UnaryOp{.this_ = nodes::exists(
        nodes::select(std::move(projection), std::move(sources), on->clone()))});
    nodes::and_into(right.where_clause, std::move(not_matched));
  }
  // The ordering and the WITH clause belong to the whole union; an ORDER BY left on the right
  // arm would be read as the union's own.
  right.with.reset();
  right.order_by.reset();
  std::optional<ast::OrderBy> order_by = std::move(left->order_by);
  left->order_by.reset();

  return Expression::make<Kind::Union>(ast::Union{.left = std::move(statement),
                                                  .right = std::move(right_arm),
                                                  .all = true,
                                                  .order_by = std::move(order_by)});
}

}  // namespace tessoran::transforms
