/*
 * Answers questions about a syntax tree by running a DfsIter from the given root and keeping the
 * nodes whose kind matches. The functions that return nodes share one filter and hand out pointers
 * into the caller's tree, so the results must not outlive it. Table names come from two sources,
 * the DML targets and the Table nodes of the walk, merged into one list before sorting.
 */
#include "ast/queries.h"

#include <algorithm>
#include <initializer_list>

#include "ast/dml.h"
#include "ast/query.h"
#include "ast/walk.h"

namespace tessoran::ast {

// The result has two levels: nullptr means the node has no WITH slot, while a non-null pointer may
// still lead to an unset Optional, so callers test both.
const Optional<With>* with_clause(const Expression& query) {
  switch (query.kind()) {
    case Kind::Select: return &query.get<Kind::Select>().with;
    case Kind::Union: return &query.get<Kind::Union>().with;
    case Kind::Intersect: return &query.get<Kind::Intersect>().with;
    case Kind::Except: return &query.get<Kind::Except>().with;
    default: return nullptr;
  }
}
namespace {

std::vector<const Expression*> nodes_of_kinds(const Expression& root,
                                              std::initializer_list<Kind> kinds) {
  std::vector<const Expression*> out;
  DfsIter it(root);
  while (const Expression* n = it.next()) {
    if (std::find(kinds.begin(), kinds.end(), n->kind()) != kinds.end()) out.push_back(n);
  }
  return out;
}

}  // namespace

std::uint64_t count_nodes(const Expression& root) {
  std::uint64_t n = 0;
  DfsIter it(root);
  while (it.next()) ++n;
  return n;
}

std::vector<const Expression*> get_functions(const Expression& root) {
  return nodes_of_kinds(root, {Kind::Function, Kind::AggregateFunction});
}

std::vector<const Expression*> get_subqueries(const Expression& root) {
  return nodes_of_kinds(root, {Kind::Subquery});
}

std::vector<const Expression*> get_window_functions(const Expression& root) {
  return nodes_of_kinds(root, {Kind::WindowFunction});
}

std::vector<const Expression*> get_aggregate_functions(const Expression& root) {
  // A typed aggregate has its own kind: a Count node is found here but not by get_functions, while
  // an AggregateFunction node is found by both.
  return nodes_of_kinds(root, {Kind::AggregateFunction, Kind::Count, Kind::Sum, Kind::Avg,
                               Kind::Min, Kind::Max, Kind::GroupConcat, Kind::StringAgg,
                               Kind::ListAgg, Kind::ArrayAgg, Kind::ApproxDistinct});
}

std::vector<std::string> get_column_names(const Expression& root) {
  std::vector<std::string> out;
  DfsIter it(root);
  while (const Expression* n = it.next()) {
    if (const Column* c = n->try_get<Kind::Column>()) out.push_back(c->name.name);
  }
  return out;
}

void collect_dml_target_tables(const Expression& node, std::vector<std::string>& out) {
  const Expression* n = &node;
  for (;;) {
    const Expression* left = nullptr;
    const Expression* right = nullptr;
    if (const auto* u = n->try_get<Kind::Union>()) left = &u->left, right = &u->right;
    if (const auto* i = n->try_get<Kind::Intersect>()) left = &i->left, right = &i->right;
    if (const auto* x = n->try_get<Kind::Except>()) left = &x->left, right = &x->right;
    if (!left) break;
    // Recursing on the left and looping on the right keeps targets in operand order, and a chain
    // nested to the right adds no stack depth; one nested to the left adds a call per level.
    collect_dml_target_tables(*left, out);
    n = right;
  }
  if (const auto* ins = n->try_get<Kind::Insert>()) {
    out.push_back(ins->table.name.name);
  } else if (const auto* upd = n->try_get<Kind::Update>()) {
    out.push_back(upd->table.name.name);
    for (const TableRef& t : upd->extra_tables) out.push_back(t.name.name);
  } else if (const auto* del = n->try_get<Kind::Delete>()) {
    out.push_back(del->table.name.name);
    // These lists hold TableRef records directly, not Expression nodes, so the walk in
    // get_table_names cannot yield them.
    for (const TableRef& t : del->using_) out.push_back(t.name.name);
    for (const TableRef& t : del->tables) out.push_back(t.name.name);
  }
}

std::vector<std::string> get_table_names(const Expression& root) {
  std::vector<std::string> out;
  collect_dml_target_tables(root, out);
  DfsIter it(root);
  while (const Expression* n = it.next()) {
    if (const TableRef* t = n->try_get<Kind::Table>()) out.push_back(t->name.name);
  }
  // std::unique drops only adjacent equals, so the sort must come first: b, a, b becomes a, b, b
  // and then a, b.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace tessoran::ast
