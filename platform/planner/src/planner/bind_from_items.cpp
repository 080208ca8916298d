// FROM items beyond tables, derived tables and joins: LATERAL subqueries and functions, UNNEST
// and other table functions, PIVOT and UNPIVOT; and recursive common table expressions.
#include <algorithm>

#include "binder_internal.h"
#include "planner/schema.h"

namespace planner {
namespace {

using Kind = ast::Kind;

DataType boolean() { return DataType::of(TypeId::Boolean); }

// The type is copied out before `e` is moved into `args`; reading `e->type` inside the initializer
// would come after that move and touch an empty reference.
ExprRef aliased(ExprRef e, std::string name) {
  DataType type = e->type;
  return make_expr(Expr{.kind = ExprKind::Alias,
                        .name = std::move(name),
                        .args = {std::move(e)},
                        .type = std::move(type)});
}

// The source of a recursive CTE's work table: the rows of the previous iteration.
class WorkTable final : public TableProvider {
 public:
  WorkTable(std::string name, SchemaRef schema)
      : name_(std::move(name)), schema_(std::move(schema)) {}
  std::string debug_form() const override { return "WorkTable(" + name_ + ")"; }
  SchemaRef schema() const override { return schema_; }
  TableType table_type() const override { return TableType::Temporary; }
  // A work table exists only so that the recursive term has something to bind against: it supplies
  // a name and a schema, and asking it for rows is an error.
  PlanResult<void> scan() const override {
    return fail(PlanError::not_implemented("Scanning a work table"));
  }

 private:
  std::string name_;
  SchemaRef schema_;
};

// The table functions the planner knows: argument counts and output columns. A column typed
// Null is a series: of timestamps when it starts at one, else of integers.
struct TableFunction {
  std::string_view name;
  // Both bounds are inclusive. Every entry needs at least one argument, which
  // table_function_schema() relies on when it looks at `args[0]` for a series.
  std::size_t min_args;
  std::size_t max_args;
  std::vector<std::pair<std::string_view, TypeId>> columns;
};

// The vector is built on the first call and deliberately never freed, so the returned reference
// stays valid even while other statics are being destroyed at exit.
const std::vector<TableFunction>& table_functions() {
  static const auto& kFunctions = *new std::vector<TableFunction>{
      {"generate_series", 2, 3, {{"generate_series", TypeId::Null}}},
      {"range", 1, 3, {{"range", TypeId::Null}}},
      {"generate_subscripts", 2, 3, {{"generate_subscripts", TypeId::Int64}}},
      {"regexp_split_to_table", 2, 3, {{"regexp_split_to_table", TypeId::Utf8}}},
      {"json_each", 1, 1, {{"key", TypeId::Utf8}, {"value", TypeId::Utf8}}},
      {"jsonb_each", 1, 1, {{"key", TypeId::Utf8}, {"value", TypeId::Utf8}}},
      {"json_each_text", 1, 1, {{"key", TypeId::Utf8}, {"value", TypeId::Utf8}}},
      {"jsonb_each_text", 1, 1, {{"key", TypeId::Utf8}, {"value", TypeId::Utf8}}},
      {"json_array_elements", 1, 1, {{"value", TypeId::Utf8}}},
      {"jsonb_array_elements", 1, 1, {{"value", TypeId::Utf8}}},
      {"json_array_elements_text", 1, 1, {{"value", TypeId::Utf8}}},
      {"jsonb_array_elements_text", 1, 1, {{"value", TypeId::Utf8}}},
  };
  return kFunctions;
}

// Finds the output columns for a call, matching the name exactly, so the caller has to fold its
// case first. An unknown name and a wrong argument count both give nullopt: `range` with four
// arguments is treated like a function that doesn't exist.
std::optional<PlanSchema> table_function_schema(std::string_view name, const ExprList& args) {
  for (const TableFunction& f : table_functions()) {
    if (f.name != name || args.size() < f.min_args || args.size() > f.max_args) continue;
    FieldVector fields;
    for (const auto& [column, type] : f.columns) {
      // Only a Null entry depends on the arguments. `generate_series(1, 10)` has an integer first
      // argument and yields Int64, while a series starting at a timestamp takes over that
      // argument's exact type.
      DataType t = type != TypeId::Null          ? DataType::of(type)
                   : args[0]->type.is_temporal() ? args[0]->type
                                                 : DataType::of(TypeId::Int64);
      fields.push_back({nullptr, Field{std::string(column), std::move(t), false}});
    }
    return PlanSchema(std::move(fields));
  }
  return std::nullopt;
}

// Searches the plan tree for a scan of this very provider object. Comparing pointers rather than
// names means another table or CTE that happens to share the name doesn't count as a
// self-reference.
bool reads_work_table(const LogicalPlan& plan, const TableProvider* work_table) {
  if (plan.kind() == PlanKind::TableScan && plan.source().get() == work_table) return true;
  return std::any_of(plan.inputs().begin(), plan.inputs().end(),
                     [&](const PlanRef& input) { return reads_work_table(*input, work_table); });
}

// A PIVOT value's output name: its alias, else its text without string quotes.
std::string pivot_value_name(const ast::Expression& value, const ExprRef& bound) {
  // An alias may be parsed as a column or as an identifier, and both are normalized like other
  // names. Any other kind of alias falls through to the value's own text.
  if (const auto* a = value.try_get<Kind::PivotAlias>()) {
    if (const auto* c = a->alias.try_get<Kind::Column>()) return normalize(c->name);
    if (const auto* id = a->alias.try_get<Kind::Identifier>()) return normalize(*id);
  }
  std::string text = to_string(*bound);
  // With a text of `'Q1'` the result is Q1. The length test keeps a single quote character, which
  // is both front and back, from being stripped.
  if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'')
    text = text.substr(1, text.size() - 2);
  return text;
}

// The column names an expression reads (outside nested subqueries).
void columns_read(const Expr& e, std::vector<std::string>& out) {
  // Names are appended without their qualifier and may repeat; callers use the list only for
  // membership tests.
  if (e.kind == ExprKind::Column) out.push_back(e.name);
  for (const ExprRef& a : e.args) columns_read(*a, out);
  if (e.filter()) columns_read(*e.filter(), out);
}

}  // namespace

PlanResult<PlanRef> Binder::bind_unnest(const ast::UnnestFunc& unnest, const Scope* scope) {
  ExprList arrays;
  // The scope has no schema of its own, only the enclosing one, so a column in an argument can
  // resolve only through `scope`.
  const Scope args_scope{nullptr, scope};
  auto first = bind_expr(unnest.this_, args_scope);
  if (!first) return std::unexpected(first.error());
  arrays.push_back(*first);
  for (const ast::Expression& e : unnest.expressions) {
    auto more = bind_expr(e, args_scope);
    if (!more) return std::unexpected(more.error());
    arrays.push_back(*more);
  }
  // An offset alias asks for the ordinality column just as WITH ORDINALITY does, because the
  // renaming below needs that column to exist.
  PlanRef plan = LogicalPlan::unnest(LogicalPlan::empty_relation(true), std::move(arrays),
                                     unnest.with_ordinality || unnest.offset_alias.has_value());
  if (unnest.offset_alias) {
    // Renaming takes the whole list of names, and the offset is the last column. A three-column
    // schema with the alias `pos` becomes unnest, unnest, pos.
    std::vector<std::string> names(plan->schema().size() - 1, "unnest");
    names.push_back(normalize(*unnest.offset_alias));
    plan = LogicalPlan::renamed(plan, names);
  }
  if (unnest.alias)
    plan = LogicalPlan::subquery_alias(plan, TableReference::bare(normalize(*unnest.alias)));
  return plan;
}

PlanResult<PlanRef> Binder::bind_table_function(const ast::Function& function, const Scope* scope) {
  // A quoted name keeps its case, and the known names are all lower case: `RANGE(3)` is found,
  // `"RANGE"(3)` is not.
  const std::string name = function.quoted ? function.name : unicode_lower(function.name);
  auto args = bind_list(function.args, Scope{nullptr, scope});
  if (!args) return std::unexpected(args.error());
  // The schema has to be worked out while the arguments are still intact, since the return
  // statement moves them out of `args`.
  auto schema = table_function_schema(name, *args);
  if (!schema) return fail(PlanError::plan("table function '" + name + "' not found"));
  return LogicalPlan::table_function(
      name, ExprList(std::make_move_iterator(args->begin()), std::make_move_iterator(args->end())),
      std::move(*schema));
}

PlanResult<PlanRef> Binder::bind_lateral(const ast::Lateral& lateral, const Scope* scope) {
  if (lateral.view || lateral.cross_apply)
    return fail(PlanError::not_implemented("Unsupported FROM item: LATERAL VIEW"));
  auto plan = bind_from_item(lateral.this_, scope, nullptr, true);
  if (!plan) return plan;
  PlanRef p = *plan;
  // The lateral's names are kept as plain texts; unquoted ones resolve lower-cased.
  std::vector<std::string> columns;
  for (const std::string& c : lateral.column_aliases)
    columns.push_back(lateral.alias_quoted ? c : unicode_lower(c));
  // Columns are renamed before the alias is applied, so the alias wraps a plan that already
  // carries the new names. `alias_quoted` decides the case folding for the alias and the column
  // names alike.
  if (!columns.empty()) p = LogicalPlan::renamed(p, columns);
  if (lateral.alias) {
    const std::string alias = lateral.alias_quoted ? *lateral.alias : unicode_lower(*lateral.alias);
    p = LogicalPlan::subquery_alias(p, TableReference::bare(alias));
  }
  return p;
}

// PIVOT (agg(x) [AS a], ... FOR col IN (v1 [AS n1], ...)): grouped by the input columns that
// neither the aggregates nor the pivot column read, with one aggregate per value and aggregate,
// each filtered to its value.
PlanResult<PlanRef> Binder::bind_pivot(const ast::Pivot& pivot, const Scope* outer) {
  // Accepts exactly one FOR column with an IN list. Passing this check is also what allows
  // `fields[0]` to be read as an In below.
  if (pivot.unpivot || pivot.fields.size() != 1 || !pivot.fields[0].is(Kind::In) ||
      !pivot.using_.empty() || pivot.group) {
    return fail(PlanError::not_implemented("Unsupported PIVOT form"));
  }
  auto input = bind_from_item(pivot.this_, outer);
  if (!input) return input;
  // The scope points into the input plan's schema, so `input` must stay in place for as long as
  // expressions are bound against it.
  const Scope scope{&(*input)->schema(), outer};
  const ast::In& in = pivot.fields[0].get<Kind::In>();
  auto column = bind_expr(in.this_, scope);
  if (!column) return std::unexpected(column.error());

  struct Aggregate {
    ExprRef call;
    std::optional<std::string> alias;
  };
  std::vector<Aggregate> aggregates;
  // Collects the columns consumed by the pivot; whatever isn't listed here becomes a grouping key,
  // so it must be complete before `group` is built.
  std::vector<std::string> used;
  columns_read(**column, used);
  for (const ast::Expression& e : pivot.expressions) {
    auto bound = bind_expr(e, scope);
    if (!bound) return std::unexpected(bound.error());
    ExprRef call = *bound;
    std::optional<std::string> alias;
    // The alias is peeled off so that the kind test sees the call itself; the name is kept for the
    // output columns.
    if (call->kind == ExprKind::Alias) {
      alias = call->name;
      call = call->args[0];
    }
    // The aggregate must be the outermost expression, since a filter is attached directly to it:
    // `sum(x)` passes, `sum(x) + 1` is refused.
    if (call->kind != ExprKind::AggregateFunction) {
      return fail(PlanError::plan("PIVOT needs aggregate functions, got " + to_string(*call)));
    }
    columns_read(*call, used);
    aggregates.push_back({call, alias});
  }
  ExprList group;
  // For an input (region, quarter, amount) with `sum(amount) FOR quarter IN ('Q1', 'Q2')`, amount
  // and quarter are used, so the rows are grouped by region and the output is region, Q1, Q2.
  for (const QualifiedField& f : (*input)->schema().fields()) {
    if (std::find(used.begin(), used.end(), f.field.name) != used.end()) continue;
    group.push_back(make_column_of(f));
  }
  ExprList aggr;
  for (const ast::Expression& value : in.expressions) {
    const ast::Expression& written =
        value.is(Kind::PivotAlias) ? value.get<Kind::PivotAlias>().this_ : value;
    auto bound = bind_expr(written, scope);
    if (!bound) return std::unexpected(bound.error());
    const std::string value_name = pivot_value_name(value, *bound);
    for (const Aggregate& a : aggregates) {
      // Works on a copy, because the same aggregate is reused for each value and every use needs a
      // filter of its own.
      Expr call = *a.call;
      ExprRef match = make_binary(*column, "=", *bound, boolean());
      CallClauses clauses = call.call_clauses();
      // A FILTER written by the user is kept and narrowed: `sum(x) FILTER (WHERE y > 0)` for 'Q1'
      // ends up with `y > 0 AND quarter = 'Q1'`.
      clauses.filter =
          clauses.filter ? make_binary(clauses.filter, "AND", match, boolean()) : match;
      call.set_clauses(std::move(clauses));
      // One aggregate leaves the value's name alone, as in Q1. With several, a suffix keeps them
      // apart: `sum(x) AS total, count(x) AS n` gives Q1_total and Q1_n, and an aggregate without
      // an alias contributes its text.
      const std::string name = aggregates.size() == 1
                                   ? value_name
                                   : value_name + "_" + a.alias.value_or(to_string(*a.call));
      aggr.push_back(aliased(make_expr(std::move(call)), name));
    }
  }
  PlanRef plan = LogicalPlan::aggregate(*input, std::move(group), std::move(aggr));
  if (pivot.alias)
    plan = LogicalPlan::subquery_alias(plan, TableReference::bare(normalize(*pivot.alias)));
  return plan;
}

// UNPIVOT (value FOR name IN (c1 [AS l1], ...)): one branch per listed column, each keeping the
// other columns and adding the column's label and value; NULL values are dropped unless
// INCLUDE NULLS.
PlanResult<PlanRef> Binder::bind_unpivot(const ast::Unpivot& unpivot, const Scope* outer) {
  // At least one column is required, since the code below takes the first branch or a union of the
  // branches.
  if (!unpivot.extra_value_columns.empty() || unpivot.columns.empty()) {
    return fail(PlanError::not_implemented("Unsupported UNPIVOT form"));
  }
  auto input = bind_from_item(unpivot.this_, outer);
  if (!input) return input;
  const Scope scope{&(*input)->schema(), outer};
  const std::string value_name = normalize(unpivot.value_column);
  const std::string label_name = normalize(unpivot.name_column);

  ExprList columns;
  std::vector<std::string> labels;
  for (const ast::Expression& c : unpivot.columns) {
    const ast::Expression& written = c.is(Kind::PivotAlias) ? c.get<Kind::PivotAlias>().this_ : c;
    auto bound = bind_expr(written, scope);
    if (!bound) return std::unexpected(bound.error());
    // Only plain columns are allowed: the label defaults to the column's name, and the name and
    // qualifier decide which input columns are dropped from `kept`.
    if ((*bound)->kind != ExprKind::Column)
      return fail(PlanError::plan("UNPIVOT lists columns, got " + to_string(**bound)));
    std::string label = (*bound)->name;
    // A literal alias replaces the label; with any other kind of alias the label remains the
    // column's name.
    if (const auto* a = c.try_get<Kind::PivotAlias>()) {
      if (const auto* s = a->alias.try_get<Kind::Literal>()) label = s->text;
    }
    columns.push_back(*bound);
    labels.push_back(std::move(label));
  }
  ExprList kept;
  for (const QualifiedField& f : (*input)->schema().fields()) {
    // The qualifier is compared too, so a column of the same name from another joined table is
    // still kept.
    const bool listed = std::any_of(columns.begin(), columns.end(), [&](const ExprRef& c) {
      return c->name == f.field.name && same_qualifier(c->qualifier, f.qualifier);
    });
    if (!listed) kept.push_back(make_column_of(f));
  }
  // The branches are stacked in one union, so the listed columns are first reduced to a single
  // common type.
  DataType value_type;
  for (const ExprRef& c : columns) value_type = common_type(value_type, c->type);

  PlanList branches;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // Each branch is the kept columns, then the label, then the value. From (id, q1, q2), `UNPIVOT
    // (v FOR q IN (q1, q2))` projects id, 'q1' AS q, q1 AS v and then id, 'q2' AS q, q2 AS v. The
    // value must stay last, because the NULL filter finds it by position.
    ExprList exprs = kept;
    exprs.push_back(
        aliased(make_literal("'" + labels[i] + "'", DataType::of(TypeId::Utf8)), label_name));
    ExprRef value = columns[i];
    if (!(value->type == value_type)) {
      value = make_expr(Expr{.kind = ExprKind::Cast, .args = {value}, .type = value_type});
    }
    exprs.push_back(aliased(value, value_name));
    branches.push_back(LogicalPlan::projection(*input, std::move(exprs)));
  }
  // All branches project the same input plan, so two or more make it shared. The flag is only ever
  // raised here, and the size is read before `branches` is moved into the union.
  shares_plans_ = shares_plans_ || branches.size() > 1;
  PlanRef plan =
      branches.size() == 1 ? branches.front() : LogicalPlan::union_of(std::move(branches));
  // Leaving the option unset counts as excluding NULLs. The filter sits above the union, so one
  // test on the last column covers every branch.
  if (!unpivot.include_nulls.value_or(false)) {
    const QualifiedField& v = plan->schema().fields().back();
    plan = LogicalPlan::filter_of(
        plan, make_expr(Expr{.kind = ExprKind::IsNotNull,
                             .args = {make_column(v.qualifier, v.field.name, v.field.data_type)},
                             .type = boolean()}));
  }
  if (unpivot.alias)
    plan = LogicalPlan::subquery_alias(plan, TableReference::bare(normalize(*unpivot.alias)));
  return plan;
}

// WITH RECURSIVE c AS (static UNION [ALL] recursive): the static term first, then the recursive
// term with `c` naming a work table of the static term's columns. A CTE of a recursive WITH
// that does not read itself is an ordinary CTE: the result is then null and the caller binds it
// as usual.
PlanResult<PlanRef> Binder::bind_recursive_cte(const ast::Cte& cte, const Scope* outer) {
  const std::string name = normalize(cte.alias);
  const auto* body = cte.this_.try_get<Kind::Union>();
  // Only a bare UNION can be recursive here. Anything else returns a null plan, which is a success
  // and not an error, so the caller has to test for both.
  if (body == nullptr || body->with || body->order_by || body->limit || body->offset ||
      body->by_name || body->corresponding) {
    return PlanRef{};
  }
  auto static_term = bind_query(body->left, outer);
  if (!static_term) return static_term;
  PlanRef seed = *static_term;
  // The declared names are applied before the work table copies the schema. In `t(n) AS (SELECT 1
  // UNION ALL SELECT n + 1 FROM t WHERE n < 5)`, the recursive term can resolve `n` only because
  // of this.
  if (!cte.columns.empty()) seed = LogicalPlan::renamed(seed, names_of(cte.columns));

  auto schema = std::make_shared<Schema>();
  for (const QualifiedField& f : seed->schema().fields()) schema->fields.push_back(f.field);
  auto work_table = std::make_shared<const WorkTable>(name, schema);
  // The name is visible only while the right-hand term is bound; the static term above was bound
  // without it.
  ctes_.emplace_back(name, LogicalPlan::table_scan(TableReference::bare(name), work_table));
  auto recursive_term = bind_query(body->right, outer);
  // Popped before the result is examined, so a failed binding doesn't leave the work table
  // registered for later queries.
  ctes_.pop_back();
  if (!recursive_term) return recursive_term;
  if ((*recursive_term)->schema().size() != seed->schema().size()) {
    return fail(PlanError::plan(
        "Recursive query " + name + " has " + std::to_string(seed->schema().size()) +
        " columns in its static term and " + std::to_string((*recursive_term)->schema().size()) +
        " in its recursive term"));
  }
  // Without a self-reference both bound terms are discarded, and the null plan sends the CTE down
  // the ordinary path.
  if (!reads_work_table(**recursive_term, work_table.get())) return PlanRef{};
  // The last argument is true for plain UNION and false for UNION ALL.
  return LogicalPlan::recursive_query(name, seed, *recursive_term, !body->all);
}

}  // namespace planner
