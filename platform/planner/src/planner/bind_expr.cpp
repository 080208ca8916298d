// Binding of expressions: names resolved against the scope chain, calls checked against the
// function registry, subqueries planned with the enclosing scope as their outer scope.
#include <array>
#include <charconv>
#include <limits>

#include "ast/kind_ops.h"
#include "binder_internal.h"
#include "generator/kind_names.h"
#include "planner/pool.h"

namespace planner {
namespace {

using ast::Kind;

DataType boolean() { return DataType::of(TypeId::Boolean); }

ExprRef node(Expr&& e) { return make_expr(std::move(e)); }

// The operator text of a binary-operator kind; empty for kinds bound elsewhere.
std::string_view operator_text(Kind k) {
  switch (k) {
    case Kind::And: return "AND";
    case Kind::Or: return "OR";
    case Kind::Add: return "+";
    case Kind::Sub: return "-";
    case Kind::Mul: return "*";
    case Kind::Div: return "/";
    case Kind::Mod: return "%";
    case Kind::Eq: return "=";
    case Kind::Neq: return "!=";
    case Kind::Lt: return "<";
    case Kind::Lte: return "<=";
    case Kind::Gt: return ">";
    case Kind::Gte: return ">=";
    case Kind::Concat:
    case Kind::DPipe: return "||";
    case Kind::BitwiseAnd: return "&";
    case Kind::BitwiseOr: return "|";
    case Kind::BitwiseXor: return "^";
    case Kind::BitwiseLeftShift: return "<<";
    case Kind::BitwiseRightShift: return ">>";
    case Kind::NullSafeEq: return "IS NOT DISTINCT FROM";
    case Kind::NullSafeNeq: return "IS DISTINCT FROM";
    // The empty text tells `bind_binary` to print the operator by its function name instead.
    default: return {};
  }
}

// The result type of a binary-operator kind: arithmetic and bitwise operators promote their
// operands, concatenation gives text, every other operator a boolean.
DataType binary_type(Kind k, const DataType& l, const DataType& r) {
  switch (k) {
    case Kind::Add:
    case Kind::Sub:
    case Kind::Mul:
    case Kind::Div:
    case Kind::Mod:
    case Kind::BitwiseAnd:
    case Kind::BitwiseOr:
    case Kind::BitwiseXor:
    case Kind::BitwiseLeftShift:
    case Kind::BitwiseRightShift: return numeric_promotion(l, r);
    case Kind::Concat:
    case Kind::DPipe: return DataType::of(TypeId::Utf8);
    // Besides comparisons, this takes in the kinds that have no operator text, so an operator
    // shown by its function name is typed boolean as well.
    default: return boolean();
  }
}

// `prefix` then `text` in single quotes, each quote inside doubled.
std::string quote_string(std::string_view text, std::string_view prefix = {}) {
  std::string out;
  out.reserve(prefix.size() + text.size() + 2);
  (out += prefix) += '\'';
  // Each round copies up to and including a quote, then adds a second one. For `it's` the first
  // round appends `it'` and `'`, the next finds no quote and appends `s`, which gives `'it''s'`. A
  // quote at the very end leaves `from` equal to the size, where `substr` still yields an empty
  // view.
  for (std::size_t from = 0;;) {
    const std::size_t quote = text.find('\'', from);
    if (quote == std::string_view::npos) {
      out += text.substr(from);
      break;
    }
    (out += text.substr(from, quote + 1 - from)) += '\'';
    from = quote + 1;
  }
  out += '\'';
  return out;
}

ExprRef bind_literal(const ast::Literal& lit) {
  using ast::LiteralKind;
  switch (lit.kind) {
    case LiteralKind::Number: {
      const std::string& t = lit.text;
      // A point or an exponent makes the number a Float64 even when its value is whole, as in
      // `1e3`.
      if (t.find_first_of(".eE") != std::string::npos)
        return make_literal(t, DataType::of(TypeId::Float64));
      // Integers take the first type that holds the whole text: 9223372036854775807 is an Int64,
      // 9223372036854775808 overflows that and becomes a UInt64, and 18446744073709551616
      // overflows both and becomes a Float64. The pointer test matters because `from_chars` also
      // succeeds on a mere leading run of digits. The literal keeps its text as written in each
      // case.
      std::int64_t v = 0;
      auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
      if (ec == std::errc() && ptr == t.data() + t.size())
        return make_literal(t, DataType::of(TypeId::Int64));
      std::uint64_t u = 0;
      auto [uptr, uec] = std::from_chars(t.data(), t.data() + t.size(), u);
      if (uec == std::errc() && uptr == t.data() + t.size())
        return make_literal(t, DataType::of(TypeId::UInt64));
      return make_literal(t, DataType::of(TypeId::Float64));
    }
    case LiteralKind::Date:
      return make_literal(quote_string(lit.text, "DATE "), DataType::of(TypeId::Date32));
    case LiteralKind::Time:
      return make_literal(quote_string(lit.text, "TIME "), DataType::time64(TimeUnit::Microsecond));
    case LiteralKind::Timestamp:
    case LiteralKind::Datetime:
      return make_literal(quote_string(lit.text, "TIMESTAMP "),
                          DataType::timestamp(TimeUnit::Microsecond, std::nullopt));
    case LiteralKind::HexString:
    case LiteralKind::BitString:
    case LiteralKind::ByteString: {
      // These literals keep their SQL spelling, as the syntax tree writes it, rather than the
      // quoted `lit.text` used for strings.
      std::string text;
      lit.to_sql(text);
      return make_literal(text, DataType::of(TypeId::Binary));
    }
    case LiteralKind::HexNumber: {
      std::string text;
      lit.to_sql(text);
      return make_literal(text, DataType::of(TypeId::Int64));
    }
    default: return make_literal(quote_string(lit.text), DataType::of(TypeId::Utf8));
  }
}

// The parts of a dotted name (a, a.b, a.b.c ...), or nothing for any other expression.
std::optional<std::vector<std::string>> dotted_parts(const ast::Expression& e) {
  if (const auto* c = e.try_get<Kind::Column>()) {
    std::vector<std::string> parts;
    if (c->table) parts.push_back(normalize(*c->table));
    parts.push_back(normalize(c->name));
    return parts;
  }
  if (const auto* id = e.try_get<Kind::Identifier>())
    return std::vector<std::string>{normalize(*id)};
  // The left side is collected first and the field appended, so the parts come out in source
  // order: a column `a.b` followed by `.c` gives a, b, c. A base that is not a name, such as a
  // call, makes the whole expression yield nothing.
  if (const auto* dot = e.try_get<Kind::Dot>()) {
    auto parts = dotted_parts(dot->this_);
    if (!parts) return std::nullopt;
    parts->push_back(normalize(dot->field));
    return parts;
  }
  return std::nullopt;
}

std::string frame_text(const ast::Over& over) {
  if (!over.frame) return {};
  // Indexed by the numeric value of the frame's kind, so the order here must follow that enum.
  static constexpr const char* kKinds[] = {"ROWS", "RANGE", "GROUPS"};
  return kKinds[static_cast<int>(over.frame->kind)];
}

}  // namespace

// Binds the items in order against one scope and stops at the first error, so the result has
// either one expression per item or none at all. An empty list gives an empty result.
PlanResult<ExprList> Binder::bind_list(const std::vector<ast::Expression>& items,
                                       const Scope& scope) {
  ExprList out;
  out.reserve(items.size());
  for (const ast::Expression& item : items) {
    auto bound = bind_expr(item, scope);
    if (!bound) return std::unexpected(bound.error());
    out.push_back(std::move(*bound));
  }
  return out;
}

// Searches from the innermost scope outwards and takes the first match, so an inner column hides
// an outer one of the same name. An ambiguity ends the search at once: it is not settled by
// looking further out.
PlanResult<ExprRef> Binder::bind_column(const TableReference* qualifier, std::string_view name,
                                        const Scope& scope) {
  bool outer = false;
  for (const Scope* s = &scope; s != nullptr; s = s->outer) {
    if (s->schema != nullptr) {
      auto found = s->schema->find(qualifier, name);
      if (!found) return std::unexpected(found.error());
      if (*found) {
        return make_column_of(s->schema->at(**found),
                              outer ? ExprKind::OuterReferenceColumn : ExprKind::Column);
      }
    }
    // Set after the first scope whether or not that scope had a schema. In `EXISTS (SELECT 1 FROM
    // b WHERE b.x = a.y)`, `b.x` is found on the first step and is a plain Column; `a.y` is found
    // on the second and becomes an OuterReferenceColumn.
    outer = true;
  }
  // The message lists the fields of the innermost scope alone, even when outer scopes were
  // searched. The empty schema stands in where that scope has none; it is made once and not
  // destroyed, so no destructor order at exit matters.
  static const auto& kEmpty = *new PlanSchema();
  return fail(field_not_found(qualifier, name, scope.schema ? *scope.schema : kEmpty));
}

PlanResult<SortExpr> Binder::bind_sort(const ast::Ordered& o, const Scope& scope) {
  auto e = bind_expr(o.this_, scope);
  if (!e) return std::unexpected(e.error());
  const bool asc = !o.desc;
  // Without an explicit NULLS clause, an ascending key puts nulls last and a descending key puts
  // them first.
  return SortExpr{*e, asc, o.nulls_first.value_or(!asc)};
}

// AND / OR chains are flat in the source and deep in the tree: bound with a loop.
PlanResult<ExprRef> Binder::bind_chain(const ast::Expression& e, const Scope& scope) {
  const Kind kind = e.kind();
  std::vector<const ast::Expression*, PoolAllocator<const ast::Expression*>> rights;
  const ast::Expression* left = &e;
  // Walks down the left side while the operator stays the same, so the right operands are
  // collected last to first. For `a AND b AND c`, `rights` becomes c, b and `left` ends at a. An
  // OR among the operands stops the walk and is bound as an operand, with a chain of its own.
  while (left->is(kind)) {
    rights.push_back(&left->as<ast::BinaryOp>().right);
    left = &left->as<ast::BinaryOp>().left;
  }
  // The operands sit below every link of the chain in the plan (see DepthGuard).
  chain_links_ += rights.size();
  // Takes the charge back on each return, including the error returns inside the loop. Without it
  // a finished chain would still count against the expressions bound after it.
  struct Uncharge {
    std::size_t& links;
    std::size_t count;
    ~Uncharge() { links -= count; }
  } uncharge{chain_links_, rights.size()};
  if (DepthGuard(chain_links_).exceeded()) return fail(too_deep());
  auto acc = bind_expr(*left, scope);
  if (!acc) return acc;
  const std::string op(operator_text(kind));
  // Going backwards restores the source order: with c, b collected, the tree grows from a to `a
  // AND b` and then to `(a AND b) AND c`. Operands are bound left to right, so the leftmost error
  // is the one reported.
  for (auto it = rights.rbegin(); it != rights.rend(); ++it) {
    auto right = bind_expr(**it, scope);
    if (!right) return right;
    acc = make_binary(std::move(*acc), op, std::move(*right), boolean());
  }
  return acc;
}

PlanResult<ExprRef> Binder::bind_binary(const ast::Expression& e, const Scope& scope) {
  const auto& b = e.as<ast::BinaryOp>();
  // IS with NULL, TRUE or FALSE on the right becomes a one-operand test. Other right sides go on
  // to the general path, where this kind has no operator text and takes its function name.
  if (e.is(Kind::Is)) {
    auto operand = bind_expr(b.left, scope);
    if (!operand) return operand;
    if (b.right.is(Kind::Null))
      return node(Expr{.kind = ExprKind::IsNull, .args = {*operand}, .type = boolean()});
    if (const auto* value = b.right.try_get<Kind::Boolean>()) {
      return node(Expr{.kind = value->value ? ExprKind::IsTrue : ExprKind::IsFalse,
                       .args = {*operand},
                       .type = boolean()});
    }
  }
  auto left = bind_expr(b.left, scope);
  if (!left) return left;
  auto right = bind_expr(b.right, scope);
  if (!right) return right;
  std::string op(operator_text(e.kind()));
  if (op.empty()) op = tessoran::gen::function_name_of(e.kind());
  // Worked out in its own statement because the next one moves both operands away.
  DataType type = binary_type(e.kind(), (*left)->type, (*right)->type);
  return make_binary(std::move(*left), std::move(op), std::move(*right), std::move(type));
}

Binder::Callee Binder::callee_named(std::string name) {
  // Looked up before `name` is moved into the result. The signature is null for a function the
  // registry does not list, and `bind_call` decides what that means.
  const FunctionSignature* signature = find_function(name);
  return Callee{std::move(name), signature};
}

const Binder::Callee& Binder::typed_callee(Kind kind) {
  // Built on first use, with one entry per kind, so that later calls skip the lower-casing and the
  // registry search. The initialisation of a local static is thread-safe, and the table is not
  // changed afterwards. The entry at position i belongs to the kind whose value is i, which
  // `ast::index` must agree with.
  static const auto& callees = *new std::array<Callee, ast::kKindCount>([] {
    std::array<Callee, ast::kKindCount> table;
    for (std::size_t i = 0; i < ast::kKindCount; ++i)
      table[i] = callee_named(unicode_lower(tessoran::gen::function_name_of(static_cast<Kind>(i))));
    return table;
  }());
  return callees[ast::index(kind)];
}

// Turns a name and bound arguments into a call expression. `callee` comes by value because its
// name is moved into the result, while callers pass entries of shared tables that must stay
// intact. `typed` marks calls the parser has its own node for; they skip the argument count check
// and may be unknown to the registry.
PlanResult<ExprRef> Binder::bind_call(Callee callee, ExprList args, bool distinct, ExprRef filter,
                                      SortList order_by, bool typed) {
  std::string& name = callee.name;
  const FunctionSignature* signature = callee.signature;
  if (signature == nullptr) {
    // The parser knows more typed functions than the registry; their arguments were checked
    // when they were read.
    if (!typed) return fail(PlanError::plan("Invalid function " + name));
    return node(Expr{.kind = ExprKind::ScalarFunction,
                     .name = std::move(name),
                     .args = std::move(args),
                     .type = DataType::of(TypeId::Utf8)});
  }
  // Signed, because a negative `max_args` means no upper limit. With a minimum of 2 and a maximum
  // of -1, one argument is refused and five are accepted.
  const auto count = static_cast<std::int64_t>(args.size());
  if (!typed &&
      (count < signature->min_args || (signature->max_args >= 0 && count > signature->max_args))) {
    return fail(PlanError::plan("Function " + name + " does not accept " + std::to_string(count) +
                                " arguments"));
  }
  const ExprKind kind = signature->kind == FunctionKind::Aggregate ? ExprKind::AggregateFunction
                        : signature->kind == FunctionKind::Window  ? ExprKind::WindowFunction
                                                                   : ExprKind::ScalarFunction;
  // The return type is derived from the arguments, so this has to come before they are moved into
  // the call.
  auto call = new_expr(kind, return_type(*signature, args));
  call->name = std::move(name);
  call->args = std::move(args);
  call->distinct = distinct;
  call->set_clauses(CallClauses{.filter = std::move(filter), .order_by = std::move(order_by)});
  return call;
}

// Takes one of three paths: COUNT, which may have no argument; aggregates, which bring a filter
// and an ordering; and other typed calls, whose children serve as arguments. Each ends in
// `bind_call` with `typed` set.
PlanResult<ExprRef> Binder::bind_typed_function(const ast::Expression& e, const Scope& scope) {
  const Callee& callee = typed_callee(e.kind());
  if (const auto* count = e.try_get<Kind::Count>()) {
    ExprList args;
    // `COUNT(*)` and a COUNT without an argument both get a single wildcard argument, so the call
    // has one argument in each form.
    if (count->star || !count->this_) {
      args.push_back(node(Expr{.kind = ExprKind::Wildcard}));
    } else {
      auto arg = bind_expr(*count->this_, scope);
      if (!arg) return arg;
      args.push_back(*arg);
    }
    ExprRef filter;
    if (count->filter) {
      auto f = bind_expr(*count->filter, scope);
      if (!f) return f;
      filter = *f;
    }
    // Looked up once under the fixed name `count` and kept; each call hands `bind_call` a copy.
    static const auto& kCount = *new Callee(callee_named("count"));
    return bind_call(kCount, std::move(args), count->distinct, std::move(filter), {}, true);
  }
  if (const auto* agg = e.try_as<ast::AggFunc>()) {
    auto arg = bind_expr(agg->this_, scope);
    if (!arg) return arg;
    ExprRef filter;
    if (agg->filter) {
      auto f = bind_expr(*agg->filter, scope);
      if (!f) return f;
      filter = *f;
    }
    SortList order_by;
    for (const ast::Ordered& o : agg->order_by) {
      auto s = bind_sort(o, scope);
      if (!s) return std::unexpected(s.error());
      order_by.push_back(*s);
    }
    auto call =
        bind_call(callee, {*arg}, agg->distinct, std::move(filter), std::move(order_by), true);
    // `bind_call` gives back a scalar call when it finds no signature, and that is the signal
    // tested here. The expression is copied and changed, not edited in place, because expressions
    // are held through shared references.
    if (call && (*call)->kind == ExprKind::ScalarFunction) {
      // An aggregate the registry does not list: keep it an aggregate, typed like its argument.
      Expr copy = **call;
      copy.kind = ExprKind::AggregateFunction;
      copy.type = (*arg)->type;
      return node(std::move(copy));
    }
    return call;
  }
  // Every other typed call: its child nodes, in field order, are its arguments.
  struct Collect {
    std::vector<const ast::Expression*> children;
  } collect;
  // The visitor takes a plain function pointer and a context, so the lambda captures nothing and
  // reaches the list through `ctx`. The cast drops const only to fit that interface: the callback
  // stores addresses and changes no node. Binding waits for the loop below, where an error can be
  // returned.
  ast::ops_of(e.kind()).each_child(
      const_cast<void*>(e.raw()),
      [](void* ctx, ast::Expression& child) {
        static_cast<Collect*>(ctx)->children.push_back(&child);
      },
      &collect);
  ExprList args;
  for (const ast::Expression* child : collect.children) {
    auto arg = bind_expr(*child, scope);
    if (!arg) return arg;
    args.push_back(*arg);
  }
  return bind_call(callee, std::move(args), false, nullptr, {}, true);
}

PlanResult<ExprRef> Binder::bind_window(const ast::WindowFunction& w, const Scope& scope) {
  // The call is bound as an ordinary expression first, and the kind it comes back with decides
  // whether it may carry an OVER clause.
  auto call = bind_expr(w.this_, scope);
  if (!call) return call;
  const Expr& inner = **call;
  if (inner.kind != ExprKind::AggregateFunction && inner.kind != ExprKind::WindowFunction) {
    return fail(PlanError::plan("Invalid function " + inner.name + " in a window"));
  }
  const ast::Over* over = &w.over;
  // A bare `OVER w` is replaced by the definition from the WINDOW clause. An OVER with its own
  // PARTITION BY or ORDER BY is used as written, as is one in a scope that carries no window list.
  if (over->window_name && over->partition_by.empty() && over->order_by.empty() &&
      scope.windows != nullptr) {
    const std::string wanted = normalize(*over->window_name);
    // Null means not found yet. The loop does not stop at a match, so of two definitions with the
    // same name the later one is used.
    over = nullptr;
    for (const ast::NamedWindow& named : *scope.windows) {
      if (normalize(named.name) == wanted) over = &named.spec;
    }
    if (over == nullptr) return fail(PlanError::plan("The window " + wanted + " is not defined"));
  }
  // A copy, since the bound call may be shared. It keeps the name, arguments and type, while the
  // kind and the clauses are replaced below.
  Expr window = inner;
  window.kind = ExprKind::WindowFunction;
  // The call's own FILTER and ORDER BY give way to the window's clauses.
  CallClauses clauses;
  auto partition = bind_list(over->partition_by, scope);
  if (!partition) return std::unexpected(partition.error());
  clauses.partition_by = std::move(*partition);
  for (const ast::Ordered& o : over->order_by) {
    auto s = bind_sort(o, scope);
    if (!s) return std::unexpected(s.error());
    clauses.order_by.push_back(*s);
  }
  clauses.frame = frame_text(*over);
  window.set_clauses(std::move(clauses));
  return node(std::move(window));
}

// Plans the query with `scope` as its outer scope, which is what lets it refer to columns of the
// enclosing query. Shared by EXISTS, IN and scalar subqueries; `operand` is the left side of IN
// and null for the other two.
PlanResult<ExprRef> Binder::bind_subquery(const ast::Expression& query, const Scope& scope,
                                          ExprKind kind, ExprRef operand, bool negated) {
  auto plan = bind_query(query, &scope);
  if (!plan) return std::unexpected(plan.error());
  bound_subqueries_ = true;
  const std::size_t width = (*plan)->schema().size();
  // EXISTS asks only whether there are rows, so any number of columns will do. The other kinds
  // need exactly one, and the check also makes sure that column 0 exists when its type is read
  // below.
  if (kind != ExprKind::Exists && width != 1) {
    return fail(PlanError::plan("A subquery used as a value must return one value per row, not " +
                                std::to_string(width)));
  }
  Expr e{.kind = kind,
         .type =
             kind == ExprKind::ScalarSubquery ? (*plan)->schema().at(0).field.data_type : boolean(),
         .negated = negated,
         .subquery = *plan};
  if (operand) e.args.push_back(std::move(operand));
  return node(std::move(e));
}

// The central dispatch: each case binds its child expressions through this method again and builds
// one node from them, passing the first error straight up. Kinds without a case of their own leave
// the switch and are tried as binary operators, then as typed functions.
PlanResult<ExprRef> Binder::bind_expr(const ast::Expression& e, const Scope& scope) {
  // Columns and literals bind without recursing: the check made for the expression around them
  // covers them, and they are most of the calls.
  const Kind kind = e.kind();
  if (kind != Kind::Column && kind != Kind::Literal && DepthGuard(chain_links_).exceeded())
    return fail(too_deep());
  switch (kind) {
    // Parentheses, annotations and aliases leave no node in the result; the expression inside
    // stands for them.
    case Kind::Paren: return bind_expr(e.get<Kind::Paren>().this_, scope);
    case Kind::Annotated: return bind_expr(e.get<Kind::Annotated>().this_, scope);
    case Kind::Column: {
      // The common case, without collecting the parts first.
      const auto& c = e.get<Kind::Column>();
      // Storage that the view on the next line may point into, so it has to live until
      // `bind_column` returns.
      std::string lowered;
      const std::string_view name = normalized_view(c.name, lowered);
      if (!c.table) return bind_column(nullptr, name, scope);
      const TableReference table = TableReference::bare(normalize(*c.table));
      return bind_column(&table, name, scope);
    }
    case Kind::Identifier:
    case Kind::Dot: {
      auto parts = dotted_parts(e);
      // A dotted expression whose base is not a name leaves the switch and meets the general
      // checks at the end.
      if (!parts) break;
      if (parts->size() > 4)
        return fail(PlanError::plan("Unsupported compound identifier with " +
                                    std::to_string(parts->size()) + " parts"));
      std::string name = std::move(parts->back());
      parts->pop_back();
      std::optional<TableReference> qualifier;
      // With the column name taken off, at most three parts are left. For `c.s.t.x` they are c, s,
      // t: the last is the table, the one before it the schema, and index 0 the catalog. For
      // `s.t.x` the schema is index 0 and the catalog stays unset.
      if (!parts->empty()) {
        qualifier = TableReference::bare(parts->back());
        if (parts->size() >= 2) qualifier->schema = (*parts)[parts->size() - 2];
        if (parts->size() == 3) qualifier->catalog = (*parts)[0];
      }
      return bind_column(qualifier ? &*qualifier : nullptr, name, scope);
    }
    // Looked up like any other column under its lower-cased name, so it binds only where a schema
    // in the scope chain has such a field.
    case Kind::Pseudocolumn:
      return bind_column(
          nullptr, unicode_lower(ast::pseudocolumn_sql_name(e.get<Kind::Pseudocolumn>().kind)),
          scope);
    case Kind::Literal: return bind_literal(e.get<Kind::Literal>());
    case Kind::Boolean:
      return make_literal(e.get<Kind::Boolean>().value ? "true" : "false", boolean());
    // Carries the default type, the same one that CASE and ARRAY start from when they work out a
    // common type.
    case Kind::Null: return make_literal("NULL", DataType());
    case Kind::Star: {
      const auto& star = e.get<Kind::Star>();
      Expr w{.kind = ExprKind::Wildcard};
      if (star.table)
        w.qualifier =
            make_pooled<const TableReference>(TableReference::bare(normalize(*star.table)));
      return node(std::move(w));
    }
    case Kind::And:
    case Kind::Or: return bind_chain(e, scope);
    case Kind::Not: {
      auto inner = bind_expr(e.get<Kind::Not>().this_, scope);
      if (!inner) return inner;
      return node(Expr{.kind = ExprKind::Not, .args = {*inner}, .type = boolean()});
    }
    case Kind::Neg: {
      const ast::Expression& operand = e.get<Kind::Neg>().this_;
      auto inner = bind_expr(operand, scope);
      if (!inner) return inner;
      // A minus sign on a number literal is folded into its text, so `-5` is one Int64 literal
      // named `-5`. The type test keeps a quoted string such as `-'5'` out of this; it becomes a
      // Negative node, as other operands do.
      if (operand.is(Kind::Literal) && (*inner)->type.is_numeric()) {
        return make_literal("-" + (*inner)->name, (*inner)->type);
      }
      return node(Expr{.kind = ExprKind::Negative, .args = {*inner}, .type = (*inner)->type});
    }
    case Kind::Like:
    case Kind::ILike: {
      const auto& like = e.as<ast::LikeOp>();
      auto left = bind_expr(like.left, scope);
      if (!left) return left;
      auto right = bind_expr(like.right, scope);
      if (!right) return right;
      Expr out{.kind = ExprKind::Like,
               .args = {*left, *right},
               .type = boolean(),
               .case_insensitive = e.is(Kind::ILike)};
      // The escape character is a third argument, so the number of arguments tells whether one was
      // given: two without, three with.
      if (like.escape) {
        auto esc = bind_expr(*like.escape, scope);
        if (!esc) return esc;
        out.args.push_back(*esc);
      }
      return node(std::move(out));
    }
    case Kind::SimilarTo: {
      const auto& s = e.get<Kind::SimilarTo>();
      auto left = bind_expr(s.this_, scope);
      if (!left) return left;
      auto right = bind_expr(s.pattern, scope);
      if (!right) return right;
      return node(Expr{.kind = ExprKind::SimilarTo,
                       .args = {*left, *right},
                       .type = boolean(),
                       .negated = s.not_});
    }
    case Kind::In: {
      const auto& in = e.get<Kind::In>();
      auto operand = bind_expr(in.this_, scope);
      if (!operand) return operand;
      if (in.query) {
        // Steps through the parentheses around the query, so that the query itself gets bound. A
        // subquery with an alias is passed on whole, because the alias belongs to that outer node.
        const ast::Expression* q = &*in.query;
        if (q->is(Kind::Subquery) && !q->get<Kind::Subquery>().alias)
          q = &q->get<Kind::Subquery>().this_;
        return bind_subquery(*q, scope, ExprKind::InSubquery, *operand, in.not_);
      }
      if (in.unnest)
        return fail(PlanError::not_implemented("Unsupported SQL expression: IN UNNEST"));
      auto list = bind_list(in.expressions, scope);
      if (!list) return std::unexpected(list.error());
      Expr out{.kind = ExprKind::InList, .args = {*operand}, .type = boolean(), .negated = in.not_};
      // The tested value comes first and the list after it: `x IN (1, 2)` has the arguments x, 1,
      // 2.
      out.args.insert(out.args.end(), list->begin(), list->end());
      return node(std::move(out));
    }
    case Kind::Between: {
      const auto& b = e.get<Kind::Between>();
      auto v = bind_expr(b.this_, scope);
      if (!v) return v;
      auto lo = bind_expr(b.low, scope);
      if (!lo) return lo;
      auto hi = bind_expr(b.high, scope);
      if (!hi) return hi;
      return node(Expr{
          .kind = ExprKind::Between, .args = {*v, *lo, *hi}, .type = boolean(), .negated = b.not_});
    }
    case Kind::IsNull: {
      const auto& n = e.get<Kind::IsNull>();
      auto v = bind_expr(n.this_, scope);
      if (!v) return v;
      return node(Expr{.kind = n.not_ ? ExprKind::IsNotNull : ExprKind::IsNull,
                       .args = {*v},
                       .type = boolean()});
    }
    case Kind::IsTrue:
    case Kind::IsFalse: {
      const auto& t = e.as<ast::IsTrueFalse>();
      auto v = bind_expr(t.this_, scope);
      if (!v) return v;
      const bool is_true = e.is(Kind::IsTrue);
      // The four forms map to four kinds of their own, so `IS NOT TRUE` is one node and not a Not
      // around IsTrue.
      const ExprKind k = is_true ? (t.not_ ? ExprKind::IsNotTrue : ExprKind::IsTrue)
                                 : (t.not_ ? ExprKind::IsNotFalse : ExprKind::IsFalse);
      return node(Expr{.kind = k, .args = {*v}, .type = boolean()});
    }
    case Kind::Exists: {
      const auto& x = e.get<Kind::Exists>();
      const ast::Expression* q = &x.this_;
      if (q->is(Kind::Subquery) && !q->get<Kind::Subquery>().alias)
        q = &q->get<Kind::Subquery>().this_;
      return bind_subquery(*q, scope, ExprKind::Exists, nullptr, x.not_);
    }
    case Kind::Subquery: {
      const auto& sq = e.get<Kind::Subquery>();
      // An aliased subquery is passed on as the whole node so that its alias is kept; otherwise
      // the query inside is bound directly.
      return bind_subquery(sq.alias ? e : sq.this_, scope, ExprKind::ScalarSubquery, nullptr,
                           false);
    }
    case Kind::Select:
    case Kind::Union:
    case Kind::Intersect:
    case Kind::Except: return bind_subquery(e, scope, ExprKind::ScalarSubquery, nullptr, false);
    case Kind::Case: {
      const auto& c = e.get<Kind::Case>();
      // All parts go into one argument list: the operand if any, each WHEN followed by its THEN,
      // and the ELSE last. `CASE x WHEN 1 THEN 2 ELSE 3 END` gives x, 1, 2, 3. The two flags are
      // needed to read it back, since three arguments may be an operand with a pair or a pair with
      // an ELSE.
      Expr out{.kind = ExprKind::Case};
      DataType type;
      if (c.operand) {
        auto op = bind_expr(*c.operand, scope);
        if (!op) return op;
        out.args.push_back(*op);
        out.has_operand = true;
      }
      for (const auto& [when, then] : c.whens) {
        auto w = bind_expr(when, scope);
        if (!w) return w;
        auto t = bind_expr(then, scope);
        if (!t) return t;
        // The result type is built up from the THEN and ELSE values alone; the conditions and the
        // operand have no part in it.
        type = common_type(type, (*t)->type);
        out.args.push_back(*w);
        out.args.push_back(*t);
      }
      if (c.else_) {
        auto el = bind_expr(*c.else_, scope);
        if (!el) return el;
        type = common_type(type, (*el)->type);
        out.args.push_back(*el);
        out.has_else = true;
      }
      out.type = std::move(type);
      return node(std::move(out));
    }
    case Kind::Cast:
    case Kind::TryCast:
    case Kind::SafeCast: {
      const auto& c = e.as<ast::Cast>();
      auto v = bind_expr(c.this_, scope);
      if (!v) return v;
      // TRY_CAST and SAFE_CAST share one plan kind; the target type becomes the type of the
      // expression.
      auto cast =
          new_expr(e.is(Kind::Cast) ? ExprKind::Cast : ExprKind::TryCast, data_type_of(c.to));
      cast->args.push_back(std::move(*v));
      return cast;
    }
    case Kind::Interval: {
      const auto& iv = e.get<Kind::Interval>();
      std::string text = "INTERVAL";
      if (iv.this_) {
        auto v = bind_expr(*iv.this_, scope);
        if (!v) return v;
        // The amount is bound, so its names are checked, but it is kept as printed text in the
        // node's name and not as an argument.
        text += " " + to_string(**v);
      }
      if (iv.unit) {
        if (const auto* simple = iv.unit->if_<ast::IntervalUnitSpec::Simple>()) {
          text += " ";
          text += unicode_lower(ast::ast_enum_name(simple->unit));
        }
      }
      return node(Expr{.kind = ExprKind::Interval,
                       .name = std::move(text),
                       .type = DataType::of(TypeId::Interval)});
    }
    case Kind::Parameter:
    case Kind::Placeholder: {
      std::string text = "$";
      if (const auto* p = e.try_get<Kind::Parameter>()) {
        // A named parameter prints as `$` and its name, a numbered one as `$` and its number, such
        // as `$2`, and one with neither as `?`. The name wins when both are present.
        text = p->name ? "$" + *p->name : p->index ? "$" + std::to_string(*p->index) : "?";
      }
      return node(Expr{.kind = ExprKind::Placeholder, .name = std::move(text)});
    }
    case Kind::Tuple: {
      auto items = bind_list(e.get<Kind::Tuple>().expressions, scope);
      if (!items) return std::unexpected(items.error());
      return node(Expr{
          .kind = ExprKind::Tuple, .args = std::move(*items), .type = DataType::of(TypeId::Utf8)});
    }
    case Kind::Array: {
      auto items = bind_list(e.get<Kind::Array>().expressions, scope);
      if (!items) return std::unexpected(items.error());
      // Starts from the default type and is widened by each item, so an empty array keeps that
      // default as its element type.
      DataType element;
      for (const ExprRef& i : *items) element = common_type(element, i->type);
      return node(Expr{.kind = ExprKind::ScalarFunction,
                       .name = "make_array",
                       .args = std::move(*items),
                       .type = DataType::list(element)});
    }
    case Kind::Alias: return bind_expr(e.get<Kind::Alias>().this_, scope);
    case Kind::WindowFunction: return bind_window(e.get<Kind::WindowFunction>(), scope);
    case Kind::Function: {
      const auto& f = e.get<Kind::Function>();
      auto args = bind_list(f.args, scope);
      if (!args) return std::unexpected(args.error());
      // A quoted function name keeps its case for the registry search, while an unquoted one is
      // lower-cased. As the call is not typed, an unlisted name or a wrong argument count is an
      // error.
      return bind_call(callee_named(f.quoted ? f.name : unicode_lower(f.name)), std::move(*args),
                       f.distinct, nullptr, {}, false);
    }
    case Kind::AggregateFunction: {
      const auto& f = e.get<Kind::AggregateFunction>();
      auto args = bind_list(f.args, scope);
      if (!args) return std::unexpected(args.error());
      ExprRef filter;
      if (f.filter) {
        auto fl = bind_expr(*f.filter, scope);
        if (!fl) return fl;
        filter = *fl;
      }
      SortList order_by;
      for (const ast::Ordered& o : f.order_by) {
        auto s = bind_sort(o, scope);
        if (!s) return std::unexpected(s.error());
        order_by.push_back(*s);
      }
      return bind_call(callee_named(unicode_lower(f.name)), std::move(*args), f.distinct,
                       std::move(filter), std::move(order_by), false);
    }
    case Kind::Filter: {
      const auto& f = e.get<Kind::Filter>();
      auto call = bind_expr(f.this_, scope);
      if (!call) return call;
      auto cond = bind_expr(f.expression, scope);
      if (!cond) return cond;
      // Works on a copy, since the call may be shared. Its clauses are read, the filter replaced
      // and the whole set stored again, so an ORDER BY inside the call is kept.
      Expr copy = **call;
      CallClauses clauses = copy.call_clauses();
      clauses.filter = *cond;
      copy.set_clauses(std::move(clauses));
      return node(std::move(copy));
    }
    default: break;
  }
  // Reached by kinds without a case and by cases that break. Node types are tested first; the
  // group names then catch function kinds stored in other node types. What matches neither is
  // reported by its kind name.
  if (e.holds<ast::BinaryOp>()) return bind_binary(e, scope);
  if (e.holds<ast::AggFunc>() || e.holds<ast::UnaryFunc>() || e.holds<ast::BinaryFunc>() ||
      e.holds<ast::VarArgFunc>()) {
    return bind_typed_function(e, scope);
  }
  const std::string_view group = kind_group(e.kind());
  if (group == "func1" || group == "func2_a" || group == "func2_b" || group == "func2_c") {
    return bind_typed_function(e, scope);
  }
  return fail(PlanError::not_implemented("Unsupported SQL expression: " +
                                         std::string(ast::kind_name(e.kind()))));
}

}  // namespace planner
