// The bottom-up walk: rebuilds the visited children of a node first, each by the same walk, then
// hands the node to a per-node step and puts what the step returns in its place. Nodes are
// rebuilt where they lie: only the step's own argument and result move. One template serves both
// kinds of step (a type-erased transform function and a dialect's node transform).
//
// The walk enters every node a node's record holds, at any depth of its fields, as the per-kind
// child visitor of the tree lists them (`ast::KindOps::each_child`); a few kinds name their
// commonest fields for speed, and a few order their parts or show them to the step as nodes of
// their own (a SELECT's joins and ORDER BY items, a cast's type), and leave the rest of their
// record to the child visitor. Two calls are not shown to the step apart from their holder, only
// their arguments: a lateral view's (its writer picks the target's form by it) and the aggregate
// of a WITHIN GROUP (whose rules read the two together). Lists go through the list transforms
// below; some are strict (the first error fails the owning node), others lenient (an element whose
// rebuild fails is put back as it was and the error dropped). Keeping an element as it was costs a
// deep copy of it before its rebuild; a caller whose step never fails (the dialect node transforms)
// walks without those copies, and a failure inside a lenient list (then only the nesting guard)
// fails the walk like any other.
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

#include <array>
#include <utility>
#include <vector>

#include "ast/all.h"
#include "ast/kind_set.h"
#include "ast/prefetch.h"
#include "tessoran/dialect.h"
#include "tessoran/error.h"
#include "tessoran/stack_guard.h"
#include "tessoran/transform.h"
#include "transforms/passes.h"

namespace tessoran::transforms {

using ast::DataType;
using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using Status = Result<void>;

// The stacks a thread's walks use, kept from one walk to the next: a walk per statement that grew
// them from nothing spent several allocations on each statement. A walk started inside another's
// step finds them taken and grows its own.
struct SpareWalkStacks {
  std::array<std::vector<const void*>, 2> stepped;
  std::vector<Expression*> spine;
  bool taken = false;
  // Stacks that grew past this many entries are let go, so one huge statement does not hold its
  // memory for the thread's lifetime.
  static constexpr std::size_t kKeptEntries = std::size_t{1} << 12;
};

inline SpareWalkStacks& spare_walk_stacks() {
  thread_local SpareWalkStacks spare;
  return spare;
}

// The kinds a step changes, as the table a walk is given (`stepped_kinds`).
using ast::kind_set;
using ast::KindSet;

// `Step` is called as `step(Expression) -> Result<Expression>`, one invocation at a time.
template <class Step>
class Walker {
 public:
  // `stepped_kinds`, indexed by kind, names the kinds the step may change (null: any); nodes of
  // other kinds are not handed to it. `enter` (null: none) is called on each query met, but not
  // on those of nodes a step built; what it leaves in the slot is walked in its place, and is
  // then handed to `entry_step` (null: none), whose answer the step of that node can ask for.
  explicit Walker(Step& step, bool step_can_fail = true, bool offer_built_nodes = false,
                  const bool* stepped_kinds = nullptr, EnterQuery enter = nullptr,
                  QueryEntryStep entry_step = nullptr)
      : step_(step),
        keep_backups_(step_can_fail),
        offer_built_(offer_built_nodes),
        stepped_kinds_(stepped_kinds),
        enter_(enter),
        entry_step_(entry_step),
        enters_queries_(enter || entry_step) {
    SpareWalkStacks& spare = spare_walk_stacks();
    if (spare.taken) return;
    spare.taken = true;
    spare_ = &spare;
    stepped_.swap(spare.stepped);
    spine_.swap(spare.spine);
  }
  ~Walker() {
    if (!spare_) return;
    spare_->taken = false;
    const std::size_t kept = SpareWalkStacks::kKeptEntries;
    if (stepped_[0].capacity() > kept || stepped_[1].capacity() > kept || spine_.capacity() > kept)
      return;
    for (std::vector<const void*>& stack : stepped_) stack.clear();
    spine_.clear();
    stepped_.swap(spare_->stepped);
    spine_.swap(spare_->spine);
  }
  Walker(const Walker&) = delete;
  Walker& operator=(const Walker&) = delete;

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
  // Offering walks only: where the nodes stepped below a node begin on each stack of `stepped_`.
  using Frame = std::array<std::size_t, 2>;
  Frame open_frame() const { return {stepped_[0].size(), stepped_[1].size()}; }
  // The stacks of the open node's children and grandchildren (see `stepped_`).
  std::vector<const void*>& children() { return stepped_[(level_ + 1) & 1]; }
  std::vector<const void*>& grandchildren() { return stepped_[level_ & 1]; }
  Status visit_operator_chain(Expression& slot, Frame frame);
  Status finish_operator(Expression& op, Frame frame);
  // Steps the open node, whose children were rebuilt since `frame` opened, and offers what the
  // step built. `entry_step_made`: the entry step made its part of the node's step.
  Status step_and_offer(Expression& node, Frame frame, bool entry_step_made = false);
  bool already_stepped(const Expression& node) const;
  // Closes the frame of the open node once stepped: its grandchildren are dropped and the node
  // becomes one of its parent's children; its children stay as its parent's grandchildren.
  void close_frame(Frame frame, const Expression& node) {
    std::vector<const void*>& stack = grandchildren();
    stack.resize(frame[level_ & 1]);
    stack.push_back(node.raw());
  }
  bool steps(Kind kind) const {
    return stepped_kinds_ == nullptr || stepped_kinds_[static_cast<std::size_t>(kind)];
  }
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

  // Rebuilds the listed fields of the node's record, in order, up to the first error. The nodes
  // they hold are asked for first, so that the waits for them overlap.
  template <class R, auto... Fields>
  Status fields(Expression& node) {
    R& record = node.as<R>();
    (prefetch_slot(record.*Fields), ...);
    return rebuild_each(record.*Fields...);
  }
  // The lines of a node's record the walk reads first (a table's are far into its record).
  static void prefetch_child(const Expression& node) {
    prefetch_node(node);
    if (node.is(Kind::Table)) {
      const ast::TableRef& table = node.as<ast::TableRef>();
      __builtin_prefetch(&table.when);
      __builtin_prefetch(&table.changes);
    }
  }
  static void prefetch_slot(const Expression& slot) { prefetch_child(slot); }
  static void prefetch_slot(const OptExpr& slot) {
    if (slot) prefetch_child(*slot);
  }
  static void prefetch_slot(const std::vector<Expression>& items) {
    for (const Expression& item : items) prefetch_child(item);
  }
  // Early returns rather than assigning results: an assignment of `Status` is a call per field.
  template <class First, class... Rest>
  Status rebuild_each(First& first, Rest&... rest) {
    if constexpr (sizeof...(Rest) == 0) {
      return rebuild(first);
    } else {
      if (Status s = rebuild(first); !s) return s;
      return rebuild_each(rest...);
    }
  }
  // Rebuilds every node the record of a node of `kind` holds, at any depth of its fields and in
  // their order. A kind that rebuilt some parts itself sets them aside first (`SetAside`).
  Status rest_of(Kind kind, void* record);
  Status rest_of(Expression& node) { return rest_of(node.kind(), node.raw()); }
  Status cast(ast::Cast& cast);
  Status table(Expression& node);
  Status select(Expression& node);
  Status lateral_views(std::vector<ast::LateralView>& views);

  template <class Clause>
  Status clause_this(ast::Optional<Clause>& clause) {
    return clause ? rebuild(clause->this_) : Status{};
  }

  Step& step_;
  const bool keep_backups_;
  const bool offer_built_;
  const bool* const stepped_kinds_;
  const EnterQuery enter_;
  const QueryEntryStep entry_step_;
  const bool enters_queries_;
  // Offering walks only: the nodes stepped below the open nodes, innermost last, one stack per
  // parity of their level in the tree. The children of the open node lie on one stack and its
  // grandchildren on the other, above its frame; deeper nodes were dropped when their
  // grandparents closed. So closing a node is a truncation and a push: its children, left where
  // they lie, are the grandchildren of its parent.
  std::array<std::vector<const void*>, 2> stepped_;
  // The level of the open node (only its parity counts); chains of operators have one per
  // operator although they are rebuilt in a loop.
  unsigned level_ = 0;
  // The nodes that count as stepped while a built node is offered: one sorted set per offer.
  std::vector<std::vector<const void*>> offers_;
  static constexpr std::size_t kMaxOffers = 4;
  std::vector<Expression*> spine_;
  // The thread's spare stacks this walk borrowed, given back when it ends.
  SpareWalkStacks* spare_ = nullptr;
  StackGuard guard_;
  unsigned depth_ = 0;
};

// Moves a part out of its record while the rest of the record is walked, and back after.
template <class T>
class SetAside {
 public:
  explicit SetAside(T& slot) : slot_(slot), kept_(std::move(slot)) { slot_ = T(); }
  ~SetAside() { slot_ = std::move(kept_); }
  SetAside(const SetAside&) = delete;
  SetAside& operator=(const SetAside&) = delete;

 private:
  T& slot_;
  T kept_;
};

// The walk is compiled once per kind of step, in walk.cpp: for a transform function and for a
// dialect's node transform. Other steps are wrapped in a `TransformFn`.
extern template class Walker<const TransformFn>;
extern template class Walker<const DialectTransformFn>;

}  // namespace tessoran::transforms
