// The bottom-up walk: rebuilds the visited children of a node first, each by the same walk, then
// hands the node to a per-node step and puts what the step returns in its place. Nodes are
// rebuilt where they lie: only the step's own argument and result move. One template serves every
// kind of step (a type-erased transform function, or a fixed step with state of its own).
//
// The walk is selective: it enters only the kinds and fields listed in `walk_node`; every other
// kind and field reaches the step unchanged, with nothing below it visited. Lists go through the
// list transforms below; some are strict (the first error fails the owning node), others lenient
// (an element whose rebuild fails is put back as it was and the error dropped). Keeping an element
// as it was costs a deep copy of it before its rebuild; a caller whose step never fails (the
// dialect node transforms) walks without those copies, and a failure inside a lenient list (then
// only the nesting guard) fails the walk like any other.
//
// It recurses once per level of nesting (long left-deep operator chains are rebuilt in a loop)
// and fails with "Nesting too deep to transform" before the thread's stack runs out.
//
// A walk that offers built nodes (the dialect node transforms) also shows the step what the step
// itself built: when the step returns another node than it was given (a rule of one kind builds a
// node of another, or a shared rule builds calls and types the target's own rules spell), the
// new node's parts that the step made are walked like parsed ones, their children first, and a
// new node of another kind than the one given is shown to the step again. Parts that were already
// stepped (the children and grandchildren it was given, the given node itself) are left as they
// are, so no rule applies twice to what it already wrote; a step that keeps building new nodes is
// followed a few levels deep and then left as it is.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "ast/all.h"
#include "tessoran/error.h"
#include "tessoran/stack_guard.h"

namespace tessoran::transforms {

using ast::DataType;
using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using Status = Result<void>;

// The two-operand operators whose operands the walk enters (the record holds a few more kinds).
inline bool is_walked_binary_op(Kind k) {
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
inline bool is_walked_chain_op(Kind k) { return is_walked_binary_op(k) || k == Kind::DPipe; }

inline Expression& chain_left_operand(Expression& op) {
  return op.is(Kind::DPipe) ? op.as<ast::DPipe>().this_ : op.as<ast::BinaryOp>().left;
}

// `Step` is called as `step(Expression) -> Result<Expression>`, one invocation at a time.
template <class Step>
class Walker {
 public:
  explicit Walker(Step& step, bool step_can_fail = true, bool offer_built_nodes = false)
      : step_(step), keep_backups_(step_can_fail), offer_built_(offer_built_nodes) {}

  Result<Expression> walk(Expression node) {
    Status s = visit(node);
    if (!s) return std::unexpected(std::move(s).error());
    return node;
  }

  // ---- list transforms ------------------------------------------------------------------------
  // Strict: rebuilt in their own storage; the first error is returned.
  Status expression_vec(std::vector<Expression>& items);
  Status expression_pairs(std::vector<std::pair<Expression, Expression>>& pairs);
  Status ordered_list(std::vector<ast::Ordered>& items);
  Status join_list(std::vector<ast::Join>& joins);
  // Lenient: fail only without backups.
  Status ordered_list_lenient(std::vector<ast::Ordered>& items);
  Status expression_pairs_lenient(std::vector<std::pair<Expression, Expression>>& pairs);
  Status cte_list_lenient(std::vector<ast::Cte>& ctes);
  Status assignment_list_lenient(std::vector<std::pair<ast::DottedName, Expression>>& set);
  // Each type is shown to the step before the types nested in it.
  Result<DataType> data_type(DataType type);

 private:
  // Each rebuilds the node in `slot` in place; after an error the slot's content is unspecified.
  Status visit(Expression& slot);
  Status visit_node(Expression& node);
  Status visit_operator_chain(Expression& slot, std::size_t frame);
  // Steps the node, whose children were rebuilt since `base` (see `stepped_`), and offers what
  // the step built.
  Status step_and_offer(Expression& node, std::size_t base);
  bool already_stepped(const Expression& node) const;
  // Closes the frame of a stepped node: its grandchildren leave `stepped_`, its children become
  // the grandchildren of its parent, and the node itself one of the parent's children.
  void close_frame(std::size_t base, const Expression& node);
  // Hands the node to the step and puts the result in its place.
  Status apply_step(Expression& node) {
    Result<Expression> r = step_(std::move(node));
    if (!r) return std::unexpected(std::move(r).error());
    node = std::move(*r);
    return {};
  }

  Status rebuild(Expression& slot) { return visit(slot); }
  Status rebuild(OptExpr& slot) { return slot ? rebuild(*slot) : Status{}; }
  Status rebuild(std::vector<Expression>& items) { return expression_vec(items); }
  // The lenient element rule: on failure the element keeps its state before the rebuild.
  Status rebuild_or_keep(Expression& slot) {
    if (!keep_backups_) return rebuild(slot);
    Expression backup = slot.clone();
    if (!visit(slot)) slot = std::move(backup);
    return {};
  }

  // Rebuilds the listed fields of the node's record, in order, up to the first error.
  template <class R, auto... Fields>
  Status fields(Expression& node) {
    R& record = node.as<R>();
    Status s;
    (void)((s = rebuild(record.*Fields)) && ...);
    return s;
  }
  template <class SetOp>
  Status set_operation(Expression& node) {
    return fields<SetOp, &SetOp::left, &SetOp::right>(node);
  }
  Status table(ast::TableRef& table);
  Status select(ast::Select& select);
  Status insert(ast::Insert& insert);
  Status function_body(std::optional<ast::FunctionBody>& body);

  template <class Clause>
  Status clause_this(std::optional<Clause>& clause) {
    return clause ? rebuild(clause->this_) : Status{};
  }

  Step& step_;
  const bool keep_backups_;
  const bool offer_built_;
  // Offering walks only: the nodes stepped below the open nodes, innermost last, each with
  // whether it is a grandchild (not a child) of the open node it lies under.
  struct Stepped {
    const void* node;
    bool grandchild;
  };
  std::vector<Stepped> stepped_;
  // The nodes that count as stepped while a built node is offered: one sorted set per offer.
  std::vector<std::vector<const void*>> offers_;
  static constexpr std::size_t kMaxOffers = 4;
  std::vector<Expression*> spine_;
  StackGuard guard_;
  unsigned depth_ = 0;
};

// ---- the walk
// ------------------------------------------------------------------------------------

template <class Step>
Status Walker<Step>::visit(Expression& node) {
  // An empty handle (left by a failed rewrite) stays as it is; the writer reports it.
  if (node.empty()) return {};
  if (!offers_.empty() && already_stepped(node)) {
    stepped_.push_back({node.raw(), false});
    return {};
  }
  struct Level {
    unsigned& depth;
    explicit Level(unsigned& d) : depth(++d) {}
    ~Level() { --depth; }
  } level(depth_);
  if (guard_.exceeded(depth_))
    return std::unexpected(SqlError::parse("Nesting too deep to transform"));
  const std::size_t base = stepped_.size();
  if (is_walked_chain_op(node.kind())) return visit_operator_chain(node, base);
  Status s = visit_node(node);
  if (s) s = step_and_offer(node, base);
  if (s && offer_built_) close_frame(base, node);
  return s;
}

template <class Step>
Status Walker<Step>::step_and_offer(Expression& node, std::size_t base) {
  const void* given = node.raw();
  const Kind given_kind = node.kind();
  if (Status s = apply_step(node); !s) return s;
  if (!offer_built_ || node.empty() || (node.raw() == given && node.kind() == given_kind) ||
      offers_.size() >= kMaxOffers)
    return {};
  std::vector<const void*> done{given};
  for (std::size_t i = base; i < stepped_.size(); ++i) done.push_back(stepped_[i].node);
  std::sort(done.begin(), done.end());
  stepped_.resize(base);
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
  if (s && node.kind() != given_kind) s = step_and_offer(node, base);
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

template <class Step>
void Walker<Step>::close_frame(std::size_t base, const Expression& node) {
  std::size_t kept = base;
  for (std::size_t i = base; i < stepped_.size(); ++i)
    if (!stepped_[i].grandchild) stepped_[kept++] = {stepped_[i].node, true};
  stepped_.resize(kept);
  stepped_.push_back({node.raw(), false});
}

// A left-deep chain (`a AND b AND c ...`) is followed down its left operands and rebuilt from
// the bottom up in a loop, in the same order a recursive walk would use. The spine holds the
// slots of the operators on the way down: each lies in the operator above it, which the step
// has not yet seen, so every slot stays in place until its own operator is rebuilt.
template <class Step>
Status Walker<Step>::visit_operator_chain(Expression& slot, std::size_t frame) {
  // One buffer shared by all levels (a chain in a right operand stacks its slots above this
  // one's), so rebuilding operators allocates nothing once it has grown.
  const std::size_t base = spine_.size();
  Expression* at = &slot;
  // An offered node's chain stops at an operator that was already stepped.
  while (!at->empty() && is_walked_chain_op(at->kind()) &&
         (at == &slot || offers_.empty() || !already_stepped(*at))) {
    spine_.push_back(at);
    at = &chain_left_operand(*at);
  }
  Status s = visit(*at);
  while (s && spine_.size() > base) {
    Expression& op = *spine_.back();
    spine_.pop_back();
    s = op.is(Kind::DPipe) ? rebuild(op.as<ast::DPipe>().expression)
                           : rebuild(op.as<ast::BinaryOp>().right);
    if (s && op.is(Kind::DPipe)) s = rebuild(op.as<ast::DPipe>().safe);
    if (s) s = step_and_offer(op, frame);
    if (s && offer_built_) close_frame(frame, op);
  }
  spine_.resize(base);
  return s;
}

template <class Step>
Status Walker<Step>::visit_node(Expression& node) {
  using namespace ast;
  Status s;
  switch (node.kind()) {
    case Kind::Like:
    case Kind::ILike: s = fields<LikeOp, &LikeOp::left, &LikeOp::right>(node); break;
    case Kind::AtTimeZone:
      s = fields<AtTimeZone, &AtTimeZone::this_, &AtTimeZone::zone>(node);
      break;
    case Kind::Not:
    case Kind::BitwiseNot:
    case Kind::Neg: s = fields<UnaryOp, &UnaryOp::this_>(node); break;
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
    case Kind::ToJson: s = fields<UnaryFunc, &UnaryFunc::this_>(node); break;
    case Kind::Power:
    case Kind::IfNull:
    case Kind::Nvl:
    case Kind::ModFunc:
    case Kind::MapFromArrays:
    case Kind::MapContainsKey:
    case Kind::ElementAt:
      s = fields<BinaryFunc, &BinaryFunc::this_, &BinaryFunc::expression>(node);
      break;
    // A regular-expression match's operands take the target's rules as any call's arguments do.
    case Kind::RegexpLike:
      s = fields<RegexpFunc, &RegexpFunc::this_, &RegexpFunc::pattern, &RegexpFunc::flags>(node);
      break;
    case Kind::RegexpILike:
      s = fields<RegexpILike, &RegexpILike::this_, &RegexpILike::expression, &RegexpILike::flag>(
          node);
      break;
    case Kind::Union: s = set_operation<Union>(node); break;
    case Kind::Intersect: s = set_operation<Intersect>(node); break;
    case Kind::Except: s = set_operation<Except>(node); break;
    case Kind::Subquery: s = fields<Subquery, &Subquery::this_>(node); break;
    case Kind::PipeOperator:
      s = fields<PipeOperator, &PipeOperator::this_, &PipeOperator::expression>(node);
      break;
    case Kind::Alias: s = fields<Alias, &Alias::this_>(node); break;
    case Kind::Cte: s = fields<Cte, &Cte::this_>(node); break;
    case Kind::Exists: s = fields<Exists, &Exists::this_>(node); break;
    case Kind::Paren: s = fields<Paren, &Paren::this_>(node); break;
    case Kind::ExportState: s = rebuild(node.get<Kind::ExportState>()); break;
    case Kind::CaseSpecific: s = rebuild(node.get<Kind::CaseSpecific>()); break;
    case Kind::NotCaseSpecific: s = rebuild(node.get<Kind::NotCaseSpecific>()); break;
    case Kind::DifferenceInterval: s = fields<Cast, &Cast::this_>(node); break;
    case Kind::TableArgument: s = fields<TableArgument, &TableArgument::this_>(node); break;
    case Kind::Ordered: s = fields<Ordered, &Ordered::this_>(node); break;
    case Kind::Cast:
    case Kind::TryCast:
    case Kind::SafeCast: {
      s = fields<Cast, &Cast::this_>(node);
      if (!s) break;
      Cast& cast = node.as<Cast>();
      Result<DataType> to = data_type(std::move(cast.to));
      if (!to) return std::unexpected(std::move(to).error());
      cast.to = std::move(*to);
      break;
    }
    case Kind::Case: {
      Case& c = node.as<Case>();
      if (s = rebuild(c.operand); !s) break;
      if (s = expression_pairs_lenient(c.whens); !s) break;
      s = rebuild(c.else_);
      break;
    }
    case Kind::In: s = fields<In, &In::this_, &In::expressions, &In::query>(node); break;
    case Kind::Between:
      s = fields<Between, &Between::this_, &Between::low, &Between::high>(node);
      break;
    case Kind::Function: s = fields<Function, &Function::args>(node); break;
    case Kind::AggregateFunction:
      s = fields<AggregateFunction, &AggregateFunction::args, &AggregateFunction::filter>(node);
      break;
    case Kind::WindowFunction: {
      WindowFunction& w = node.as<WindowFunction>();
      if (s = rebuild(w.this_); !s) break;
      if (s = expression_vec(w.over.partition_by); !s) break;
      s = ordered_list(w.over.order_by);
      break;
    }
    case Kind::With: s = cte_list_lenient(node.as<With>().ctes); break;
    case Kind::WithinGroup: s = ordered_list_lenient(node.as<WithinGroup>().order_by); break;
    case Kind::Array: s = fields<Array, &Array::expressions>(node); break;
    case Kind::ArrayFunc: s = fields<ArrayConstructor, &ArrayConstructor::expressions>(node); break;
    case Kind::Coalesce: s = fields<VarArgFunc, &VarArgFunc::expressions>(node); break;
    case Kind::ConcatWs:
      s = fields<ConcatWs, &ConcatWs::separator, &ConcatWs::expressions>(node);
      break;
    case Kind::Substring:
      s = fields<SubstringFunc, &SubstringFunc::this_, &SubstringFunc::start,
                 &SubstringFunc::length>(node);
      break;
    case Kind::Trim: s = fields<TrimFunc, &TrimFunc::this_, &TrimFunc::characters>(node); break;
    case Kind::Replace:
      s = fields<ReplaceFunc, &ReplaceFunc::this_, &ReplaceFunc::old, &ReplaceFunc::new_>(node);
      break;
    case Kind::Left:
    case Kind::Right:
      s = fields<LeftRightFunc, &LeftRightFunc::this_, &LeftRightFunc::length>(node);
      break;
    case Kind::Repeat: s = fields<RepeatFunc, &RepeatFunc::this_, &RepeatFunc::times>(node); break;
    case Kind::Lpad:
    case Kind::Rpad:
      s = fields<PadFunc, &PadFunc::this_, &PadFunc::length, &PadFunc::fill>(node);
      break;
    case Kind::Split: s = fields<SplitFunc, &SplitFunc::this_, &SplitFunc::delimiter>(node); break;
    case Kind::Floor: s = fields<FloorFunc, &FloorFunc::this_>(node); break;
    case Kind::Ceil: s = fields<CeilFunc, &CeilFunc::this_>(node); break;
    case Kind::Log: s = fields<LogFunc, &LogFunc::this_, &LogFunc::base>(node); break;
    case Kind::DateAdd:
    case Kind::DateSub:
      s = fields<DateAddFunc, &DateAddFunc::this_, &DateAddFunc::interval>(node);
      break;
    case Kind::DateDiff:
      s = fields<DateDiffFunc, &DateDiffFunc::this_, &DateDiffFunc::expression>(node);
      break;
    case Kind::DateTrunc: s = fields<DateTruncFunc, &DateTruncFunc::this_>(node); break;
    case Kind::Extract: s = fields<ExtractFunc, &ExtractFunc::this_>(node); break;
    case Kind::IfFunc:
      s = fields<IfFunc, &IfFunc::condition, &IfFunc::true_value, &IfFunc::false_value>(node);
      break;
    case Kind::GroupConcat: s = fields<GroupConcatFunc, &GroupConcatFunc::this_>(node); break;
    case Kind::StringAgg: s = fields<StringAggFunc, &StringAggFunc::this_>(node); break;
    case Kind::ListAgg: s = fields<ListAggFunc, &ListAggFunc::this_>(node); break;
    case Kind::ArrayAgg:
    case Kind::Stddev:
    case Kind::Variance:
    case Kind::BitwiseAndAgg:
    case Kind::BitwiseOrAgg:
    case Kind::BitwiseXorAgg: s = fields<AggFunc, &AggFunc::this_>(node); break;
    case Kind::Unnest:
      s = fields<UnnestFunc, &UnnestFunc::this_, &UnnestFunc::expressions>(node);
      break;
    case Kind::MapFunc:
      s = fields<MapConstructor, &MapConstructor::keys, &MapConstructor::values>(node);
      break;
    case Kind::JsonExtract:
    case Kind::JsonExtractScalar:
      s = fields<JsonExtractFunc, &JsonExtractFunc::this_, &JsonExtractFunc::path>(node);
      break;
    case Kind::JsonObject: s = expression_pairs(node.as<JsonObjectFunc>().pairs); break;
    case Kind::Lambda: s = fields<LambdaExpr, &LambdaExpr::body>(node); break;
    case Kind::NamedArgument: s = fields<NamedArgument, &NamedArgument::value>(node); break;
    case Kind::Subscript: s = fields<Subscript, &Subscript::this_, &Subscript::index>(node); break;
    case Kind::ArraySlice:
      s = fields<ArraySlice, &ArraySlice::this_, &ArraySlice::start, &ArraySlice::end>(node);
      break;
    case Kind::Filter: s = fields<Filter, &Filter::this_, &Filter::expression>(node); break;
    case Kind::JSONExtract:
      s = fields<JSONExtract, &JSONExtract::this_, &JSONExtract::expression>(node);
      break;
    case Kind::JSONExtractScalar:
      s = fields<JSONExtractScalar, &JSONExtractScalar::this_, &JSONExtractScalar::expression>(
          node);
      break;
    case Kind::StrToTime: s = fields<StrToTime, &StrToTime::this_>(node); break;
    case Kind::UnixToTime: s = fields<UnixToTime, &UnixToTime::this_>(node); break;
    case Kind::Lateral: s = fields<Lateral, &Lateral::this_>(node); break;
    case Kind::HistoricalData: s = fields<HistoricalData, &HistoricalData::expression>(node); break;
    case Kind::Changes: s = fields<Changes, &Changes::at_before, &Changes::end>(node); break;
    case Kind::Table: s = table(node.as<TableRef>()); break;
    case Kind::Select: s = select(node.as<Select>()); break;
    case Kind::Insert: s = insert(node.as<Insert>()); break;
    case Kind::Update: {
      Update& u = node.as<Update>();
      if (s = assignment_list_lenient(u.set); !s) break;
      s = clause_this(u.where_clause);
      break;
    }
    case Kind::Delete: s = clause_this(node.as<Delete>().where_clause); break;
    case Kind::JoinedTable: {
      JoinedTable& j = node.as<JoinedTable>();
      if (s = rebuild(j.left); !s) break;
      for (Join& join : j.joins) {
        if (s = rebuild(join.this_); !s) break;
        if (s = rebuild(join.on); !s) break;
      }
      break;
    }
    case Kind::Struct:
      for (auto& field : node.as<Struct>().fields) {
        if (s = rebuild(field.second); !s) break;
      }
      break;
    case Kind::CreateTable: {
      CreateTable& c = node.as<CreateTable>();
      for (ColumnDef& column : c.columns) {
        if (s = rebuild(column.default_); !s) break;
        if (s = rebuild(column.on_update); !s) break;
      }
      if (s) s = rebuild(c.as_select);
      break;
    }
    case Kind::CreateFunction: s = function_body(node.as<CreateFunction>().body); break;
    case Kind::CreateProcedure: s = function_body(node.as<CreateProcedure>().body); break;
    default: break;
  }
  return s;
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
  Status s = expression_vec(sel.expressions);
  if (s && sel.from) s = expression_vec(sel.from->expressions);
  if (s) s = join_list(sel.joins);
  // A lateral view's call stays for the view writer, which picks the target's form by it; its
  // arguments are rewritten like any other.
  for (ast::LateralView& view : sel.lateral_views) {
    if (!s) break;
    if (auto* call = view.this_.try_get<Kind::Function>())
      s = expression_vec(call->args);
    else if (view.this_.is(Kind::Explode) || view.this_.is(Kind::ExplodeOuter))
      s = rebuild(view.this_.as<ast::UnaryFunc>().this_);
  }
  if (s) s = clause_this(sel.where_clause);
  if (s && sel.group_by) s = expression_vec(sel.group_by->expressions);
  if (s) s = clause_this(sel.having);
  if (s && sel.with) s = cte_list_lenient(sel.with->ctes);
  if (s && sel.order_by) s = ordered_list_lenient(sel.order_by->expressions);
  if (s && sel.windows) {
    for (ast::NamedWindow& window : *sel.windows)
      if (s = ordered_list_lenient(window.spec.order_by); !s) break;
  }
  return s ? clause_this(sel.qualify) : s;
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
Status Walker<Step>::function_body(std::optional<ast::FunctionBody>& body) {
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
  Result<Expression> r = step_(Expression::make<Kind::DataType>(std::move(type)));
  if (!r) return std::unexpected(std::move(r).error());
  if (!r->is(Kind::DataType)) return DataType(DataType::Custom{.name = "UNKNOWN"});
  DataType out = std::move(*r).template take<DataType>();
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

}  // namespace tessoran::transforms
