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

// The commonest kinds the walk never enters (their own case in `visit_node` says so, and a second
// case for one of them would not compile): when the step skips them too, `visit` answers them
// without opening a level.
bool is_walked_leaf(Kind k) {
  return k == Kind::Column || k == Kind::Literal || k == Kind::Star || k == Kind::Null ||
         k == Kind::Boolean || k == Kind::Placeholder;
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
    case Kind::Like:
    case Kind::ILike: return fields<LikeOp, &LikeOp::left, &LikeOp::right>(node);
    case Kind::AtTimeZone: return fields<AtTimeZone, &AtTimeZone::this_, &AtTimeZone::zone>(node);
    case Kind::Not:
    case Kind::BitwiseNot:
    case Kind::Neg: return fields<UnaryOp, &UnaryOp::this_>(node);
    case Kind::Upper:
    case Kind::Lower:
    case Kind::Length:
    case Kind::LTrim:
    case Kind::RTrim:
    case Kind::Reverse:
    case Kind::Abs:
    case Kind::Sqrt:
    case Kind::Cbrt:
    case Kind::Ln:
    case Kind::Exp:
    case Kind::Sign:
    case Kind::Date:
    case Kind::Explode:
    case Kind::ParseJson:
    case Kind::ToJson: return fields<UnaryFunc, &UnaryFunc::this_>(node);
    case Kind::Power:
    case Kind::IfNull:
    case Kind::Nvl:
    case Kind::ModFunc:
    case Kind::MapFromArrays:
    case Kind::MapContainsKey:
    case Kind::ElementAt:
      return fields<BinaryFunc, &BinaryFunc::this_, &BinaryFunc::expression>(node);
    // A regular-expression match's operands take the target's rules as any call's arguments do.
    case Kind::RegexpLike:
      return fields<RegexpFunc, &RegexpFunc::this_, &RegexpFunc::pattern, &RegexpFunc::flags>(node);
    case Kind::RegexpILike:
      return fields<RegexpILike, &RegexpILike::this_, &RegexpILike::expression, &RegexpILike::flag>(
          node);
    case Kind::Union: return set_operation<Union>(node);
    case Kind::Intersect: return set_operation<Intersect>(node);
    case Kind::Except: return set_operation<Except>(node);
    case Kind::Subquery: return fields<Subquery, &Subquery::this_>(node);
    case Kind::PipeOperator:
      return fields<PipeOperator, &PipeOperator::this_, &PipeOperator::expression>(node);
    case Kind::Alias: return fields<Alias, &Alias::this_>(node);
    case Kind::Cte: return fields<Cte, &Cte::this_>(node);
    case Kind::Exists: return fields<Exists, &Exists::this_>(node);
    case Kind::Paren: return fields<Paren, &Paren::this_>(node);
    case Kind::ExportState: return rebuild(node.get<Kind::ExportState>());
    case Kind::CaseSpecific: return rebuild(node.get<Kind::CaseSpecific>());
    case Kind::NotCaseSpecific: return rebuild(node.get<Kind::NotCaseSpecific>());
    case Kind::DifferenceInterval: return fields<Cast, &Cast::this_>(node);
    case Kind::TableArgument: return fields<TableArgument, &TableArgument::this_>(node);
    case Kind::Ordered: return fields<Ordered, &Ordered::this_>(node);
    case Kind::Cast:
    case Kind::TryCast:
    case Kind::SafeCast: {
      if (Status s = fields<Cast, &Cast::this_>(node); !s) return s;
      Cast& cast = node.as<Cast>();
      Result<DataType> to = data_type(std::move(cast.to));
      if (!to) return std::unexpected(std::move(to).error());
      cast.to = std::move(*to);
      return {};
    }
    case Kind::Case: {
      Case& c = node.as<Case>();
      if (Status s = rebuild(c.operand); !s) return s;
      if (Status s = expression_pairs_lenient(c.whens); !s) return s;
      return rebuild(c.else_);
    }
    case Kind::In: return fields<In, &In::this_, &In::expressions, &In::query>(node);
    case Kind::Between:
      return fields<Between, &Between::this_, &Between::low, &Between::high>(node);
    case Kind::Function: return fields<Function, &Function::args>(node);
    case Kind::AggregateFunction:
      return fields<AggregateFunction, &AggregateFunction::args, &AggregateFunction::filter>(node);
    case Kind::WindowFunction: {
      WindowFunction& w = node.as<WindowFunction>();
      if (Status s = rebuild(w.this_); !s) return s;
      if (Status s = expression_vec(w.over.partition_by); !s) return s;
      return ordered_list(w.over.order_by);
    }
    case Kind::With: return cte_list_lenient(node.as<With>().ctes);
    case Kind::WithinGroup: return ordered_list_lenient(node.as<WithinGroup>().order_by);
    case Kind::Array: return fields<Array, &Array::expressions>(node);
    case Kind::ArrayFunc: return fields<ArrayConstructor, &ArrayConstructor::expressions>(node);
    case Kind::Coalesce: return fields<VarArgFunc, &VarArgFunc::expressions>(node);
    case Kind::ConcatWs:
      return fields<ConcatWs, &ConcatWs::separator, &ConcatWs::expressions>(node);
    case Kind::Substring:
      return fields<SubstringFunc, &SubstringFunc::this_, &SubstringFunc::start,
                    &SubstringFunc::length>(node);
    case Kind::Trim: return fields<TrimFunc, &TrimFunc::this_, &TrimFunc::characters>(node);
    case Kind::Replace:
      return fields<ReplaceFunc, &ReplaceFunc::this_, &ReplaceFunc::old, &ReplaceFunc::new_>(node);
    case Kind::Left:
    case Kind::Right:
      return fields<LeftRightFunc, &LeftRightFunc::this_, &LeftRightFunc::length>(node);
    case Kind::Repeat: return fields<RepeatFunc, &RepeatFunc::this_, &RepeatFunc::times>(node);
    case Kind::Lpad:
    case Kind::Rpad:
      return fields<PadFunc, &PadFunc::this_, &PadFunc::length, &PadFunc::fill>(node);
    case Kind::Split: return fields<SplitFunc, &SplitFunc::this_, &SplitFunc::delimiter>(node);
    case Kind::Floor: return fields<FloorFunc, &FloorFunc::this_>(node);
    case Kind::Ceil: return fields<CeilFunc, &CeilFunc::this_>(node);
    case Kind::Log: return fields<LogFunc, &LogFunc::this_, &LogFunc::base>(node);
    case Kind::DateAdd:
    case Kind::DateSub:
      return fields<DateAddFunc, &DateAddFunc::this_, &DateAddFunc::interval>(node);
    case Kind::DateDiff:
      return fields<DateDiffFunc, &DateDiffFunc::this_, &DateDiffFunc::expression>(node);
    case Kind::DateTrunc: return fields<DateTruncFunc, &DateTruncFunc::this_>(node);
    case Kind::Extract: return fields<ExtractFunc, &ExtractFunc::this_>(node);
    case Kind::IfFunc:
      return fields<IfFunc, &IfFunc::condition, &IfFunc::true_value, &IfFunc::false_value>(node);
    case Kind::GroupConcat: return fields<GroupConcatFunc, &GroupConcatFunc::this_>(node);
    case Kind::StringAgg: return fields<StringAggFunc, &StringAggFunc::this_>(node);
    case Kind::ListAgg: return fields<ListAggFunc, &ListAggFunc::this_>(node);
    case Kind::ArrayAgg:
    case Kind::Stddev:
    case Kind::Variance:
    case Kind::BitwiseAndAgg:
    case Kind::BitwiseOrAgg:
    case Kind::BitwiseXorAgg: return fields<AggFunc, &AggFunc::this_>(node);
    case Kind::Unnest:
      return fields<UnnestFunc, &UnnestFunc::this_, &UnnestFunc::expressions>(node);
    case Kind::MapFunc:
      return fields<MapConstructor, &MapConstructor::keys, &MapConstructor::values>(node);
    case Kind::JsonExtract:
    case Kind::JsonExtractScalar:
      return fields<JsonExtractFunc, &JsonExtractFunc::this_, &JsonExtractFunc::path>(node);
    case Kind::JsonObject: return expression_pairs(node.as<JsonObjectFunc>().pairs);
    case Kind::Lambda: return fields<LambdaExpr, &LambdaExpr::body>(node);
    case Kind::NamedArgument: return fields<NamedArgument, &NamedArgument::value>(node);
    case Kind::Subscript: return fields<Subscript, &Subscript::this_, &Subscript::index>(node);
    case Kind::ArraySlice:
      return fields<ArraySlice, &ArraySlice::this_, &ArraySlice::start, &ArraySlice::end>(node);
    case Kind::Filter: return fields<Filter, &Filter::this_, &Filter::expression>(node);
    case Kind::JSONExtract:
      return fields<JSONExtract, &JSONExtract::this_, &JSONExtract::expression>(node);
    case Kind::JSONExtractScalar:
      return fields<JSONExtractScalar, &JSONExtractScalar::this_, &JSONExtractScalar::expression>(
          node);
    case Kind::StrToTime: return fields<StrToTime, &StrToTime::this_>(node);
    case Kind::UnixToTime: return fields<UnixToTime, &UnixToTime::this_>(node);
    case Kind::Lateral: return fields<Lateral, &Lateral::this_>(node);
    case Kind::HistoricalData: return fields<HistoricalData, &HistoricalData::expression>(node);
    case Kind::Changes: return fields<Changes, &Changes::at_before, &Changes::end>(node);
    case Kind::Table: return table(node.as<TableRef>());
    case Kind::Select: return select(node.as<Select>());
    case Kind::Insert: return insert(node.as<Insert>());
    case Kind::Update: {
      Update& u = node.as<Update>();
      if (Status s = assignment_list_lenient(u.set); !s) return s;
      return clause_this(u.where_clause);
    }
    case Kind::Delete: return clause_this(node.as<Delete>().where_clause);
    case Kind::JoinedTable: {
      JoinedTable& j = node.as<JoinedTable>();
      if (Status s = rebuild(j.left); !s) return s;
      for (Join& join : j.joins) {
        if (Status s = rebuild(join.this_); !s) return s;
        if (Status s = rebuild(join.on); !s) return s;
      }
      return {};
    }
    case Kind::Struct:
      for (auto& field : node.as<Struct>().fields) {
        if (Status s = rebuild(field.second); !s) return s;
      }
      return {};
    case Kind::CreateTable: {
      CreateTable& c = node.as<CreateTable>();
      for (ColumnDef& column : c.columns) {
        if (Status s = rebuild(column.default_); !s) return s;
        if (Status s = rebuild(column.on_update); !s) return s;
      }
      return rebuild(c.as_select);
    }
    case Kind::CreateFunction: return function_body(node.as<CreateFunction>().body);
    case Kind::CreateProcedure: return function_body(node.as<CreateProcedure>().body);
    // Leaves: see `is_walked_leaf`.
    case Kind::Column:
    case Kind::Literal:
    case Kind::Star:
    case Kind::Null:
    case Kind::Boolean:
    case Kind::Placeholder: return {};
    default: return {};
  }
}

// `when` and `changes` are shown to the step as nodes of their own; a result of another kind
// drops the clause.
template <class Step>
Status Walker<Step>::table(ast::TableRef& t) {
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
  return {};
}

// QUALIFY comes last, after WITH, ORDER BY and the named windows.
template <class Step>
Status Walker<Step>::select(ast::Select& sel) {
  // A SELECT's record spans many lines, most of which the walk tests.
  prefetch_record(sel);
  prefetch_slot(sel.expressions);
  if (sel.from) prefetch_slot(sel.from->expressions);
  if (Status s = expression_vec(sel.expressions); !s) return s;
  if (sel.from)
    if (Status s = expression_vec(sel.from->expressions); !s) return s;
  if (Status s = join_list(sel.joins); !s) return s;
  // A lateral view's call stays for the view writer, which picks the target's form by it; its
  // arguments are rewritten like any other.
  for (ast::LateralView& view : sel.lateral_views) {
    if (auto* call = view.this_.try_get<Kind::Function>()) {
      if (Status s = expression_vec(call->args); !s) return s;
    } else if (view.this_.is(Kind::Explode) || view.this_.is(Kind::ExplodeOuter)) {
      if (Status s = rebuild(view.this_.as<ast::UnaryFunc>().this_); !s) return s;
    }
  }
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
  return clause_this(sel.qualify);
}

template <class Step>
Status Walker<Step>::insert(ast::Insert& ins) {
  for (std::vector<Expression>& row : ins.values) {
    if (Status s = expression_vec(row); !s) return s;
  }
  if (Status s = rebuild(ins.query); !s) return s;
  if (Status s = expression_vec(ins.returning); !s) return s;
  return rebuild(ins.on_conflict);
}

template <class Step>
Status Walker<Step>::function_body(ast::Optional<ast::FunctionBody>& body) {
  using ast::FunctionBody;
  if (!body) return {};
  if (auto* e = body->if_<FunctionBody::Expression>()) return rebuild(e->value);
  if (auto* r = body->if_<FunctionBody::Return>()) return rebuild(r->value);
  if (auto* list = body->if_<FunctionBody::Statements>()) return expression_vec(list->value);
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
    if (Status s = rebuild(item.this_); !s) return s;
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
    if (Status s = rebuild(join.this_); !s) return s;
    if (Status s = rebuild(join.on); !s) return s;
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
  for (ast::Cte& cte : ctes)
    if (Status s = rebuild_or_keep(cte.this_); !s) return s;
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
