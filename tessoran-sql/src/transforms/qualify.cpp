// QUALIFY as an outer query: the filter's window value becomes a projection `_w` of the
// statement, which becomes the derived table `_t` of an outer SELECT filtering on `_w`. The
// outer query reads the inner one's output columns by name (an aggregate or a column of the
// FROM tables is not there to evaluate again), and it sorts and limits the rows, which QUALIFY
// filters before ORDER BY and LIMIT apply.
#include <string>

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

// The name the outer query reads a projection by: its alias or a column's own name.
const ast::Identifier* output_name(const Expression& e) {
  if (const auto* alias = e.try_get<Kind::Alias>()) return &alias->alias;
  if (const auto* column = e.try_get<Kind::Column>()) return &column->name;
  return nullptr;
}

Expression column_named(const ast::Identifier& name) {
  return Expression::make<Kind::Column>(ast::Column{.name = name});
}

// The outer reference to projection `item` of the inner list, naming it `_c<i>` there when it
// has no name of its own; a star stays a star.
Expression outer_projection(Expression& item, std::size_t i) {
  if (item.is(Kind::Star)) return item.clone();
  if (const ast::Identifier* name = output_name(item)) return column_named(*name);
  const std::string made = "_c" + std::to_string(i);
  item = nodes::alias(std::move(item), nodes::name(made));
  return nodes::column(made);
}

// The outer sort key for `key`: a position as it is, an output column by its name, any other
// key projected by the inner query as `_o<i>`.
Expression outer_sort_key(ast::Select& inner, Expression key, std::size_t i) {
  if (key.is(Kind::Literal)) return key;
  for (const Expression& item : inner.expressions) {
    const ast::Identifier* name = output_name(item);
    if (!name) continue;
    const auto* column = key.try_get<Kind::Column>();
    if (column && !column->table && column->name.name == name->name) return column_named(*name);
    const Expression& value = item.is(Kind::Alias) ? item.as<ast::Alias>().this_ : item;
    if (value == key) return column_named(*name);
  }
  const std::string made = "_o" + std::to_string(i);
  inner.expressions.push_back(nodes::alias(std::move(key), nodes::name(made)));
  return nodes::column(made);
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
  for (std::size_t i = 0; i < select->expressions.size(); ++i)
    outer_projections.push_back(outer_projection(select->expressions[i], i + 1));
  select->expressions.push_back(nodes::alias(std::move(value), nodes::name("_w")));
  ast::Optional<ast::OrderBy> order_by = std::move(select->order_by);
  select->order_by.reset();
  if (order_by)
    for (std::size_t i = 0; i < order_by->expressions.size(); ++i) {
      Expression& key = order_by->expressions[i].this_;
      key = outer_sort_key(*select, std::move(key), i + 1);
    }
  ast::Optional<ast::Limit> limit = std::move(select->limit);
  ast::Optional<ast::Offset> offset = std::move(select->offset);
  ast::Optional<ast::Fetch> fetch = std::move(select->fetch);
  select->limit.reset();
  select->offset.reset();
  select->fetch.reset();

  std::vector<Expression> sources;
  sources.push_back(nodes::subquery(std::move(statement), nodes::name("_t")));
  Expression outer =
      nodes::select(std::move(outer_projections), std::move(sources), std::move(outer_condition));
  auto& result = outer.as<ast::Select>();
  result.order_by = std::move(order_by);
  result.limit = std::move(limit);
  result.offset = std::move(offset);
  result.fetch = std::move(fetch);
  return outer;
}

}  // namespace tessoran::transforms
