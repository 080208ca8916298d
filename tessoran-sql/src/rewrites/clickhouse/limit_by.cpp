/*
 * Turns a SELECT with LIMIT n BY into a row-numbered subquery and a filtering outer SELECT. The
 * checks come first: the output names are collected, then each ordering item is translated twice,
 * once into a value for the window inside and once into a name the outer query can read. Only when
 * all of that has succeeded is the SELECT stripped of its clauses, given the numbering column and
 * moved into the subquery, so a refusal leaves the node as it was.
 */
#include "rewrites/clickhouse/limit_by.h"

#include <string>
#include <utility>
#include <vector>

#include "rewrites/common/shared_rewrites.h"
#include "transforms/nodes.h"

namespace tessoran::rewrites {
namespace {

using ast::Expression;
using ast::Kind;
namespace nodes = transforms::nodes;

constexpr std::string_view kRowColumn = "_row_in_group";

// The name the outer query reads a projected value by: a column's own name or an alias.
std::optional<ast::Identifier> item_output_name(const Expression& item) {
  if (const auto* alias = item.try_get<Kind::Alias>()) return alias->alias;
  if (const auto* column = item.try_get<Kind::Column>()) return column->name;
  return std::nullopt;
}

const ast::Identifier* find_name(const std::vector<ast::Identifier>& names, std::string_view n) {
  for (const ast::Identifier& name : names)
    if (name.name == n) return &name;
  return nullptr;
}

// A key or ordering of the inner query: a bare name of an alias stands for its value, as
// ClickHouse reads it.
Expression inner_value(const Expression& e, const std::vector<Expression>& projection) {
  // A window clause generally cannot see the aliases of its own SELECT, so with `lower(x) AS k` a
  // key `k` becomes `lower(x)`. Qualified names and larger expressions are cloned unchanged.
  const auto* column = e.try_get<Kind::Column>();
  if (!column || column->table) return e.clone();
  for (const Expression& item : projection)
    if (const auto* alias = item.try_get<Kind::Alias>();
        alias && alias->alias.name == column->name.name)
      return alias->this_.clone();
  return e.clone();
}

// An ordering of the inner query; a position names the projected value.
Expression ordering_value(const Expression& e, const std::vector<Expression>& projection) {
  std::optional<long long> position = whole_number_literal(e);
  if (!position) return inner_value(e, projection);
  // Needs a position from 1 to the projection's size; the caller runs `outer_value` first, which
  // turns away others. With `SELECT a, b AS c`, position 2 gives b.
  const Expression& item = projection[*position - 1];
  const auto* alias = item.try_get<Kind::Alias>();
  return alias ? alias->this_.clone() : item.clone();
}

// The outer query's ordering item: a projected name, the projected column a qualified name
// stands for, or a position in the projection.
std::optional<Expression> outer_value(const Expression& e,
                                      const std::vector<Expression>& projection,
                                      const std::vector<ast::Identifier>& names) {
  auto named = [&](const ast::Identifier& name) {
    return Expression::make<Kind::Column>(ast::Column{.name = name});
  };
  if (const auto* column = e.try_get<Kind::Column>()) {
    if (!column->table) {
      if (const ast::Identifier* name = find_name(names, column->name.name)) return named(*name);
      return std::nullopt;
    }
    // The source tables are out of reach outside the subquery, so a qualified name is matched to
    // the projected item with that value: `SELECT t.a AS x ... ORDER BY t.a` orders by x outside.
    for (std::size_t i = 0; i < projection.size(); ++i) {
      const Expression* value = &projection[i];
      if (const auto* alias = value->try_get<Kind::Alias>()) value = &alias->this_;
      const auto* item = value->try_get<Kind::Column>();
      if (item && item->table && item->table->name == column->table->name &&
          item->name.name == column->name.name)
        return named(names[i]);
    }
    return std::nullopt;
  }
  if (std::optional<long long> position = whole_number_literal(e);
      position && *position >= 1 && static_cast<std::size_t>(*position) <= names.size())
    return named(names[*position - 1]);
  return std::nullopt;
}

std::unexpected<SqlError> refuse_limit_by(DialectType write) {
  return std::unexpected(SqlError::unsupported("LIMIT BY", std::string(dialect_name(write))));
}

}  // namespace

Result<void> limit_by_as_row_number(Expression& node, DialectType write) {
  auto& s = node.as<ast::Select>();
  if (!s.limit_by) return {};
  // The limit becomes the right side of a comparison with no lower bound, so an OFFSET has no
  // place in it. DISTINCT would run after the numbering, when rows that were duplicates differ by
  // their number.
  if (!s.limit || !whole_number_literal(s.limit->this_) || s.offset || s.distinct ||
      s.distinct_on || s.qualify || s.top || s.fetch || s.windows || s.limit_by->empty())
    return refuse_limit_by(write);
  std::vector<ast::Identifier> names;
  for (const Expression& item : s.expressions) {
    std::optional<ast::Identifier> name = item_output_name(item);
    // The outer query reads by name alone, so `SELECT t.a, u.a` or an expression without an alias
    // is refused.
    if (!name || find_name(names, name->name)) return refuse_limit_by(write);
    names.push_back(std::move(*name));
  }

  // Without an ORDER BY the window stays unordered, and which n rows of a group are kept is up to
  // the engine.
  ast::Over over;
  for (const Expression& key : *s.limit_by)
    over.partition_by.push_back(inner_value(key, s.expressions));
  std::vector<ast::Ordered> outer_order;
  if (s.order_by) {
    for (const ast::Ordered& item : s.order_by->expressions) {
      std::optional<Expression> outer = outer_value(item.this_, s.expressions, names);
      if (!outer || item.with_fill) return refuse_limit_by(write);
      over.order_by.push_back(ast::Ordered{.this_ = ordering_value(item.this_, s.expressions),
                                           .desc = item.desc,
                                           .nulls_first = item.nulls_first});
      ast::Ordered outside{
          .this_ = std::move(*outer), .desc = item.desc, .nulls_first = item.nulls_first};
      outer_order.push_back(std::move(outside));
    }
  }
  Expression limit = std::move(s.limit->this_);
  s.limit.reset();
  s.limit_by.reset();
  s.order_by.reset();
  s.settings.reset();
  s.format = std::nullopt;
  // Appended after the positions were resolved and left out of `names`, so the outer projection
  // returns just the original columns.
  s.expressions.push_back(
      nodes::alias(Expression::make<Kind::WindowFunction>(ast::WindowFunction{
                       .this_ = Expression::make<Kind::RowNumber>({}), .over = std::move(over)}),
                   nodes::name(kRowColumn)));

  std::vector<Expression> projection;
  for (const ast::Identifier& name : names)
    projection.push_back(Expression::make<Kind::Column>(ast::Column{.name = name}));
  std::vector<Expression> sources;
  // `s` refers into `node`, so edits through it must be done before this move.
  sources.push_back(nodes::subquery(std::move(node), nodes::name("_limited")));
  Expression outer =
      nodes::select(std::move(projection), std::move(sources),
                    nodes::binary(Kind::Lte, nodes::column(kRowColumn), std::move(limit)));
  if (!outer_order.empty())
    outer.as<ast::Select>().order_by = ast::OrderBy{.expressions = std::move(outer_order)};
  node = std::move(outer);
  return {};
}

}  // namespace tessoran::rewrites
