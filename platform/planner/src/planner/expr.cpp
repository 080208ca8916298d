#include "planner/expr.h"

#include <iterator>
#include <new>
#include <string_view>
#include <vector>

#include "planner/plan.h"  // an expression releases its subquery plan
#include "planner/pool.h"

namespace planner {
namespace {

// Binding strength of a binary operator's text: decided by its length and first letters, as
// every expression printed passes here once per operator.
int precedence(std::string_view op) {
  switch (op.size()) {
    case 1:
      switch (op[0]) {
        case '=':
        case '<':
        case '>': return 3;
        case '+':
        case '-': return 5;
        case '*':
        case '/':
        case '%': return 6;
        default: return 4;
      }
    case 2:
      if (op == "OR") return 1;
      if (op == "!=" || op == "<=" || op == ">=") return 3;
      return op == "||" ? 5 : 4;
    case 3: return op == "AND" ? 2 : 4;
    default: return op == "IS DISTINCT FROM" || op == "IS NOT DISTINCT FROM" ? 3 : 4;
  }
}

void write(const Expr& e, std::string& out);

// "catalog.schema.table." of a qualified name, appended without building it apart first.
void write_qualifier(const TableReference& q, std::string& out) {
  if (q.catalog) (out += *q.catalog) += '.';
  if (q.schema) (out += *q.schema) += '.';
  (out += q.table) += '.';
}

void write_operand(const Expr& e, int parent_precedence, std::string& out) {
  const bool wrap = e.kind == ExprKind::BinaryExpr && precedence(e.name) < parent_precedence;
  if (wrap) out += '(';
  write(e, out);
  if (wrap) out += ')';
}

void write_list(const ExprList& items, std::size_t from, std::string& out) {
  for (std::size_t i = from; i < items.size(); ++i) {
    if (i > from) out += ", ";
    write(*items[i], out);
  }
}

void write_sort(const SortExpr& s, std::string& out) {
  write(*s.expr, out);
  out += s.asc ? " ASC" : " DESC";
  out += s.nulls_first ? " NULLS FIRST" : " NULLS LAST";
}

void write_sort_list(const SortList& items, std::string& out) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ", ";
    write_sort(items[i], out);
  }
}

void write_call(const Expr& e, std::string& out) {
  out += e.name;
  out += '(';
  if (e.distinct) out += "DISTINCT ";
  write_list(e.args, 0, out);
  out += ')';
}

void write(const Expr& e, std::string& out) {
  switch (e.kind) {
    case ExprKind::Column:
    case ExprKind::OuterReferenceColumn:
      if (e.qualifier) write_qualifier(*e.qualifier, out);
      out += e.name;
      return;
    case ExprKind::Literal:
    case ExprKind::Placeholder:
    case ExprKind::Interval: out += e.name; return;
    case ExprKind::Alias:
      write(*e.args[0], out);
      (out += " AS ") += e.name;
      return;
    case ExprKind::BinaryExpr: {
      const int p = precedence(e.name);
      write_operand(*e.args[0], p, out);
      ((out += ' ') += e.name) += ' ';
      write_operand(*e.args[1], p + 1, out);
      return;
    }
    case ExprKind::Not:
      out += "NOT ";
      write_operand(*e.args[0], 3, out);
      return;
    case ExprKind::Negative:
      out += "(- ";
      write(*e.args[0], out);
      out += ')';
      return;
    case ExprKind::IsNull:
    case ExprKind::IsNotNull:
    case ExprKind::IsTrue:
    case ExprKind::IsFalse:
    case ExprKind::IsNotTrue:
    case ExprKind::IsNotFalse: {
      static constexpr std::string_view kSuffix[] = {" IS NULL",  " IS NOT NULL", " IS TRUE",
                                                     " IS FALSE", " IS NOT TRUE", " IS NOT FALSE"};
      write_operand(*e.args[0], 4, out);
      out += kSuffix[static_cast<int>(e.kind) - static_cast<int>(ExprKind::IsNull)];
      return;
    }
    case ExprKind::Between:
      write_operand(*e.args[0], 4, out);
      out += e.negated ? " NOT BETWEEN " : " BETWEEN ";
      write_operand(*e.args[1], 4, out);
      out += " AND ";
      write_operand(*e.args[2], 4, out);
      return;
    case ExprKind::Like:
    case ExprKind::SimilarTo:
      write_operand(*e.args[0], 4, out);
      if (e.negated) out += " NOT";
      out += e.kind == ExprKind::SimilarTo ? " SIMILAR TO "
             : e.case_insensitive          ? " ILIKE "
                                           : " LIKE ";
      write_operand(*e.args[1], 4, out);
      if (e.args.size() > 2) {
        out += " ESCAPE ";
        write(*e.args[2], out);
      }
      return;
    case ExprKind::InList:
      write_operand(*e.args[0], 4, out);
      out += e.negated ? " NOT IN (" : " IN (";
      write_list(e.args, 1, out);
      out += ')';
      return;
    case ExprKind::Case: {
      out += "CASE";
      std::size_t i = 0;
      if (e.has_operand) {
        out += ' ';
        write(*e.args[i++], out);
      }
      const std::size_t end = e.args.size() - (e.has_else ? 1 : 0);
      for (; i + 2 <= end; i += 2) {
        out += " WHEN ";
        write(*e.args[i], out);
        out += " THEN ";
        write(*e.args[i + 1], out);
      }
      if (e.has_else) {
        out += " ELSE ";
        write(*e.args.back(), out);
      }
      out += " END";
      return;
    }
    case ExprKind::Cast:
    case ExprKind::TryCast:
      out += e.kind == ExprKind::Cast ? "CAST(" : "TRY_CAST(";
      write(*e.args[0], out);
      ((out += " AS ") += to_string(e.type)) += ')';
      return;
    case ExprKind::ScalarFunction: write_call(e, out); return;
    case ExprKind::AggregateFunction:
      write_call(e, out);
      if (e.filter()) {
        out += " FILTER (WHERE ";
        write(*e.filter(), out);
        out += ')';
      }
      if (!e.order_by().empty()) {
        out += " ORDER BY [";
        write_sort_list(e.order_by(), out);
        out += ']';
      }
      return;
    case ExprKind::WindowFunction:
      write_call(e, out);
      if (!e.partition_by().empty()) {
        out += " PARTITION BY [";
        write_list(e.partition_by(), 0, out);
        out += ']';
      }
      if (!e.order_by().empty()) {
        out += " ORDER BY [";
        write_sort_list(e.order_by(), out);
        out += ']';
      }
      if (!e.frame().empty()) (out += ' ') += e.frame();
      return;
    case ExprKind::InSubquery:
      write_operand(*e.args[0], 4, out);
      out += e.negated ? " NOT IN (<subquery>)" : " IN (<subquery>)";
      return;
    case ExprKind::Exists:
      out += e.negated ? "NOT EXISTS (<subquery>)" : "EXISTS (<subquery>)";
      return;
    case ExprKind::ScalarSubquery: out += "(<subquery>)"; return;
    case ExprKind::Wildcard:
      if (e.qualifier) write_qualifier(*e.qualifier, out);
      out += '*';
      return;
    case ExprKind::Tuple:
      out += '(';
      write_list(e.args, 0, out);
      out += ')';
      return;
    case ExprKind::GroupingSet:
      (out += e.name) += '(';
      write_list(e.args, 0, out);
      out += ')';
      return;
  }
}

bool contains_kind_in(const Expr& e, ExprKind kind) {
  if (e.kind == kind) return true;
  for (const ExprRef& a : e.args) {
    if (contains_kind_in(*a, kind)) return true;
  }
  if (e.filter() && contains_kind_in(*e.filter(), kind)) return true;
  for (const ExprRef& p : e.partition_by()) {
    if (contains_kind_in(*p, kind)) return true;
  }
  for (const SortExpr& s : e.order_by()) {
    if (contains_kind_in(*s.expr, kind)) return true;
  }
  return false;
}

}  // namespace

std::string to_string(const Expr& e) {
  std::string out;
  // Printed texts are mostly qualified names and calls: one block of this size usually holds them.
  out.reserve(63);
  write(e, out);
  return out;
}

bool prints_as(const Expr& e, std::string_view text) {
  if (e.kind != ExprKind::Column && e.kind != ExprKind::OuterReferenceColumn)
    return to_string(e) == text;
  // The text must be the qualifier's parts, each followed by ".", then the name.
  auto take = [&text](std::string_view part, bool dot) {
    if (!text.starts_with(part)) return false;
    text.remove_prefix(part.size());
    if (!dot) return true;
    if (!text.starts_with('.')) return false;
    text.remove_prefix(1);
    return true;
  };
  if (const TableReference* q = e.qualifier.get()) {
    if (q->catalog && !take(*q->catalog, true)) return false;
    if (q->schema && !take(*q->schema, true)) return false;
    if (!take(q->table, true)) return false;
  }
  return text == e.name;
}

std::string to_string(const SortExpr& s) {
  std::string out;
  write_sort(s, out);
  return out;
}

std::string output_name(const Expr& e) {
  if (e.kind == ExprKind::Alias || e.kind == ExprKind::Column ||
      e.kind == ExprKind::OuterReferenceColumn) {
    return e.name;
  }
  return to_string(e);
}

bool contains_kind(const Expr& e, ExprKind kind) { return contains_kind_in(e, kind); }

namespace {

// True when releasing the expression releases other expressions with it.
bool has_children(const Expr& e) { return !e.args.empty() || e.clauses; }

// Moves the children of `e` that have children of their own to the work list `out`: leaves
// (columns, literals) are released in place with `e`, which recurses no further. When the work
// list cannot grow (memory ran out), what was not moved stays with `e` and is released in place,
// recursively, rather than ending the process from a destructor. Inlined: releasing a plan runs it
// once per expression.
[[gnu::always_inline]] inline void move_children(Expr& e, ExprList& out) noexcept {
  auto move = [&](ExprRef& child) {
    if (child && has_children(*child)) out.push_back(std::move(child));
  };
  try {
    for (ExprRef& a : e.args) move(a);
    // Clauses shared with another expression stay whole; they are released with the last one.
    if (e.clauses && e.clauses.use_count() == 1) {
      // Built non-const by `set_clauses`, so they may be moved out.
      auto& c = const_cast<CallClauses&>(*e.clauses);
      move(c.filter);
      for (ExprRef& p : c.partition_by) move(p);
      for (SortExpr& s : c.order_by) move(s.expr);
    }
  } catch (const std::bad_alloc&) {
  }
}

}  // namespace

constinit const CallClauses kNoCallClauses{};

void Expr::set_clauses(CallClauses c) {
  if (!c.filter && c.partition_by.empty() && c.order_by.empty() && c.frame.empty()) {
    clauses = nullptr;
    return;
  }
  clauses = make_pooled<CallClauses>(std::move(c));
}

namespace {

// Expressions take their blocks from the pool that plans use. `make()` returns the expression,
// built in the block itself rather than filled in field by field; the block goes back if building
// throws.
template <class Make>
LocalRef<Expr> pooled_expr(Make&& make) {
  void* block = PoolAllocator<Expr>{}.allocate(1);
  try {
    return LocalRef<Expr>(::new (block) Expr(make()));
  } catch (...) {
    PoolAllocator<Expr>{}.deallocate(static_cast<Expr*>(block), 1);
    throw;
  }
}

}  // namespace

ExprRef make_expr(Expr&& e) {
  return pooled_expr([&] { return std::move(e); });
}

LocalRef<Expr> new_expr(ExprKind kind, DataType type) {
  return pooled_expr([&] { return Expr{.kind = kind, .type = std::move(type)}; });
}

// Releases, with a work list instead of recursion, every descendant the expression owns alone.
void release_shared(const Expr* root) noexcept {
  // Every expression is built non-const by `make_expr` or `new_expr`, so its children may be
  // moved out. The root's argument list becomes the work list, so most releases allocate nothing.
  Expr& e = const_cast<Expr&>(*root);
  ExprList pending = std::move(e.args);
  move_children(e, pending);
  e.~Expr();
  PoolAllocator<Expr>{}.deallocate(&e, 1);
  while (!pending.empty()) {
    ExprRef next = std::move(pending.back());
    pending.pop_back();
    // Sole owner: take its children first, so that releasing it below does not recurse.
    if (next.use_count() == 1 && has_children(*next))
      move_children(const_cast<Expr&>(*next), pending);
  }
}

ExprRef make_column(QualifierRef qualifier, std::string name, DataType type) {
  return pooled_expr([&] {
    return Expr{.kind = ExprKind::Column,
                .name = std::move(name),
                .qualifier = std::move(qualifier),
                .type = std::move(type)};
  });
}

ExprRef make_column_of(const QualifiedField& field, ExprKind kind) {
  return pooled_expr([&] {
    return Expr{.kind = kind,
                .name = field.field.name,
                .qualifier = field.qualifier,
                .type = field.field.data_type};
  });
}

ExprRef make_literal(std::string text, DataType type) {
  return pooled_expr([&] {
    return Expr{.kind = ExprKind::Literal, .name = std::move(text), .type = std::move(type)};
  });
}

ExprRef make_binary(ExprRef left, std::string op, ExprRef right, DataType type) {
  auto e = pooled_expr([&] {
    return Expr{.kind = ExprKind::BinaryExpr, .name = std::move(op), .type = std::move(type)};
  });
  ExprRef operands[] = {std::move(left), std::move(right)};
  e->args.assign(std::make_move_iterator(operands), std::make_move_iterator(operands + 2));
  return e;
}

}  // namespace planner
