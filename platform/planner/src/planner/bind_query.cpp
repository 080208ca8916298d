// Binding of queries: FROM items and joins, WHERE, grouping and aggregates, windows, the select
// list, DISTINCT, ORDER BY, LIMIT, set operations, VALUES and common table expressions.
#include <algorithm>

#include "binder_internal.h"
#include "planner/pool.h"

namespace planner {
namespace {

// The first qualified field of `right` (in its order) that `left` has under the same qualifier
// and name. The left side of a join chain holds every field joined so far: it is looked up
// through its index, never scanned.
std::optional<const QualifiedField*> repeated_qualified_field(const PlanSchema& left,
                                                              const PlanSchema& right) {
  for (const QualifiedField& f : right.fields())
    if (f.qualifier && left.has_same(f)) return &f;
  return std::nullopt;
}

using ast::Kind;

ExprRef node(Expr&& e) { return make_expr(std::move(e)); }

// Rewrites an expression bottom-up: `replace` may substitute a node before its children are
// visited; subquery plans are left alone. A node is copied only when one of its children changed:
// most subtrees come back as they were.
template <class Replace>
ExprRef rewrite(const ExprRef& e, const Replace& replace) {
  // A null result from `replace` means no substitution. A substituted node is returned as it
  // stands and never walked, so `replace` cannot be applied again inside its own result.
  if (ExprRef r = replace(e)) return r;
  if (e->args.empty() && !e->clauses) return e;
  // The rewritten arguments, from the first one that changed on.
  ExprList args;
  for (std::size_t i = 0; i < e->args.size(); ++i) {
    ExprRef r = rewrite(e->args[i], replace);
    // An empty `args` doubles as the sign that nothing has changed yet. For f(a, b, c) where only
    // b changes, a is skipped, then `args` becomes [a] and takes the new b, and c is pushed
    // whether it changed or not. A change at the first argument also works, because the push right
    // after the empty copy makes the list non-empty.
    if (args.empty()) {
      if (r == e->args[i]) continue;
      args.reserve(e->args.size());
      args.assign(e->args.begin(), e->args.begin() + static_cast<std::ptrdiff_t>(i));
    }
    args.push_back(std::move(r));
  }
  const bool args_changed = !args.empty();
  std::optional<CallClauses> clauses;
  if (e->clauses) {
    // The clauses are edited on a copy because the original node is shared by whoever else holds
    // it. The copy is dropped when no child came back different, which keeps the return of the
    // untouched node possible.
    CallClauses c = *e->clauses;
    bool changed = false;
    auto visit = [&](ExprRef& child) {
      ExprRef r = rewrite(child, replace);
      if (r != child) {
        child = std::move(r);
        changed = true;
      }
    };
    if (c.filter) visit(c.filter);
    for (ExprRef& p : c.partition_by) visit(p);
    for (SortExpr& s : c.order_by) visit(s.expr);
    if (changed) clauses = std::move(c);
  }
  if (!args_changed && !clauses) return e;
  Expr copy = *e;
  if (args_changed) copy.args = std::move(args);
  if (clauses) copy.set_clauses(std::move(*clauses));
  return node(std::move(copy));
}

// Expressions without duplicates by text form. The texts are kept beside the expressions: matching
// by text is the rule, and printing an expression costs as much as walking it.
struct DistinctExprs {
  // The two vectors run in parallel: texts[i] is the printed form of exprs[i], so both must grow
  // together and in the same order.
  ExprList exprs;
  std::vector<std::string, PoolAllocator<std::string>> texts;

  // The position of the expression whose text is `text`, if any.
  std::optional<std::size_t> find(std::string_view text) const {
    auto it = std::find(texts.begin(), texts.end(), text);
    if (it == texts.end()) return std::nullopt;
    return static_cast<std::size_t>(it - texts.begin());
  }
  // The position of `e` itself, when it was added and no earlier expression has its text (a
  // match by text finds the first).
  std::optional<std::size_t> position_of(const ExprRef& e) const {
    for (std::size_t i = 0; i < exprs.size(); ++i) {
      // After `append` an earlier entry may carry the same text as this one. Giving up then sends
      // the caller to the lookup by text, which settles on the first entry, so equal texts lead to
      // one output column.
      if (exprs[i] == e) return find(texts[i]) == i ? std::optional(i) : std::nullopt;
    }
    return std::nullopt;
  }
  // The position of an expression that `e` prints like. Columns are compared without printing
  // them; another expression is printed into `printed` once.
  std::optional<std::size_t> find_like(const Expr& e, std::string& printed) const {
    if (e.kind == ExprKind::Column || e.kind == ExprKind::OuterReferenceColumn) {
      for (std::size_t i = 0; i < texts.size(); ++i) {
        if (prints_as(e, texts[i])) return i;
      }
      return std::nullopt;
    }
    // An empty `printed` means not printed yet, so the caller must hand in a fresh string for each
    // expression it looks up.
    if (printed.empty()) printed = to_string(e);
    return find(printed);
  }
  void add(const ExprRef& e) {
    std::string text = to_string(*e);
    // The first expression with a given text stays and later ones are dropped, so positions
    // already handed out remain valid.
    if (find(text)) return;
    if (exprs.empty()) {
      exprs.reserve(8);
      texts.reserve(8);
    }
    exprs.push_back(e);
    texts.push_back(std::move(text));
  }
  // Entries keep their order and are not compared with those already held. bind_select depends on
  // this: it splits the combined list again by the number of group keys, which merging duplicates
  // here would shift.
  void append(DistinctExprs&& other) {
    exprs.insert(exprs.end(), std::make_move_iterator(other.exprs.begin()),
                 std::make_move_iterator(other.exprs.end()));
    texts.insert(texts.end(), std::make_move_iterator(other.texts.begin()),
                 std::make_move_iterator(other.texts.end()));
  }
};

// Calls of `kind` in the expression, outside subqueries, without duplicates (by text).
void collect(const ExprRef& e, ExprKind kind, DistinctExprs& out) {
  if (e->kind == kind) {
    out.add(e);
    // An aggregate is taken whole and its arguments are not searched. A window call is not a stop:
    // for rank() OVER (ORDER BY sum(x)) the walk for aggregates goes on into the window's sort
    // keys and finds sum(x), which has to be computed below the window.
    if (kind == ExprKind::AggregateFunction) return;
  }
  for (const ExprRef& a : e->args) collect(a, kind, out);
  if (e->filter()) collect(e->filter(), kind, out);
  for (const ExprRef& p : e->partition_by()) collect(p, kind, out);
  for (const SortExpr& s : e->order_by()) collect(s.expr, kind, out);
}

// Replaces every sub-expression computed below (a group key, an aggregate, a window call) by a
// column of that node's output.
ExprRef rebase(const ExprRef& e, const DistinctExprs& computed) {
  return rewrite(e, [&](const ExprRef& x) -> ExprRef {
    // An alias is never matched itself. Returning null makes `rewrite` go on to the expression
    // under it.
    if (x->kind == ExprKind::Alias) return nullptr;
    // An expression that is itself one of those computed (an aggregate of the select list is
    // collected as it stands) has its text already.
    std::optional<std::size_t> hit = computed.position_of(x);
    std::string printed;
    if (!hit) hit = computed.find_like(*x, printed);
    if (!hit) return nullptr;
    const ExprRef& c = computed.exprs[*hit];
    // A plain column keeps its qualifier, so t.a is still found as t.a above the node. A computed
    // expression has no name of its own and is referred to by its text, unqualified, which works
    // because bind_select passes the same texts to the aggregate node as output names.
    if (c->kind == ExprKind::Column) return c;
    return make_column(nullptr, computed.texts[*hit], c->type);
  });
}

// A column left over after rebasing on an aggregate that the aggregate does not output.
std::optional<std::string> ungrouped_column(const ExprRef& e, const PlanSchema& schema) {
  if (e->kind == ExprKind::Column) {
    auto found = schema.find(e->qualifier.get(), e->name);
    // Both a failed lookup and an empty one count as missing, so a name that the aggregate's
    // output cannot resolve to one field is reported too.
    if (!found || !*found)
      return e->qualifier ? e->qualifier->to_string() + "." + e->name : e->name;
    return std::nullopt;
  }
  for (const ExprRef& a : e->args) {
    if (auto c = ungrouped_column(a, schema)) return c;
  }
  for (const ExprRef& p : e->partition_by()) {
    if (auto c = ungrouped_column(p, schema)) return c;
  }
  for (const SortExpr& s : e->order_by()) {
    if (auto c = ungrouped_column(s.expr, schema)) return c;
  }
  return std::nullopt;
}

// Looks for a column outside aggregate and window calls: sum(a) + b has one, sum(a) + 1 has none.
bool has_bare_column(const ExprRef& e) {
  if (e->kind == ExprKind::Column) return true;
  if (e->kind == ExprKind::AggregateFunction || e->kind == ExprKind::WindowFunction) return false;
  return std::any_of(e->args.begin(), e->args.end(), has_bare_column);
}

// Reads a literal made of digits only, as positions in GROUP BY and ORDER BY are written; 1.5 or
// 1e3 gives no value and is bound as an expression instead. The bound is tested before each
// multiplication, so the largest value reachable is 10,000,000,009, well inside 64 bits.
std::optional<std::int64_t> integer_literal(const ast::Expression& e) {
  const auto* lit = e.try_get<Kind::Literal>();
  if (lit == nullptr || lit->kind != ast::LiteralKind::Number) return std::nullopt;
  std::int64_t v = 0;
  for (char c : lit->text) {
    if (c < '0' || c > '9' || v > 1'000'000'000) return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

// The columns of one input that an expression refers to: 1 left only, 2 right only, 0 neither,
// 3 both.
int sides_of(const ExprRef& e, const Scope& left, const Scope& right) {
  // The left input is tried first. A column that neither input resolves yields 3, which keeps its
  // comparison out of the join keys.
  if (e->kind == ExprKind::Column) {
    auto l = left.schema->find(e->qualifier.get(), e->name);
    if (l && *l) return 1;
    auto r = right.schema->find(e->qualifier.get(), e->name);
    return r && *r ? 2 : 3;
  }
  // What a subquery refers to is not examined, so it counts as using both inputs and its conjunct
  // ends up in the join filter.
  if (e->subquery) return 3;
  int sides = 0;
  // The results combine as bits: a.x + 1 gives 1 | 0 = 1, while a.x + b.y gives 1 | 2 = 3.
  for (const ExprRef& a : e->args) sides |= sides_of(a, left, right);
  return sides;
}

// True when an unqualified `name` binds to a field of the scope or of an enclosing one: found
// before any scope where it is ambiguous.
bool names_one_field(const Scope& scope, std::string_view name) {
  for (const Scope* s = &scope; s != nullptr; s = s->outer) {
    // A scope may have no schema, as those made for VALUES and LIMIT do; the search then moves on
    // to the enclosing one.
    if (s->schema == nullptr) continue;
    auto found = s->schema->find(nullptr, name);
    if (!found) return false;
    if (*found) return true;
  }
  return false;
}

// Flattens nested ANDs from left to right: (p AND q) AND r becomes p, q, r. Anything else, an OR
// included, stays one conjunct.
void split_conjuncts(const ExprRef& e, ExprList& out) {
  if (e->kind == ExprKind::BinaryExpr && e->name == "AND") {
    split_conjuncts(e->args[0], out);
    split_conjuncts(e->args[1], out);
    return;
  }
  out.push_back(e);
}

}  // namespace

std::vector<std::string> names_of(const std::vector<ast::Identifier>& ids) {
  std::vector<std::string> out;
  for (const ast::Identifier& id : ids) out.push_back(normalize(id));
  return out;
}

// Binds the common table expressions in written order and appends each to `ctes_` once its plan is
// ready, so a later one can refer to an earlier one. A non-recursive body is bound before its own
// name is added and therefore cannot find itself.
PlanResult<void> Binder::push_ctes(const ast::With& with, const Scope* outer) {
  for (const ast::Cte& cte : with.ctes) {
    if (with.recursive) {
      auto recursive = bind_recursive_cte(cte, outer);
      if (!recursive) return std::unexpected(recursive.error());
      // An empty plan without an error means that the entry is not to be handled as recursive,
      // although WITH RECURSIVE was written; it then goes through the ordinary path below.
      if (*recursive) {
        ctes_.emplace_back(normalize(cte.alias), std::move(*recursive));
        continue;
      }
    }
    auto plan = bind_query(cte.this_, outer);
    if (!plan) return std::unexpected(plan.error());
    PlanRef body = *plan;
    if (!cte.columns.empty()) body = LogicalPlan::renamed(body, names_of(cte.columns));
    ctes_.emplace_back(normalize(cte.alias), std::move(body));
  }
  return {};
}

void Binder::pop_ctes(const ast::Optional<ast::With>& with) {
  // Drops one entry from the end for each expression in the clause, which matches what push_ctes
  // adds. Calls must nest like a stack, since the entries are found by position and not by name.
  // The minimum keeps the subtraction from wrapping around.
  if (with) ctes_.resize(ctes_.size() - std::min(ctes_.size(), with->ctes.size()));
}

PlanResult<PlanRef> Binder::bind_query(const ast::Expression& query, const Scope* outer) {
  // Parentheses, subqueries and both sides of a set operation come back through this function, so
  // the depth is tested here before anything is bound.
  DepthGuard guard(chain_links_);
  if (guard.exceeded()) return fail(too_deep());
  switch (query.kind()) {
    case Kind::Select: return bind_select(query.get<Kind::Select>(), outer);
    case Kind::Union: return bind_set_operation(query.get<Kind::Union>(), Kind::Union, outer);
    case Kind::Intersect:
      return bind_set_operation(query.get<Kind::Intersect>(), Kind::Intersect, outer);
    case Kind::Except: return bind_set_operation(query.get<Kind::Except>(), Kind::Except, outer);
    case Kind::Values: return bind_values(query.get<Kind::Values>(), outer);
    case Kind::Paren: return bind_query(query.get<Kind::Paren>().this_, outer);
    // Only the tail of the subquery is applied here. Its table alias and column aliases matter
    // only to a FROM clause, and bind_from_item adds them.
    case Kind::Subquery: {
      const auto& sq = query.get<Kind::Subquery>();
      auto plan = bind_query(sq.this_, outer);
      if (!plan) return plan;
      return apply_query_tail(*plan, sq.order_by, sq.limit ? &sq.limit->this_ : nullptr,
                              sq.offset ? &sq.offset->this_ : nullptr, outer);
    }
    default:
      return fail(PlanError::not_implemented("Unsupported query: " +
                                             std::string(ast::kind_name(query.kind()))));
  }
}

PlanResult<PlanRef> Binder::bind_values(const ast::Values& values, const Scope* outer) {
  std::vector<ExprList> rows;
  // The rows have no input, so the scope carries no schema, just the link to the enclosing query.
  const Scope scope{nullptr, outer};
  for (const ast::Tuple& row : values.expressions) {
    auto items = bind_list(row.expressions, scope);
    if (!items) return std::unexpected(items.error());
    // Each row is measured against the first: VALUES (1, 2), (3) fails at the second row.
    if (!rows.empty() && items->size() != rows.front().size()) {
      return fail(PlanError::plan("Inconsistent data length across values list"));
    }
    rows.push_back(std::move(*items));
  }
  // All rows have the same width by now, so looking at the first one tells whether they are all
  // empty.
  if (rows.empty() || rows.front().empty())
    return fail(PlanError::plan("Values list cannot be empty"));
  PlanRef plan = LogicalPlan::values_of(std::move(rows));
  if (!values.column_aliases.empty())
    plan = LogicalPlan::renamed(plan, names_of(values.column_aliases));
  if (values.alias)
    plan = LogicalPlan::subquery_alias(plan, TableReference::bare(normalize(*values.alias)));
  return plan;
}

template <class SetOp>
PlanResult<PlanRef> Binder::bind_set_operation(const SetOp& op, Kind kind, const Scope* outer) {
  if (op.with) {
    if (auto pushed = push_ctes(*op.with, outer); !pushed) return std::unexpected(pushed.error());
  }
  // The lambda gathers every early return into one exit, so pop_ctes below runs after a failure as
  // well and the names do not outlive the operation. The tail is applied inside it, while those
  // names can still be found.
  auto result = [&]() -> PlanResult<PlanRef> {
    if (op.by_name || op.corresponding)
      return fail(PlanError::not_implemented("Set operations by name"));
    auto left = bind_query(op.left, outer);
    if (!left) return left;
    auto right = bind_query(op.right, outer);
    if (!right) return right;
    const std::size_t l = (*left)->schema().size();
    const std::size_t r = (*right)->schema().size();
    if (l != r) {
      return fail(PlanError::plan(
          "Set operation inputs must have the same number of values per row (left " +
          std::to_string(l) + ", right " + std::to_string(r) + ")"));
    }
    PlanRef plan;
    // UNION stacks both inputs and removes duplicates unless ALL was written. INTERSECT and EXCEPT
    // become a semi and an anti join that pair the columns by position, first with first and so
    // on. These joins return left rows only, so the result has the column names of the left side.
    if (kind == Kind::Union) {
      plan = LogicalPlan::union_of({*left, *right});
      if (!op.all) plan = LogicalPlan::distinct_all(plan);
    } else {
      std::vector<std::pair<ExprRef, ExprRef>> keys;
      for (std::size_t i = 0; i < l; ++i) {
        keys.emplace_back(make_column_of((*left)->schema().at(i)),
                          make_column_of((*right)->schema().at(i)));
      }
      plan = LogicalPlan::join(*left, *right,
                               kind == Kind::Intersect ? JoinType::LeftSemi : JoinType::LeftAnti,
                               std::move(keys), nullptr, JoinConstraint::On);
      if (!op.all) plan = LogicalPlan::distinct_all(plan);
    }
    return apply_query_tail(plan, op.order_by, op.limit ? &*op.limit : nullptr,
                            op.offset ? &*op.offset : nullptr, outer);
  }();
  pop_ctes(op.with);
  return result;
}

// Binds a row count. A null expression without an error means that there is no count, and the
// caller hands it to the limit node in that form. The scope has no schema, so the count cannot
// refer to a column of the query it limits.
PlanResult<ExprRef> Binder::bind_limit_count(const ast::Expression& e, const Scope* outer,
                                             const char* clause) {
  // LIMIT ALL: no row count. A query's reaches the binder as the word, a set operation's as a
  // column named ALL.
  if (const auto* word = e.try_get<Kind::Var>(); word != nullptr && word->this_ == "ALL")
    return ExprRef{};
  // The quoted form "ALL" and a qualified t.all are ordinary columns and go on to bind_expr.
  if (const auto* c = e.try_get<Kind::Column>();
      c != nullptr && !c->table && !c->name.quoted && unicode_lower(c->name.name) == "all") {
    return ExprRef{};
  }
  auto count = bind_expr(e, Scope{nullptr, outer});
  if (!count) return count;
  // Only a literal can be judged while planning: one whose text starts with a minus sign fails
  // here, and any other expression is handed on as bound.
  if ((*count)->kind == ExprKind::Literal && !(*count)->name.empty() && (*count)->name[0] == '-') {
    return fail(PlanError::plan(std::string(clause) + " must not be negative"));
  }
  return count;
}

// ORDER BY, LIMIT and OFFSET of a set operation or parenthesised query: keys resolve against its
// output by name or position.
PlanResult<PlanRef> Binder::apply_query_tail(PlanRef plan,
                                             const ast::Optional<ast::OrderBy>& order_by,
                                             const ast::Expression* limit,
                                             const ast::Expression* offset, const Scope* outer) {
  // The scope points into the schema of the current plan, so all keys are bound before `plan` is
  // replaced by the sort.
  if (order_by && !order_by->expressions.empty()) {
    const Scope scope{&plan->schema(), outer};
    SortList keys;
    for (const ast::Ordered& o : order_by->expressions) {
      SortExpr key;
      // Positions start at 1: ORDER BY 2 takes the field at index 1. The test for values below 1
      // comes first, so the cast to an unsigned type only sees positive numbers.
      if (auto pos = integer_literal(o.this_)) {
        if (*pos < 1 || static_cast<std::size_t>(*pos) > plan->schema().size()) {
          return fail(
              PlanError::plan("Order by position " + std::to_string(*pos) + " is out of range"));
        }
        // Without NULLS FIRST or NULLS LAST, nulls come last in ascending order and first in
        // descending order.
        key = SortExpr{make_column_of(plan->schema().at(static_cast<std::size_t>(*pos) - 1)),
                       !o.desc, o.nulls_first.value_or(o.desc)};
      } else {
        auto bound = bind_sort(o, scope);
        if (!bound) return std::unexpected(bound.error());
        key = *bound;
      }
      keys.push_back(std::move(key));
    }
    plan = LogicalPlan::sort(plan, std::move(keys));
  }
  // The limit node goes above the sort, so rows are cut after they are ordered. LIMIT ALL still
  // creates the node, with an empty row count.
  if (limit != nullptr || offset != nullptr) {
    ExprRef skip, fetch;
    if (offset != nullptr) {
      auto s = bind_limit_count(*offset, outer, "OFFSET");
      if (!s) return std::unexpected(s.error());
      skip = *s;
    }
    if (limit != nullptr) {
      auto f = bind_limit_count(*limit, outer, "LIMIT");
      if (!f) return std::unexpected(f.error());
      fetch = *f;
    }
    plan = LogicalPlan::limit(plan, std::move(skip), std::move(fetch));
  }
  return plan;
}

// Resolves a named table. A common table expression is considered only for a name without schema
// or catalog, and it hides a real table of that name; everything else is looked up in the planning
// context.
PlanResult<PlanRef> Binder::bind_table(const ast::TableRef& table) {
  // Sampling and time travel change which rows a scan reads, not its columns: the scan is planned
  // as written without them.
  if (table.identifier_func)
    return fail(PlanError::not_implemented("Unsupported table reference modifier"));
  TableReference ref = TableReference::bare(normalize(table.name));
  if (table.schema) ref.schema = normalize(*table.schema);
  if (table.catalog) ref.catalog = normalize(*table.catalog);
  PlanRef plan;
  if (!ref.schema && !ref.catalog) {
    // The search runs from the newest entry to the oldest, so a name defined in an inner WITH
    // hides the same name from an outer one.
    for (auto it = ctes_.rbegin(); it != ctes_.rend(); ++it) {
      if (it->first == ref.table) {
        // Every reference to the expression is built on the one plan stored in `ctes_`, so a plan
        // node may now have several parents. The flag records this for the rest of the binder.
        shares_plans_ = true;
        plan = LogicalPlan::subquery_alias(it->second, ref);
        break;
      }
    }
  }
  if (!plan) {
    auto provider = context_.table(ref);
    if (!provider) return std::unexpected(provider.error());
    plan = LogicalPlan::table_scan(ref, std::move(*provider));
  }
  // Columns are renamed before the alias goes on top. When columns are renamed without a table
  // alias, the result is put back under the table's own reference, so qualified names such as t.x
  // keep working.
  if (!table.column_aliases.empty())
    plan = LogicalPlan::renamed(plan, names_of(table.column_aliases));
  if (table.alias)
    plan = LogicalPlan::subquery_alias(plan, TableReference::bare(normalize(*table.alias)));
  else if (!table.column_aliases.empty())
    plan = LogicalPlan::subquery_alias(plan, ref);
  return plan;
}

// Plans one FROM item. `left` is the schema of what was joined so far, or null for the first item.
// Wrappers such as parentheses, aliases and samples pass `left` and `lateral` on unchanged, so an
// item sees the same names however it is wrapped.
PlanResult<PlanRef> Binder::bind_from_item(const ast::Expression& item, const Scope* outer,
                                           const PlanSchema* left, bool lateral) {
  // A lateral item, and a table function (lateral by nature), sees the FROM items on its left.
  const Scope left_scope{left, outer};
  // `beside` adds the left schema in front of the enclosing scope. With nothing on the left it is
  // simply the enclosing scope.
  const Scope* beside = left != nullptr ? &left_scope : outer;
  switch (item.kind()) {
    case Kind::Table: return bind_table(item.get<Kind::Table>());
    case Kind::Paren: return bind_from_item(item.get<Kind::Paren>().this_, outer, left, lateral);
    case Kind::Lateral: return bind_lateral(item.get<Kind::Lateral>(), beside);
    case Kind::Unnest: return bind_unnest(item.get<Kind::Unnest>(), beside);
    case Kind::Function: return bind_table_function(item.get<Kind::Function>(), beside);
    case Kind::Pivot: return bind_pivot(item.get<Kind::Pivot>(), outer);
    case Kind::Unpivot: return bind_unpivot(item.get<Kind::Unpivot>(), outer);
    case Kind::TableSample: {
      const auto& sample = item.get<Kind::TableSample>();
      if (!sample.this_) return fail(PlanError::plan("TABLESAMPLE needs a FROM item"));
      return bind_from_item(*sample.this_, outer, left, lateral);
    }
    case Kind::Subquery: {
      const auto& sq = item.get<Kind::Subquery>();
      // The whole item is passed on, not just the inner query, so that an ORDER BY or LIMIT
      // written on the subquery is applied. A subquery not marked lateral gets only the enclosing
      // scope, and its neighbours in FROM stay invisible to it.
      auto plan = bind_query(item, sq.lateral || lateral ? beside : outer);
      if (!plan) return plan;
      PlanRef p = *plan;
      if (!sq.column_aliases.empty()) p = LogicalPlan::renamed(p, names_of(sq.column_aliases));
      if (sq.alias) p = LogicalPlan::subquery_alias(p, TableReference::bare(normalize(*sq.alias)));
      return p;
    }
    case Kind::Alias: {
      const auto& a = item.get<Kind::Alias>();
      auto plan = bind_from_item(a.this_, outer, left, lateral);
      if (!plan) return plan;
      PlanRef p = *plan;
      if (!a.column_aliases.empty()) p = LogicalPlan::renamed(p, names_of(a.column_aliases));
      return LogicalPlan::subquery_alias(p, TableReference::bare(normalize(a.alias)));
    }
    case Kind::Values: return bind_values(item.get<Kind::Values>(), outer);
    case Kind::JoinedTable: {
      const auto& jt = item.get<Kind::JoinedTable>();
      if (!jt.lateral_views.empty())
        return fail(PlanError::not_implemented("Unsupported FROM item: LATERAL VIEW"));
      // The first item of a nested join starts without a left schema, so lateral items inside the
      // parentheses see only what is joined inside them.
      auto plan = bind_from_item(jt.left, outer);
      if (!plan) return plan;
      for (const ast::Join& join : jt.joins) {
        plan = bind_join(*plan, join, outer);
        if (!plan) return plan;
      }
      if (jt.alias)
        return LogicalPlan::subquery_alias(*plan, TableReference::bare(normalize(*jt.alias)));
      return plan;
    }
    default:
      return fail(PlanError::not_implemented("Unsupported FROM item: " +
                                             std::string(ast::kind_name(item.kind()))));
  }
}

// Joins one more item to the plan built so far. The join kind gives the type, then the condition
// is divided into key pairs, always ordered left and right, and a filter holding the remaining
// conditions.
PlanResult<PlanRef> Binder::bind_join(PlanRef left, const ast::Join& join, const Scope* outer) {
  using ast::JoinKind;
  JoinType type = JoinType::Inner;
  bool natural = false;
  switch (join.kind) {
    case JoinKind::Inner:
    case JoinKind::Cross:
    case JoinKind::Implicit:
    // A cross or comma join is planned as an inner join; without a condition it has no keys and no
    // filter.
    case JoinKind::Straight: break;
    case JoinKind::Left: type = JoinType::Left; break;
    case JoinKind::Right: type = JoinType::Right; break;
    case JoinKind::Full:
    case JoinKind::Outer: type = JoinType::Full; break;
    case JoinKind::Natural: natural = true; break;
    case JoinKind::NaturalLeft:
      natural = true;
      type = JoinType::Left;
      break;
    case JoinKind::NaturalRight:
      natural = true;
      type = JoinType::Right;
      break;
    case JoinKind::NaturalFull:
      natural = true;
      type = JoinType::Full;
      break;
    case JoinKind::Semi:
    case JoinKind::LeftSemi: type = JoinType::LeftSemi; break;
    case JoinKind::Anti:
    case JoinKind::LeftAnti: type = JoinType::LeftAnti; break;
    case JoinKind::RightSemi: type = JoinType::RightSemi; break;
    case JoinKind::RightAnti: type = JoinType::RightAnti; break;
    default:
      return fail(PlanError::not_implemented("Unsupported join: " +
                                             std::string(ast::ast_enum_name(join.kind))));
  }
  if (join.match_condition)
    return fail(PlanError::not_implemented("Unsupported join: MATCH_CONDITION"));
  // The left schema is passed along so that a lateral subquery or table function on the right can
  // use the columns on its left.
  auto right = bind_from_item(join.this_, outer, &left->schema());
  if (!right) return right;
  // Both references point into the plans themselves, so `left` may be moved only after their last
  // use, which is why the move waits for the final call.
  const PlanSchema& ls = left->schema();
  const PlanSchema& rs = (*right)->schema();
  // Joining t with t is refused, while t joined with t AS u passes because the qualifiers differ.
  // The test needs the same column name as well as the same qualifier.
  if (auto repeated = repeated_qualified_field(ls, rs)) {
    // Worded without "relation" or "table": the text must read as a plain planning error.
    return fail(PlanError::plan((*repeated)->qualifier->to_string() +
                                " appears twice in one FROM clause; give one of them an alias"));
  }

  std::vector<std::pair<ExprRef, ExprRef>> keys;
  ExprRef filter;
  JoinConstraint constraint = JoinConstraint::On;
  std::vector<std::string> using_names = names_of(join.using_);
  if (natural) {
    // A natural join becomes a USING list of the shared column names, in the order of the left
    // input and each listed once. Without a shared name the list stays empty and the USING branch
    // is not taken.
    for (const QualifiedField& f : ls.fields()) {
      for (const QualifiedField& g : rs.fields()) {
        if (f.field.name == g.field.name &&
            std::find(using_names.begin(), using_names.end(), f.field.name) == using_names.end()) {
          using_names.push_back(f.field.name);
        }
      }
    }
  }
  if (!using_names.empty()) {
    constraint = JoinConstraint::Using;
    for (const std::string& name : using_names) {
      // Each name is bound once per side with no enclosing scope, so a column missing from one
      // input is an error and cannot be supplied by an outer query.
      auto l = bind_column(nullptr, name, Scope{&ls, nullptr});
      if (!l) return std::unexpected(l.error());
      auto r = bind_column(nullptr, name, Scope{&rs, nullptr});
      if (!r) return std::unexpected(r.error());
      keys.emplace_back(*l, *r);
    }
  } else if (join.on) {
    // The condition is bound once against the columns of both inputs and only then taken apart, so
    // each conjunct already has its final column references.
    const PlanSchema both = PlanSchema::joined(left->schema_ref(), (*right)->schema_ref());
    auto predicate = bind_expr(*join.on, Scope{&both, outer});
    if (!predicate) return std::unexpected(predicate.error());
    ExprList conjuncts;
    split_conjuncts(*predicate, conjuncts);
    const Scope left_side{&ls}, right_side{&rs};
    for (const ExprRef& c : conjuncts) {
      // For a.id = b.id AND a.x > 5 the first conjunct has sides 1 and 2 and becomes a key, and
      // the second goes to the filter. b.id = a.id has sides 2 and 1 and is swapped. a.x = 5 has
      // sides 1 and 0, so it is a filter too.
      if (c->kind == ExprKind::BinaryExpr && c->name == "=") {
        const int l = sides_of(c->args[0], left_side, right_side);
        const int r = sides_of(c->args[1], left_side, right_side);
        if (l == 1 && r == 2) {
          keys.emplace_back(c->args[0], c->args[1]);
          continue;
        }
        if (l == 2 && r == 1) {
          keys.emplace_back(c->args[1], c->args[0]);
          continue;
        }
      }
      // The remaining conjuncts are chained back together with AND in their written order; the
      // filter stays null when every conjunct became a key.
      filter = filter ? make_binary(filter, "AND", c, DataType::of(TypeId::Boolean)) : c;
    }
  }
  return LogicalPlan::join(std::move(left), *right, type, std::move(keys), std::move(filter),
                           constraint);
}

PlanResult<PlanRef> Binder::bind_from(const ast::Select& select, const Scope* outer) {
  if (!select.from || select.from->expressions.empty()) {
    if (!select.joins.empty()) return fail(PlanError::plan("A join needs a FROM clause"));
    return LogicalPlan::empty_relation(true);
  }
  if (!select.lateral_views.empty())
    return fail(PlanError::not_implemented("Unsupported FROM item: LATERAL VIEW"));
  PlanResult<PlanRef> plan = bind_from_item(select.from->expressions.front(), outer);
  // Each further comma item is bound with the schema of all items before it and joined without a
  // condition; what relates them is left to WHERE. The loop stops at the first failure, which is
  // then returned.
  for (std::size_t i = 1; plan && i < select.from->expressions.size(); ++i) {
    auto right = bind_from_item(select.from->expressions[i], outer, &(*plan)->schema());
    if (!right) return right;
    plan = LogicalPlan::join(*plan, *right, JoinType::Inner, {}, nullptr, JoinConstraint::On);
  }
  for (const ast::Join& join : select.joins) {
    if (!plan) return plan;
    plan = bind_join(*plan, join, outer);
  }
  return plan;
}

PlanResult<PlanRef> Binder::bind_select(const ast::Select& select, const Scope* outer) {
  // A sample of the FROM rows (USING SAMPLE) leaves the plan as it is.
  if (select.connect || select.into || !select.lateral_views.empty() || select.prewhere) {
    return fail(PlanError::not_implemented("Unsupported SELECT clause"));
  }
  if (select.with) {
    if (auto pushed = push_ctes(*select.with, outer); !pushed)
      return std::unexpected(pushed.error());
  }
  // A destructor does the cleanup because this function has many returns after this point, and
  // each of them must remove the WITH names again.
  struct PopOnExit {
    Binder* b;
    const ast::Optional<ast::With>& with;
    ~PopOnExit() { b->pop_ctes(with); }
  } pop{this, select.with};

  auto from = bind_from(select, outer);
  if (!from) return from;
  // This is a copy, and `from` must keep its own reference: `input` holds the address of the FROM
  // plan's schema and is used to the end of the function, while `plan` is soon replaced by
  // filters, aggregates and projections.
  PlanRef plan = *from;
  const std::vector<ast::NamedWindow>* windows = select.windows ? &*select.windows : nullptr;
  const Scope input{&plan->schema(), outer, windows};

  if (select.where_clause) {
    auto predicate = bind_expr(select.where_clause->this_, input);
    if (!predicate) return std::unexpected(predicate.error());
    plan = LogicalPlan::filter_of(plan, *predicate);
  }

  // The select list, bound against the FROM input. Aliases are kept beside the items, which are
  // wrapped in them once final: rebasing an item then copies no alias node.
  struct ItemAlias {
    std::string name;
    DataType type;
  };
  // items[i] and aliases[i] belong together. Hidden sort keys are later appended to `items` alone,
  // so the length of `aliases` remains the number of written select items.
  ExprList items;
  std::vector<std::optional<ItemAlias>, PoolAllocator<std::optional<ItemAlias>>> aliases;
  items.reserve(select.expressions.size());
  aliases.reserve(select.expressions.size());
  for (const ast::Expression& item : select.expressions) {
    if (const auto* star = item.try_get<Kind::Star>()) {
      // An input without columns is an error only when there is no FROM clause at all.
      if (plan->schema().size() == 0 && !select.from) {
        return fail(PlanError::plan("SELECT * with no tables specified is not valid"));
      }
      // The star stays a single item here and is not expanded into columns, so one item may stand
      // for several output fields. The code for ORDER BY positions below has to allow for that.
      Expr w{.kind = ExprKind::Wildcard};
      if (star->table) {
        w.qualifier =
            make_pooled<const TableReference>(TableReference::bare(normalize(*star->table)));
        if (!plan->schema().has_qualifier(*w.qualifier)) {
          return fail(PlanError::plan("Invalid qualifier " + w.qualifier->to_string()));
        }
      }
      items.push_back(node(std::move(w)));
      aliases.emplace_back();
      continue;
    }
    auto bound = bind_expr(item, input);
    if (!bound) return std::unexpected(bound.error());
    // The type is taken now, while the bound expression is at hand, because the alias node is
    // built only after the items have been rebased.
    if (const auto* alias = item.try_get<Kind::Alias>())
      aliases.push_back(ItemAlias{normalize(alias->alias), (*bound)->type});
    else
      aliases.emplace_back();
    items.push_back(std::move(*bound));
  }

  // GROUP BY keys: positions and select aliases first, then input columns.
  DistinctExprs group;
  if (select.group_by) {
    std::vector<const ast::Expression*, PoolAllocator<const ast::Expression*>> keys;
    for (const ast::Expression& g : select.group_by->expressions) {
      const std::vector<ast::Expression>* grouping_set = nullptr;
      if (g.is(Kind::Rollup)) grouping_set = &g.get<Kind::Rollup>().expressions;
      if (g.is(Kind::Cube)) grouping_set = &g.get<Kind::Cube>().expressions;
      if (g.is(Kind::GroupingSets)) grouping_set = &g.get<Kind::GroupingSets>().expressions;
      if (const auto* f = g.try_get<Kind::Function>()) {
        const std::string name = unicode_lower(f->name);
        if (name == "rollup" || name == "cube" || name == "grouping sets") grouping_set = &f->args;
      }
      if (grouping_set != nullptr) {
        const auto& inner = *grouping_set;
        for (const ast::Expression& k : inner) {
          if (const auto* t = k.try_get<Kind::Tuple>()) {
            for (const ast::Expression& x : t->expressions) keys.push_back(&x);
          } else {
            keys.push_back(&k);
          }
        }
        continue;
      }
      keys.push_back(&g);
    }
    for (const ast::Expression* k : keys) {
      ExprRef key;
      // The position counts select items from 1, so GROUP BY 1 uses items[0], already bound.
      if (auto pos = integer_literal(*k)) {
        if (*pos < 1 || static_cast<std::size_t>(*pos) > items.size()) {
          return fail(
              PlanError::plan("GROUP BY position " + std::to_string(*pos) + " is out of range"));
        }
        key = items[static_cast<std::size_t>(*pos) - 1];
      } else {
        // A select alias used as a grouping key, when no column takes the name: binding it first
        // would only write the not-found error.
        ExprRef alias_item;
        if (const auto* c = k->try_get<Kind::Column>(); c != nullptr && !c->table) {
          std::string lowered;
          const std::string_view name = normalized_view(c->name, lowered);
          // The loop does not stop at a hit, so the last of several items with the same alias is
          // the one used.
          for (std::size_t i = 0; i < items.size(); ++i) {
            if (aliases[i] && aliases[i]->name == name) alias_item = items[i];
          }
          // An input column wins over a select alias: with a column a in the input, SELECT b AS a
          // ... GROUP BY a groups by the column. The alias is taken at once when no single field
          // has the name, and again below if binding the column fails.
          if (alias_item && !names_one_field(input, name)) key = alias_item;
        }
        if (!key) {
          auto bound = bind_expr(*k, input);
          if (bound)
            key = *bound;
          else if (alias_item)
            key = alias_item;
          else
            return std::unexpected(bound.error());
        }
      }
      // Duplicates vanish here: SELECT a ... GROUP BY a, 1 leaves one key.
      group.add(key);
    }
  }

  ExprRef having;
  if (select.having) {
    // HAVING is bound against the FROM input like the select items, so its aggregates print the
    // same and can be matched. It moves onto the aggregate's output further down.
    auto bound = bind_expr(select.having->this_, input);
    if (!bound) return std::unexpected(bound.error());
    having = *bound;
  }

  // ORDER BY keys bound against the input; positions and select aliases name output fields.
  // The output is only counted here, and only for ORDER BY, the one reader of the positions: its
  // schema is built once, by the projection.
  std::vector<std::size_t, PoolAllocator<std::size_t>> first_field;
  first_field.reserve(items.size());
  std::size_t visible_fields = 0;
  for (const ExprRef& item : items) {
    // first_field[i] is the output index where item i begins. For SELECT *, x over a three-column
    // input the starts are 0 and 3 and visible_fields is 4, so ORDER BY 4 sorts by x. Without
    // ORDER BY a star counts as 1, which does no harm because the total is then not read.
    first_field.push_back(visible_fields);
    const bool counted = item->kind == ExprKind::Wildcard && select.order_by;
    visible_fields += counted ? projected_schema(plan->schema(), {item}).size() : 1;
  }
  struct OrderKey {
    SortExpr key;
    // When this is set from a position or an alias, `key.expr` is null, which is why the steps
    // below test it before use. Otherwise the key is an expression over the input, and the
    // projection step fills this in.
    std::optional<std::size_t> output;  // an output field, by position or name
  };
  std::vector<OrderKey, PoolAllocator<OrderKey>> order;
  if (select.order_by) {
    for (const ast::Ordered& o : select.order_by->expressions) {
      const bool asc = !o.desc;
      const bool nulls_first = o.nulls_first.value_or(!asc);
      if (auto pos = integer_literal(o.this_)) {
        if (*pos < 1 || static_cast<std::size_t>(*pos) > visible_fields) {
          return fail(
              PlanError::plan("Order by position " + std::to_string(*pos) + " is out of range"));
        }
        order.push_back({SortExpr{nullptr, asc, nulls_first}, static_cast<std::size_t>(*pos) - 1});
        continue;
      }
      // Here a select alias wins over an input column, the reverse of GROUP BY: SELECT -a AS a
      // FROM t ORDER BY a sorts by -a. Only a bare name is tried this way; in ORDER BY a + 1 the
      // name is bound against the input.
      if (const auto* c = o.this_.try_get<Kind::Column>(); c != nullptr && !c->table) {
        std::string lowered;
        const std::string_view name = normalized_view(c->name, lowered);
        std::optional<std::size_t> hit;
        for (std::size_t i = 0; i < items.size(); ++i) {
          if (aliases[i] && aliases[i]->name == name) hit = first_field[i];
        }
        if (hit) {
          order.push_back({SortExpr{nullptr, asc, nulls_first}, hit});
          continue;
        }
      }
      auto bound = bind_sort(o, input);
      if (!bound) return std::unexpected(bound.error());
      order.push_back({*bound, std::nullopt});
    }
  }

  // Aggregation.
  DistinctExprs aggregates;
  for (const ExprRef& item : items) collect(item, ExprKind::AggregateFunction, aggregates);
  if (having) collect(having, ExprKind::AggregateFunction, aggregates);
  for (const OrderKey& k : order) {
    if (k.key.expr) collect(k.key.expr, ExprKind::AggregateFunction, aggregates);
  }
  // With neither GROUP BY nor HAVING, an aggregate beside a bare column, as in SELECT a, sum(b),
  // adds no aggregate node; the items go on to the projection as bound.
  const bool lenient_mix = !select.group_by && !having && !aggregates.exprs.empty() &&
                           std::any_of(items.begin(), items.end(), has_bare_column);
  if ((select.group_by || !aggregates.exprs.empty() || having) && !lenient_mix) {
    // The count must be read before `group` is moved from. With one key and two aggregates,
    // `computed` holds three entries: the first is the key, the other two are the aggregates, and
    // the texts name the output in that order.
    const auto group_count = static_cast<std::ptrdiff_t>(group.exprs.size());
    DistinctExprs computed = std::move(group);
    computed.append(std::move(aggregates));
    plan = LogicalPlan::aggregate(
        plan, ExprList(computed.exprs.begin(), computed.exprs.begin() + group_count),
        ExprList(computed.exprs.begin() + group_count, computed.exprs.end()), computed.texts);
    auto rebase_checked = [&](ExprRef& e) -> PlanResult<void> {
      e = rebase(e, computed);
      if (e->kind == ExprKind::Wildcard)
        return fail(PlanError::plan("SELECT * cannot be combined with GROUP BY"));
      // By now `plan` is the aggregate, so a column it does not output was neither grouped nor
      // aggregated: SELECT a, b ... GROUP BY a fails on b.
      if (auto missing = ungrouped_column(e, plan->schema())) {
        return fail(PlanError::plan("Projection references non-aggregate values: " + *missing));
      }
      return {};
    };
    for (ExprRef& item : items) {
      if (auto ok = rebase_checked(item); !ok) return std::unexpected(ok.error());
    }
    for (OrderKey& k : order) {
      if (!k.key.expr) continue;
      if (auto ok = rebase_checked(k.key.expr); !ok) return std::unexpected(ok.error());
    }
    if (having) {
      if (auto ok = rebase_checked(having); !ok) return std::unexpected(ok.error());
      // The filter sits above the aggregate, because HAVING tests finished groups.
      plan = LogicalPlan::filter_of(plan, having);
    }
  }

  // Windows.
  DistinctExprs window_calls;
  // Window calls are collected only after the aggregate step. Their arguments and sort keys have
  // been rebased by then, so the texts gathered here are those of the current items, and a window
  // can run over aggregate results.
  for (const ExprRef& item : items) collect(item, ExprKind::WindowFunction, window_calls);
  for (const OrderKey& k : order) {
    if (k.key.expr) collect(k.key.expr, ExprKind::WindowFunction, window_calls);
  }
  if (!window_calls.exprs.empty()) {
    // The calls are copied into the node because `window_calls` is still needed to rebase the
    // items and sort keys that follow.
    plan =
        LogicalPlan::window(plan, ExprList(window_calls.exprs.begin(), window_calls.exprs.end()));
    for (ExprRef& item : items) item = rebase(item, window_calls);
    for (OrderKey& k : order) {
      if (k.key.expr) k.key.expr = rebase(k.key.expr, window_calls);
    }
  }

  // Projection, with hidden sort keys appended and removed again afterwards.
  SortList sort_keys;
  // The items' texts, printed on first need; columns are compared without printing them.
  std::vector<std::string> item_texts;
  for (OrderKey& k : order) {
    if (!k.output) {
      item_texts.resize(first_field.size());
      // A sort key that prints like a select item uses that item's output field, so nothing is
      // computed twice. Items are compared without their alias, which is why the alias nodes are
      // added only after this loop. The bound first_field.size() leaves out hidden keys appended
      // in earlier rounds.
      const std::string text = to_string(*k.key.expr);
      for (std::size_t i = 0; i < first_field.size() && !k.output; ++i) {
        if (items[i]->kind == ExprKind::Wildcard) continue;
        const Expr& item = *items[i];
        bool same;
        if (item.kind == ExprKind::Column || item.kind == ExprKind::OuterReferenceColumn) {
          same = prints_as(item, text);
        } else {
          if (item_texts[i].empty()) item_texts[i] = to_string(item);
          same = item_texts[i] == text;
        }
        if (same) k.output = first_field[i];
      }
    }
    if (!k.output) {
      // A hidden column would take part in the comparison of rows and change which ones count as
      // duplicates, so DISTINCT cannot have one.
      if (select.distinct) {
        return fail(PlanError::plan(
            "For SELECT DISTINCT, ORDER BY expressions must appear in the select list"));
      }
      items.push_back(k.key.expr);
      // Hidden keys come after all visible fields. With two plain items the first hidden key gets
      // index 2 + (3 - 2) - 1 = 2 and the second gets 3. Counting from visible_fields keeps this
      // right when a star covers several fields.
      k.output = visible_fields + (items.size() - first_field.size()) - 1;
    }
    // One entry is added for each ORDER BY key in the same order, so sort_keys[i] and order[i]
    // stay paired. The expression in it is a placeholder until point_sort_keys replaces it.
    sort_keys.push_back(k.key);
  }
  for (std::size_t i = 0; i < aliases.size(); ++i) {
    if (!aliases[i]) continue;
    auto alias = new_expr(ExprKind::Alias, std::move(aliases[i]->type));
    alias->name = std::move(aliases[i]->name);
    alias->args.push_back(std::move(items[i]));
    items[i] = std::move(alias);
  }
  // Sort keys name the projected fields they sort by.
  auto point_sort_keys = [&](const PlanSchema& projected) {
    // Every `output` has a value here, since the loop above either found a field or added a hidden
    // one.
    for (std::size_t i = 0; i < order.size(); ++i)
      sort_keys[i].expr = make_column_of(projected.at(*order[i].output));
  };
  // This has to be worked out before `items` is moved into the plan node.
  const bool hidden_sort_keys = items.size() > first_field.size();
  if (select.distinct_on) {
    auto on = bind_list(*select.distinct_on, input);
    if (!on) return std::unexpected(on.error());
    // DISTINCT ON needs its sort keys when the node is created, before there is an output schema
    // to name fields from, so that schema is computed ahead. The keys are passed without a move
    // because the sort above the node uses them again.
    if (!order.empty()) point_sort_keys(projected_schema(plan->schema(), items));
    plan = LogicalPlan::distinct_on_of(
        plan, ExprList(std::make_move_iterator(on->begin()), std::make_move_iterator(on->end())),
        std::move(items), sort_keys);
  } else {
    // The projection comes first, as the sort keys are columns of its output. Duplicates are
    // removed next and the sort runs last, so the order it produces is the one the query returns.
    plan = LogicalPlan::projection(plan, std::move(items));
    point_sort_keys(plan->schema());
    if (select.distinct) plan = LogicalPlan::distinct_all(plan);
  }
  if (!sort_keys.empty()) plan = LogicalPlan::sort(plan, std::move(sort_keys));
  // The sort has used the hidden keys, so a second projection keeps just the first visible_fields
  // columns. A hidden key exists only with ORDER BY, and in that case the count includes the full
  // width of every star.
  if (hidden_sort_keys) {
    ExprList kept;
    for (std::size_t i = 0; i < visible_fields; ++i)
      kept.push_back(make_column_of(plan->schema().at(i)));
    plan = LogicalPlan::projection(plan, std::move(kept));
  }

  // The row count may be written in three ways, and a later assignment replaces an earlier one:
  // TOP overrides LIMIT, and a FETCH with a count overrides both.
  const ast::Expression* limit = select.limit ? &select.limit->this_ : nullptr;
  if (select.top) limit = &select.top->this_;
  if (select.fetch && select.fetch->count) limit = &*select.fetch->count;
  // No ORDER BY is handed over because the sort is already in the plan; this call adds only the
  // limit node, if there is anything to limit.
  return apply_query_tail(plan, std::nullopt, limit,
                          select.offset ? &select.offset->this_ : nullptr, outer);
}

}  // namespace planner
