#pragma once
// Expressions of a logical plan. One node type with a kind and the fields that kind uses; nodes
// are immutable once built and shared between plans.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "planner/data_type.h"
#include "planner/local_ref.h"
#include "planner/pool.h"
#include "planner/schema.h"

namespace planner {

class LogicalPlan;
using PlanRef = LocalRef<const LogicalPlan>;
void release_shared(const LogicalPlan* plan) noexcept;

enum class ExprKind : std::uint8_t {
  Column,                // qualifier, name
  OuterReferenceColumn,  // a column of an enclosing query: qualifier, name
  Literal,               // text (SQL form), type; a NULL literal has type Null
  Alias,                 // args[0] AS name
  BinaryExpr,            // args[0] op args[1]
  Not,
  Negative,
  IsNull,
  IsNotNull,
  IsTrue,
  IsFalse,
  IsNotTrue,
  IsNotFalse,
  Between,  // args[0] [NOT] BETWEEN args[1] AND args[2]
  Like,     // args[0] [NOT] LIKE|ILIKE args[1] [ESCAPE args[2]]
  SimilarTo,
  InList,  // args[0] [NOT] IN (args[1..])
  Case,    // operand (has_operand), WHEN/THEN pairs, optional ELSE (has_else)
  Cast,
  TryCast,
  ScalarFunction,     // name(args)
  AggregateFunction,  // name([DISTINCT] args) [FILTER (filter)] [ORDER BY order_by]
  WindowFunction,     // name(args) PARTITION BY partition_by ORDER BY order_by
  InSubquery,         // args[0] [NOT] IN (subquery)
  Exists,
  ScalarSubquery,
  Wildcard,     // * or qualifier.*
  Placeholder,  // a parameter, text as written
  Interval,     // INTERVAL literal, text as written
  Tuple,        // (args)
  GroupingSet,  // ROLLUP / CUBE / GROUPING SETS: name, args
};

struct Expr;
using ExprRef = LocalRef<const Expr>;
// Argument lists live in pooled blocks, as their expressions do: most calls and operators have one
// to three arguments, and a plan holds dozens of such lists.
using ExprList = std::vector<ExprRef, PoolAllocator<ExprRef>>;

// One sort key: the expression with its resolved direction and null placement.
struct SortExpr {
  ExprRef expr;
  bool asc = true;
  bool nulls_first = false;
};

// Sort keys, in pooled blocks as argument lists are.
using SortList = std::vector<SortExpr, PoolAllocator<SortExpr>>;

// The clauses only aggregate and window calls carry, kept beside the expression so that every
// other expression is smaller.
struct CallClauses {
  ExprRef filter;         // aggregate FILTER (WHERE ...)
  ExprList partition_by;  // window PARTITION BY
  SortList order_by;      // aggregate or window ORDER BY
  std::string frame;      // window frame as written, "" when absent
};
// A call's clauses when it has none.
extern const CallClauses kNoCallClauses;

struct Expr {
  ExprKind kind = ExprKind::Literal;
  // Column and function names, alias names, operators, literal and placeholder texts.
  std::string name;
  QualifierRef qualifier;
  ExprList args;
  DataType type;
  bool negated = false;
  bool distinct = false;
  bool case_insensitive = false;               // ILIKE
  bool has_operand = false;                    // CASE operand
  bool has_else = false;                       // CASE ELSE
  std::shared_ptr<const CallClauses> clauses;  // null when the call has none
  PlanRef subquery;                            // InSubquery, Exists, ScalarSubquery
  LocalCount refs;                             // the references that share it

  const CallClauses& call_clauses() const { return clauses ? *clauses : kNoCallClauses; }
  const ExprRef& filter() const { return call_clauses().filter; }
  const ExprList& partition_by() const { return call_clauses().partition_by; }
  const SortList& order_by() const { return call_clauses().order_by; }
  const std::string& frame() const { return call_clauses().frame; }
  // Replaces the clauses; clauses that are all empty are kept as none.
  void set_clauses(CallClauses c);
};

// The expression's text form: deterministic, single-line, SQL-like ("users.id = 1",
// "count(*)", "sum(orders.amount)", "CAST(t.a AS Utf8)").
std::string to_string(const Expr& e);
std::string to_string(const SortExpr& s);
// `to_string(e) == text`; a column is compared part by part, without printing it.
bool prints_as(const Expr& e, std::string_view text);

// The output field name of a projected expression: the alias, the column name, or the text.
std::string output_name(const Expr& e);

// True when the expression, outside nested subqueries, holds a call of the given kind.
bool contains_kind(const Expr& e, ExprKind kind);

// Shared builders. Every expression is made by `make_expr` or `new_expr`, and released without
// recursion when its last reference goes, so dropping a plan with a very long chain cannot
// exhaust the stack.
ExprRef make_expr(Expr&& e);
// A new expression of `kind`, to be filled in place before it is shared: cheaper than building
// one and moving it.
LocalRef<Expr> new_expr(ExprKind kind, DataType type);
void release_shared(const Expr* e) noexcept;
ExprRef make_column(QualifierRef qualifier, std::string name, DataType type);
// A column (or outer reference) naming a field of an input.
ExprRef make_column_of(const QualifiedField& field, ExprKind kind = ExprKind::Column);
ExprRef make_literal(std::string text, DataType type);
ExprRef make_binary(ExprRef left, std::string op, ExprRef right, DataType type);

}  // namespace planner
