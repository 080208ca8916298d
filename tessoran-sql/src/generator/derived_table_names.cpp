/*
 * Finds subqueries in FROM and JOIN that have no name and gives each a free one. The constructor
 * reads the names in use once, name_items_of then hands out names one SELECT at a time, and
 * name_of looks them up. Names are stored by the address of the subquery node, so the tree must
 * stay in place between those calls.
 */
#include "generator/derived_table_names.h"

#include <string>
#include <unordered_set>

#include "ast/clauses.h"
#include "ast/names.h"
#include "ast/query.h"
#include "ast/walk.h"
#include "generator/text_case.h"

namespace tessoran::gen {

using ast::Expression;
using ast::Kind;

namespace {

// Other bodies, such as a bare table in parentheses, do not count as derived tables.
bool unnamed_derived_table(const Expression& item) {
  const auto* sub = item.try_get<Kind::Subquery>();
  if (!sub || sub->alias) return false;
  const Kind k = sub->this_.kind();
  return k == Kind::Select || k == Kind::Union || k == Kind::Intersect || k == Kind::Except;
}

// Every table name, alias and column qualifier the tree uses, lowercased: readers that fold
// unquoted names would take a name differing only in case for the same one.
std::unordered_set<std::string> names_used(const Expression& root) {
  std::unordered_set<std::string> names;
  const auto add = [&](const ast::Identifier& id) { names.insert(to_lower(id.name)); };
  ast::DfsIter it(root);
  while (const Expression* e = it.next()) {
    if (const auto* t = e->try_get<Kind::Table>()) {
      add(t->name);
      if (t->alias) add(*t->alias);
    } else if (const auto* s = e->try_get<Kind::Subquery>(); s && s->alias) {
      add(*s->alias);
    } else if (const auto* c = e->try_get<Kind::Column>(); c && c->table) {
      add(*c->table);
    }
  }
  return names;
}

}  // namespace

bool has_unnamed_derived_table(const ast::Select& select) {
  if (select.from)
    for (const Expression& item : select.from->expressions)
      if (unnamed_derived_table(item)) return true;
  for (const ast::Join& join : select.joins)
    if (unnamed_derived_table(join.this_)) return true;
  return false;
}

DerivedTableNames::DerivedTableNames(const Expression& statement) : taken_(names_used(statement)) {}

void DerivedTableNames::name_items_of(const ast::Select& select) {
  // Numbering starts again for each SELECT. With _d and _d2 in use, the loop tries 1, 2 and 3, and
  // the first subquery becomes _d3. Candidates are lowercase, as the entries of taken_ are.
  int next = 1;
  const auto name = [&](const Expression& item) {
    if (!unnamed_derived_table(item)) return;
    std::string candidate;
    do {
      candidate = next == 1 ? "_d" : "_d" + std::to_string(next);
      ++next;
    } while (taken_.contains(candidate));
    // Naming the same SELECT again assigns the same names, so a repeated call does no harm.
    given_.insert_or_assign(&item.get<Kind::Subquery>(), std::move(candidate));
  };
  if (select.from)
    for (const Expression& item : select.from->expressions) name(item);
  for (const ast::Join& join : select.joins) name(join.this_);
}

const std::string* DerivedTableNames::name_of(const ast::Subquery& subquery) const {
  const auto found = given_.find(&subquery);
  return found == given_.end() ? nullptr : &found->second;
}

}  // namespace tessoran::gen
