// Semi and anti joins as EXISTS: each becomes a correlated [NOT] EXISTS (SELECT 1 FROM source
// WHERE on) added to the statement's WHERE. A join with USING compares each named column of the
// two sides, so it is rewritten only where the left side is one named FROM item; otherwise it
// stays a join, which the writer refuses for a target without one.
#include <algorithm>
#include <optional>

#include "generator/text_case.h"
#include "transforms/nodes.h"
#include "transforms/passes.h"

namespace tessoran::transforms {

using ast::Expression;
using ast::JoinKind;
using ast::Kind;

namespace {

bool is_anti(const ast::Join& join) {
  return join.kind == JoinKind::Anti || join.kind == JoinKind::LeftAnti;
}

bool is_semi_or_anti(const ast::Join& join) {
  return join.kind == JoinKind::Semi || join.kind == JoinKind::LeftSemi || is_anti(join);
}

// The name a FROM item's columns are qualified by: its alias, or a table's own name; none for
// anything else.
std::optional<ast::Identifier> item_name(const Expression& item) {
  if (const auto* table = item.try_get<Kind::Table>())
    return table->alias ? *table->alias : table->name;
  if (const auto* subquery = item.try_get<Kind::Subquery>(); subquery && subquery->alias)
    return *subquery->alias;
  if (const auto* alias = item.try_get<Kind::Alias>(); alias && alias->column_aliases.empty())
    return alias->alias;
  return std::nullopt;
}

// The right side of a USING join under a name of its own in the EXISTS subquery: the left
// side's name for it would make its columns the inner ones. The name is never seen outside.
std::optional<ast::Identifier> name_right_side(Expression& item, const ast::Identifier& left) {
  std::optional<ast::Identifier> name = item_name(item);
  if (name && !gen::iequals(name->name, left.name)) return name;
  ast::Identifier fresh =
      nodes::name(gen::iequals(left.name, "using_side") ? "semi_side" : "using_side");
  if (auto* table = item.try_get<Kind::Table>()) {
    table->alias = fresh;
    return fresh;
  }
  if (auto* subquery = item.try_get<Kind::Subquery>();
      subquery && subquery->column_aliases.empty()) {
    subquery->alias = fresh;
    return fresh;
  }
  return std::nullopt;
}

ast::OptExpr using_condition(ast::Join& join, const ast::Identifier& left) {
  std::optional<ast::Identifier> right = name_right_side(join.this_, left);
  if (!right) return std::nullopt;
  ast::OptExpr condition;
  for (const ast::Identifier& column : join.using_) {
    const auto qualified = [&](const ast::Identifier& side) {
      return Expression::make<Kind::Column>(ast::Column{.name = column, .table = side});
    };
    Expression equal = nodes::binary(Kind::Eq, qualified(left), qualified(*right));
    condition =
        condition ? nodes::binary(Kind::And, condition.take(), std::move(equal)) : std::move(equal);
  }
  return condition;
}

// The join's condition as the EXISTS subquery's WHERE, or none where the join stays.
// `left` names the one FROM item the join's left side is, if that is all it is.
std::optional<ast::OptExpr> exists_condition(ast::Join& join,
                                             const std::optional<ast::Identifier>& left) {
  if (!is_semi_or_anti(join)) return std::nullopt;
  if (join.on) return std::move(join.on);
  if (join.using_.empty()) return ast::OptExpr{};
  if (!left) return std::nullopt;
  ast::OptExpr condition = using_condition(join, *left);
  if (!condition) return std::nullopt;
  return condition;
}

}  // namespace

Result<Expression> rewrite_semi_anti_joins_as_exists(Expression statement) {
  auto* select = statement.try_get<Kind::Select>();
  if (!select || std::ranges::none_of(select->joins, is_semi_or_anti)) return statement;
  std::optional<ast::Identifier> left;
  if (select->from && select->from->expressions.size() == 1)
    left = item_name(select->from->expressions.front());
  std::vector<ast::Join> kept;
  ast::OptExpr conditions;
  for (ast::Join& join : select->joins) {
    // A join kept in front widens the left side beyond the one FROM item.
    std::optional<ast::OptExpr> condition =
        exists_condition(join, kept.empty() ? left : std::nullopt);
    if (!condition) {
      kept.push_back(std::move(join));
      continue;
    }
    std::vector<Expression> projection;
    projection.push_back(nodes::number("1"));
    std::vector<Expression> sources;
    sources.push_back(std::move(join.this_));
    Expression exists = nodes::exists(
        nodes::select(std::move(projection), std::move(sources), std::move(*condition)),
        is_anti(join));
    conditions = conditions ? nodes::binary(Kind::And, conditions.take(), std::move(exists))
                            : std::move(exists);
  }
  select->joins = std::move(kept);
  if (conditions) nodes::and_into(select->where_clause, conditions.take());
  return statement;
}

}  // namespace tessoran::transforms
