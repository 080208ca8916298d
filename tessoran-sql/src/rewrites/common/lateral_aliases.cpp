#include "rewrites/common/lateral_aliases.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ast/aggregate_kinds.h"
#include "ast/all.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/common/visit_nodes.h"

namespace tessoran::rewrites {
namespace {

using ast::Expression;
using ast::Kind;

bool is_nested_query(const Expression& e) {
  return e.is(Kind::Select) || e.is(Kind::Union) || e.is(Kind::Intersect) || e.is(Kind::Except) ||
         e.is(Kind::Subquery);
}

// Calls `fn` on each node of `e` outside nested queries; `fn` returns whether to enter a node.
template <class F>
void visit_outside_queries(Expression& e, F&& fn) {
  visit_nodes(e, [&](Expression& n) { return !is_nested_query(n) && fn(n); });
}

struct Aliased {
  std::string name;  // upper-cased
  std::size_t item;
  bool shadowed = false;  // may also be a column of the FROM clause
};

const ast::Column* column_named(const Expression& e) { return e.try_get<Kind::Column>(); }

// Whether `e` holds an aggregate or window call outside nested queries.
bool aggregates(Expression& e) {
  bool found = false;
  visit_outside_queries(e, [&](Expression& n) {
    found = found || ast::is_aggregate_kind(n.kind()) || n.is(Kind::WindowFunction);
    return !found;
  });
  return found;
}

// The aliased expression of an item, parenthesised unless it is one operand already.
Expression stand_in(const Expression& item) {
  const Expression& value = item.get<Kind::Alias>().this_;
  if (value.is(Kind::Column) || value.is(Kind::Literal) || value.is(Kind::Paren))
    return value.clone();
  return make_paren(value.clone());
}

}  // namespace

Result<void> substitute_lateral_aliases(Expression& node, DialectType write) {
  auto* select = node.try_get<Kind::Select>();
  if (!select) return {};
  std::vector<Expression>& items = select->expressions;
  std::vector<Aliased> aliases;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (const auto* alias = items[i].try_get<Kind::Alias>())
      aliases.push_back({upper_name(alias->alias.name), i});
  if (aliases.empty()) return {};
  auto find = [&](const ast::Column& column) -> Aliased* {
    const std::string name = upper_name(column.name.name);
    for (Aliased& a : aliases)
      if (a.name == name) return &a;
    return nullptr;
  };
  // A name qualified by a table, or used before its alias is given, is a column's.
  auto mark_shadowed = [&](Expression& e, std::size_t item) {
    visit_outside_queries(e, [&](Expression& n) {
      if (const ast::Column* column = column_named(n))
        if (Aliased* a = find(*column); a && (column->table || a->item >= item)) a->shadowed = true;
      return true;
    });
  };
  for (std::size_t i = 0; i < items.size(); ++i) mark_shadowed(items[i], i);
  if (select->where_clause) mark_shadowed(select->where_clause->this_, items.size());
  // WHERE was marked as after every item: only a qualified name shadows there.

  std::optional<SqlError> refused;
  auto substitute = [&](Expression& e, std::size_t before, bool in_where) {
    visit_outside_queries(e, [&](Expression& n) {
      const ast::Column* column = column_named(n);
      Aliased* a = column && !column->table ? find(*column) : nullptr;
      if (!a || a->shadowed || a->item >= before) return true;
      if (in_where && aggregates(items[a->item].get<Kind::Alias>().this_)) {
        refused = SqlError::unsupported("an alias of an aggregate in WHERE",
                                        std::string(dialect_name(write)));
        return false;
      }
      n = stand_in(items[a->item]);
      return false;
    });
  };
  for (std::size_t i = 0; i < items.size(); ++i) substitute(items[i], i, false);
  if (select->where_clause) substitute(select->where_clause->this_, items.size(), true);
  if (refused) return std::unexpected(std::move(*refused));
  return {};
}

}  // namespace tessoran::rewrites
