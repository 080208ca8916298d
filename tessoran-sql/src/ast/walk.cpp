/*
 * Lists the nodes directly below an expression and walks a tree with them in pre-order.
 * Single-node slots come from `children` and vector slots from `child_lists`, both switching on
 * the node's kind; a kind that neither switch names is treated as a leaf. `child_nodes` joins the
 * two results into one flat list, while `DfsIter::next` feeds them to its own stack. The results
 * hold pointers into the tree, not copies, so the tree must stay alive and unaltered while they
 * are in use.
 */
#include "ast/walk.h"

#include "ast/dml.h"
#include "ast/from.h"
#include "ast/func1.h"
#include "ast/query.h"

namespace tessoran::ast {
namespace {

// Appends slot and node pairs to the caller's vector. The overloads let call sites pass required
// and optional fields alike: an absent optional adds nothing, so a reader of the result sees no
// placeholder for it.
struct ChildSink {
  std::vector<ChildRef>& out;
  void operator()(std::string_view slot, const Expression& e) const { out.push_back({slot, &e}); }
  void operator()(std::string_view slot, const OptExpr& e) const {
    if (e) out.push_back({slot, &*e});
  }
  // Reports the body of each CTE under the same slot name, so "cte" appears once per CTE and slot
  // names are not unique within a result.
  void ctes(const Optional<With>& with) const {
    if (!with) return;
    for (const Cte& cte : with->ctes) (*this)("cte", cte.this_);
  }
  void joins(const std::vector<Join>& joins) const {
    for (const Join& j : joins) {
      (*this)("join_source", j.this_);
      (*this)("join_on", j.on);
    }
  }
  // Reports the expression inside an optional clause record and skips the record itself. The inner
  // call picks the overload, so the clause's `this_` may be required or optional.
  template <class Clause>
  void this_of(std::string_view slot, const Optional<Clause>& clause) const {
    if (clause) (*this)(slot, clause->this_);
  }
};

// A template because the set operations are separate record types that share these field names.
// Both operands come before the CTEs, whereas `select_children` puts the CTEs first.
template <class SetOp>
void set_operation_children(const SetOp& s, const ChildSink& add) {
  add("left", s.left);
  add("right", s.right);
  add.ctes(s.with);
  add("limit", s.limit);
  add("offset", s.offset);
}

void select_children(const Select& s, const ChildSink& add) {
  add.ctes(s.with);
  // Written out instead of calling `add.joins`, which does not report the match condition.
  for (const Join& j : s.joins) {
    add("join_source", j.this_);
    add("join_on", j.on);
    add("join_match_condition", j.match_condition);
  }
  for (const LateralView& lv : s.lateral_views) add("lateral_view", lv.this_);
  add.this_of("where", s.where_clause);
  add.this_of("having", s.having);
  add.this_of("qualify", s.qualify);
  add("prewhere", s.prewhere);
  if (s.connect) {
    add("connect_start", s.connect->start);
    add("connect_by", s.connect->connect);
  }
  add.this_of("limit", s.limit);
  add.this_of("offset", s.offset);
  add.this_of("top", s.top);
  if (s.fetch) add("fetch_count", s.fetch->count);
}

// Records the list even when it has no items; the Optional overload below leaves out a list that
// is absent.
void add_list(std::vector<ListRef>& out, std::string_view slot, const std::vector<Expression>& v) {
  out.push_back({slot, v});
}
void add_list(std::vector<ListRef>& out, std::string_view slot,
              const Optional<std::vector<Expression>>& v) {
  if (v) out.push_back({slot, *v});
}

}  // namespace

// Appends to `out` without clearing it, so a caller that reuses the vector must clear it first.
// The order of the `add` calls is the order of the result, and `DfsIter` visits these nodes in
// that order.
void children(const Expression& e, std::vector<ChildRef>& out) {
  const ChildSink add{out};
  switch (e.kind()) {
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
    case Kind::Concat: {
      // `as` reads the record type that several kinds share, while `get` is used where the case
      // names a single kind. A kind added to this group must store a BinaryOp.
      const auto& op = e.as<BinaryOp>();
      add("left", op.left);
      add("right", op.right);
      break;
    }
    case Kind::Like:
    case Kind::ILike: {
      const auto& op = e.as<LikeOp>();
      add("left", op.left);
      add("right", op.right);
      break;
    }
    case Kind::Not:
    case Kind::Neg:
    case Kind::BitwiseNot: add("this", e.as<UnaryOp>().this_); break;
    case Kind::Where: add("this", e.get<Kind::Where>().this_); break;
    case Kind::Having: add("this", e.get<Kind::Having>().this_); break;
    case Kind::Qualify: add("this", e.get<Kind::Qualify>().this_); break;
    case Kind::Exists: add("this", e.get<Kind::Exists>().this_); break;
    case Kind::IsNull: add("this", e.get<Kind::IsNull>().this_); break;
    case Kind::Ordered: add("this", e.get<Kind::Ordered>().this_); break;
    case Kind::In: add("this", e.get<Kind::In>().this_); break;
    case Kind::Paren: add("this", e.get<Kind::Paren>().this_); break;
    case Kind::Cast: add("this", e.get<Kind::Cast>().this_); break;
    case Kind::Alias: add("this", e.get<Kind::Alias>().this_); break;
    case Kind::Subquery: add("this", e.get<Kind::Subquery>().this_); break;
    case Kind::Unpivot: add("this", e.get<Kind::Unpivot>().this_); break;
    case Kind::WindowFunction: add("this", e.get<Kind::WindowFunction>().this_); break;
    case Kind::LateralView: add("this", e.get<Kind::LateralView>().this_); break;
    case Kind::Interval: add("this", e.get<Kind::Interval>().this_); break;
    case Kind::Case: add("operand", e.get<Kind::Case>().operand); break;
    case Kind::Between: {
      const auto& b = e.get<Kind::Between>();
      add("this", b.this_);
      add("low", b.low);
      add("high", b.high);
      break;
    }
    case Kind::Pivot: {
      const auto& p = e.get<Kind::Pivot>();
      add("this", p.this_);
      add("group", p.group);
      break;
    }
    case Kind::Lateral: {
      const auto& l = e.get<Kind::Lateral>();
      add("this", l.this_);
      add("view", l.view);
      add("outer", l.outer);
      add("cross_apply", l.cross_apply);
      break;
    }
    case Kind::Merge: {
      const auto& m = e.get<Kind::Merge>();
      add("this", m.this_);
      add("using", m.using_);
      add("on", m.on);
      add("whens", m.whens);
      break;
    }
    case Kind::MatchRecognize: {
      const auto& m = e.get<Kind::MatchRecognize>();
      add("this", m.this_);
      if (m.measures) {
        for (const auto& measure : *m.measures) add("measure", measure.this_);
      }
      if (m.define) {
        // The defined name is bound only to unpack the pair; the condition is the child.
        for (const auto& [name, condition] : *m.define) add("define", condition);
      }
      break;
    }
    case Kind::JoinedTable: {
      const auto& j = e.get<Kind::JoinedTable>();
      add("left", j.left);
      add.joins(j.joins);
      for (const LateralView& lv : j.lateral_views) add("lateral_view", lv.this_);
      break;
    }
    case Kind::Union: set_operation_children(e.get<Kind::Union>(), add); break;
    case Kind::Intersect: set_operation_children(e.get<Kind::Intersect>(), add); break;
    case Kind::Except: set_operation_children(e.get<Kind::Except>(), add); break;
    case Kind::Select: select_children(e.get<Kind::Select>(), add); break;
    case Kind::Insert: {
      const auto& i = e.get<Kind::Insert>();
      add.ctes(i.with);
      add("query", i.query);
      add("source", i.source);
      add("on_conflict", i.on_conflict);
      break;
    }
    case Kind::Update: {
      const auto& u = e.get<Kind::Update>();
      add.ctes(u.with);
      add.joins(u.from_joins);
      add.joins(u.table_joins);
      add.this_of("where", u.where_clause);
      // Only the assigned value is a child here; the target column is not reported.
      for (const auto& [column, value] : u.set) add("set_value", value);
      break;
    }
    case Kind::Delete: {
      const auto& d = e.get<Kind::Delete>();
      add.ctes(d.with);
      add.this_of("where", d.where_clause);
      add.joins(d.joins);
      break;
    }
    default: break;
  }
}

// Vector slots are kept apart from `children` so that a slot stays one entry however many items it
// has. Like `children`, this appends without clearing.
void child_lists(const Expression& e, std::vector<ListRef>& out) {
  switch (e.kind()) {
    case Kind::Select: {
      const auto& s = e.get<Kind::Select>();
      add_list(out, "expressions", s.expressions);
      // The items are taken straight from the clause record, so a walk goes from the SELECT to its
      // sources with no From node between them. The From case below serves a From that is a node
      // itself.
      if (s.from) add_list(out, "from", s.from->expressions);
      if (s.group_by) add_list(out, "group_by", s.group_by->expressions);
      add_list(out, "distinct_on", s.distinct_on);
      add_list(out, "settings", s.settings);
      // Without this test, `add_list` would record an empty list.
      if (!s.for_xml.empty()) add_list(out, "for_xml", s.for_xml);
      add_list(out, "limit_by", s.limit_by);
      break;
    }
    case Kind::Update: {
      const auto& u = e.get<Kind::Update>();
      if (u.from_clause) add_list(out, "from", u.from_clause->expressions);
      break;
    }
    case Kind::Pivot: {
      const auto& p = e.get<Kind::Pivot>();
      add_list(out, "expressions", p.expressions);
      add_list(out, "fields", p.fields);
      add_list(out, "using", p.using_);
      break;
    }
    case Kind::Unpivot: add_list(out, "columns", e.get<Kind::Unpivot>().columns); break;
    case Kind::Function: add_list(out, "args", e.get<Kind::Function>().args); break;
    case Kind::AggregateFunction:
      add_list(out, "args", e.get<Kind::AggregateFunction>().args);
      break;
    case Kind::MatchRecognize:
      add_list(out, "partition_by", e.get<Kind::MatchRecognize>().partition_by);
      break;
    case Kind::In: add_list(out, "expressions", e.get<Kind::In>().expressions); break;
    case Kind::Array: add_list(out, "expressions", e.get<Kind::Array>().expressions); break;
    case Kind::Tuple: add_list(out, "expressions", e.get<Kind::Tuple>().expressions); break;
    case Kind::From: add_list(out, "expressions", e.get<Kind::From>().expressions); break;
    case Kind::GroupBy: add_list(out, "expressions", e.get<Kind::GroupBy>().expressions); break;
    case Kind::Greatest:
    case Kind::Least:
    case Kind::Coalesce: add_list(out, "expressions", e.as<VarArgFunc>().expressions); break;
    default: break;
  }
}

std::vector<const Expression*> child_nodes(const Expression& e) {
  std::vector<ChildRef> kids;
  std::vector<ListRef> lists;
  children(e, kids);
  child_lists(e, lists);
  std::vector<const Expression*> out;
  // Reserves room for the single children only; the list items may still make the vector grow.
  out.reserve(kids.size());
  for (const ChildRef& k : kids) out.push_back(k.node);
  for (const ListRef& l : lists) {
    for (const Expression& x : l.items) out.push_back(&x);
  }
  return out;
}

// Returns the next node in pre-order, or null once the stack is empty. Lists are pushed after
// single children and therefore come off first. For SELECT a, b FROM t WHERE w, the stack becomes
// w, t, b, a, so the calls after the SELECT give a, b, t, w, each followed by its own subtree.
// `child_nodes` gives w, a, b, t for the same node.
const Expression* DfsIter::next() {
  if (stack_.empty()) return nullptr;
  const Expression* n = stack_.back();
  stack_.pop_back();
  // `children` appends, so without clearing, the previous node's children would be pushed again.
  // Clearing the member vector also lets its storage be reused from one step to the next.
  kids_.clear();
  children(*n, kids_);
  // Pushed backwards because the stack gives back the last entry first.
  for (auto k = kids_.rbegin(); k != kids_.rend(); ++k) stack_.push_back(k->node);
  lists_.clear();
  child_lists(*n, lists_);
  for (auto l = lists_.rbegin(); l != lists_.rend(); ++l) {
    for (auto x = l->items.rbegin(); x != l->items.rend(); ++x) stack_.push_back(&*x);
  }
  // The node's children are already on the stack here, so a caller that replaces them while
  // handling `n` would leave stale pointers behind.
  return n;
}

}  // namespace tessoran::ast
