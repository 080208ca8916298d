// The scope tree of a statement: one scope per query (the statement, each CTE, derived table,
// set-operation branch and subquery inside an expression), with the sources its FROM and JOIN
// items and its CTEs register. Column resolution walks this tree instead of the syntax tree.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ast/expression.h"
#include "tessoran/big_stack.h"

namespace tessoran::column_lineage {

// A registered FROM/JOIN item or CTE: a Table, Subquery or Cte node.
struct ScopeSource {
  const ast::Expression* expression = nullptr;
  bool is_query = false;  // a derived table or a CTE
};

// The CTE names a scope sees: those registered in it, and those its ancestors had registered
// when it was made. A scope reads its ancestors' frames instead of copying them, so a WITH of n
// CTEs costs n registrations, not n copies of a growing map.
struct CteNames {
  std::unordered_map<std::string, std::size_t> first_registration;
  std::size_t registrations = 0;
  std::shared_ptr<const CteNames> outer;
  std::size_t outer_registrations = 0;  // of `outer`, made before this frame

  void add(const std::string& name) { first_registration.try_emplace(name, registrations++); }
  bool contains(const std::string& name) const;
};

// Scopes point into the statement (and into the CTE nodes) that their ScopeTree owns.
struct Scope {
  // The statement, a Cte node, a subquery's query, or a set-operation operand.
  const ast::Expression* query = nullptr;
  // Keys are compared byte for byte; a later item under an existing key replaces the earlier.
  std::unordered_map<std::string, ScopeSource> source_map;
  std::shared_ptr<CteNames> cte_names = std::make_shared<CteNames>();
  std::vector<Scope> subquery_children;  // scalar, IN and EXISTS subqueries, in walking order
  std::vector<Scope> derived_children;   // subqueries used as FROM or JOIN items
  std::vector<Scope> cte_children;       // in WITH order
  std::vector<Scope> branch_children;    // left then right operand of a set operation

  // Lookups the resolution makes for every column, each answered without a scan.
  std::unordered_map<std::string, std::size_t> cte_child_named;  // first of cte_children
  // First child scope made for a query of this scope's tree, by the query's address.
  std::unordered_map<const ast::Expression*, std::size_t> subquery_child_of;
  std::unordered_map<const ast::Expression*, std::size_t> derived_child_of;
  // The first projection of the (leftmost) SELECT with each output name.
  std::unordered_map<std::string, std::size_t> projection_named;
  // How many sources are FROM or JOIN items (entries that are no Cte node), and the key of one.
  std::size_t items = 0;
  std::string item_key;

  // Whether the CTE `name` was registered here or in an ancestor before this scope was made.
  bool sees_cte(const std::string& name) const { return cte_names->contains(name); }
};

struct ScopeTree {
  // The analysed statement and the CTE nodes made for the scopes; addresses never move.
  std::deque<ast::Expression> owned;
  Scope root;
  // Set when the queries nest deeper than the stack allows walking; the tree is then partial.
  bool too_deep = false;
};

// Builds the scope tree of a statement, which it takes over.
ScopeTree build_scope(ast::Expression statement);

}  // namespace tessoran::column_lineage
