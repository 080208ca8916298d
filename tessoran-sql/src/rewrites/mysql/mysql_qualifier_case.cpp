// MySQL on most systems compares table names and table aliases with their case, where standard
// SQL folds unquoted names: `SELECT catalog.item FROM (...) CATALOG` is refused. A column's
// qualifier that names a FROM item of its SELECT in another case takes the item's spelling.
#include <string_view>
#include <vector>

#include "rewrites/common/visit_nodes.h"
#include "rewrites/mysql/mysql_transform.h"

namespace tessoran::rewrites {

using ast::Expression;
using ast::Kind;

namespace mysql_qualifier_case {

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The name a FROM item is referred to by: its alias, else a table's own name.
const ast::Identifier* item_name(const Expression& item) {
  if (const auto* table = item.try_get<Kind::Table>())
    return table->alias ? &*table->alias : &table->name;
  if (const auto* sub = item.try_get<Kind::Subquery>()) return sub->alias ? &*sub->alias : nullptr;
  if (const auto* alias = item.try_get<Kind::Alias>()) return &alias->alias;
  return nullptr;
}

}  // namespace mysql_qualifier_case

void mysql_match_qualifier_case(Expression& select_node) {
  auto& select = select_node.get<Kind::Select>();
  std::vector<const ast::Identifier*> names;
  if (select.from)
    for (const Expression& item : select.from->expressions)
      if (const ast::Identifier* name = mysql_qualifier_case::item_name(item))
        names.push_back(name);
  for (const ast::Join& join : select.joins)
    if (const ast::Identifier* name = mysql_qualifier_case::item_name(join.this_))
      names.push_back(name);
  if (names.empty()) return;
  // The spelling a qualifier takes: the one name equal to it but for case; none when the
  // qualifier is spelt as a name already, or two names differ only by case.
  auto spelling = [&](const ast::Identifier& qualifier) -> const ast::Identifier* {
    const ast::Identifier* found = nullptr;
    for (const ast::Identifier* name : names) {
      if (name->name == qualifier.name) return nullptr;
      if (!mysql_qualifier_case::equal_ignoring_case(name->name, qualifier.name)) continue;
      if (found) return nullptr;
      found = name;
    }
    return found;
  };
  // The SELECT's own clauses; nested queries (FROM items among them) keep their own names.
  visit_nodes(select_node, [&](Expression& e) {
    if (&e != &select_node && in_kinds(kQueryKinds, e)) return false;
    auto* column = e.try_get<Kind::Column>();
    if (!column) return !in_kinds(kChildlessKinds, e);
    if (column->table && !column->table->quoted)
      if (const ast::Identifier* name = spelling(*column->table)) column->table->name = name->name;
    return false;
  });
}

}  // namespace tessoran::rewrites
