#pragma once
// The logical plan: nodes with their inputs and qualified output schema. Plans are immutable and
// own (through shared references) everything they refer to, so they outlive the planning context.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "planner/catalog.h"
#include "planner/expr.h"
#include "planner/schema.h"

namespace planner {

enum class PlanKind : std::uint8_t {
  Projection,
  Filter,
  Window,
  Aggregate,
  Sort,
  Join,
  Repartition,
  Union,
  TableScan,
  EmptyRelation,
  Subquery,
  SubqueryAlias,
  Limit,
  Statement,
  Values,
  Explain,
  Analyze,
  Extension,
  Distinct,
  Dml,
  Ddl,
  Copy,
  DescribeTable,
  Unnest,
  RecursiveQuery,
};

enum class JoinType : std::uint8_t {
  Inner,
  Left,
  Right,
  Full,
  LeftSemi,
  RightSemi,
  LeftAnti,
  RightAnti,
  LeftMark
};
enum class JoinConstraint : std::uint8_t { On, Using };
enum class WriteOp : std::uint8_t { Insert, Update, Delete };
enum class DdlKind : std::uint8_t { CreateTable, CreateView, DropTable, DropView };

std::string_view to_string(PlanKind kind);
// "Inner", "Left", ..., "LeftMark".
std::string_view to_string(JoinType type);

// A node's inputs, in pooled blocks as the nodes themselves: every node but a scan has some.
using PlanList = std::vector<PlanRef, PoolAllocator<PlanRef>>;

class LogicalPlan {
  struct Key {
    explicit Key() = default;
  };

 public:
  // Only the builders below make plans (the key is private).
  LogicalPlan(Key, PlanKind kind, PlanList inputs) : kind_(kind), inputs_(std::move(inputs)) {}

  LocalCount refs;  // the references that share the node

  PlanKind kind() const { return kind_; }
  // The node's inputs in order; subquery plans inside expressions are not inputs.
  const PlanList& inputs() const { return inputs_; }
  const PlanSchema& schema() const { return *schema_; }
  const PlanSchemaRef& schema_ref() const { return schema_; }

  // Projection: `expr`. Aggregate: `group_expr`, `aggr_expr`. Window: `window_expr`.
  // Distinct On: `on_expr`, with the projected `expr` and `sort_expr`.
  const ExprList& expr() const { return exprs_; }
  const ExprList& group_expr() const { return exprs_; }
  const ExprList& aggr_expr() const { return exprs2_; }
  const ExprList& window_expr() const { return exprs_; }
  const ExprList& on_expr() const { return exprs2_; }
  // Sort keys of Sort and of Distinct On.
  const SortList& sort_expr() const { return sort_; }
  // Filter: the predicate. Join: the extra (non-key) condition, if any.
  const ExprRef& predicate() const { return predicate_; }
  const ExprRef& filter() const { return predicate_; }
  // Join fields.
  const std::vector<std::pair<ExprRef, ExprRef>>& on() const { return on_; }
  JoinType join_type() const { return join_type_; }
  JoinConstraint join_constraint() const { return join_constraint_; }
  bool null_equals_null() const { return false; }
  // Limit: optional row counts.
  const ExprRef& skip() const { return skip_; }
  const ExprRef& fetch() const { return fetch_; }
  // TableScan: the reference as written; the table's source. Dml / Ddl: the target.
  const TableReference& table_name() const { return table_name_; }
  const TableProviderRef& source() const { return source_; }
  // SubqueryAlias: the alias.
  const TableReference& alias() const { return table_name_; }
  // EmptyRelation.
  bool produce_one_row() const { return produce_one_row_; }
  // Values rows.
  const std::vector<ExprList>& values() const { return rows_; }
  // Distinct: true for DISTINCT ON.
  bool distinct_on() const { return distinct_on_; }
  WriteOp write_op() const { return write_op_; }
  DdlKind ddl_kind() const { return ddl_kind_; }
  // RecursiveQuery: true for UNION (rows seen before are dropped), false for UNION ALL.
  bool recursive_distinct() const { return distinct_on_; }
  // Unnest: whether an ordinality column follows.
  bool with_ordinality() const { return produce_one_row_; }
  // Statement: the statement's name ("SET", "BEGIN" ...). Extension (table function) and
  // RecursiveQuery: the function's or the work table's name.
  const std::string& statement_name() const { return statement_name_; }

  // Builders; each computes the output schema from its inputs.
  static PlanRef table_scan(TableReference name, TableProviderRef source);
  static PlanRef empty_relation(bool produce_one_row);
  static PlanRef values_of(std::vector<ExprList> rows);
  // `exprs` may hold wildcards; the schema expands them over the input's fields.
  static PlanRef projection(PlanRef input, ExprList exprs);
  static PlanRef filter_of(PlanRef input, ExprRef predicate);
  static PlanRef aggregate(PlanRef input, ExprList group, ExprList aggr);
  // The same, given each expression's printed form (`to_string`), group keys first: the output
  // names need not be printed again.
  static PlanRef aggregate(PlanRef input, ExprList group, ExprList aggr,
                           std::span<const std::string> printed);
  static PlanRef window(PlanRef input, ExprList window_exprs);
  static PlanRef sort(PlanRef input, SortList keys);
  static PlanRef limit(PlanRef input, ExprRef skip, ExprRef fetch);
  static PlanRef distinct_all(PlanRef input);
  static PlanRef distinct_on_of(PlanRef input, ExprList on, ExprList select, SortList sort);
  static PlanRef join(PlanRef left, PlanRef right, JoinType type,
                      std::vector<std::pair<ExprRef, ExprRef>> on, ExprRef filter,
                      JoinConstraint constraint);
  static PlanRef union_of(PlanList inputs);
  static PlanRef subquery_alias(PlanRef input, TableReference alias);
  // The input's fields renamed positionally (column lists of aliases and CTEs).
  static PlanRef renamed(PlanRef input, const std::vector<std::string>& names);
  static PlanRef dml(TableReference table, WriteOp op, PlanRef input);
  static PlanRef ddl(DdlKind kind, TableReference name, PlanRef input);
  static PlanRef statement(std::string name);
  static PlanRef explain(PlanRef input);
  // UNNEST: one output column per expression (each array's elements), named "unnest", then an
  // "ordinality" column when asked; the expressions are computed by the input.
  static PlanRef unnest(PlanRef input, ExprList exprs, bool with_ordinality);
  // A table-valued function call: an Extension node named by the function, its arguments in
  // `expr`, its output fields given by the caller.
  static PlanRef table_function(std::string name, ExprList args, PlanSchema schema);
  // WITH RECURSIVE: the static term, then the recursive term that reads the work table `name`.
  static PlanRef recursive_query(std::string name, PlanRef static_term, PlanRef recursive_term,
                                 bool distinct);

 private:
  static LocalRef<LogicalPlan> make(PlanKind kind, PlanList inputs);

  PlanKind kind_;
  PlanList inputs_;
  PlanSchemaRef schema_;
  ExprList exprs_;
  ExprList exprs2_;
  SortList sort_;
  ExprRef predicate_;
  std::vector<std::pair<ExprRef, ExprRef>> on_;
  JoinType join_type_ = JoinType::Inner;
  JoinConstraint join_constraint_ = JoinConstraint::On;
  ExprRef skip_;
  ExprRef fetch_;
  TableReference table_name_;
  TableProviderRef source_;
  bool produce_one_row_ = false;
  std::vector<ExprList> rows_;
  bool distinct_on_ = false;
  WriteOp write_op_ = WriteOp::Insert;
  DdlKind ddl_kind_ = DdlKind::CreateTable;
  std::string statement_name_;
};

// The output fields of projected expressions over `input`, wildcards expanded.
PlanSchema projected_schema(const PlanSchema& input, const ExprList& exprs);

// An indented, one-node-per-line text of the plan, for tests and debugging:
// "Projection: users.id\n  TableScan: users\n".
std::string format_plan(const LogicalPlan& plan);

}  // namespace planner
