// The bottom-up walk's code (see walk.h), compiled here once for each kind of step.
#include "transforms/walk.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "transforms/entry_step.h"

namespace tessoran::transforms {
namespace {

// The two-operand operators whose operands the walk enters (the record holds a few more kinds).
bool is_walked_binary_op(Kind k) {
  switch (k) {
    case Kind::And:
    case Kind::Or:
    case Kind::Add:
    case Kind::Sub:
    case Kind::Mul:
    case Kind::Div:
    case Kind::Mod:
    case Kind::Eq:
    case Kind::Neq:
    case Kind::Lt:
    case Kind::Lte:
    case Kind::Gt:
    case Kind::Gte:
    case Kind::BitwiseAnd:
    case Kind::BitwiseOr:
    case Kind::BitwiseXor:
    case Kind::BitwiseLeftShift:
    case Kind::BitwiseRightShift:
    case Kind::Concat:
    case Kind::Adjacent:
    case Kind::TsMatch:
    case Kind::ArrayContainsAll:
    case Kind::ArrayContainedBy:
    case Kind::ArrayOverlaps:
    case Kind::Is:
    case Kind::MemberOf: return true;
    default: return false;
  }
}

// The operators whose left-deep chains the walk rebuilds in a loop: those above and `||`.
bool is_walked_chain_op(Kind k) { return is_walked_binary_op(k) || k == Kind::DPipe; }

// The commonest kinds that hold no node (their own case in `visit_node` says so, and a second
// case for one of them would not compile): when the step skips them too, `visit` answers them
// without opening a level.
bool is_walked_leaf(Kind k) {
  return k == Kind::Column || k == Kind::Literal || k == Kind::Null || k == Kind::Boolean ||
         k == Kind::Placeholder;
}

// The kinds an `EnterQuery` is called on.
bool is_entered_query(Kind k) {
  return k == Kind::Select || k == Kind::Union || k == Kind::Intersect || k == Kind::Except;
}

// The record of the query whose step is running after its entry step made its part, or null. A
// walk started inside that step sets its own and gives this one back.
thread_local const void* t_entry_step_made = nullptr;

// Sets the query the running step was handed after its entry step; gives the one before.
const void* swap_entry_step_made(const void* query) {
  const void* const outer = t_entry_step_made;
  t_entry_step_made = query;
  return outer;
}

Expression& chain_left_operand(Expression& op) {
  return op.is(Kind::DPipe) ? op.as<ast::DPipe>().this_ : op.as<ast::BinaryOp>().left;
}

}  // namespace

bool entry_step_made(const Expression& query) {
  return query.raw() != nullptr && query.raw() == t_entry_step_made;
}

// ---- the walk
// ------------------------------------------------------------------------------------

template <class Step>
Status Walker<Step>::visit(Expression& node) {
  // An empty handle (left by a failed rewrite) stays as it is; the writer reports it.
  if (node.empty()) return {};
  if (!offers_.empty() && already_stepped(node)) {
    children().push_back(node.raw());
    return {};
  }
  // An unstepped leaf changes nothing, and no offer need name it: a walk of what a step built
  // passes it by all the same. The guard sees the level the leaf would have opened, as it would
  // without the shortcut.
  if (is_walked_leaf(node.kind()) && !steps(node.kind())) {
    if (guard_.exceeded(depth_ + 1))
      return std::unexpected(SqlError::parse("Nesting too deep to transform"));
    return {};
  }
  bool entry_step_made = false;
  if (enters_queries_ && offers_.empty() && is_entered_query(node.kind())) {
    if (enter_)
      if (Status s = enter_(node); !s || node.empty()) return s;
    entry_step_made = entry_step_ && entry_step_(node);
  }
  struct Level {
    unsigned& depth;
    unsigned& level;
    const unsigned parent_level;
    Level(unsigned& d, unsigned& l) : depth(++d), level(l), parent_level(l) { ++level; }
    ~Level() {
      --depth;
      level = parent_level;
    }
  } level(depth_, level_);
  if (guard_.exceeded(depth_))
    return std::unexpected(SqlError::parse("Nesting too deep to transform"));
  const Frame frame = open_frame();
  if (is_walked_chain_op(node.kind())) return visit_operator_chain(node, frame);
  if (Status s = visit_node(node); !s) return s;
  if (Status s = step_and_offer(node, frame, entry_step_made); !s) return s;
  if (offer_built_) close_frame(frame, node);
  return {};
}

template <class Step>
Status Walker<Step>::step_and_offer(Expression& node, Frame frame, bool entry_step_made) {
  const Kind given_kind = node.kind();
  if (!steps(given_kind)) return {};
  const void* given = node.raw();
  // One call of the step either way, so that it stays inlined.
  const void* const outer = entry_step_made ? swap_entry_step_made(given) : nullptr;
  Status stepped = apply_step(node);
  if (entry_step_made) swap_entry_step_made(outer);
  if (!stepped) return stepped;
  if (!offer_built_ || node.empty() || (node.raw() == given && node.kind() == given_kind) ||
      offers_.size() >= kMaxOffers)
    return {};
  std::vector<const void*> done{given};
  for (std::size_t parity : {0, 1}) {
    done.insert(done.end(), stepped_[parity].begin() + frame[parity], stepped_[parity].end());
    stepped_[parity].resize(frame[parity]);
  }
  std::sort(done.begin(), done.end());
  offers_.push_back(std::move(done));
  Status s;
  if (is_walked_chain_op(node.kind())) {
    if (node.is(Kind::DPipe)) {
      ast::DPipe& op = node.as<ast::DPipe>();
      if (s = visit(op.this_); s) s = visit(op.expression);
      if (s) s = rebuild(op.safe);
    } else {
      ast::BinaryOp& op = node.as<ast::BinaryOp>();
      if (s = visit(op.left); s) s = visit(op.right);
    }
  } else {
    s = visit_node(node);
  }
  // A node rebuilt in its own kind would meet the rule that rebuilt it: only its new parts are
  // shown to the step.
  if (s && node.kind() != given_kind) s = step_and_offer(node, frame);
  offers_.pop_back();
  return s;
}

// Nodes without a record of their own have no identity to tell them by: they count as stepped.
template <class Step>
bool Walker<Step>::already_stepped(const Expression& node) const {
  const void* raw = node.raw();
  if (raw == nullptr) return true;
  return std::any_of(offers_.begin(), offers_.end(), [raw](const std::vector<const void*>& done) {
    return std::binary_search(done.begin(), done.end(), raw);
  });
}

// A left-deep chain (`a AND b AND c ...`) is followed down its left operands and rebuilt from
// the bottom up in a loop, in the same order a recursive walk would use. The spine holds the
// slots of the operators on the way down: each lies in the operator above it, which the step
// has not yet seen, so every slot stays in place until its own operator is rebuilt.
template <class Step>
Status Walker<Step>::visit_operator_chain(Expression& slot, Frame frame) {
  // One buffer shared by all levels (a chain in a right operand stacks its slots above this
  // one's), so rebuilding operators allocates nothing once it has grown.
  const std::size_t base = spine_.size();
  Expression* at = &slot;
  // An offered node's chain stops at an operator that was already stepped.
  while (!at->empty() && is_walked_chain_op(at->kind()) &&
         (at == &slot || offers_.empty() || !already_stepped(*at))) {
    spine_.push_back(at);
    // The right operands wait for the left ones: they are asked for on the way down.
    if (at->is(Kind::DPipe))
      prefetch_child(at->as<ast::DPipe>().expression);
    else
      prefetch_child(at->as<ast::BinaryOp>().right);
    at = &chain_left_operand(*at);
  }
  // The operators of the spine lie one level apart, the slot's at the open level.
  const unsigned slot_level = level_;
  level_ = slot_level + static_cast<unsigned>(spine_.size() - base) - 1;
  Status s = visit(*at);
  while (s && spine_.size() > base) {
    Expression& op = *spine_.back();
    spine_.pop_back();
    level_ = slot_level + static_cast<unsigned>(spine_.size() - base);
    if (Status rebuilt = finish_operator(op, frame); !rebuilt) s = std::move(rebuilt);
  }
  spine_.resize(base);
  level_ = slot_level;
  return s;
}

// The right operand of an operator whose left one is rebuilt, then the operator itself.
template <class Step>
Status Walker<Step>::finish_operator(Expression& op, Frame frame) {
  if (op.is(Kind::DPipe)) {
    ast::DPipe& pipe = op.as<ast::DPipe>();
    if (Status s = rebuild(pipe.expression); !s) return s;
    if (Status s = rebuild(pipe.safe); !s) return s;
  } else if (Status s = rebuild(op.as<ast::BinaryOp>().right); !s) {
    return s;
  }
  if (Status s = step_and_offer(op, frame); !s) return s;
  if (offer_built_) close_frame(frame, op);
  return {};
}

template <class Step>
Status Walker<Step>::visit_node(Expression& node) {
  using namespace ast;
  switch (node.kind()) {
    // The commonest kinds with children, whose fields are named here to spare the per-kind table
    // (a test checks that these names miss no child the record holds).
    case Kind::Not:
    case Kind::BitwiseNot:
    case Kind::Neg: return fields<UnaryOp, &UnaryOp::this_>(node);
    case Kind::Alias: return fields<Alias, &Alias::this_>(node);
    case Kind::Paren: return fields<Paren, &Paren::this_>(node);
    case Kind::Function: return fields<Function, &Function::args>(node);
    case Kind::In: return fields<In, &In::this_, &In::expressions, &In::query, &In::unnest>(node);
    case Kind::Between:
      return fields<Between, &Between::this_, &Between::low, &Between::high>(node);
    // Kinds whose parts are more than nodes to rebuild.
    case Kind::Cast:
    case Kind::TryCast:
    case Kind::SafeCast: return cast(node.as<Cast>());
    case Kind::Case: {
      Case& c = node.as<Case>();
      if (Status s = rebuild(c.operand); !s) return s;
      if (Status s = expression_pairs_lenient(c.whens); !s) return s;
      return rebuild(c.else_);
    }
    case Kind::WindowFunction: {
      WindowFunction& w = node.as<WindowFunction>();
      if (Status s = rebuild(w.this_); !s) return s;
      if (Status s = expression_vec(w.over.partition_by); !s) return s;
      if (Status s = ordered_list(w.over.order_by); !s) return s;
      SetAside this_(w.this_), partition_by(w.over.partition_by), order_by(w.over.order_by);
      return rest_of(node);
    }
    case Kind::With: return cte_list_lenient(node.as<With>().ctes);
    // The aggregate is shown with its WITHIN GROUP, whose rules read the two together: only its
    // arguments are walked first.
    case Kind::WithinGroup: {
      WithinGroup& w = node.as<WithinGroup>();
      if (!w.this_.empty())
        if (Status s = rest_of(w.this_); !s) return s;
      return ordered_list_lenient(w.order_by);
    }
    case Kind::Table: return table(node);
    case Kind::Select: return select(node);
    case Kind::Update: {
      Update& u = node.as<Update>();
      if (Status s = assignment_list_lenient(u.set); !s) return s;
      SetAside set(u.set);
      return rest_of(node);
    }
    case Kind::JoinedTable: {
      JoinedTable& j = node.as<JoinedTable>();
      {
        SetAside views(j.lateral_views);
        if (Status s = rest_of(node); !s) return s;
      }
      return lateral_views(j.lateral_views);
    }
    // Leaves: see `is_walked_leaf`.
    case Kind::Column:
    case Kind::Literal:
    case Kind::Null:
    case Kind::Boolean:
    case Kind::Placeholder: return {};
    // Every other kind: each node its record holds, at any depth of its fields, in their order.
    default: return rest_of(node);
  }
}

template <class Step>
Status Walker<Step>::rest_of(Kind kind, void* record) {
  struct Context {
    Walker& walker;
    Status status;
  } context{*this, {}};
  ast::ops_of(kind).each_child(
      record,
      [](void* raw, Expression& child) {
        Context& c = *static_cast<Context*>(raw);
        // Records hold their flags as TRUE and FALSE literals (WHEN NOT MATCHED, an option's ON),
        // which their writers read as such: a target's spelling of truth values must not reach
        // them.
        if (c.status && !child.is(Kind::Boolean)) c.status = c.walker.rebuild(child);
      },
      &context);
  return context.status;
}

template <class Step>
Status Walker<Step>::cast(ast::Cast& cast) {
  if (Status s = rebuild(cast.this_); !s) return s;
  {
    SetAside this_(cast.this_), to(cast.to);
    if (Status s = rest_of(Kind::Cast, &cast); !s) return s;
  }
  Result<DataType> to = data_type(std::move(cast.to));
  if (!to) return std::unexpected(std::move(to).error());
  cast.to = std::move(*to);
  return {};
}

// `when` and `changes` are shown to the step as nodes of their own; a result of another kind
// drops the clause.
template <class Step>
Status Walker<Step>::table(Expression& node) {
  ast::TableRef& t = node.as<ast::TableRef>();
  if (t.when) {
    Expression when = Expression::make<Kind::HistoricalData>(std::move(*t.when));
    t.when.reset();
    if (Status s = visit(when); !s) return s;
    if (when.is(Kind::HistoricalData))
      t.when = std::move(when).template take<ast::HistoricalData>();
  }
  if (t.changes) {
    Expression changes = Expression::make<Kind::Changes>(std::move(*t.changes));
    t.changes.reset();
    if (Status s = visit(changes); !s) return s;
    if (changes.is(Kind::Changes)) t.changes = std::move(changes).template take<ast::Changes>();
  }
  SetAside when(t.when), changes(t.changes);
  return rest_of(node);
}

// The clauses in their order, QUALIFY last, after WITH, ORDER BY and the named windows; the
// clauses not named here come before QUALIFY, in the order of the record's fields.
template <class Step>
Status Walker<Step>::select(Expression& node) {
  ast::Select& sel = node.as<ast::Select>();
  // A SELECT's record spans many lines, most of which the walk tests.
  prefetch_record(sel);
  prefetch_slot(sel.expressions);
  if (sel.from) prefetch_slot(sel.from->expressions);
  if (Status s = expression_vec(sel.expressions); !s) return s;
  if (sel.from)
    if (Status s = expression_vec(sel.from->expressions); !s) return s;
  if (Status s = join_list(sel.joins); !s) return s;
  if (Status s = lateral_views(sel.lateral_views); !s) return s;
  if (Status s = clause_this(sel.where_clause); !s) return s;
  if (sel.group_by)
    if (Status s = expression_vec(sel.group_by->expressions); !s) return s;
  if (Status s = clause_this(sel.having); !s) return s;
  if (sel.with)
    if (Status s = cte_list_lenient(sel.with->ctes); !s) return s;
  if (sel.order_by)
    if (Status s = ordered_list_lenient(sel.order_by->expressions); !s) return s;
  if (sel.windows)
    for (ast::NamedWindow& window : *sel.windows)
      if (Status s = ordered_list_lenient(window.spec.order_by); !s) return s;
  {
    SetAside expressions(sel.expressions), joins(sel.joins), views(sel.lateral_views),
        where(sel.where_clause), having(sel.having), qualify(sel.qualify);
    std::optional<SetAside<std::vector<Expression>>> from, group_by;
    std::optional<SetAside<std::vector<ast::Cte>>> ctes;
    std::optional<SetAside<std::vector<ast::Ordered>>> order_by;
    if (sel.from) from.emplace(sel.from->expressions);
    if (sel.group_by) group_by.emplace(sel.group_by->expressions);
    if (sel.with) ctes.emplace(sel.with->ctes);
    if (sel.order_by) order_by.emplace(sel.order_by->expressions);
    std::vector<std::vector<ast::Ordered>> window_order;
    if (sel.windows)
      for (ast::NamedWindow& window : *sel.windows)
        window_order.push_back(std::exchange(window.spec.order_by, {}));
    Status rest = rest_of(node);
    if (sel.windows)
      for (std::size_t i = 0; i < window_order.size(); ++i)
        (*sel.windows)[i].spec.order_by = std::move(window_order[i]);
    if (!rest) return rest;
  }
  return clause_this(sel.qualify);
}

// A lateral view's call stays for the view writer, which picks the target's form by it; its
// arguments are rewritten like any other.
template <class Step>
Status Walker<Step>::lateral_views(std::vector<ast::LateralView>& views) {
  for (ast::LateralView& view : views) {
    if (auto* call = view.this_.try_get<Kind::Function>()) {
      if (Status s = expression_vec(call->args); !s) return s;
    } else if (!view.this_.empty()) {
      if (Status s = rest_of(view.this_); !s) return s;
    }
  }
  return {};
}

// ---- list transforms
// ------------------------------------------------------------------------------

template <class Step>
Status Walker<Step>::expression_vec(std::vector<Expression>& items) {
  prefetch_slot(items);
  for (Expression& item : items) {
    if (Status s = rebuild(item); !s) return s;
  }
  return {};
}

template <class Step>
Status Walker<Step>::expression_pairs(std::vector<std::pair<Expression, Expression>>& pairs) {
  for (auto& [first, second] : pairs) {
    if (Status s = rebuild(first); !s) return s;
    if (Status s = rebuild(second); !s) return s;
  }
  return {};
}

template <class Step>
Status Walker<Step>::ordered_list(std::vector<ast::Ordered>& items) {
  for (ast::Ordered& item : items) {
    if (Status s = rest_of(Kind::Ordered, &item); !s) return s;
    if (!steps(Kind::Ordered)) continue;
    Result<Expression> r = step_(Expression::make<Kind::Ordered>(std::move(item)));
    if (!r) return std::unexpected(std::move(r).error());
    if (!r->is(Kind::Ordered)) {
      return std::unexpected(
          SqlError::parse("Ordered transformation returned non-Ordered expression"));
    }
    item = std::move(*r).template take<ast::Ordered>();
  }
  return {};
}

template <class Step>
Status Walker<Step>::join_list(std::vector<ast::Join>& joins) {
  for (ast::Join& join : joins) {
    if (Status s = rest_of(Kind::Join, &join); !s) return s;
    if (!steps(Kind::Join)) continue;
    Result<Expression> r = step_(Expression::make<Kind::Join>(std::move(join)));
    if (!r) return std::unexpected(std::move(r).error());
    if (!r->is(Kind::Join)) {
      return std::unexpected(SqlError::parse("Join transformation returned non-join expression"));
    }
    join = std::move(*r).template take<ast::Join>();
  }
  return {};
}

// The step sees a copy of each item; a result of another kind, or an error, keeps the item as
// it was after its expression was rebuilt.
template <class Step>
Status Walker<Step>::ordered_list_lenient(std::vector<ast::Ordered>& items) {
  for (ast::Ordered& item : items) {
    if (Status s = rebuild_or_keep(item.this_); !s) return s;
    {
      SetAside this_(item.this_);
      if (Status s = rest_of(Kind::Ordered, &item); !s) return s;
    }
    if (!steps(Kind::Ordered)) continue;
    Result<Expression> r = step_(Expression::make<Kind::Ordered>(
        keep_backups_ ? ast::Ordered(item) : ast::Ordered(std::move(item))));
    if (!r && !keep_backups_) return std::unexpected(std::move(r).error());
    if (r && r->is(Kind::Ordered))
      item = std::move(*r).template take<ast::Ordered>();
    else if (!keep_backups_)  // a step that turned it into another kind: what it was is gone
      return std::unexpected(
          SqlError::parse("Ordered transformation returned non-Ordered expression"));
  }
  return {};
}

template <class Step>
Status Walker<Step>::expression_pairs_lenient(
    std::vector<std::pair<Expression, Expression>>& pairs) {
  for (auto& [first, second] : pairs) {
    if (Status s = rebuild_or_keep(first); !s) return s;
    if (Status s = rebuild_or_keep(second); !s) return s;
  }
  return {};
}

template <class Step>
Status Walker<Step>::cte_list_lenient(std::vector<ast::Cte>& ctes) {
  for (ast::Cte& cte : ctes) {
    if (Status s = rebuild_or_keep(cte.this_); !s) return s;
    SetAside this_(cte.this_);
    if (Status s = rest_of(Kind::Cte, &cte); !s) return s;
  }
  return {};
}

template <class Step>
Status Walker<Step>::assignment_list_lenient(
    std::vector<std::pair<ast::DottedName, Expression>>& set) {
  for (auto& assignment : set)
    if (Status s = rebuild_or_keep(assignment.second); !s) return s;
  return {};
}

template <class Step>
Result<DataType> Walker<Step>::data_type(DataType type) {
  DataType out = std::move(type);
  if (steps(Kind::DataType)) {
    Result<Expression> r = step_(Expression::make<Kind::DataType>(std::move(out)));
    if (!r) return std::unexpected(std::move(r).error());
    if (!r->is(Kind::DataType)) return DataType(DataType::Custom{.name = "UNKNOWN"});
    out = std::move(*r).template take<DataType>();
  }
  auto nested = [this](DataType& slot) -> Status {
    Result<DataType> rebuilt = data_type(std::move(slot));
    if (!rebuilt) return std::unexpected(std::move(rebuilt).error());
    slot = std::move(*rebuilt);
    return {};
  };
  Status s;
  if (auto* array = out.if_<DataType::Array>()) {
    s = nested(*array->element_type);
  } else if (auto* list = out.if_<DataType::List>()) {
    s = nested(*list->element_type);
  } else if (auto* record = out.if_<DataType::Struct>()) {
    for (ast::StructField& field : record->fields) {
      if (s = nested(field.data_type); !s) break;
    }
  } else if (auto* map = out.if_<DataType::Map>()) {
    s = nested(*map->key_type);
    if (s) s = nested(*map->value_type);
  }
  if (!s) return std::unexpected(std::move(s).error());
  return out;
}

template class Walker<const TransformFn>;
template class Walker<const DialectTransformFn>;

}  // namespace tessoran::transforms
