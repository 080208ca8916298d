/*
 * Traces a column name back to catalog columns by searching parsed statements. query_scope_of
 * first flattens one query into lookup lists: what each FROM name stands for, and which tables
 * each CTE and derived table reads. StatementSearch then answers in two ways: the through_ methods
 * follow those lists by table name, while the others walk the statement trees again and look at
 * the SELECT items themselves. Both end in keys built from the catalog, and an empty list means
 * nothing was found. The miss tables are the state that lookups share; they hold for one scope and
 * one catalog.
 */
#include "lineage/statement_search.h"

#include <algorithm>
#include <set>

#include "lineage/tree_walk.h"

namespace quenlith::lineage {
namespace {

using tessoran::ast::Expression;
using tessoran::ast::Kind;
namespace ast = tessoran::ast;

// How deep the searches for a column's definition follow nested bodies.
constexpr unsigned kMaxBodyDepth = 11;
// Far beyond the parser's nesting limit: walks that follow the whole tree stop there.
constexpr unsigned kMaxWalkDepth = 4096;
// This limit and the next are tested with >, so CTE lookups run at levels 0 to 10 and derived ones
// at 0 to 5. kMaxBodyDepth is tested with >= or <, so its 11 also means levels 0 to 10.
constexpr unsigned kMaxCteDepth = 10;
constexpr unsigned kMaxDerivedDepth = 5;

const ast::With* with_of(const Expression& query) {
  const ast::Optional<ast::With>* with = nullptr;
  switch (query.kind()) {
    case Kind::Select: with = &query.get<Kind::Select>().with; break;
    case Kind::Union: with = &query.get<Kind::Union>().with; break;
    case Kind::Intersect: with = &query.get<Kind::Intersect>().with; break;
    case Kind::Except: with = &query.get<Kind::Except>().with; break;
    default: return nullptr;
  }
  return *with ? &**with : nullptr;
}

// The result refers into the query tree, or to a shared empty vector that is deliberately never
// destroyed, so callers can hold the reference as long as the tree lives. A parenthesised query
// yields the empty list even when the query inside has a WITH, which is why the searches ask again
// after unwrapping.
const std::vector<ast::Cte>& ctes_of(const Expression& query) {
  static const auto& none = *new std::vector<ast::Cte>();
  const ast::With* with = query ? with_of(query) : nullptr;
  return with ? with->ctes : none;
}

// A Paren counts here whatever it wraps. parenthesised_body checks the content as well, so a
// parenthesised scalar is not unwrapped as a body.
bool is_query(const Expression& e) {
  return e &&
         (e.is(Kind::Select) || e.is(Kind::Union) || e.is(Kind::Intersect) || e.is(Kind::Except) ||
          e.is(Kind::Subquery) || e.is(Kind::SetOperation) || e.is(Kind::Paren));
}

// A query in parentheses standing as a body: the query inside, else null.
const Expression* parenthesised_body(const Expression& e) {
  if (e.is(Kind::Subquery)) return &e.get<Kind::Subquery>().this_;
  if (e.is(Kind::Paren) && is_query(e.get<Kind::Paren>().this_)) return &e.get<Kind::Paren>().this_;
  return nullptr;
}

// The operands of a set operation, else nulls.
std::pair<const Expression*, const Expression*> set_operands(const Expression& e) {
  switch (e.kind()) {
    case Kind::Union: return {&e.get<Kind::Union>().left, &e.get<Kind::Union>().right};
    case Kind::Intersect: return {&e.get<Kind::Intersect>().left, &e.get<Kind::Intersect>().right};
    case Kind::Except: return {&e.get<Kind::Except>().left, &e.get<Kind::Except>().right};
    case Kind::SetOperation:
      return {&e.get<Kind::SetOperation>().this_, &e.get<Kind::SetOperation>().expression};
    default: return {nullptr, nullptr};
  }
}

// A derived table among FROM items: its query and alias.
struct Derived {
  const Expression* body = nullptr;
  std::optional<std::string> alias;
};

// The body pointer refers into the tree that holds the item, so a Derived must not outlive it. The
// alias can sit on the Subquery itself or on an Alias node around it, and both shapes give the
// same result.
std::optional<Derived> derived_of(const Expression& item) {
  if (!item) return std::nullopt;
  if (item.is(Kind::Subquery)) {
    const auto& sub = item.get<Kind::Subquery>();
    return Derived{&sub.this_, sub.alias ? std::optional(sub.alias->name) : std::nullopt};
  }
  if (item.is(Kind::Alias)) {
    const auto& alias = item.get<Kind::Alias>();
    if (alias.this_ && alias.this_.is(Kind::Subquery))
      return Derived{&alias.this_.get<Kind::Subquery>().this_, alias.alias.name};
  }
  return std::nullopt;
}

// A named table among FROM items: its text and alias.
std::optional<std::pair<std::string, std::optional<std::string>>> named_table_of(
    const Expression& item) {
  if (!item) return std::nullopt;
  if (item.is(Kind::Table)) {
    const auto& table = item.get<Kind::Table>();
    return std::pair{dotted_name(table),
                     table.alias ? std::optional(table.alias->name) : std::nullopt};
  }
  if (item.is(Kind::Alias) && item.get<Kind::Alias>().this_ &&
      item.get<Kind::Alias>().this_.is(Kind::Table))
    return std::pair{dotted_name(item.get<Kind::Alias>().this_.get<Kind::Table>()),
                     std::optional(item.get<Kind::Alias>().alias.name)};
  return std::nullopt;
}

// Calls fn on every FROM item of a SELECT in order, the items of parenthesised joins included.
template <class F>
void each_from_item(const ast::Select& select, F&& fn) {
  // The lambda receives itself as an argument because a lambda cannot name itself. A joined group
  // visits its left side before its joins, and the FROM list comes before the SELECT's own joins.
  // The walk cannot be stopped early, so callers that want the first answer test a flag on each
  // call.
  const auto visit = [&](const auto& self, const Expression& item) -> void {
    if (!item) return;
    if (item.is(Kind::JoinedTable)) {
      const auto& joined = item.get<Kind::JoinedTable>();
      self(self, joined.left);
      for (const ast::Join& join : joined.joins) self(self, join.this_);
      return;
    }
    fn(item);
  };
  if (select.from)
    for (const Expression& item : select.from->expressions) visit(visit, item);
  for (const ast::Join& join : select.joins) visit(visit, join.this_);
}

// The SELECT on the body's left spine, through parentheses and set operations.
const ast::Select* left_select(const Expression& body) {
  const Expression* at = &body;
  for (unsigned steps = 0; *at && steps < kMaxWalkDepth; ++steps) {
    if (at->is(Kind::Select)) return &at->get<Kind::Select>();
    if (const Expression* inner = parenthesised_body(*at)) {
      at = inner;
      continue;
    }
    const Expression* left = set_operands(*at).first;
    if (!left) return nullptr;
    at = left;
  }
  return nullptr;
}

void base_tables_into(const Expression& body, std::vector<std::string>& out, unsigned depth);

void base_tables_of_item(const Expression& item, std::vector<std::string>& out, unsigned depth) {
  if (const auto named = named_table_of(item))
    out.push_back(named->first);
  else if (const auto derived = derived_of(item))
    base_tables_into(*derived->body, out, depth + 1);
}

// The tables a body reads, duplicates kept: its FROM tables and those its derived tables read,
// through every operand of a set operation.
void base_tables_into(const Expression& body, std::vector<std::string>& out, unsigned depth) {
  if (!body || depth > kMaxWalkDepth) return;
  if (body.is(Kind::Select)) {
    // What is read here is the FROM and join items. Subqueries in the SELECT list or in conditions
    // add no tables, and a CTE name appears like any other table name; query_scope_of replaces it
    // later.
    each_from_item(body.get<Kind::Select>(),
                   [&](const Expression& item) { base_tables_of_item(item, out, depth); });
  } else if (const Expression* inner = parenthesised_body(body)) {
    base_tables_into(*inner, out, depth + 1);
  } else if (const auto [left, right] = set_operands(body); left) {
    base_tables_into(*left, out, depth + 1);
    base_tables_into(*right, out, depth + 1);
  }
}

std::vector<std::string> base_tables_of(const Expression& body) {
  std::vector<std::string> out;
  base_tables_into(body, out, 0);
  return out;
}

FromScope build_from_scope(const ast::Select& select, TableLists& derived_sources);

// For FROM orders o JOIN (SELECT id FROM raw r) d, the scope gets orders -> orders, o -> orders, d
// -> the subquery marker and raw -> raw, while derived_sources gets d -> [raw]. The inner alias r
// stays hidden. Entries are overwritten on a repeated name, so several unnamed derived tables
// share one entry and the last one stays.
void register_from_item(const Expression& item, FromScope& scope, TableLists& derived_sources) {
  if (const auto named = named_table_of(item)) {
    scope.insert_or_assign(named->first, named->first);
    if (named->second) scope.insert_or_assign(*named->second, named->first);
    return;
  }
  const auto derived = derived_of(item);
  if (!derived) return;
  const std::string alias = derived->alias.value_or(std::string(kUnnamedDerived));
  derived_sources.insert_or_assign(alias, base_tables_of(*derived->body));
  scope.insert_or_assign(alias, std::string(kSubqueryMarker));
  // The tables an aliased derived SELECT reads can be named from the enclosing SELECT.
  if (!derived->alias || !derived->body->is(Kind::Select)) return;
  TableLists inner_derived;
  const FromScope inner = build_from_scope(derived->body->get<Kind::Select>(), inner_derived);
  for (auto& [name, tables] : inner_derived)
    derived_sources.insert_or_assign(name, std::move(tables));
  // Entries that stand for nested derived tables are left out: the marker is not a table, and
  // their table lists were already moved to derived_sources above.
  for (const auto& [name, table] : inner)
    if (!table.starts_with(kSubqueryMarker)) scope.insert_or_assign(table, table);
}

FromScope build_from_scope(const ast::Select& select, TableLists& derived_sources) {
  FromScope scope;
  each_from_item(select,
                 [&](const Expression& item) { register_from_item(item, scope, derived_sources); });
  return scope;
}

// For a set operation the scope is that of its leftmost SELECT. A body without one gives an empty
// scope, which later lookups treat as knowing no names.
FromScope scope_of_body(const Expression& body, TableLists& derived_sources) {
  const ast::Select* select = left_select(body);
  return select ? build_from_scope(*select, derived_sources) : FromScope{};
}

// The name a SELECT item is matched by: its alias, or the column it names.
std::optional<std::string> item_name(const Expression& item) {
  if (!item) return std::nullopt;
  if (item.is(Kind::Alias)) return item.get<Kind::Alias>().alias.name;
  if (item.is(Kind::Column)) return item.get<Kind::Column>().name.name;
  if (item.is(Kind::Identifier)) return item.get<Kind::Identifier>().name;
  return std::nullopt;
}

// The item must not be empty. Callers get that from item_name, which returns nothing for an empty
// item.
const Expression& item_value(const Expression& item) {
  return item.is(Kind::Alias) ? item.get<Kind::Alias>().this_ : item;
}

// The body's output names, unchanged in case; "*" for a bare star.
std::vector<std::string> output_names_of(const Expression& body) {
  // The "*" entry tells column_in_body that the body may supply a column it does not name. A
  // qualified star adds no entry.
  std::vector<std::string> names;
  if (const ast::Select* select = left_select(body))
    for (const Expression& item : select->expressions) {
      if (item && item.is(Kind::Star) && !item.get<Kind::Star>().table)
        names.emplace_back("*");
      else if (auto name = item_name(item))
        names.push_back(std::move(*name));
    }
  return names;
}

// An exact match wins over one that differs in case; failing that, the first entry in map order
// that matches without regard to ASCII case is taken. The caller must compare the result with
// end().
template <class Map>
auto find_ascii(const Map& map, std::string_view name) {
  auto it = map.find(name);
  if (it != map.end()) return it;
  return std::find_if(map.begin(), map.end(),
                      [&](const auto& entry) { return ascii_iequal(entry.first, name); });
}

// The walk keeps its own stack: operator chains nest as deep as the text is long.
void collect_mentions(const Expression& root, bool window_parts, std::vector<ColumnMention>& out) {
  std::vector<const Expression*> pending{&root};
  std::vector<const Expression*> children;
  // Children are gathered first and pushed in reverse, so the stack pops them in the order
  // each_child gave them: for a + b, b is pushed before a and a is reported first. The skipped
  // child is compared by address, and null skips nothing.
  const auto push_children = [&](const Expression& e, const Expression* skipped) {
    children.clear();
    each_child(e, [&](const Expression& child) {
      if (&child != skipped) children.push_back(&child);
    });
    pending.insert(pending.end(), children.rbegin(), children.rend());
  };
  while (!pending.empty()) {
    const Expression& e = *pending.back();
    pending.pop_back();
    if (!e) continue;
    switch (e.kind()) {
      case Kind::Column: {
        const auto& column = e.get<Kind::Column>();
        out.push_back(
            {column.name.name, column.table ? std::optional(column.table->name) : std::nullopt});
        break;
      }
      // Nested queries are not entered, since their columns resolve against their own FROM. This
      // holds for the root too: passing a SELECT yields no mentions.
      case Kind::Select:
      case Kind::Union:
      case Kind::Intersect:
      case Kind::Except:
      case Kind::Subquery:
      case Kind::SetOperation:
      case Kind::Exists:
      case Kind::Star: break;
      case Kind::In: {  // of x IN (subquery) only x
        const auto& in = e.get<Kind::In>();
        for (auto it = in.expressions.rbegin(); it != in.expressions.rend(); ++it)
          pending.push_back(&*it);
        pending.push_back(&in.this_);
        break;
      }
      case Kind::Function: push_children(e, date_part_argument(e.get<Kind::Function>())); break;
      case Kind::WindowFunction:
        // Without window_parts just the function under the window is followed, so columns that
        // appear only in its PARTITION BY or ORDER BY are not reported.
        if (!window_parts) {
          pending.push_back(&e.get<Kind::WindowFunction>().this_);
          break;
        }
        push_children(e, nullptr);
        break;
      default: push_children(e, nullptr); break;
    }
  }
}

}  // namespace

std::vector<ColumnMention> collect_column_mentions(const Expression& e, bool window_parts) {
  std::vector<ColumnMention> out;
  collect_mentions(e, window_parts, out);
  return out;
}

// The steps build on each other: the CTE names and the raw table lists of every CTE must be in
// place before the rewriting loop, which looks lists up with at(). A null or empty query gives an
// empty scope.
QueryScope query_scope_of(const Expression* query) {
  QueryScope scope;
  if (!query || !*query) return scope;
  const auto& ctes = ctes_of(*query);
  for (const ast::Cte& cte : ctes) scope.cte_names.push_back(cte.alias.name);
  const auto is_cte = [&](const std::string& name) {
    return std::find(scope.cte_names.begin(), scope.cte_names.end(), name) != scope.cte_names.end();
  };
  for (const ast::Cte& cte : ctes)
    scope.cte_tables.insert_or_assign(cte.alias.name, base_tables_of(cte.this_));
  // A CTE reading another stands for the tables that one reads (as far as already rewritten).
  for (const ast::Cte& cte : ctes) {
    std::vector<std::string> rewritten;
    for (const std::string& table : scope.cte_tables.at(cte.alias.name)) {
      if (is_cte(table)) {
        // This reads the list as it stands now. With a reading orders and b reading a, a is
        // already [orders], so b becomes [orders]. If a CTE reads one declared later, a CTE name
        // can remain in its list, and through_cte_at follows it at lookup time. A CTE reading
        // itself keeps its own name. The reference stays valid because the map is changed after
        // the inner loop.
        const auto& read = scope.cte_tables.at(table);
        rewritten.insert(rewritten.end(), read.begin(), read.end());
      } else {
        rewritten.push_back(table);
      }
    }
    std::sort(rewritten.begin(), rewritten.end());
    rewritten.erase(std::unique(rewritten.begin(), rewritten.end()), rewritten.end());
    scope.cte_tables.insert_or_assign(cte.alias.name, std::move(rewritten));
  }
  scope.from_aliases = scope_of_body(*query, scope.derived_sources);
  for (const ast::Cte& cte : ctes) {
    TableLists derived;
    scope.cte_scopes.insert_or_assign(cte.alias.name, scope_of_body(cte.this_, derived));
    // Derived tables of all CTE bodies share one map with those of the main query. For a repeated
    // alias the list merged last replaces the earlier one.
    for (auto& [name, tables] : derived)
      scope.derived_sources.insert_or_assign(name, std::move(tables));
  }
  // Parentheses are removed first so that a wrapped UNION is still recognised as a set operation.
  // The left branch is kept apart because the scope above describes its leftmost SELECT.
  const Expression* body = query;
  while (const Expression* inner = parenthesised_body(*body)) body = inner;
  if (const Expression* left = set_operands(*body).first) {
    scope.is_set_operation = true;
    scope.left_branch_tables = base_tables_of(*left);
  }
  return scope;
}

StatementSearch::StatementSearch(const std::vector<Expression>& statements, const Expression* query,
                                 const QueryScope& scope, const KnownTables& tables,
                                 SqlDialect dialect)
    : statements_(statements), query_(query), scope_(scope), tables_(tables), dialect_(dialect) {}

// A table the catalog does not know keeps the text it was given, so a key comes back in either
// case.
std::string StatementSearch::catalog_key(std::string_view table, std::string_view column) const {
  const auto known = find_known_table_name(tables_, table);
  return qualified_column_key(known ? std::string_view(*known) : table, column, dialect_);
}

// An unqualified name is tried on the real tables in scope and then on the whole catalog. The
// candidates form a sorted set, so if customers and orders both list id, customers wins whatever
// the FROM order. A qualified name goes through its scope entry, which may lead into a derived
// table or a CTE.
KeyList StatementSearch::resolve_in_scope(const ColumnMention& mention, const FromScope& scope,
                                          bool strict) {
  if (!mention.qualifier) {
    std::set<std::string_view> candidates;
    for (const auto& [name, table] : scope)
      if (table != kSubqueryMarker && std::find(scope_.cte_names.begin(), scope_.cte_names.end(),
                                                table) == scope_.cte_names.end())
        candidates.insert(table);
    for (std::string_view candidate : candidates)
      if (table_has_column(tables_, candidate, mention.name))
        return {qualified_column_key(candidate, mention.name, dialect_)};
    for (const auto& [path, columns] : tables_)
      if (table_has_column(tables_, path, mention.name))
        return {qualified_column_key(path, mention.name, dialect_)};
    return {};
  }
  const std::string& qualifier = *mention.qualifier;
  const auto entry = scope.find(qualifier);
  // Strict refuses a qualifier the scope does not hold. Otherwise the qualifier itself is taken as
  // the table name, and the final return builds a key for it without asking the catalog whether
  // the column exists.
  if (entry == scope.end() && strict) return {};
  const std::string& table = entry == scope.end() ? qualifier : entry->second;
  if (table == kSubqueryMarker) return through_derived(qualifier, mention.name);
  if (std::find(scope_.cte_names.begin(), scope_.cte_names.end(), table) != scope_.cte_names.end())
    return through_cte(table, mention.name);
  return {qualified_column_key(table, mention.name, dialect_)};
}

KeyList StatementSearch::through_cte(std::string_view cte, std::string_view column) {
  return through_cte_at(cte, column, 0);
}

KeyList StatementSearch::through_cte_at(std::string_view cte, std::string_view column,
                                        unsigned depth) {
  if (depth > kMaxCteDepth) return {};
  auto list = scope_.cte_tables.find(cte);
  if (list == scope_.cte_tables.end())
    list = std::find_if(scope_.cte_tables.begin(), scope_.cte_tables.end(),
                        [&](const auto& entry) { return lower_equal(entry.first, cte); });
  if (list == scope_.cte_tables.end()) return {};
  // CTEs reading each other in a ring: a name that found nothing at some depth finds nothing
  // deeper either.
  const std::string memo = list->first + '\0' + std::string(column);
  // A recorded miss at depth 3 settles lookups at 3 and deeper, but not one at depth 1, which has
  // more levels left to try. The zero byte in the memo keeps name pairs apart: "ab" with "c" does
  // not collide with "a" with "bc".
  if (const auto miss = cte_misses_.find(memo); miss != cte_misses_.end() && miss->second <= depth)
    return {};
  const std::vector<std::string>& tables = list->second;
  // Two passes: every table of the list is checked in the catalog before any CTE name is followed,
  // so a direct hit wins over one found through another CTE.
  for (const std::string& table : tables)
    if (table_has_column(tables_, table, column)) return {catalog_key(table, column)};
  for (const std::string& table : tables)
    if (find_ascii(scope_.cte_tables, table) != scope_.cte_tables.end())
      if (KeyList found = through_cte_at(table, column, depth + 1); !found.empty()) return found;
  // With a and b reading each other, the calls run from a at 0 to a at 10, and b at 11 stops at
  // the limit. While they return, a is first recorded with 10 and b with 9; min then lowers them
  // step by step to 0 and 1.
  auto [miss, inserted] = cte_misses_.try_emplace(memo, depth);
  miss->second = std::min(miss->second, depth);
  return {};
}

KeyList StatementSearch::through_derived(std::string_view alias, std::string_view column) {
  return through_derived_at(alias, column, 0);
}

KeyList StatementSearch::through_derived_at(std::string_view alias, std::string_view column,
                                            unsigned depth) {
  if (depth > kMaxDerivedDepth) return {};
  const auto list = find_ascii(scope_.derived_sources, alias);
  if (list == scope_.derived_sources.end()) return {};
  const std::string memo = list->first + '\0' + std::string(column);
  if (const auto miss = derived_misses_.find(memo);
      miss != derived_misses_.end() && miss->second <= depth)
    return {};
  // Unlike the CTE lookup this is a single pass: each table is checked in the catalog and then
  // followed as a derived table before the next one is looked at, so list order decides.
  for (const std::string& table : list->second) {
    if (table_has_column(tables_, table, column)) return {catalog_key(table, column)};
    if (find_ascii(scope_.derived_sources, table) != scope_.derived_sources.end())
      if (KeyList found = through_derived_at(table, column, depth + 1); !found.empty())
        return found;
  }
  auto [miss, inserted] = derived_misses_.try_emplace(memo, depth);
  miss->second = std::min(miss->second, depth);
  return {};
}

// Reads the item that defines the column instead of matching table lists. The first item of that
// name settles the answer, even when it mentions no columns and the list is empty; keys may
// repeat. Its own derived lists are dropped, because through_derived reads those in scope_.
KeyList StatementSearch::cte_column(std::string_view cte, std::string_view column) {
  if (!query_) return {};
  for (const ast::Cte& definition : ctes_of(*query_)) {
    if (!lower_equal(definition.alias.name, cte)) continue;
    const ast::Select* select = left_select(definition.this_);
    if (!select) continue;
    TableLists dropped;
    const FromScope scope = scope_of_body(definition.this_, dropped);
    for (const Expression& item : select->expressions) {
      const auto name = item_name(item);
      if (!name || !lower_equal(*name, column)) continue;
      KeyList keys;
      for (const ColumnMention& mention : collect_column_mentions(item_value(item), true))
        for (std::string& key : resolve_in_scope(mention, scope, /*strict=*/false))
          keys.push_back(std::move(key));
      return keys;
    }
  }
  return {};
}

// Plain queries and the query of an INSERT are searched; other statements are passed over. The
// pointers refer into statements_, which must not change while they are in use.
std::vector<const Expression*> StatementSearch::counted_queries() const {
  std::vector<const Expression*> queries;
  for (const Expression& statement : statements_) {
    if (is_query(statement))
      queries.push_back(&statement);
    else if (statement && statement.is(Kind::Insert) && statement.get<Kind::Insert>().query)
      queries.push_back(&*statement.get<Kind::Insert>().query);
  }
  return queries;
}

// The optional separates two outcomes: no value means the source is not declared there and the
// search goes on, while an empty list means it was found without usable columns and the search
// ends. Each query's main body is asked before its CTEs.
KeyList StatementSearch::in_statement_sources(std::string_view source, std::string_view column) {
  for (const Expression* query : counted_queries()) {
    if (auto decided = statement_source_in_body(*query, source, column, 0)) return *decided;
    for (const ast::Cte& cte : ctes_of(*query))
      if (auto decided = statement_source_in_body(cte.this_, source, column, 0)) return *decided;
  }
  return {};
}

std::optional<KeyList> StatementSearch::statement_source_in_body(const Expression& body,
                                                                 std::string_view source,
                                                                 std::string_view column,
                                                                 unsigned depth) {
  if (!body || depth > kMaxWalkDepth) return std::nullopt;
  if (const Expression* inner = parenthesised_body(body))
    return statement_source_in_body(*inner, source, column, depth + 1);
  if (body.is(Kind::Select)) {
    std::optional<KeyList> decided;
    each_from_item(body.get<Kind::Select>(), [&](const Expression& item) {
      if (!decided) decided = statement_source_in_item(item, source, column, depth);
    });
    return decided;
  }
  if (const auto [left, right] = set_operands(body); left) {
    if (auto decided = statement_source_in_body(*left, source, column, depth + 1)) return decided;
    return statement_source_in_body(*right, source, column, depth + 1);
  }
  return std::nullopt;
}

std::optional<KeyList> StatementSearch::statement_source_in_item(const Expression& item,
                                                                 std::string_view source,
                                                                 std::string_view column,
                                                                 unsigned depth) {
  const auto derived = derived_of(item);
  if (!derived) return std::nullopt;
  // A derived table under another alias, or without one, is searched inside for the source.
  if (!derived->alias || !lower_equal(*derived->alias, source))
    return statement_source_in_body(*derived->body, source, column, depth + 1);
  const ast::Select* select = left_select(*derived->body);
  if (!select) return KeyList{};
  TableLists dropped;
  const FromScope scope = scope_of_body(*derived->body, dropped);
  for (const Expression& entry : select->expressions) {
    const auto name = item_name(entry);
    if (!name || !lower_equal(*name, column)) continue;
    KeyList keys;
    // Taken by value because the qualifier is rewritten. With o standing for orders and the
    // catalog holding sales.orders, o becomes orders through the scope and then sales.orders
    // through the forgiving name lookup.
    for (ColumnMention mention : collect_column_mentions(item_value(entry), true)) {
      // Qualifiers move onto the catalog's own name of the table they stand for.
      if (mention.qualifier) {
        if (auto known = find_known_table_name(tables_, *mention.qualifier)) {
          mention.qualifier = std::move(*known);
        } else {
          const auto found = scope.find(*mention.qualifier);
          const std::string& table = found == scope.end() ? *mention.qualifier : found->second;
          if (table != kSubqueryMarker)
            if (auto known_table = find_known_table_name(tables_, table))
              mention.qualifier = std::move(*known_table);
        }
      }
      // The lookup must not be strict: a rewritten qualifier such as sales.orders need not be a
      // name in this scope, and strict mode would drop it.
      for (std::string& key : resolve_in_scope(mention, scope, /*strict=*/false))
        keys.push_back(std::move(key));
    }
    // An item of the right name without keys does not settle the answer; a later item of the same
    // name may still supply them.
    if (!keys.empty()) return keys;
  }
  return KeyList{};
}

// CTE bodies are asked before the main body, so the definition nearest to the base tables is
// preferred. The first non-empty answer wins across all statements.
KeyList StatementSearch::column_in_statements(std::string_view column) {
  for (const Expression* query : counted_queries()) {
    for (const ast::Cte& cte : ctes_of(*query))
      if (KeyList found = column_in_body(cte.this_, column, 0); !found.empty()) return found;
    if (KeyList found = column_in_body(*query, column, 0); !found.empty()) return found;
  }
  return {};
}

KeyList StatementSearch::table_column_in_statements(std::string_view table,
                                                    std::string_view column) {
  for (const Expression* query : counted_queries()) {
    const auto& ctes = ctes_of(*query);
    const auto cte = std::find_if(ctes.begin(), ctes.end(), [&](const ast::Cte& c) {
      return ascii_iequal(c.alias.name, table);
    });
    // A matching CTE ends the search even with an empty answer, so later statements are not asked.
    // A derived table that yields nothing lets the loop go on.
    if (cte != ctes.end()) return column_in_body(cte->this_, column, 0);
    if (KeyList found = in_derived_tables(*query, table, column); !found.empty()) return found;
  }
  return {};
}

KeyList StatementSearch::in_derived_tables(const Expression& body, std::string_view table,
                                           std::string_view column) {
  const Expression* at = &body;
  for (unsigned depth = 0; *at && depth < kMaxBodyDepth; ++depth) {
    if (const Expression* inner = parenthesised_body(*at)) {
      // Unwrapping a parenthesis can bring a WITH list into view that the caller could not see, so
      // its CTEs are checked before stepping inside.
      for (const ast::Cte& cte : ctes_of(*inner))
        if (ascii_iequal(cte.alias.name, table)) return column_in_body(cte.this_, column, 0);
      at = inner;
      continue;
    }
    if (at->is(Kind::Select)) {
      // An alias match stores its answer even when empty, which stops the remaining items from
      // being tried. Items that do not match store an answer only if something was found inside
      // them.
      std::optional<KeyList> answer;
      each_from_item(at->get<Kind::Select>(), [&](const Expression& item) {
        if (answer) return;
        const auto derived = derived_of(item);
        if (!derived) return;
        if (derived->alias && lower_equal(*derived->alias, table)) {
          answer = column_in_body(*derived->body, column, 0);
        } else if (KeyList found = in_derived_tables(*derived->body, table, column);
                   !found.empty()) {
          answer = std::move(found);
        }
      });
      return answer.value_or(KeyList{});
    }
    if (const auto [left, right] = set_operands(*at); left) {
      if (KeyList found = in_derived_tables(*left, table, column); !found.empty()) return found;
      return in_derived_tables(*right, table, column);
    }
    return {};
  }
  return {};
}

// Tries sources in a fixed order for a SELECT: catalog tables in scope, then the SELECT items,
// then the bodies of its derived tables. Each nested body costs one level, and at level 11 the
// search gives up with an empty list.
KeyList StatementSearch::column_in_body(const Expression& body, std::string_view column,
                                        unsigned depth) {
  if (!body || depth >= kMaxBodyDepth) return {};
  if (body.is(Kind::Select)) {
    const auto& select = body.get<Kind::Select>();
    TableLists dropped;
    const FromScope scope = build_from_scope(select, dropped);
    // A table in scope that lists the column wins, even over an item of the same name.
    for (const auto& [name, table] : scope) {
      if (table == kSubqueryMarker) continue;
      if (const auto known = find_known_table_name(tables_, table);
          known && table_has_column(tables_, *known, column))
        return {qualified_column_key(*known, column, dialect_)};
    }
    for (const Expression& item : select.expressions) {
      if (!item) continue;
      if (item.is(Kind::Star)) {
        const auto& star = item.get<Kind::Star>();
        if (!star.table) continue;
        const auto entry = find_ascii(scope, star.table->name);
        if (entry == scope.end() || entry->second == kSubqueryMarker) continue;
        if (const auto known = find_known_table_name(tables_, entry->second);
            known && table_has_column(tables_, *known, column))
          return {qualified_column_key(*known, column, dialect_)};
        continue;
      }
      const auto name = item_name(item);
      if (!name || !ascii_iequal(*name, column)) continue;
      // An item of the right name whose columns lead nowhere does not end the search; later items
      // and then the derived tables still get their turn.
      if (KeyList found = select_item_sources(item_value(item), scope, select, depth);
          !found.empty())
        return found;
    }
    KeyList answer;
    each_from_item(select, [&](const Expression& item) {
      if (!answer.empty()) return;
      if (const auto derived = derived_of(item))
        answer = column_in_body(*derived->body, column, depth + 1);
    });
    return answer;
  }
  if (const Expression* inner = parenthesised_body(body)) {
    for (const ast::Cte& cte : ctes_of(*inner)) {
      // A CTE is entered when it outputs the column by name or has a bare star, which could carry
      // any column. Others are skipped so that a name used merely inside them is not mistaken for
      // their output.
      const auto names = output_names_of(cte.this_);
      if (std::none_of(names.begin(), names.end(), [&](const std::string& name) {
            return name == "*" || ascii_iequal(name, column);
          }))
        continue;
      if (KeyList found = column_in_body(cte.this_, column, depth + 1); !found.empty())
        return found;
    }
    return column_in_body(*inner, column, depth + 1);
  }
  if (const auto [left, right] = set_operands(body); left) {
    // The right operand is a fallback: its sources are not merged with those of the left.
    if (KeyList found = column_in_body(*left, column, depth + 1); !found.empty()) return found;
    return column_in_body(*right, column, depth + 1);
  }
  return {};
}

// Adds up the sources of every column the expression mentions, duplicates kept. For a + b with a
// listed by orders and b by items, both keys are returned. A mention that cannot be traced adds
// nothing and does not disturb the others.
KeyList StatementSearch::select_item_sources(const Expression& e, const FromScope& scope,
                                             const ast::Select& select, unsigned depth) {
  KeyList keys;
  const auto add = [&](KeyList found) {
    for (std::string& key : found) keys.push_back(std::move(key));
  };
  for (const ColumnMention& mention : collect_column_mentions(e, true)) {
    if (!mention.qualifier) {
      // The first scope entry in name order whose catalog table lists the column is used. Derived
      // tables are entered only when there is none.
      const auto direct = std::find_if(scope.begin(), scope.end(), [&](const auto& entry) {
        if (entry.second == kSubqueryMarker) return false;
        const auto known = find_known_table_name(tables_, entry.second);
        return known && table_has_column(tables_, *known, mention.name);
      });
      if (direct != scope.end()) {
        add({catalog_key(direct->second, mention.name)});
        continue;
      }
      bool done = false;
      each_from_item(select, [&](const Expression& item) {
        if (done) return;
        if (const auto derived = derived_of(item))
          if (KeyList found = column_in_body(*derived->body, mention.name, depth + 1);
              !found.empty()) {
            add(std::move(found));
            done = true;
          }
      });
      continue;
    }
    const auto entry = find_ascii(scope, *mention.qualifier);
    // A qualifier outside the scope is taken as a table name. Unlike resolve_in_scope, the branch
    // below adds a key only if the catalog lists the column for that table.
    const std::string& table = entry == scope.end() ? *mention.qualifier : entry->second;
    if (table == kSubqueryMarker) {
      each_from_item(select, [&](const Expression& item) {
        const auto derived = derived_of(item);
        if (derived && derived->alias && lower_equal(*derived->alias, *mention.qualifier))
          add(column_in_body(*derived->body, mention.name, depth + 1));
      });
    } else if (const auto known = find_known_table_name(tables_, table);
               known && table_has_column(tables_, *known, mention.name)) {
      add({qualified_column_key(*known, mention.name, dialect_)});
    }
  }
  return keys;
}

}  // namespace quenlith::lineage
