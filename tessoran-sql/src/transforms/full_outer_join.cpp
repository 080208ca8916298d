// Full outer join as UNION ALL, for targets without FULL JOIN: the SELECT's LEFT JOIN form united
// with its RIGHT JOIN form, the right arm keeping only the rows the left arm has not produced.
//
// A plain SELECT (projection, sources, WHERE) becomes the union itself. A SELECT that aggregates,
// groups, deduplicates, orders or limits reads the union as a derived table instead: the arms
// project the columns the SELECT uses (as _c0, _c1, ...), and the SELECT keeps everything else,
// so an aggregate counts each joined row once and ORDER BY and LIMIT apply to the whole result.
// Every SELECT of the statement with one FULL JOIN is rewritten, derived tables and CTE bodies
// included, innermost first.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ast/aggregate_kinds.h"
#include "ast/ops.h"
#include "ast/prefetch.h"
#include "transforms/nodes.h"
#include "transforms/passes.h"
#include "transforms/walk.h"

namespace tessoran::transforms {
namespace {

using ast::Expression;
using ast::JoinKind;
using ast::Kind;

bool is_full(const ast::Join& j) { return j.kind == JoinKind::Full; }

bool is_aggregate(Kind k) { return k == Kind::WindowFunction || ast::is_aggregate_kind(k); }

bool is_query(Kind k) {
  return k == Kind::Select || k == Kind::Subquery || k == Kind::Union || k == Kind::Intersect ||
         k == Kind::Except || k == Kind::SetOperation || k == Kind::Exists;
}

// The expression slots of the SELECT that stay in the outer query of the derived-table form.
std::vector<Expression*> outer_slots(ast::Select& s) {
  std::vector<Expression*> slots;
  for (Expression& e : s.expressions) slots.push_back(&e);
  if (s.group_by)
    for (Expression& e : s.group_by->expressions) slots.push_back(&e);
  if (s.having) slots.push_back(&s.having->this_);
  if (s.qualify) slots.push_back(&s.qualify->this_);
  if (s.order_by)
    for (ast::Ordered& o : s.order_by->expressions) slots.push_back(&o.this_);
  if (s.distinct_on)
    for (Expression& e : *s.distinct_on) slots.push_back(&e);
  if (s.windows) {
    for (ast::NamedWindow& w : *s.windows) {
      for (Expression& e : w.spec.partition_by) slots.push_back(&e);
      for (ast::Ordered& o : w.spec.order_by) slots.push_back(&o.this_);
    }
  }
  return slots;
}

struct Scan {
  bool aggregate = false;
  bool unsupported = false;  // a subquery or a star: its columns cannot be moved into the arms
};

Scan scan(const std::vector<Expression*>& slots) {
  Scan found;
  std::vector<Expression*> stack(slots.begin(), slots.end());
  while (!stack.empty()) {
    Expression* e = stack.back();
    stack.pop_back();
    if (e->empty()) continue;
    if (is_aggregate(e->kind())) found.aggregate = true;
    if (is_query(e->kind()) || e->is(Kind::Star)) found.unsupported = true;
    ast::for_each_child(*e, [&](Expression& child) { stack.push_back(&child); });
  }
  return found;
}

bool needs_outer_query(const ast::Select& s, bool aggregates) {
  return aggregates || s.group_by || s.having || s.qualify || s.distinct || s.distinct_on ||
         s.windows || s.order_by || s.limit || s.offset || s.fetch || s.top;
}

// The LEFT JOIN form of `arm` (a SELECT whose join at `at` is the FULL JOIN) united with its
// RIGHT JOIN form.
Expression union_of_arms(Expression arm, std::size_t at) {
  Expression right_arm = arm.clone();
  auto& left = arm.get<Kind::Select>();
  auto& right = right_arm.get<Kind::Select>();
  left.joins[at].kind = JoinKind::Left;
  right.joins[at].kind = JoinKind::Right;

  const ast::OptExpr& on = left.joins[at].on;
  if (on && left.from && !left.from->expressions.empty()) {
    // A right row is new when nothing the join's left side reads matches it.
    std::vector<Expression> projection;
    projection.push_back(nodes::number("1"));
    std::vector<Expression> sources;
    for (const Expression& source : left.from->expressions) sources.push_back(source.clone());
    Expression probe = nodes::select(std::move(projection), std::move(sources), on->clone());
    auto& probe_joins = probe.get<Kind::Select>().joins;
    probe_joins.assign(left.joins.begin(), left.joins.begin() + static_cast<std::ptrdiff_t>(at));
    Expression not_matched =
        Expression::make<Kind::Not>(ast::UnaryOp{.this_ = nodes::exists(std::move(probe))});
    nodes::and_into(right.where_clause, std::move(not_matched));
  }
  return Expression::make<Kind::Union>(
      ast::Union{.left = std::move(arm), .right = std::move(right_arm), .all = true});
}

bool names_projection(const ast::Select& s, const ast::Column& column) {
  if (column.table) return false;
  return std::any_of(s.expressions.begin(), s.expressions.end(), [&](const Expression& e) {
    const auto* alias = e.try_get<Kind::Alias>();
    return alias && alias->alias.name == column.name.name;
  });
}

// The SELECT over the union as a derived table: each column its clauses use becomes a projection
// of the arms, and the clause reads it by its new name.
Expression derived_table_form(Expression statement, std::size_t at) {
  auto& outer = statement.get<Kind::Select>();
  // A projected column keeps its name as the result column's.
  for (Expression& projection : outer.expressions) {
    if (const auto* column = projection.try_get<Kind::Column>()) {
      ast::Identifier name = column->name;
      projection = nodes::alias(std::move(projection), std::move(name));
    }
  }
  std::vector<Expression> used;
  std::vector<Expression*> stack;
  for (Expression* slot : outer_slots(outer)) stack.push_back(slot);
  // An ORDER BY key that names a projection keeps reading it.
  if (outer.order_by) {
    std::erase_if(stack, [&](Expression* slot) {
      const auto* column = slot->try_get<Kind::Column>();
      return column && names_projection(outer, *column) &&
             std::any_of(outer.order_by->expressions.begin(), outer.order_by->expressions.end(),
                         [&](const ast::Ordered& key) { return &key.this_ == slot; });
    });
  }
  while (!stack.empty()) {
    Expression* e = stack.back();
    stack.pop_back();
    if (e->empty()) continue;
    if (e->is(Kind::Column)) {
      auto found = std::find(used.begin(), used.end(), *e);
      if (found == used.end()) {
        used.push_back(e->clone());
        found = used.end() - 1;
      }
      *e = nodes::column("_c" + std::to_string(found - used.begin()));
      continue;
    }
    ast::for_each_child(*e, [&](Expression& child) { stack.push_back(&child); });
  }

  std::vector<Expression> projection;
  for (std::size_t i = 0; i < used.size(); ++i)
    projection.push_back(nodes::alias(std::move(used[i]), nodes::name("_c" + std::to_string(i))));
  if (projection.empty()) projection.push_back(nodes::number("1"));
  ast::Select arm;
  arm.expressions = std::move(projection);
  arm.from = std::move(outer.from);
  arm.joins = std::move(outer.joins);
  if (outer.where_clause) arm.where_clause = std::move(outer.where_clause);
  outer.where_clause.reset();
  outer.joins.clear();
  std::vector<Expression> sources;
  sources.push_back(nodes::subquery(
      union_of_arms(Expression::make<Kind::Select>(std::move(arm)), at), nodes::name("_u")));
  outer.from = ast::From{.expressions = std::move(sources)};
  return statement;
}

// A SELECT `rewrite_select` rewrites: one with one FULL JOIN.
bool has_one_full_join(const Expression& e) {
  const auto* select = e.try_get<Kind::Select>();
  return select && std::count_if(select->joins.begin(), select->joins.end(), is_full) == 1;
}

Result<Expression> rewrite_select(Expression statement) {
  if (!has_one_full_join(statement)) return statement;
  auto* select = statement.try_get<Kind::Select>();
  const auto at = static_cast<std::size_t>(
      std::find_if(select->joins.begin(), select->joins.end(), is_full) - select->joins.begin());

  std::vector<Expression*> slots = outer_slots(*select);
  const Scan found = scan(slots);
  if (!needs_outer_query(*select, found.aggregate)) {
    // The WITH clause belongs to the whole union: the writer puts it in front of the left arm.
    ast::Optional<ast::With> with = std::move(select->with);
    select->with.reset();
    Expression united = union_of_arms(std::move(statement), at);
    united.get<Kind::Union>().with = std::move(with);
    return united;
  }
  if (found.unsupported) return statement;
  return derived_table_form(std::move(statement), at);
}

// The walk's step. A union made in place of an arm of a set operation is put in parentheses: the
// writer puts a tree out as it stands, and unparenthesised it would join the outer operation
// (`A UNION (B UNION ALL C)` is not `A UNION B UNION ALL C`).
struct Step {
  std::vector<const void*> made;

  template <Kind K>
  void parenthesize_made_arms(Expression& node) {
    auto& set = node.get<K>();
    for (Expression* arm : {&set.left, &set.right}) {
      if (std::find(made.begin(), made.end(), arm->raw()) == made.end()) continue;
      *arm = nodes::subquery(std::move(*arm));
    }
  }

  Result<Expression> operator()(Expression node) {
    switch (node.kind()) {
      case Kind::Union: parenthesize_made_arms<Kind::Union>(node); return node;
      case Kind::Intersect: parenthesize_made_arms<Kind::Intersect>(node); return node;
      case Kind::Except: parenthesize_made_arms<Kind::Except>(node); return node;
      case Kind::Select: break;
      default: return node;
    }
    Result<Expression> out = rewrite_select(std::move(node));
    if (out && out->is(Kind::Union)) made.push_back(out->raw());
    return out;
  }
};

// Whether any SELECT of the tree has a FULL JOIN: a read-only look, far cheaper than the
// rebuilding walk, which most statements then skip. Columns and literals hold no nodes, and their
// kind is in the handle: their records are never read. The others are asked for as they are met,
// so that the waits for the records of a node's children overlap.
bool has_full_join(Expression& root) {
  std::vector<Expression*> stack{&root};
  while (!stack.empty()) {
    Expression* e = stack.back();
    stack.pop_back();
    if (e->empty()) continue;
    if (const auto* select = e->try_get<Kind::Select>();
        select && std::any_of(select->joins.begin(), select->joins.end(), is_full))
      return true;
    ast::for_each_child_fast(*e, [&](Expression& child) {
      if (child.is(Kind::Column) || child.is(Kind::Literal)) return;
      prefetch_node(child);
      stack.push_back(&child);
    });
  }
  return false;
}

Result<void> rewrite_in_place(Expression& query) {
  Result<Expression> out = rewrite_full_outer_join_as_union(std::move(query));
  if (!out) return std::unexpected(std::move(out).error());
  query = std::move(*out);
  return {};
}

// The arms of a set operation entered: an arm made a union is put in parentheses, as the walk's
// step does.
template <Kind K>
Result<void> rewrite_arms(Expression& node) {
  auto& set = node.get<K>();
  for (Expression* arm : {&set.left, &set.right}) {
    if (!has_one_full_join(*arm)) continue;
    if (Result<void> s = rewrite_in_place(*arm); !s) return s;
    if (arm->is(Kind::Union)) *arm = nodes::subquery(std::move(*arm));
  }
  return {};
}

}  // namespace

// A SELECT with one FULL JOIN is rewritten with the queries below it, innermost first, by the
// walk of `rewrite_full_outer_join_as_union`; the SELECTs below any other are rewritten as the
// dialect walk enters them in turn. Each rewrite reads only its own SELECT and what lies below
// it, so the statement comes out as one walk over all of it would leave it.
Result<void> rewrite_full_outer_join_entering(Expression& query) {
  switch (query.kind()) {
    case Kind::Select: return has_one_full_join(query) ? rewrite_in_place(query) : Result<void>{};
    case Kind::Union: return rewrite_arms<Kind::Union>(query);
    case Kind::Intersect: return rewrite_arms<Kind::Intersect>(query);
    case Kind::Except: return rewrite_arms<Kind::Except>(query);
    default: return {};
  }
}

Result<Expression> rewrite_top_full_outer_join(Expression statement) {
  if (!has_one_full_join(statement)) return statement;
  return rewrite_full_outer_join_as_union(std::move(statement));
}

Result<Expression> rewrite_full_outer_join_as_union(Expression statement) {
  if (!has_full_join(statement)) return statement;
  static constexpr Kind kStepped[] = {Kind::Select, Kind::Union, Kind::Intersect, Kind::Except};
  static constexpr KindSet kSteppedKinds = kind_set(kStepped);
  Step step;
  const TransformFn fn = std::ref(step);
  // The step never fails: lenient lists need no backups.
  Walker<const TransformFn> walker(fn, /*step_can_fail=*/false, /*offer_built_nodes=*/false,
                                   kSteppedKinds.data());
  return walker.walk(std::move(statement));
}

}  // namespace tessoran::transforms
