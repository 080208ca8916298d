/*
 * Resolves one output column into a tree whose inner nodes are the projections it passes through
 * and whose leaves are where the trail ends. A lookup finds the projection by name or position,
 * collects the columns its value is computed from, and follows each into the CTE, derived table or
 * scalar subquery behind it by calling itself on that scope. Depth travels down with the calls,
 * while the count of resolutions is shared by the whole tree. An inner lookup that fails becomes a
 * leaf or a dropped child, so the entry function checks the count once more at the end. Nodes
 * point into the scope tree, which must outlive them.
 */
#include "lineage/resolve.h"

#include <fmt/format.h>

#include <algorithm>

#include "ast/clauses.h"
#include "ast/query.h"
#include "lineage/columns.h"

namespace tessoran::column_lineage {
namespace {

using ast::Expression;
using ast::Kind;

// The scope's query, or the CTE's body when the scope belongs to a CTE.
const Expression& body_of(const Scope& scope) {
  // An empty query is returned as it is, so callers test the result before asking for its kind.
  const Expression& q = *scope.query;
  return q && q.is(Kind::Cte) ? q.get<Kind::Cte>().this_ : q;
}

// Stands in for a table when a column's qualifier matches no source of the scope.
Expression bare_table(const std::string& name) {
  return Expression::make<Kind::Table>(ast::TableRef{.name = ast::Identifier::new_(name)});
}

Expression bare_star() { return Expression::make<Kind::Star>(ast::Star{}); }

// Without a table the column stays unqualified.
Expression column_expression(const std::string& name, const std::optional<std::string>& table) {
  ast::Column column{.name = ast::Identifier::new_(name)};
  if (table) column.table = ast::Identifier::new_(*table);
  return Expression::make<Kind::Column>(std::move(column));
}

// A leaf over a made-up expression and a source of the scope tree (or a made-up one).
LineageTreeNode leaf(std::string name, Expression expression, const Expression* source,
                     Expression made_source = Expression()) {
  // The node owns what was made up for it, whereas `source` only points into the scope tree and
  // may be null when a made source is given.
  LineageTreeNode node{.name = std::move(name), .source = source};
  node.made_expression = std::move(expression);
  node.made_source = std::move(made_source);
  return node;
}

// The map holds positions in `cte_children`; the pointer returned is into the scope itself.
const Scope* own_cte_named(const Scope& scope, const std::string& name) {
  auto found = scope.cte_child_named.find(name);
  return found == scope.cte_child_named.end() ? nullptr : &scope.cte_children[found->second];
}

// The derived-table scope of the source registered under `name`, when it is a subquery.
const Scope* derived_scope(const Scope& scope, const ScopeSource& source) {
  if (!source.is_query || !source.expression->is(Kind::Subquery)) return nullptr;
  // The key is the address of the query inside the subquery, so the lookup works only with the
  // very expression the scope was built from, not with a copy.
  auto found = scope.derived_child_of.find(&source.expression->get<Kind::Subquery>().this_);
  return found == scope.derived_child_of.end() ? nullptr : &scope.derived_children[found->second];
}

// The CTE or derived table a source name of this scope stands for.
const Scope* lineage_find_cte(const Scope& scope, const std::string& name) {
  // A name that reads a CTE is not looked up among the sources afterwards: if the CTE belongs to
  // an outer scope, the answer here is null.
  if (scope.sees_cte(name)) return own_cte_named(scope, name);
  auto found = scope.source_map.find(name);
  if (found == scope.source_map.end()) return nullptr;
  return derived_scope(scope, found->second);
}

// The CTE a name stands for: one of this scope's own, one visible from outside, or the derived
// table registered under it.
const Scope* lineage_find_cte_by_name(const VisibleCtes* visible, const Scope& scope,
                                      const std::string& name) {
  // The search goes from the inside out, so a CTE hides one of the same name further out.
  if (const Scope* own = own_cte_named(scope, name)) return own;
  for (const VisibleCtes* v = visible; v; v = v->outer)
    if (const Scope* outer = own_cte_named(*v->scope, name)) return outer;
  auto found = scope.source_map.find(name);
  if (found == scope.source_map.end()) return nullptr;
  return derived_scope(scope, found->second);
}

// The output names of a query when a star over it can be resolved name by name.
std::vector<std::string> expandable_names(const Scope& scope) {
  std::vector<std::string> names = lineage_select_column_names(*scope.query);
  // One inner star makes the list incomplete, so {"id", "*"} becomes empty, and callers take empty
  // to mean that the star stays a leaf.
  if (std::find(names.begin(), names.end(), "*") != names.end()) names.clear();
  return names;
}

// One resolver serves one output column; its methods call each other recursively and share the
// count of resolutions.
class Resolver {
 public:
  explicit Resolver(bool value_columns_only) : value_columns_only_(value_columns_only) {}

  // Set once the resolutions of this column exceed their limit; every later one fails too.
  bool exhausted() const { return resolutions_ > kMaxLineageResolutions; }
  static SqlError too_large() {
    return SqlError::parse(
        fmt::format("Column lineage too large: more than {} resolutions", kMaxLineageResolutions));
  }

  // Builds the node for one projection of `scope`. `passed` lists the CTEs visible from outside,
  // innermost first, and may be null.
  Result<LineageTreeNode> column(const LineageColumnRef& ref, const Scope& scope,
                                 const VisibleCtes* passed, std::size_t depth) {
    if (depth > kMaxLineageDepth)
      return std::unexpected(SqlError::parse("Column lineage recursion depth exceeded"));
    // The count is never lowered, so once the limit is crossed each further call fails at once and
    // the recursion unwinds quickly.
    if (++resolutions_ > kMaxLineageResolutions) return std::unexpected(too_large());
    const VisibleCtes frame{&scope, passed};
    // The frame lives on this call's stack and is linked in only when the scope has CTEs of its
    // own. Nested calls may follow the pointer, but nothing may keep it after this call returns.
    const VisibleCtes* visible = scope.cte_children.empty() ? passed : &frame;

    const Expression& query = body_of(scope);
    if (is_set_operation(query)) return set_operation(ref, scope, query, passed, depth);
    if (!query || !query.is(Kind::Select))
      return std::unexpected(SqlError::parse("Expected SELECT expression for column lookup"));
    const auto& projections = query.get<Kind::Select>().expressions;

    const Expression* projection = nullptr;
    std::string name;
    if (const auto* wanted = std::get_if<std::string>(&ref.which)) {
      auto found = scope.projection_named.find(*wanted);
      if (found == scope.projection_named.end())
        return std::unexpected(
            SqlError::parse(fmt::format("Cannot find column '{}' in query", *wanted)));
      projection = &projections[found->second];
      name = *wanted;
    } else {
      const std::size_t i = std::get<std::size_t>(ref.which);
      if (i >= projections.size())
        return std::unexpected(SqlError::parse(fmt::format("Column index {} out of range", i)));
      projection = &projections[i];
      // "?" is only a placeholder for display; a caller that knows a better name puts it in
      // afterwards.
      name = lineage_output_name(*projection).value_or("?");
    }

    // The enclosing query is the node's source; `unqualified` passes it on to the leaves it cannot
    // tie to a table.
    LineageTreeNode node{.name = std::move(name), .expression = projection, .source = &query};
    if (*projection && projection->is(Kind::Star)) {
      expand_star(node, scope, visible, depth);
      return node;
    }
    // Scalar subqueries first, each through the child scope made for it.
    for (const NestedQuery& nested : lineage_nested_queries(*projection)) {
      // The queries of IN and EXISTS decide a condition and supply no value, so they add no
      // children.
      if (!nested.scalar) continue;
      auto child = scope.subquery_child_of.find(nested.query);
      if (child == scope.subquery_child_of.end()) continue;
      // A scalar subquery yields a single column, hence position 0. If it cannot be resolved its
      // child is left out and the rest of the projection goes on.
      if (auto r = column(LineageColumnRef::index(0), scope.subquery_children[child->second],
                          visible, depth + 1))
        node.children.push_back(std::move(*r));
    }
    std::vector<ColumnReference> references;
    lineage_collect_columns(*projection, references, value_columns_only_);
    // Repeated references are kept, so `a + a` gets two children.
    for (const ColumnReference& reference : references) {
      if (reference.qualifier)
        qualified(node, scope, reference.qualifier->name, reference.name, visible, depth);
      else
        unqualified(node, scope, reference.name, visible, depth);
    }
    return node;
  }

 private:
  // Branches of a set operation match by position, so a name is first turned into a position: in
  // `SELECT a, b UNION SELECT c, d` the name b becomes 1 and leads to b and d.
  Result<LineageTreeNode> set_operation(const LineageColumnRef& ref, const Scope& scope,
                                        const Expression& query, const VisibleCtes* passed,
                                        std::size_t depth) {
    std::size_t position = 0;
    std::string name;
    if (const auto* wanted = std::get_if<std::string>(&ref.which)) {
      const Expression& leftmost = leftmost_query(query, false);
      if (!leftmost || !leftmost.is(Kind::Select))
        return std::unexpected(SqlError::parse("Expected SELECT or set operation"));
      auto found = scope.projection_named.find(*wanted);
      if (found == scope.projection_named.end())
        return std::unexpected(
            SqlError::parse(fmt::format("Cannot find column '{}' in set operation", *wanted)));
      position = found->second;
      name = *wanted;
    } else {
      position = std::get<std::size_t>(ref.which);
      name = fmt::format("_{}", position);
    }
    LineageTreeNode node{.name = std::move(name), .expression = &query, .source = &query};
    // A branch that fails, for example because it has fewer columns, is left out and its error
    // dropped. A branch that is a set operation itself comes back here through `column`.
    for (const Scope& branch : scope.branch_children)
      if (auto r = column(LineageColumnRef::index(position), branch, passed, depth + 1))
        node.children.push_back(std::move(*r));
    return node;
  }

  // Adds one child for each name that resolves; a name that fails is passed over.
  void resolve_names(LineageTreeNode& node, const Scope& in, const VisibleCtes* visible,
                     const std::vector<std::string>& names, std::size_t depth) {
    for (const std::string& n : names)
      if (auto r = column(LineageColumnRef::name(n), in, visible, depth + 1))
        node.children.push_back(std::move(*r));
  }

  // Each source of the scope is either replaced by its named columns or kept as one star leaf.
  // With a CTE `c` giving x and y next to a table `t`, the children are x, y and "t.*".
  void expand_star(LineageTreeNode& node, const Scope& scope, const VisibleCtes* visible,
                   std::size_t depth) {
    for (const auto& [key, source] : scope.source_map) {
      if (scope.sees_cte(key)) {
        // This lookup also searches the outer scopes, which `lineage_find_cte` below does not.
        if (const Scope* s = lineage_find_cte_by_name(visible, scope, key)) {
          if (auto names = expandable_names(*s); !names.empty()) {
            resolve_names(node, *s, visible, names, depth);
            continue;
          }
        }
      }
      if (source.is_query) {
        if (const Scope* s = lineage_find_cte(scope, key)) {
          if (auto names = expandable_names(*s); !names.empty()) {
            resolve_names(node, *s, visible, names, depth);
            continue;
          }
        }
      }
      // Reached for plain tables and for queries whose names cannot be listed in full.
      node.children.push_back(leaf(key + ".*", bare_star(), source.expression));
    }
  }

  // Tries the CTE of that name, then the derived table, and otherwise adds a leaf, so each call
  // adds exactly one child.
  void qualified(LineageTreeNode& node, const Scope& scope, const std::string& qualifier,
                 const std::string& column_name, const VisibleCtes* visible, std::size_t depth) {
    if (scope.sees_cte(qualifier)) {
      if (const Scope* s = lineage_find_cte_by_name(visible, scope, qualifier)) {
        // A failed lookup is not an error here: a column hidden behind a star in the CTE, for
        // instance, falls through to the leaf below.
        if (auto r = column(LineageColumnRef::name(column_name), *s, visible, depth + 1)) {
          node.children.push_back(std::move(*r));
          return;
        }
      }
    }
    // Exactly one of the two is filled: `source` for a name the scope knows, `made_source` for one
    // it does not.
    const Expression* source = nullptr;
    Expression made_source;
    if (auto found = scope.source_map.find(qualifier); found != scope.source_map.end()) {
      if (found->second.is_query) {
        if (const Scope* s = lineage_find_cte(scope, qualifier)) {
          if (auto r = column(LineageColumnRef::name(column_name), *s, visible, depth + 1)) {
            node.children.push_back(std::move(*r));
            return;
          }
        }
      }
      source = found->second.expression;
    } else {
      made_source = bare_table(qualifier);
    }
    node.children.push_back(leaf(qualifier + "." + column_name,
                                 column_expression(column_name, qualifier), source,
                                 std::move(made_source)));
  }

  void unqualified(LineageTreeNode& node, const Scope& scope, const std::string& column_name,
                   const VisibleCtes* visible, std::size_t depth) {
    // With a single FROM item an unqualified column can only come from it, so `SELECT total FROM
    // orders` is resolved as `orders.total`.
    if (scope.items == 1)
      return qualified(node, scope, scope.item_key, column_name, visible, depth);
    // With several items, or none, the owner is unknown. The leaf then takes the enclosing query
    // as its source instead of a guessed table.
    node.children.push_back(
        leaf(column_name, column_expression(column_name, std::nullopt), node.source));
  }

  bool value_columns_only_;
  // Counts the calls of `column` over the whole tree, across all scopes and branches.
  std::size_t resolutions_ = 0;
};

}  // namespace

// The fresh resolver starts the count at zero, so the limit applies to each output column
// separately.
Result<LineageTreeNode> lineage_resolve_column(const LineageColumnRef& column, const Scope& scope,
                                               const VisibleCtes* visible, std::size_t depth,
                                               bool value_columns_only) {
  Resolver resolver(value_columns_only);
  Result<LineageTreeNode> tree = resolver.column(column, scope, visible, depth);
  // Inner failures are swallowed on the way up, so a tree cut short by the limit would look
  // complete. This check turns it into an error.
  if (tree && resolver.exhausted()) return std::unexpected(Resolver::too_large());
  return tree;
}

}  // namespace tessoran::column_lineage
