// MySQL on most systems compares table names and table aliases with their case, where standard
// SQL folds unquoted names: `SELECT catalog.item FROM (...) CATALOG` is refused. A column's
// qualifier that names a FROM item of its SELECT in another case takes the item's spelling.
#include <span>
#include <string_view>
#include <vector>

#include "ast/prefetch.h"
#include "rewrites/common/foreign_idioms.h"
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

// The lines of a column's record that hold its qualifier.
void prefetch_qualifier(const ast::Column& column) {
  const char* const bytes = reinterpret_cast<const char*>(&column.table);
  __builtin_prefetch(bytes);
  __builtin_prefetch(bytes + sizeof(column.table) - 1);
}

// The kinds a SELECT's visit enters: those that may hold a column of the SELECT's own clauses.
constexpr KindSet kEnteredKinds = [] {
  KindSet kinds = any_of_kinds(kChildlessKinds, kQueryKinds);
  for (bool& in : kinds) in = !in;
  return kinds;
}();

// The columns a SELECT's visit finds, the nodes it has still to enter and the names of its FROM
// items, kept per thread from one SELECT to the next (a list grown past a few thousand by one huge
// statement is let go).
template <class T>
std::vector<T*>& kept_list() {
  thread_local std::vector<T*> list;
  if (list.capacity() > 4096) list = {};
  list.clear();
  return list;
}

}  // namespace mysql_qualifier_case

std::vector<ast::Column*>& mysql_qualified_columns(Expression& select_node, bool& array_join_call) {
  // Nested queries (FROM items among them) keep their own names and are not entered. The walk has
  // just read the clauses' other nodes but no column: their records are asked for as they are met
  // and read once all are found, so that the waits for them overlap.
  std::vector<ast::Column*>& columns = mysql_qualifier_case::kept_list<ast::Column>();
  std::vector<Expression*>& pending = mysql_qualifier_case::kept_list<Expression>();
  array_join_call = false;
  // Leaves are taken as they are met instead of waiting to be entered: most nodes of a clause are
  // columns and literals. The records of the nodes still to enter are asked for as they are met
  // too, a SELECT's and a table's whole: the visit tests fields all over them.
  auto meet = [&](Expression& e) {
    if (auto* column = e.try_get<Kind::Column>()) {
      mysql_qualifier_case::prefetch_qualifier(*column);
      columns.push_back(column);
    } else if (in_kinds(mysql_qualifier_case::kEnteredKinds, e)) {
      if (const auto* table = e.try_get<Kind::Table>())
        prefetch_record(*table);
      else
        prefetch_node(e);
      pending.push_back(&e);
    }
  };
  prefetch_record(select_node.get<Kind::Select>());
  ast::for_each_child(select_node, meet);
  while (!pending.empty()) {
    Expression& e = *pending.back();
    pending.pop_back();
    array_join_call = array_join_call || is_array_join_call(e);
    ast::for_each_child_fast(e, meet);
  }
  std::erase_if(columns, [](const ast::Column* c) { return !c->table || c->table->quoted; });
  return columns;
}

void mysql_match_qualifier_case(const ast::Select& select, std::span<ast::Column* const> columns) {
  // Most SELECTs qualify no column: their FROM items are not read.
  if (columns.empty()) return;
  std::vector<const ast::Identifier*>& names =
      mysql_qualifier_case::kept_list<const ast::Identifier>();
  if (select.from)
    for (const Expression& item : select.from->expressions)
      if (const ast::Identifier* name = mysql_qualifier_case::item_name(item))
        names.push_back(name);
  for (const ast::Join& join : select.joins)
    if (const ast::Identifier* name = mysql_qualifier_case::item_name(join.this_))
      names.push_back(name);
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
  for (ast::Column* column : columns)
    if (const ast::Identifier* name = spelling(*column->table)) column->table->name = name->name;
}

bool mysql_match_qualifier_case_on_entering(Expression& query) {
  auto* select = query.try_get<Kind::Select>();
  if (!select || (!select->from && select->joins.empty())) return false;
  bool array_join_call = false;
  std::vector<ast::Column*>& columns = mysql_qualified_columns(query, array_join_call);
  if (array_join_call) return false;
  mysql_match_qualifier_case(*select, columns);
  return true;
}

}  // namespace tessoran::rewrites
