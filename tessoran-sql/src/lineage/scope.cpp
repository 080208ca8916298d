/*
 * Turns a parsed statement into a tree of scopes that column lookups can use without walking the
 * syntax again. The statement is first moved into the tree's deque, then a builder descends
 * through CTEs, FROM and JOIN items, set-operation operands and nested queries, making a child
 * scope for each. Every scope is indexed once its children are in place. CTE visibility depends on
 * order, because a child records how many names its parent had registered when the child was made.
 */
#include "lineage/scope.h"

#include "ast/clauses.h"
#include "ast/ops.h"
#include "ast/query.h"
#include "lineage/columns.h"

namespace tessoran::column_lineage {

// Walks from this frame outwards, counting in each outer frame only the names registered before
// the inner one was made. In WITH a, b, c the frame for b is made after one registration, so it
// sees a (number 0) but neither itself (1) nor c (2).
bool CteNames::contains(const std::string& name) const {
  std::size_t seen = registrations;
  for (const CteNames* frame = this; frame; frame = frame->outer.get()) {
    auto found = frame->first_registration.find(name);
    if (found != frame->first_registration.end() && found->second < seen) return true;
    seen = frame->outer_registrations;
  }
  return false;
}

namespace {

using ast::Expression;
using ast::Kind;

// Indexes what the resolution looks up in a scope, once its children and sources are final.
void index_scope(Scope& scope) {
  // Each lookup uses try_emplace, so the first child or projection under a key wins. Positions are
  // stored rather than pointers, so they stay right when a Scope is moved.
  for (std::size_t i = 0; i < scope.cte_children.size(); ++i)
    scope.cte_child_named.try_emplace(scope.cte_children[i].query->get<Kind::Cte>().alias.name, i);
  for (std::size_t i = 0; i < scope.subquery_children.size(); ++i)
    scope.subquery_child_of.try_emplace(scope.subquery_children[i].query, i);
  for (std::size_t i = 0; i < scope.derived_children.size(); ++i)
    scope.derived_child_of.try_emplace(scope.derived_children[i].query, i);
  for (const auto& [key, source] : scope.source_map) {
    // A FROM item with the same key as a CTE has already replaced it in the map, so WITH a ...
    // FROM a counts one item here.
    if (source.expression->is(Kind::Cte)) continue;
    ++scope.items;
    // With several items, which key remains depends on the map's iteration order, so it identifies
    // the source only when items is 1.
    scope.item_key = key;
  }
  const Expression& q = *scope.query;
  const Expression& leftmost =
      leftmost_query(q && q.is(Kind::Cte) ? q.get<Kind::Cte>().this_ : q, false);
  if (leftmost && leftmost.is(Kind::Select)) {
    const auto& projections = leftmost.get<Kind::Select>().expressions;
    for (std::size_t i = 0; i < projections.size(); ++i)
      if (auto name = lineage_output_name(projections[i]))
        scope.projection_named.try_emplace(std::move(*name), i);
  }
}

class ScopeBuilder {
 public:
  explicit ScopeBuilder(ScopeTree& tree) : tree_(tree) {}

  void walk(const Expression& query, Scope& scope) {
    // Once the flag is set every later walk returns at once, so the remaining scopes are created
    // but stay empty.
    if (tree_.too_deep) return;
    if (guard_.exceeded(depth_)) {
      tree_.too_deep = true;
      return;
    }
    ++depth_;
    walk_query(query, scope);
    --depth_;
  }

 private:
  void walk_query(const Expression& query, Scope& scope) {
    switch (query.kind()) {
      case Kind::Select: return walk_select(query.get<Kind::Select>(), scope);
      case Kind::Union:
      case Kind::Intersect:
      case Kind::Except: return walk_branches(query, scope);
      default: return;
    }
  }

  static Scope new_child(const Scope& parent, const Expression& query) {
    Scope child;
    child.query = &query;
    child.cte_names->outer = parent.cte_names;
    child.cte_names->outer_registrations = parent.cte_names->registrations;
    return child;
  }

  // A child scope for `query`, filled from it.
  Scope child_for(const Scope& parent, const Expression& query) {
    Scope child = new_child(parent, query);
    if (query) walk(query, child);
    index_scope(child);
    return child;
  }

  void walk_select(const ast::Select& select, Scope& scope) {
    if (select.with) {
      for (const ast::Cte& cte : select.with->ctes) {
        // The CTE's scope and its registration share one Cte node holding a copy of the CTE.
        const Expression& node =
            tree_.owned.emplace_back(Expression::make<Kind::Cte>(ast::Cte(cte)));
        // The body is walked before its own name is registered, so it sees just the CTEs listed
        // earlier.
        Scope child = child_for(scope, node.get<Kind::Cte>().this_);
        // Replaced after the walk, because index_scope on the parent reads the alias from a Cte
        // node.
        child.query = &node;
        register_cte(scope, cte.alias.name, node);
        scope.cte_children.push_back(std::move(child));
      }
    }
    if (select.from)
      for (const Expression& item : select.from->expressions) add_source(item, scope);
    for (const ast::Join& join : select.joins) add_source(join.this_, scope);
    if (select.where_clause) walk_expression(select.where_clause->this_, scope);
    for (const Expression& projection : select.expressions) walk_expression(projection, scope);
    if (select.having) walk_expression(select.having->this_, scope);
  }

  void walk_branches(const Expression& op, Scope& scope) {
    Scope left = child_for(scope, set_operation_left(op));
    Scope right = child_for(scope, set_operation_right(op));
    scope.branch_children.push_back(std::move(left));
    scope.branch_children.push_back(std::move(right));
  }

  static void register_cte(Scope& scope, const std::string& name, const Expression& node) {
    scope.cte_names->add(name);
    scope.source_map[name] = ScopeSource{&node, true};
  }

  void add_source(const Expression& item, Scope& scope) {
    const Expression* e = &item;
    while (*e && e->is(Kind::Paren)) e = &e->get<Kind::Paren>().this_;
    if (!*e) return;
    if (e->is(Kind::Table)) {
      const auto& table = e->get<Kind::Table>();
      // The key leaves out any qualifier: s1.t and s2.t without aliases both use t, and the later
      // one replaces the earlier.
      const std::string& key = table.alias ? table.alias->name : table.name.name;
      scope.source_map[key] = ScopeSource{e, false};
    } else if (e->is(Kind::Subquery)) {
      const auto& subquery = e->get<Kind::Subquery>();
      Scope child = child_for(scope, subquery.this_);
      scope.source_map[subquery.alias ? subquery.alias->name : std::string()] =
          ScopeSource{e, true};
      scope.derived_children.push_back(std::move(child));
    }
  }

  // Creates the child scopes of the subqueries inside an expression, in pre-order.
  void walk_expression(const Expression& root, Scope& scope) {
    for (const NestedQuery& nested : lineage_nested_queries(root))
      scope.subquery_children.push_back(child_for(scope, *nested.query));
  }

  ScopeTree& tree_;
  StackGuard guard_;
  unsigned depth_ = 0;
};

}  // namespace

ScopeTree build_scope(Expression statement) {
  ScopeTree tree;
  // Moved into the deque before any pointer is taken, since scopes keep addresses of nodes inside
  // it.
  const Expression& root = tree.owned.emplace_back(std::move(statement));
  tree.root.query = &root;
  if (root) ScopeBuilder(tree).walk(root, tree.root);
  index_scope(tree.root);
  return tree;
}

}  // namespace tessoran::column_lineage
