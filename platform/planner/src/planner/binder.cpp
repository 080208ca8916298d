// Statement dispatch: queries, DML (bind_dml.cpp), simple DDL and session statements.
#include "binder_internal.h"

#include <fmt/format.h>

#include "planner/plan_size.h"

namespace planner {

using ast::Kind;

PlanResult<PlanRef> plan_statement(const PlanningContext& context,
                                   const ast::Expression& statement) {
  Binder binder(context);
  PlanResult<PlanRef> plan = binder.bind_statement(statement);
  // Analyses read a plan as a tree, a shared CTE once per reference; CTEs that each read the one
  // before more than once would make that tree grow exponentially with the text. A plan whose
  // nodes each have one owner is a tree already.
  if (plan && *plan && binder.shares_plans()) {
    const PlanSize size = plan_size(**plan, binder.bound_subqueries());
    if (size.as_tree > max_plan_tree_size(size))
      return fail(PlanError::plan(fmt::format(
          "plan size exceeds the planner's limit of {} nodes, each CTE counted once per reference",
          max_plan_tree_size(size))));
  }
  return plan;
}

PlanResult<PlanRef> Binder::bind_statement(const ast::Expression& statement) {
  switch (statement.kind()) {
    case Kind::Select:
    case Kind::Union:
    case Kind::Intersect:
    case Kind::Except:
    case Kind::Values:
    case Kind::Subquery:
    case Kind::Paren: return bind_query(statement, nullptr);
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
      if (drop.names.size() != 1)
        return fail(PlanError::not_implemented("DROP TABLE of several tables"));
      return LogicalPlan::ddl(DdlKind::DropTable, reference_of(drop.names.front()), nullptr);
    }
    case Kind::DropView:
      return LogicalPlan::ddl(DdlKind::DropView, reference_of(statement.get<Kind::DropView>().name),
                              nullptr);
    case Kind::Set:
    case Kind::SetStatement: return LogicalPlan::statement("SET");
    case Kind::Describe: {
      // DESCRIBE names a table that must exist; EXPLAIN plans the statement it explains.
      const auto& describe = statement.get<Kind::Describe>();
      if (const auto* table = describe.target.try_get<Kind::Table>()) {
        auto found = context_.table(reference_of(*table));
        if (!found) return std::unexpected(found.error());
        return LogicalPlan::statement("DESCRIBE");
      }
      auto explained = bind_statement(describe.target);
      if (!explained) return explained;
      return LogicalPlan::explain(*explained);
    }
    case Kind::Transaction: return LogicalPlan::statement("BEGIN");
    case Kind::Commit: return LogicalPlan::statement("COMMIT");
    case Kind::Rollback: return LogicalPlan::statement("ROLLBACK");
    default:
      return fail(PlanError::not_implemented("Unsupported SQL statement: " +
                                             std::string(ast::kind_name(statement.kind()))));
  }
}

}  // namespace planner
