/*
 * Collects the names a query gives to its own CTEs and derived tables, and uses such a list to
 * thin out source keys that stop at one of those names. The collecting half walks the parsed tree
 * and appends to one vector, duplicates kept. The pruning half takes that vector as a plain
 * argument, edits the caller's column map in place and lets the catalog overrule a name. No state
 * is held between calls.
 */
#include "lineage/query_names.h"

#include <algorithm>

#include "ast/all.h"
#include "ast/queries.h"

namespace quenlith::lineage {
namespace {

using tessoran::ast::Expression;
using tessoran::ast::Kind;
namespace ast = tessoran::ast;

void derived_aliases_of_select(const ast::Select& select, std::vector<std::string>& out);

// A derived table registers its alias; an aliased one whose body is a SELECT also registers the
// derived tables of that SELECT. Other FROM items register nothing.
void register_derived(const Expression& item, std::vector<std::string>& out) {
  if (!item) return;
  const Expression* body = nullptr;
  std::optional<std::string> alias;
  if (item.is(Kind::Subquery)) {
    const auto& sub = item.get<Kind::Subquery>();
    body = &sub.this_;
    if (sub.alias) alias = sub.alias->name;
  } else if (item.is(Kind::Alias) && item.get<Kind::Alias>().this_ &&
             item.get<Kind::Alias>().this_.is(Kind::Subquery)) {
    body = &item.get<Kind::Alias>().this_.get<Kind::Subquery>().this_;
    alias = item.get<Kind::Alias>().alias.name;
  } else {
    return;
  }
  out.push_back(alias.value_or("__derived__"));
  // The descent needs a body that is directly a SELECT. A set operation or a parenthesised query
  // as body still registers its own alias, but nothing from inside it.
  if (alias && *body && body->is(Kind::Select))
    derived_aliases_of_select(body->get<Kind::Select>(), out);
}

void derived_aliases_of_select(const ast::Select& select, std::vector<std::string>& out) {
  if (select.from)
    for (const Expression& item : select.from->expressions) register_derived(item, out);
  for (const ast::Join& join : select.joins) register_derived(join.this_, out);
}

// The derived tables of the SELECT on the body's left spine. The spine is as deep as the
// parser let the text nest; the loop keeps it off the stack.
void derived_aliases_of_body(const Expression& body, std::vector<std::string>& out) {
  const Expression* at = &body;
  // An empty operand ends the loop, and each continue restarts the while rather than the switch.
  // Set operations follow the left operand, so derived tables of a right operand are not
  // registered.
  while (*at) {
    switch (at->kind()) {
      case Kind::Subquery: at = &at->get<Kind::Subquery>().this_; continue;
      case Kind::Paren: at = &at->get<Kind::Paren>().this_; continue;
      case Kind::Union: at = &at->get<Kind::Union>().left; continue;
      case Kind::Intersect: at = &at->get<Kind::Intersect>().left; continue;
      case Kind::Except: at = &at->get<Kind::Except>().left; continue;
      case Kind::Select: derived_aliases_of_select(at->get<Kind::Select>(), out); return;
      default: return;
    }
  }
}

}  // namespace

std::vector<std::string> cte_names_of(const Expression& query) {
  std::vector<std::string> names;
  const auto* with = query ? ast::with_clause(query) : nullptr;
  if (with && *with)
    for (const ast::Cte& cte : (*with)->ctes) names.push_back(cte.alias.name);
  return names;
}

std::vector<std::string> intermediate_names_of(const Expression& query) {
  std::vector<std::string> names = cte_names_of(query);
  if (!query) return names;
  derived_aliases_of_body(query, names);
  if (const auto* with = ast::with_clause(query); with && *with)
    for (const ast::Cte& cte : (*with)->ctes) derived_aliases_of_body(cte.this_, names);
  return names;
}

void prune_intermediate_sources(std::map<std::string, KeySet>& column_map,
                                const std::vector<std::string>& intermediates,
                                const KnownTables& tables) {
  if (intermediates.empty()) return;
  const auto is_intermediate = [&](const std::string& key) {
    const auto table = key_table(key);
    // A name the catalog knows counts as a real table even if the query also declares a CTE of
    // that name, so its keys stay.
    if (!table || find_known_table_name(tables, *table)) return false;
    return std::any_of(intermediates.begin(), intermediates.end(),
                       [&](const std::string& name) { return ascii_iequal(name, *table); });
  };
  for (auto& [name, keys] : column_map) {
    // Counting comes before erasing so that an output fed by intermediates alone keeps every key.
    // With keys on cte1 and orders, 1 of 2 matches and is erased; with cte1 alone, 1 of 1 matches
    // and nothing is touched.
    const auto pruned = std::count_if(keys.begin(), keys.end(), is_intermediate);
    if (pruned > 0 && static_cast<std::size_t>(pruned) < keys.size())
      std::erase_if(keys, is_intermediate);
  }
}

}  // namespace quenlith::lineage
