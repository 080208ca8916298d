// INSERT, UPDATE and DELETE: the target table, the columns written and the rows or predicate
// that feed the write, planned as a Dml node over its input.
#include <string>

#include "binder_internal.h"
#include "planner/pool.h"

namespace planner {

using ast::Kind;

// A part the statement leaves out stays unset, so `users` gives a table alone while `s.users`
// gives a schema too.
TableReference reference_of(const ast::TableRef& table) {
  TableReference ref = TableReference::bare(normalize(table.name));
  if (table.schema) ref.schema = normalize(*table.schema);
  if (table.catalog) ref.catalog = normalize(*table.catalog);
  return ref;
}

namespace {

// An inner join with no key pairs and no filter, which keeps each pairing of rows. Conditions on
// the pairing come later, from the WHERE clause that the callers place above it.
PlanRef cross_join(PlanRef left, PlanRef right) {
  return LogicalPlan::join(std::move(left), std::move(right), JoinType::Inner, {}, nullptr,
                           JoinConstraint::On);
}

// Leaves the visible CTEs as they were when the statement's binding ends.
struct CteScope {
  CteScope(Binder* binder, const ast::Optional<ast::With>& with,
           void (Binder::*pop)(const ast::Optional<ast::With>&))
      : binder_(binder), with_(with), pop_(pop) {}
  // Runs on each way out of the enclosing function, error returns included. The pop is called with
  // the same optional clause whether or not it holds a WITH.
  ~CteScope() { (binder_->*pop_)(with_); }
  Binder* binder_;
  const ast::Optional<ast::With>& with_;
  void (Binder::*pop_)(const ast::Optional<ast::With>&);
};

}  // namespace

// Gives `bind_insert` the rows to write: a one-row empty relation, a query or a Values node, tried
// in that order. `width` is the number of values the target takes; a query or row of another size
// is an error, not padded or cut.
PlanResult<PlanRef> Binder::bind_insert_source(const ast::Insert& insert, std::size_t width) {
  if (insert.default_values) return LogicalPlan::empty_relation(true);
  if (insert.query) {
    auto query = bind_query(*insert.query, nullptr);
    if (!query) return query;
    if ((*query)->schema().size() != width) {
      return fail(PlanError::plan("INSERT has " + std::to_string((*query)->schema().size()) +
                                  " columns in its query but its target takes " +
                                  std::to_string(width)));
    }
    return query;
  }
  if (insert.values.empty()) return fail(PlanError::plan("INSERT without values"));
  std::vector<ExprList> rows;
  for (std::size_t r = 0; r < insert.values.size(); ++r) {
    const auto& row = insert.values[r];
    // Checked before the row is bound, so a wrong count is reported ahead of an unknown name in
    // the same row. Rows count from 1 in the message: with a width of 2, `VALUES (1, 2), (3)`
    // fails at row 2.
    if (row.size() != width) {
      return fail(PlanError::plan("INSERT row " + std::to_string(r + 1) + " has " +
                                  std::to_string(row.size()) + " values but its target takes " +
                                  std::to_string(width)));
    }
    // The scope is empty, so a row's values cannot refer to columns of the target.
    auto items = bind_list(row, Scope{});
    if (!items) return std::unexpected(items.error());
    rows.push_back(std::move(*items));
  }
  return LogicalPlan::values_of(std::move(rows));
}

PlanResult<PlanRef> Binder::bind_insert(const ast::Insert& insert) {
  if (insert.function_target || insert.directory || insert.source) {
    return fail(PlanError::not_implemented("Unsupported INSERT target"));
  }
  if (insert.with) {
    if (auto pushed = push_ctes(*insert.with, nullptr); !pushed)
      return std::unexpected(pushed.error());
  }
  // Built once the push has succeeded, so that the returns below undo it. The source must be bound
  // while this object lives, or it could not see the statement's CTEs.
  CteScope ctes(this, insert.with, &Binder::pop_ctes);
  const TableReference target = reference_of(insert.table);
  auto table = context_.table(target);
  if (!table) return std::unexpected(table.error());
  const Schema& schema = *(*table)->schema();
  std::size_t width = schema.fields.size();
  if (!insert.columns.empty()) {
    const PlanSchema fields =
        PlanSchema::of_table(make_pooled<const TableReference>(target), schema);
    for (const ast::Identifier& c : insert.columns) {
      auto found = fields.find(nullptr, normalize(c));
      if (!found) return std::unexpected(found.error());
      if (!*found) return fail(field_not_found(nullptr, normalize(c), fields));
    }
    // A column list sets how many values each row supplies: with two columns listed for a table of
    // five, rows of two values pass and rows of five are refused.
    width = insert.columns.size();
  }
  if (insert.default_values) width = 0;
  auto source = bind_insert_source(insert, width);
  if (!source) return source;
  return LogicalPlan::dml(target, WriteOp::Insert, *source);
}

PlanResult<ExprRef> Binder::bind_set_target(const ast::DottedName& column, const Scope& target) {
  // A qualified target `t.c` (or `s.t.c`, `c.s.t.c`) names the column by its last part.
  const std::vector<ast::Identifier>& parts = column.parts;
  if (parts.size() == 1) return bind_column(nullptr, normalize(parts[0]), target);
  // Qualifier parts are taken from the end, since their number varies. In `s.t.c`, index 1 gives
  // the table `t`, index 0 the schema `s`, and the catalog stays unset. The name must have at
  // least one part.
  TableReference qualifier = TableReference::bare(normalize(parts[parts.size() - 2]));
  if (parts.size() > 2) qualifier.schema = normalize(parts[parts.size() - 3]);
  if (parts.size() > 3) qualifier.catalog = normalize(parts[parts.size() - 4]);
  return bind_column(&qualifier, normalize(parts.back()), target);
}

PlanResult<PlanRef> Binder::bind_update(const ast::Update& update) {
  if (!update.extra_tables.empty())
    return fail(PlanError::not_implemented("UPDATE of several tables"));
  if (update.with) {
    if (auto pushed = push_ctes(*update.with, nullptr); !pushed)
      return std::unexpected(pushed.error());
  }
  CteScope ctes(this, update.with, &Binder::pop_ctes);
  auto scan = bind_table(update.table);
  if (!scan) return scan;
  // Kept apart from `plan`, which grows as other tables are joined on: SET targets are looked up
  // in this node's schema alone.
  const PlanRef target = *scan;
  PlanRef plan = target;
  if (update.from_clause) {
    for (const ast::Expression& item : update.from_clause->expressions) {
      auto right = bind_from_item(item, nullptr);
      if (!right) return right;
      plan = cross_join(plan, *right);
    }
  }
  // Joins come after the FROM items. Each takes the plan built so far as its left side, so another
  // order would give another join tree.
  for (const auto* joins : {&update.table_joins, &update.from_joins}) {
    for (const ast::Join& join : *joins) {
      auto joined = bind_join(plan, join, nullptr);
      if (!joined) return joined;
      plan = *joined;
    }
  }
  // Points into the schema of the joined plan. A WHERE clause replaces `plan` below, but the
  // Filter node holds the joined plan as its input, so the pointer stays good for the SET values.
  const Scope scope{&plan->schema(), nullptr};
  if (update.where_clause) {
    auto predicate = bind_expr(update.where_clause->this_, scope);
    if (!predicate) return std::unexpected(predicate.error());
    plan = LogicalPlan::filter_of(plan, *predicate);
  }
  const Scope target_scope{&target->schema(), nullptr};
  ExprList assignments;
  for (const auto& [column, value] : update.set) {
    auto written = bind_set_target(column, target_scope);
    if (!written) return std::unexpected(written.error());
    auto bound = bind_expr(value, scope);
    if (!bound) return std::unexpected(bound.error());
    // Each assignment travels as an alias: the resolved column gives the name, the value its
    // expression and type. The projection thus has one output column per assignment, in SET order.
    assignments.push_back(make_expr(Expr{.kind = ExprKind::Alias,
                                         .name = (*written)->name,
                                         .args = {*bound},
                                         .type = (*bound)->type}));
  }
  return LogicalPlan::dml(reference_of(update.table), WriteOp::Update,
                          LogicalPlan::projection(plan, assignments));
}

PlanResult<PlanRef> Binder::bind_delete(const ast::Delete& del) {
  if (!del.tables.empty()) return fail(PlanError::not_implemented("DELETE from several tables"));
  if (del.with) {
    if (auto pushed = push_ctes(*del.with, nullptr); !pushed)
      return std::unexpected(pushed.error());
  }
  CteScope ctes(this, del.with, &Binder::pop_ctes);
  const TableReference target = reference_of(del.table);
  auto table = context_.table(target);
  if (!table) return std::unexpected(table.error());
  PlanRef plan = LogicalPlan::table_scan(target, *table);
  // The alias goes over the scan before anything is joined, so USING, joins and WHERE see the
  // target under it. The Dml node still gets the table's own reference.
  if (del.alias)
    plan = LogicalPlan::subquery_alias(plan, TableReference::bare(normalize(*del.alias)));
  for (const ast::TableRef& item : del.using_) {
    PlanResult<PlanRef> right =
        item.name.name.empty() && !item.hints.empty()
            ? fail(PlanError::not_implemented("DELETE ... USING over a table expression"))
            : bind_table(item);
    if (!right) return right;
    plan = cross_join(plan, *right);
  }
  for (const ast::Join& join : del.joins) {
    auto joined = bind_join(plan, join, nullptr);
    if (!joined) return joined;
    plan = *joined;
  }
  if (del.where_clause) {
    auto predicate = bind_expr(del.where_clause->this_, Scope{&plan->schema(), nullptr});
    if (!predicate) return std::unexpected(predicate.error());
    plan = LogicalPlan::filter_of(plan, *predicate);
  }
  return LogicalPlan::dml(target, WriteOp::Delete, plan);
}

}  // namespace planner
