#pragma once
// Shared state of one binding: the planning context, the visible common table expressions and
// the recursion guard. Query binding (bind_query.cpp) and expression binding (bind_expr.cpp)
// are two halves of one class.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ast/all.h"
#include "general_parser/parse.h"
#include "planner/binder.h"
#include "planner/functions.h"
#include "tessoran/stack_guard.h"

namespace planner {

namespace ast = tessoran::ast;

// The columns an expression can see: its own input, then the inputs of enclosing queries.
using general_parser::kind_group;

struct Scope {
  Scope(const PlanSchema* schema = nullptr, const Scope* outer = nullptr,
        const std::vector<ast::NamedWindow>* windows = nullptr)
      : schema(schema), outer(outer), windows(windows) {}

  const PlanSchema* schema;
  const Scope* outer;
  // Named windows of the query block (WINDOW w AS (...)).
  const std::vector<ast::NamedWindow>* windows;
};

// The full-Unicode lower case of an unquoted name; a quoted name as written.
std::string normalize(const ast::Identifier& id);
// The same, as a view of the name itself when normalising leaves it as it is (a quoted name, or an
// unquoted one without capitals or non-ASCII bytes); else of `storage`, which receives it.
std::string_view normalized_view(const ast::Identifier& id, std::string& storage);
std::string unicode_lower(std::string_view text);
// The names as they resolve (unquoted ones lower-cased).
std::vector<std::string> names_of(const std::vector<ast::Identifier>& ids);
// The reference a table name of the tree stands for, its parts normalised.
TableReference reference_of(const ast::TableRef& table);
// The planner type a SQL type of the tree stands for.
DataType data_type_of(const ast::DataType& type);

class Binder {
 public:
  explicit Binder(const PlanningContext& context) : context_(context) {}

  PlanResult<PlanRef> bind_statement(const ast::Expression& statement);
  PlanResult<PlanRef> bind_query(const ast::Expression& query, const Scope* outer);
  PlanResult<ExprRef> bind_expr(const ast::Expression& e, const Scope& scope);
  PlanResult<SortExpr> bind_sort(const ast::Ordered& o, const Scope& scope);
  // True once a subquery expression was bound: until then no expression leads to a plan node.
  bool bound_subqueries() const { return bound_subqueries_; }
  // True once a plan node was given a second owner: binding shares a node only where a CTE is
  // referenced and where UNPIVOT branches read one input, and sets this there. Until then every
  // node has one owner, and the plan read as a tree is the plan itself.
  bool shares_plans() const { return shares_plans_; }

 private:
  // Queries.
  PlanResult<PlanRef> bind_select(const ast::Select& select, const Scope* outer);
  template <class SetOp>
  PlanResult<PlanRef> bind_set_operation(const SetOp& op, ast::Kind kind, const Scope* outer);
  PlanResult<PlanRef> bind_values(const ast::Values& values, const Scope* outer);
  PlanResult<PlanRef> bind_from(const ast::Select& select, const Scope* outer);
  // `left`: the columns of the FROM items before this one, which lateral items and table
  // functions may read; `lateral`: the item was marked LATERAL.
  PlanResult<PlanRef> bind_from_item(const ast::Expression& item, const Scope* outer,
                                     const PlanSchema* left = nullptr, bool lateral = false);
  PlanResult<PlanRef> bind_lateral(const ast::Lateral& lateral, const Scope* scope);
  PlanResult<PlanRef> bind_unnest(const ast::UnnestFunc& unnest, const Scope* scope);
  PlanResult<PlanRef> bind_table_function(const ast::Function& function, const Scope* scope);
  PlanResult<PlanRef> bind_pivot(const ast::Pivot& pivot, const Scope* outer);
  PlanResult<PlanRef> bind_unpivot(const ast::Unpivot& unpivot, const Scope* outer);
  // A recursive CTE's plan, or null when the CTE does not read itself.
  PlanResult<PlanRef> bind_recursive_cte(const ast::Cte& cte, const Scope* outer);
  PlanResult<PlanRef> bind_table(const ast::TableRef& table);
  PlanResult<PlanRef> bind_join(PlanRef left, const ast::Join& join, const Scope* outer);
  PlanResult<PlanRef> apply_query_tail(PlanRef plan, const ast::Optional<ast::OrderBy>& order_by,
                                       const ast::Expression* limit, const ast::Expression* offset,
                                       const Scope* outer);
  PlanResult<void> push_ctes(const ast::With& with, const Scope* outer);
  void pop_ctes(const ast::Optional<ast::With>& with);
  PlanResult<ExprRef> bind_limit_count(const ast::Expression& e, const Scope* outer,
                                       const char* clause);

  // Statements.
  PlanResult<PlanRef> bind_insert(const ast::Insert& insert);
  PlanResult<PlanRef> bind_insert_source(const ast::Insert& insert, std::size_t width);
  // The assignment target of UPDATE ... SET, resolved in the target table alone.
  PlanResult<ExprRef> bind_set_target(const ast::DottedName& column, const Scope& target);
  PlanResult<PlanRef> bind_update(const ast::Update& update);
  PlanResult<PlanRef> bind_delete(const ast::Delete& del);

  // Expressions.
  // `qualifier` is the reference as written, or null.
  PlanResult<ExprRef> bind_column(const TableReference* qualifier, std::string_view name,
                                  const Scope& scope);
  PlanResult<ExprRef> bind_chain(const ast::Expression& e, const Scope& scope);
  PlanResult<ExprRef> bind_binary(const ast::Expression& e, const Scope& scope);
  // A function as called: its name (lower case unless quoted) and its registry entry, if any.
  struct Callee {
    std::string name;
    const FunctionSignature* signature;
  };
  static Callee callee_named(std::string name);
  // The callee of a typed call's kind ("sum", "date_trunc"), made once per kind.
  static const Callee& typed_callee(ast::Kind kind);
  PlanResult<ExprRef> bind_call(Callee callee, ExprList args, bool distinct, ExprRef filter,
                                SortList order_by, bool typed);
  PlanResult<ExprRef> bind_typed_function(const ast::Expression& e, const Scope& scope);
  PlanResult<ExprRef> bind_window(const ast::WindowFunction& w, const Scope& scope);
  PlanResult<ExprRef> bind_subquery(const ast::Expression& query, const Scope& scope, ExprKind kind,
                                    ExprRef operand, bool negated);
  PlanResult<ExprList> bind_list(const std::vector<ast::Expression>& items, const Scope& scope);

  const PlanningContext& context_;
  // Visible common table expressions, innermost last.
  std::vector<std::pair<std::string, PlanRef>> ctes_;
  // Links of the AND/OR chains being bound around the current call (see DepthGuard).
  std::size_t chain_links_ = 0;
  bool bound_subqueries_ = false;
  bool shares_plans_ = false;
};

// Guards one level of binding recursion: binding fails before the stack runs out. AND/OR chains
// are bound in a loop, yet each link is one level of the plan, which the plan's walks (printing,
// rewriting, collecting calls) recurse through: the links around the current call are charged as
// stack as well, so no plan is built deeper than those walks can go.
class DepthGuard {
 public:
  static constexpr std::size_t kStackPerChainLink = 1024 * tessoran::kSanitizerFrameScale;
  explicit DepthGuard(std::size_t chain_links) : chain_links_(chain_links) {}
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
  bool exceeded() const { return tessoran::stack_exhausted(chain_links_ * kStackPerChainLink); }

 private:
  std::size_t chain_links_;
};

inline PlanError too_deep() {
  return PlanError::plan("expression nesting exceeds the planner's limit");
}

}  // namespace planner
