// QUALIFY as an outer query: the filter's window value becomes a projection `_w` of the
// statement, which becomes the derived table `_t` of an outer SELECT filtering on `_w`.
#include "transforms/nodes.h"
#include "transforms/passes.h"

namespace tessoran::transforms {
namespace {

using ast::Expression;
using ast::Kind;

bool is_window(const Expression& e) { return e.is(Kind::WindowFunction) || e.is(Kind::Window); }

bool is_comparison(Kind k) {
  return k == Kind::Eq || k == Kind::Neq || k == Kind::Lt || k == Kind::Lte || k == Kind::Gt ||
         k == Kind::Gte;
}

// The value to project and the outer condition over the `_w` column.
std::pair<Expression, Expression> split_condition(Expression condition) {
  if (is_window(condition)) return {std::move(condition), nodes::column("_w")};
  if (!condition.empty() && is_comparison(condition.kind())) {
    auto& op = condition.as<ast::BinaryOp>();
    if (is_window(op.left)) {
      Expression value = std::move(op.left);
      op.left = nodes::column("_w");
      return {std::move(value), std::move(condition)};
    }
    if (is_window(op.right)) {
      Expression value = std::move(op.right);
      op.right = nodes::column("_w");
      return {std::move(value), std::move(condition)};
    }
  }
  return {std::move(condition), nodes::column("_w")};
}

}  // namespace

Result<Expression> rewrite_qualify_as_subquery(Expression statement) {
  auto* select = statement.try_get<Kind::Select>();
  if (!select || !select->qualify) return statement;
  Expression condition = std::move(select->qualify->this_);
  select->qualify.reset();
  auto [value, outer_condition] = split_condition(std::move(condition));

  std::vector<Expression> outer_projections;
  outer_projections.reserve(select->expressions.size());
  for (const Expression& e : select->expressions) outer_projections.push_back(e.clone());
  select->expressions.push_back(nodes::alias(std::move(value), nodes::name("_w")));

  std::vector<Expression> sources;
  sources.push_back(nodes::subquery(std::move(statement), nodes::name("_t")));
  return nodes::select(std::move(outer_projections), std::move(sources),
                       std::move(outer_condition));
}

}  // namespace tessoran::transforms
