// The scope tree of a statement: one scope per query (the statement, each CTE, derived table,
// set-operation branch and subquery inside an expression), with the sources its FROM and JOIN
// items and its CTEs register. Column resolution walks this tree instead of the syntax tree.
#pragma once

#include <deque>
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

// Scopes point into the statement (and into the CTE nodes) that their ScopeTree owns.
struct Scope {
  // The statement, a Cte node, a subquery's query, or a set-operation operand.
  const ast::Expression* query = nullptr;
  // Keys are compared byte for byte; a later item under an existing key replaces the earlier.
  std::unordered_map<std::string, ScopeSource> source_map;
  // The CTEs registered here and in the ancestors before this scope was made.
  std::unordered_map<std::string, ScopeSource> cte_map;
  std::vector<Scope> subquery_children;  // scalar, IN and EXISTS subqueries, in walking order
  std::vector<Scope> derived_children;   // subqueries used as FROM or JOIN items
  std::vector<Scope> cte_children;       // in WITH order
  std::vector<Scope> branch_children;    // left then right operand of a set operation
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
