// Statement dispatch: queries, DML, simple DDL and session statements.
#include "binder_internal.h"

namespace planner {
namespace {

using ast::Kind;

TableReference reference_of(const ast::TableRef& table) {
  TableReference ref = TableReference::bare(normalize(table.name));
  if (table.schema) ref.schema = normalize(*table.schema);
  if (table.catalog) ref.catalog = normalize(*table.catalog);
  return ref;
}

}  // namespace

PlanResult<PlanRef> plan_statement(const PlanningContext& context, const ast::Expression& statement) {
  Binder binder(context);
  return binder.bind_statement(statement);
}

PlanResult<PlanRef> Binder::bind_insert(const ast::Insert& insert) {
  if (insert.function_target || insert.directory) return fail(PlanError::not_implemented("Unsupported INSERT target"));
  const TableReference target = reference_of(insert.table);
  auto table = context_.table(target);
  if (!table) return std::unexpected(table.error());
  const Schema& schema = *(*table)->schema();
  std::size_t width = schema.fields.size();
  if (!insert.columns.empty()) {
    const PlanSchema fields = PlanSchema::of_table(std::make_shared<const TableReference>(target), schema);
    for (const ast::Identifier& c : insert.columns) {
      auto found = fields.find(nullptr, normalize(c));
      if (!found) return std::unexpected(found.error());
      if (!*found) return fail(field_not_found(nullptr, normalize(c), fields));
    }
    width = insert.columns.size();
  }
  PlanResult<PlanRef> source = fail(PlanError::plan("INSERT without values"));
  if (insert.query) {
    source = bind_query(*insert.query, nullptr);
  } else if (!insert.values.empty()) {
    std::vector<std::vector<ExprRef>> rows;
    for (const auto& row : insert.values) {
      auto items = bind_list(row, Scope{});
      if (!items) return std::unexpected(items.error());
      rows.push_back(std::move(*items));
    }
    source = LogicalPlan::values_of(std::move(rows));
  } else if (insert.default_values) {
    source = LogicalPlan::empty_relation(true);
    width = 0;
  }
  if (!source) return source;
  if ((*source)->schema().size() != width) {
    return fail(PlanError::plan("INSERT has " + std::to_string((*source)->schema().size()) +
                                " values per row but its target takes " + std::to_string(width)));
  }
  return LogicalPlan::dml(target, WriteOp::Insert, *source);
}

PlanResult<PlanRef> Binder::bind_update(const ast::Update& update) {
  if (!update.extra_tables.empty() || update.from_clause || !update.table_joins.empty()) {
    return fail(PlanError::not_implemented("UPDATE with several tables"));
  }
  auto scan = bind_table(update.table);
  if (!scan) return scan;
  PlanRef plan = *scan;
  const Scope scope{&plan->schema(), nullptr};
  if (update.where_clause) {
    auto predicate = bind_expr(update.where_clause->this_, scope);
    if (!predicate) return std::unexpected(predicate.error());
    plan = LogicalPlan::filter_of(plan, *predicate);
  }
  std::vector<ExprRef> assignments;
  for (const auto& [column, value] : update.set) {
    auto target = bind_column(nullptr, normalize(column), scope);
    if (!target) return std::unexpected(target.error());
    auto bound = bind_expr(value, scope);
    if (!bound) return std::unexpected(bound.error());
    assignments.push_back(make_expr(
        Expr{.kind = ExprKind::Alias, .name = (*target)->name, .args = {*bound}, .type = (*bound)->type}));
  }
  return LogicalPlan::dml(reference_of(update.table), WriteOp::Update, LogicalPlan::projection(plan, assignments));
}

PlanResult<PlanRef> Binder::bind_delete(const ast::Delete& del) {
  if (!del.using_.empty()) return fail(PlanError::not_implemented("DELETE with USING"));
  const TableReference target = reference_of(del.table);
  auto table = context_.table(target);
  if (!table) return std::unexpected(table.error());
  PlanRef plan = LogicalPlan::table_scan(target, *table);
  if (del.alias) plan = LogicalPlan::subquery_alias(plan, TableReference::bare(normalize(*del.alias)));
  if (del.where_clause) {
    auto predicate = bind_expr(del.where_clause->this_, Scope{&plan->schema(), nullptr});
    if (!predicate) return std::unexpected(predicate.error());
    plan = LogicalPlan::filter_of(plan, *predicate);
  }
  return LogicalPlan::dml(target, WriteOp::Delete, plan);
}

PlanResult<PlanRef> Binder::bind_statement(const ast::Expression& statement) {
  switch (statement.kind()) {
    case Kind::Select:
    case Kind::Union:
    case Kind::Intersect:
    case Kind::Except:
    case Kind::Values:
    case Kind::Subquery:
    case Kind::Paren:
      return bind_query(statement, nullptr);
    case Kind::Insert: return bind_insert(statement.get<Kind::Insert>());
    case Kind::Update: return bind_update(statement.get<Kind::Update>());
    case Kind::Delete: return bind_delete(statement.get<Kind::Delete>());
    case Kind::CreateTable: {
      const auto& create = statement.get<Kind::CreateTable>();
      PlanRef input;
      if (create.as_select) {
        auto query = bind_query(*create.as_select, nullptr);
        if (!query) return query;
        input = *query;
      }
      return LogicalPlan::ddl(DdlKind::CreateTable, reference_of(create.name), input);
    }
    case Kind::CreateView: {
      const auto& create = statement.get<Kind::CreateView>();
      auto query = bind_query(create.query, nullptr);
      if (!query) return query;
      return LogicalPlan::ddl(DdlKind::CreateView, reference_of(create.name), *query);
    }
    case Kind::DropTable: {
      const auto& drop = statement.get<Kind::DropTable>();
      if (drop.names.size() != 1) return fail(PlanError::not_implemented("DROP TABLE of several tables"));
      return LogicalPlan::ddl(DdlKind::DropTable, reference_of(drop.names.front()), nullptr);
    }
    case Kind::DropView:
      return LogicalPlan::ddl(DdlKind::DropView, reference_of(statement.get<Kind::DropView>().name), nullptr);
    case Kind::Set: return LogicalPlan::statement("SET");
    case Kind::Transaction: return LogicalPlan::statement("BEGIN");
    case Kind::Commit: return LogicalPlan::statement("COMMIT");
    case Kind::Rollback: return LogicalPlan::statement("ROLLBACK");
    default:
      return fail(PlanError::not_implemented("Unsupported SQL statement: " + std::string(ast::kind_name(statement.kind()))));
  }
}

}  // namespace planner
