/*
 * Builds the nodes of a logical plan. The factories take finished inputs and expressions, allocate
 * a node through `make`, work out its output schema, and then move their arguments into the
 * members that its kind uses. The schema comes first because it is read from the inputs and
 * expressions that are moved afterwards. Nodes that leave the columns alone, such as filters and
 * sorts, hold the very schema object of their input, while the others share a new one. Some
 * members serve several kinds, so a node's kind decides what they mean.
 */
#include "planner/plan.h"

#include <array>
#include <new>

#include "planner/pool.h"

namespace planner {
namespace {

PlanSchemaRef share(PlanSchema schema) { return make_pooled<const PlanSchema>(std::move(schema)); }

// A column keeps its qualifier, so `t.a` can still be found as `t.a` above this node. Other
// expressions become unqualified fields under their output name.
QualifiedField field_of(const Expr& e) {
  if (e.kind == ExprKind::Column) return {e.qualifier, Field{e.name, e.type, true}};
  return {nullptr, Field{output_name(e), e.type, true}};
}

// field_of, given the expression's printed form.
QualifiedField field_of(const Expr& e, const std::string& printed) {
  if (e.kind == ExprKind::Column) return {e.qualifier, Field{e.name, e.type, true}};
  // Aliases and outer references carry a name of their own. The rest are named by `printed`, which
  // spares printing the expression again.
  const bool named = e.kind == ExprKind::Alias || e.kind == ExprKind::OuterReferenceColumn;
  return {nullptr, Field{named ? e.name : printed, e.type, true}};
}

}  // namespace

// Plan nodes take their blocks from the pool that their expressions use.
LocalRef<LogicalPlan> LogicalPlan::make(PlanKind kind, PlanList inputs) {
  // The node is constructed in place in a block for exactly one `LogicalPlan`; `release_shared`
  // must give it back in the same way.
  return LocalRef<LogicalPlan>(new (PoolAllocator<LogicalPlan>{}.allocate(1))
                                   LogicalPlan(Key(), kind, std::move(inputs)));
}

// The counterpart of `make`: the destructor runs first, then the block returns to the pool. A
// plain `delete` would not match the placement new used there.
void release_shared(const LogicalPlan* plan) noexcept {
  auto* node = const_cast<LogicalPlan*>(plan);
  node->~LogicalPlan();
  PoolAllocator<LogicalPlan>{}.deallocate(node, 1);
}

std::string_view to_string(PlanKind kind) {
  // Indexed by the enumerator's number, so the order here must follow `PlanKind`: 0 gives
  // "Projection" and 24 gives "RecursiveQuery". A new kind needs its name at the same position.
  static constexpr std::array<std::string_view, 25> kNames{
      "Projection", "Filter",        "Window",        "Aggregate", "Sort",
      "Join",       "Repartition",   "Union",         "TableScan", "EmptyRelation",
      "Subquery",   "SubqueryAlias", "Limit",         "Statement", "Values",
      "Explain",    "Analyze",       "Extension",     "Distinct",  "Dml",
      "Ddl",        "Copy",          "DescribeTable", "Unnest",    "RecursiveQuery"};
  return kNames[static_cast<std::size_t>(kind)];
}

std::string_view to_string(JoinType type) {
  // The order must follow `JoinType`, since the enumerator's number is the index.
  static constexpr std::array<std::string_view, 9> kNames{"Inner",    "Left",      "Right",
                                                          "Full",     "LeftSemi",  "RightSemi",
                                                          "LeftAnti", "RightAnti", "LeftMark"};
  return kNames[static_cast<std::size_t>(type)];
}

// Gives one field per expression, except that a wildcard is replaced in place by the input fields
// it covers. With input `t.a, t.b, u.c`, the list `u.c, t.*` gives `u.c, t.a, t.b`.
PlanSchema projected_schema(const PlanSchema& input, const ExprList& exprs) {
  FieldVector fields;
  fields.reserve(exprs.size());
  for (const ExprRef& e : exprs) {
    if (e->kind != ExprKind::Wildcard) {
      fields.push_back(field_of(*e));
      continue;
    }
    for (const QualifiedField& f : input.fields()) {
      // A bare `*` takes all input fields. A qualified one skips fields without a qualifier and
      // those whose qualifier it does not resolve to.
      if (!e->qualifier || (f.qualifier && e->qualifier->resolves_to(*f.qualifier)))
        fields.push_back(f);
    }
  }
  return PlanSchema(std::move(fields));
}

PlanRef LogicalPlan::table_scan(TableReference name, TableProviderRef source) {
  auto p = make(PlanKind::TableScan, {});
  // The provider needs the name for the schema, so this comes before `name` and `source` are moved
  // away.
  p->schema_ = source->scan_schema(name);
  p->table_name_ = std::move(name);
  p->source_ = std::move(source);
  return p;
}

PlanRef LogicalPlan::empty_relation(bool produce_one_row) {
  auto p = make(PlanKind::EmptyRelation, {});
  // The schema has no columns even when the node yields one row.
  p->schema_ = share(PlanSchema());
  p->produce_one_row_ = produce_one_row;
  return p;
}

// Needs at least one row, and no row may be shorter than the first, which sets the number of
// columns. They are named by position from 1: `column1`, `column2` and so on.
PlanRef LogicalPlan::values_of(std::vector<ExprList> rows) {
  auto p = make(PlanKind::Values, {});
  FieldVector fields;
  for (std::size_t c = 0; c < rows.front().size(); ++c) {
    DataType type;
    // Folds the types down the column, starting from a default `DataType`, so every row has a say
    // in the result.
    for (const auto& row : rows) type = common_type(type, row[c]->type);
    fields.push_back({nullptr, Field{"column" + std::to_string(c + 1), type, true}});
  }
  p->schema_ = share(PlanSchema(std::move(fields)));
  p->rows_ = std::move(rows);
  return p;
}

PlanRef LogicalPlan::projection(PlanRef input, ExprList exprs) {
  // The braces copy the reference, so `input` can still be read for the schema below.
  auto p = make(PlanKind::Projection, {input});
  p->schema_ = share(projected_schema(input->schema(), exprs));
  p->exprs_ = std::move(exprs);
  return p;
}

PlanRef LogicalPlan::filter_of(PlanRef input, ExprRef predicate) {
  auto p = make(PlanKind::Filter, {input});
  p->schema_ = input->schema_ref();
  p->predicate_ = std::move(predicate);
  return p;
}

// Output columns are the group keys followed by the aggregates: with two keys and one aggregate,
// the aggregate is column 2. The lists are stored apart in `exprs_` and `exprs2_`.
PlanRef LogicalPlan::aggregate(PlanRef input, ExprList group, ExprList aggr) {
  auto p = make(PlanKind::Aggregate, {input});
  FieldVector fields;
  fields.reserve(group.size() + aggr.size());
  for (const ExprRef& e : group) fields.push_back(field_of(*e));
  for (const ExprRef& e : aggr) fields.push_back(field_of(*e));
  p->schema_ = share(PlanSchema(std::move(fields)));
  p->exprs_ = std::move(group);
  p->exprs2_ = std::move(aggr);
  return p;
}

// As above, but with the texts supplied by the caller. `printed` must hold one entry per
// expression, group keys first and aggregates after them.
PlanRef LogicalPlan::aggregate(PlanRef input, ExprList group, ExprList aggr,
                               std::span<const std::string> printed) {
  auto p = make(PlanKind::Aggregate, {input});
  FieldVector fields;
  fields.reserve(group.size() + aggr.size());
  for (std::size_t i = 0; i < group.size(); ++i) fields.push_back(field_of(*group[i], printed[i]));
  // Aggregate texts start after those of the keys: with two group keys, the first aggregate reads
  // `printed[2]`.
  for (std::size_t i = 0; i < aggr.size(); ++i)
    fields.push_back(field_of(*aggr[i], printed[group.size() + i]));
  p->schema_ = share(PlanSchema(std::move(fields)));
  p->exprs_ = std::move(group);
  p->exprs2_ = std::move(aggr);
  return p;
}

PlanRef LogicalPlan::window(PlanRef input, ExprList window_exprs) {
  auto p = make(PlanKind::Window, {input});
  FieldVector fields;
  fields.reserve(window_exprs.size());
  for (const ExprRef& e : window_exprs) fields.push_back(field_of(*e));
  // The input's columns keep their positions and the window results follow them. `extended` may
  // append to the store the input already uses instead of copying it.
  p->schema_ = share(PlanSchema::extended(input->schema_ref(), std::move(fields)));
  p->exprs_ = std::move(window_exprs);
  return p;
}

PlanRef LogicalPlan::sort(PlanRef input, SortList keys) {
  auto p = make(PlanKind::Sort, {input});
  p->schema_ = input->schema_ref();
  p->sort_ = std::move(keys);
  return p;
}

// `skip` and `fetch` may each be null, meaning that the bound is not given.
PlanRef LogicalPlan::limit(PlanRef input, ExprRef skip, ExprRef fetch) {
  auto p = make(PlanKind::Limit, {input});
  p->schema_ = input->schema_ref();
  p->skip_ = std::move(skip);
  p->fetch_ = std::move(fetch);
  return p;
}

PlanRef LogicalPlan::distinct_all(PlanRef input) {
  auto p = make(PlanKind::Distinct, {input});
  p->schema_ = input->schema_ref();
  return p;
}

// The output columns come from `select` alone; the `on` keys are kept in `exprs2_` and add no
// fields. `distinct_on_` tells this node from that of `distinct_all`, which has the same kind.
PlanRef LogicalPlan::distinct_on_of(PlanRef input, ExprList on, ExprList select, SortList sort) {
  auto p = make(PlanKind::Distinct, {input});
  p->schema_ = share(projected_schema(input->schema(), select));
  p->exprs_ = std::move(select);
  p->exprs2_ = std::move(on);
  p->sort_ = std::move(sort);
  p->distinct_on_ = true;
  return p;
}

PlanRef LogicalPlan::join(PlanRef left, PlanRef right, JoinType type,
                          std::vector<std::pair<ExprRef, ExprRef>> on, ExprRef filter,
                          JoinConstraint constraint) {
  auto p = make(PlanKind::Join, {left, right});
  // Semi and anti joins return the columns of one side only. No join type clears both flags, so
  // the `else` branch below has a side to take.
  const bool keep_left = type != JoinType::RightSemi && type != JoinType::RightAnti;
  const bool keep_right =
      type != JoinType::LeftSemi && type != JoinType::LeftAnti && type != JoinType::LeftMark;
  // Left columns come first, so a right column's position is its own plus the width of the left
  // side.
  if (keep_left && keep_right)
    p->schema_ = share(PlanSchema::joined(left->schema_ref(), right->schema_ref()));
  else
    p->schema_ = keep_left ? left->schema_ref() : right->schema_ref();
  p->join_type_ = type;
  p->on_ = std::move(on);
  p->predicate_ = std::move(filter);
  p->join_constraint_ = constraint;
  return p;
}

// The first input sets the column names and their number, so there must be at least one input and
// the others must be at least as wide. Qualifiers are dropped, since a column no longer belongs to
// one table.
PlanRef LogicalPlan::union_of(PlanList inputs) {
  FieldVector fields;
  for (const QualifiedField& f : inputs.front()->schema().fields())
    fields.push_back({nullptr, f.field});
  for (std::size_t i = 1; i < inputs.size(); ++i) {
    for (std::size_t c = 0; c < fields.size(); ++c) {
      // Types are combined by position across the inputs, whatever the columns are called there.
      fields[c].field.data_type =
          common_type(fields[c].field.data_type, inputs[i]->schema().at(c).field.data_type);
    }
  }
  // The inputs are moved only now, because the loops above read their schemas.
  auto p = make(PlanKind::Union, std::move(inputs));
  p->schema_ = share(PlanSchema(std::move(fields)));
  return p;
}

PlanRef LogicalPlan::subquery_alias(PlanRef input, TableReference alias) {
  auto p = make(PlanKind::SubqueryAlias, {input});
  // All fields share one pooled copy of the alias; the argument itself is moved into the node
  // afterwards.
  p->schema_ = share(input->schema().requalified(make_pooled<const TableReference>(alias)));
  p->table_name_ = std::move(alias);
  return p;
}

// The output holds only the unnested values, not the input's columns. A `List(Int64)` expression
// gives an `Int64` field.
PlanRef LogicalPlan::unnest(PlanRef input, ExprList exprs, bool with_ordinality) {
  FieldVector fields;
  for (const ExprRef& e : exprs) {
    // Arrays give their elements; other values (array columns the catalog types as text) pass as
    // they are.
    DataType element = e->type.id == TypeId::List && e->type.element ? *e->type.element : e->type;
    fields.push_back({nullptr, Field{"unnest", std::move(element), true}});
  }
  if (with_ordinality)
    fields.push_back({nullptr, Field{"ordinality", DataType::of(TypeId::Int64), false}});
  auto p = make(PlanKind::Unnest, {std::move(input)});
  p->schema_ = share(PlanSchema(std::move(fields)));
  p->exprs_ = std::move(exprs);
  // This kind keeps its ordinality flag in `produce_one_row_`.
  p->produce_one_row_ = with_ordinality;
  return p;
}

// Table functions use the `Extension` kind, with the function's name in `statement_name_`. The
// caller supplies the schema.
PlanRef LogicalPlan::table_function(std::string name, ExprList args, PlanSchema schema) {
  auto p = make(PlanKind::Extension, {});
  p->schema_ = share(std::move(schema));
  p->exprs_ = std::move(args);
  p->statement_name_ = std::move(name);
  return p;
}

PlanRef LogicalPlan::recursive_query(std::string name, PlanRef static_term, PlanRef recursive_term,
                                     bool distinct) {
  // Columns come from the static term alone; the recursive term's schema is not consulted. They
  // are copied before both terms are moved into the node.
  FieldVector fields;
  for (const QualifiedField& f : static_term->schema().fields())
    fields.push_back({nullptr, f.field});
  auto p = make(PlanKind::RecursiveQuery, {std::move(static_term), std::move(recursive_term)});
  p->schema_ = share(PlanSchema(std::move(fields)));
  p->statement_name_ = std::move(name);
  // This kind keeps its distinct flag in `distinct_on_`.
  p->distinct_on_ = distinct;
  return p;
}

// Renames columns by position through a projection. Columns beyond the end of `names` keep their
// own name and surplus names are ignored: `a, b, c` with names `x, y` gives `x, y, c`. Renamed
// columns lose their qualifier, because an alias is not a column to `field_of`.
PlanRef LogicalPlan::renamed(PlanRef input, const std::vector<std::string>& names) {
  ExprList exprs;
  const PlanSchema& in = input->schema();
  for (std::size_t i = 0; i < in.size(); ++i) {
    const QualifiedField& f = in.at(i);
    ExprRef column = make_column_of(f);
    if (i < names.size()) {
      column = make_expr(Expr{
          .kind = ExprKind::Alias, .name = names[i], .args = {column}, .type = f.field.data_type});
    }
    exprs.push_back(std::move(column));
  }
  // `in` refers to a schema reached through `input`, so `input` may be given away only after the
  // loop.
  return projection(std::move(input), std::move(exprs));
}

PlanRef LogicalPlan::dml(TableReference table, WriteOp op, PlanRef input) {
  auto p = make(PlanKind::Dml, {input});
  // A write returns a single row count column, whatever its input produces.
  p->schema_ = share(PlanSchema({{nullptr, Field{"count", DataType::of(TypeId::UInt64), false}}}));
  p->table_name_ = std::move(table);
  p->write_op_ = op;
  return p;
}

PlanRef LogicalPlan::ddl(DdlKind kind, TableReference name, PlanRef input) {
  PlanList inputs;
  // A missing input gives an empty list, not a null entry: code that walks plans dereferences
  // every input.
  if (input) inputs.push_back(std::move(input));
  auto p = make(PlanKind::Ddl, std::move(inputs));
  p->schema_ = share(PlanSchema());
  p->ddl_kind_ = kind;
  p->table_name_ = std::move(name);
  return p;
}

PlanRef LogicalPlan::statement(std::string name) {
  auto p = make(PlanKind::Statement, {});
  p->schema_ = share(PlanSchema());
  p->statement_name_ = std::move(name);
  return p;
}

PlanRef LogicalPlan::explain(PlanRef input) {
  auto p = make(PlanKind::Explain, {input});
  // The result is two text columns, unrelated to the columns of the plan being explained.
  p->schema_ = share(PlanSchema({{nullptr, Field{"plan_type", DataType::of(TypeId::Utf8), false}},
                                 {nullptr, Field{"plan", DataType::of(TypeId::Utf8), false}}}));
  return p;
}

}  // namespace planner
