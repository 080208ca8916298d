/*
 * Walks expression trees to answer the questions the tag rules ask: which SELECTs a statement
 * holds, which calls in a condition touch a column, and whether a join follows an aggregation.
 * Most searches share one depth-first routine, preorder, and differ in the function that lists a
 * node's children, which decides how far each search reaches. The join search instead goes level
 * by level over LevelNode, which can also stand for clause records. Results are pointers into the
 * tree, so the tree must outlive them and stay unchanged.
 */
#include "tagger/walkers.h"

#include <algorithm>
#include <array>

#include "ast/all.h"
#include "ast/tree_check.h"
#include "quenlith/common/unicode_case.h"
#include "tagger/kind_sets.h"
#include "tessoran/generate.h"

namespace quenlith::tagging {
namespace {

using namespace tessoran::ast;

// Children are gathered in visiting order, then pushed reversed onto an explicit stack.
using Children = std::vector<const Expression*>;

// Empty expressions are dropped here, so the child listings hand on only nodes with content and a
// visitor need not test for absent operands. The stored pointer is the address of the expression
// inside its parent.
void add(Children& out, const Expression& e) {
  if (e) out.push_back(&e);
}
void add(Children& out, const OptExpr& e) {
  if (e) out.push_back(&*e);
}
void add_all(Children& out, const std::vector<Expression>& list) {
  for (const Expression& e : list) add(out, e);
}
void add_ctes(Children& out, const Optional<With>& with) {
  if (!with) return;
  for (const Cte& cte : with->ctes) add(out, cte.this_);
}
void add_payload_nodes(Children& out, const Expression& e) {
  // for_each_child wants a mutable node, hence the const_cast. The callback does no more than take
  // addresses, so the tree is not changed.
  for_each_child(const_cast<Expression&>(e), [&](Expression& child) { add(out, child); });
}

template <class SetOp>
void add_set_operands(Children& out, const SetOp& op) {
  add(out, op.left);
  add(out, op.right);
}

// What a walk enters. `queries` (the SELECT search) follows query structure only: no WHERE of
// UPDATE and DELETE, no ON of their joins, no ORDER BY or LIMIT, no MERGE condition. `tree` (the
// general walk) enters those too, and operators and function operands besides.
enum class Reach { queries, tree };

void add_joins(Children& out, const std::vector<Join>& joins, bool with_conditions) {
  for (const Join& j : joins) {
    add(out, j.this_);
    if (with_conditions) add(out, j.on);
  }
}

// The children of the statement and query kinds both walks enter; false for any other kind.
bool query_structure_children(const Expression& e, Reach reach, Children& out) {
  // The order of the add calls below is the visiting order, and so the order of results. For a
  // SELECT the projection comes before FROM, and the CTEs come after HAVING: a query in the
  // projection is found before one in a CTE.
  const bool tree = reach == Reach::tree;
  switch (e.kind()) {
    case Kind::Select: {
      const Select& s = e.get<Kind::Select>();
      add_all(out, s.expressions);
      if (s.from) add_all(out, s.from->expressions);
      // The ON conditions of a SELECT's joins are entered by both walks, unlike those of UPDATE
      // and DELETE below, which depend on the reach.
      add_joins(out, s.joins, true);
      if (s.where_clause) add(out, s.where_clause->this_);
      if (s.group_by) add_all(out, s.group_by->expressions);
      if (s.having) add(out, s.having->this_);
      add_ctes(out, s.with);
      if (tree && s.order_by) {
        for (const Ordered& o : s.order_by->expressions) add(out, o.this_);
      }
      if (tree && s.limit) add(out, s.limit->this_);
      for (const LateralView& v : s.lateral_views) add(out, v.this_);
      return true;
    }
    case Kind::Update: {
      const Update& u = e.get<Kind::Update>();
      if (tree && u.where_clause) add(out, u.where_clause->this_);
      if (u.from_clause) add_all(out, u.from_clause->expressions);
      add_joins(out, u.from_joins, tree);
      add_joins(out, u.table_joins, tree);
      add_ctes(out, u.with);
      return true;
    }
    case Kind::Delete: {
      const Delete& d = e.get<Kind::Delete>();
      if (tree && d.where_clause) add(out, d.where_clause->this_);
      add_joins(out, d.joins, tree);
      add_ctes(out, d.with);
      return true;
    }
    case Kind::Merge: {
      const Merge& m = e.get<Kind::Merge>();
      add(out, m.this_);
      add(out, m.using_);
      if (tree) add(out, m.on);
      return true;
    }
    case Kind::Insert: {
      const Insert& i = e.get<Kind::Insert>();
      add(out, i.query);
      add_ctes(out, i.with);
      return true;
    }
    case Kind::CreateTable: {
      const CreateTable& c = e.get<Kind::CreateTable>();
      add(out, c.as_select);
      add_ctes(out, c.with_cte);
      return true;
    }
    case Kind::CreateView: add(out, e.get<Kind::CreateView>().query); return true;
    case Kind::Union: add_set_operands(out, e.get<Kind::Union>()); return true;
    case Kind::Intersect: add_set_operands(out, e.get<Kind::Intersect>()); return true;
    case Kind::Except: add_set_operands(out, e.get<Kind::Except>()); return true;
    case Kind::Subquery: add(out, e.get<Kind::Subquery>().this_); return true;
    case Kind::Cte: add(out, e.get<Kind::Cte>().this_); return true;
    case Kind::With:
      for (const Cte& cte : e.get<Kind::With>().ctes) add(out, cte.this_);
      return true;
    case Kind::Alias: add(out, e.get<Kind::Alias>().this_); return true;
    case Kind::Paren: add(out, e.get<Kind::Paren>().this_); return true;
    // False tells walk_children to try its own list of kinds. Kinds handled above return true even
    // when they added no child.
    default: return false;
  }
}

void select_children(const Expression& e, Children& out) {
  // The return value can be ignored: for any other kind out stays empty, so the node is a leaf of
  // this search. In WHERE a = 1 AND b IN (SELECT ...), the walk reaches the AND and stops there.
  query_structure_children(e, Reach::queries, out);
}

void walk_children(const Expression& e, Children& out) {
  if (query_structure_children(e, Reach::tree, out)) return;
  switch (e.kind()) {
    case Kind::Count: add(out, e.get<Kind::Count>().this_); return;
    case Kind::Dot: add(out, e.get<Kind::Dot>().this_); return;
    case Kind::Like:
    case Kind::ILike: {
      const LikeOp& like = e.as<LikeOp>();
      add(out, like.left);
      add(out, like.right);
      return;
    }
    case Kind::In: {
      const In& in = e.get<Kind::In>();
      add(out, in.this_);
      add_all(out, in.expressions);
      // The subquery of an IN is entered here, after the listed values. The join search, in
      // level_children, leaves it out.
      add(out, in.query);
      return;
    }
    case Kind::Case: {
      const Case& c = e.get<Kind::Case>();
      add(out, c.operand);
      for (const auto& [condition, result] : c.whens) {
        add(out, condition);
        add(out, result);
      }
      add(out, c.else_);
      return;
    }
    case Kind::Join: {
      const Join& j = e.get<Kind::Join>();
      add(out, j.this_);
      add(out, j.on);
      return;
    }
    case Kind::IfFunc: {
      const IfFunc& f = e.get<Kind::IfFunc>();
      add(out, f.condition);
      add(out, f.true_value);
      add(out, f.false_value);
      return;
    }
    // Only the wrapped function is followed; whatever else the window record holds is not visited
    // by this walk.
    case Kind::WindowFunction: add(out, e.get<Kind::WindowFunction>().this_); return;
    case Kind::Function: add_all(out, e.get<Kind::Function>().args); return;
    case Kind::AggregateFunction: add_all(out, e.get<Kind::AggregateFunction>().args); return;
    case Kind::OrderBy:
      for (const Ordered& o : e.get<Kind::OrderBy>().expressions) add(out, o.this_);
      return;
    case Kind::GroupBy: add_all(out, e.get<Kind::GroupBy>().expressions); return;
    case Kind::From: add_all(out, e.get<Kind::From>().expressions); return;
    default:
      // Kinds without a case of their own are opened only when walk_enters_operands admits them.
      // Otherwise the node itself is still visited, since preorder calls visit before it asks for
      // children, but nothing below it is.
      if (walk_enters_operands(e.kind())) add_payload_nodes(out, e);
      return;
  }
}

// The search for function calls in a condition enters only operators, CASE, aliases, dots,
// parentheses and IN, with the children the general walk gives them.
void condition_children(const Expression& e, Children& out) {
  // Calls are left out of this list on purpose of the search: has_column_reference looks at
  // everything below a call, so a call it turns down has no counting column inside, and no inner
  // call could qualify either. EXISTS is not opened, so its subquery is not searched for calls.
  switch (e.kind()) {
    case Kind::Not:
    case Kind::Neg:
    case Kind::BitwiseNot:
    case Kind::IsNull:
    case Kind::Like:
    case Kind::ILike:
    case Kind::Between:
    case Kind::Case:
    case Kind::Alias:
    case Kind::Dot:
    case Kind::Paren:
    case Kind::In:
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
    case Kind::Concat:
    case Kind::Is: walk_children(e, out); return;
    default: return;
  }
}

// Depth-first pre-order from `root`: `visit` sees a node before its children and returns whether
// to enter it; `children_of` lists a node's children in visiting order.
template <class Node, class ChildrenOf, class Visit>
void preorder(Node root, ChildrenOf children_of, Visit visit) {
  std::vector<Node> stack{root};
  std::vector<Node> children;
  while (!stack.empty()) {
    // The node is copied before pop_back, which would leave a reference to the top of the stack
    // dangling.
    const Node node = stack.back();
    stack.pop_back();
    // A false from visit skips the node's children and does not end the walk; nodes already on the
    // stack are still visited. Searches that want a single answer therefore keep a found flag and
    // return false from then on, so the rest of the stack drains without growing.
    if (!visit(node)) continue;
    children.clear();
    children_of(node, children);
    // Reversed insertion puts the first child on top. For a root with children A and B the stack
    // becomes B, A; A is popped, its own children go above B, and B waits until all of A is done.
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
}

// The pre-order walk over tree nodes with one of the child listings above.
template <class ChildrenOf, class Visit>
void preorder_nodes(const Expression& root, ChildrenOf children_of, Visit visit) {
  preorder<const Expression*>(
      &root, [&](const Expression* e, Children& out) { children_of(*e, out); },
      [&](const Expression* e) { return visit(*e); });
}

// A node on a level of the join search: a tree node, or a clause record of a SELECT that the
// search treats as a node of its own (a join, WHERE, GROUP BY, HAVING, ORDER BY, LIMIT, WITH, CTE).
struct LevelNode {
  // kind decides which type record is cast back to, and no check is made at the cast. Whoever
  // builds a LevelNode must pair the two correctly, as in {Kind::Join, &j}. record points into the
  // tree and is not owned.
  Kind kind;
  const void* record;
};

LevelNode level_node(const Expression& e) { return {e.kind(), e.raw()}; }

template <Kind K>
const RecordOf<K>& record_of(const LevelNode& n) {
  return *static_cast<const RecordOf<K>*>(n.record);
}

void push(std::vector<LevelNode>& out, const Expression& e) {
  if (e) out.push_back(level_node(e));
}
void push(std::vector<LevelNode>& out, const OptExpr& e) {
  if (e) out.push_back(level_node(*e));
}
void push_all(std::vector<LevelNode>& out, const std::vector<Expression>& list) {
  for (const Expression& e : list) push(out, e);
}
template <class Op>
void push_operands(std::vector<LevelNode>& out, const Op& op) {
  push(out, op.left);
  push(out, op.right);
}

// Children for the join search. Its reach is its own and differs from walk_children: kinds without
// a case, such as ORDER BY, LIMIT, UPDATE and MERGE, take a place on their level but have nothing
// below them, and an IN gives its left side and listed values but not its query.
void level_children(const LevelNode& n, std::vector<LevelNode>& out) {
  switch (n.kind) {
    case Kind::Select: {
      const Select& s = record_of<Kind::Select>(n);
      push_all(out, s.expressions);
      if (s.from) push_all(out, s.from->expressions);
      // Joins and the other clauses become nodes one level below their SELECT, next to its
      // projection and FROM items. join_after_aggregation relies on this: a query's own GROUP BY
      // sits beside its joins, not beneath them.
      for (const Join& j : s.joins) out.push_back({Kind::Join, &j});
      if (s.where_clause) out.push_back({Kind::Where, &*s.where_clause});
      if (s.group_by) out.push_back({Kind::GroupBy, &*s.group_by});
      if (s.having) out.push_back({Kind::Having, &*s.having});
      if (s.order_by) out.push_back({Kind::OrderBy, &*s.order_by});
      if (s.limit) out.push_back({Kind::Limit, &*s.limit});
      if (s.with) out.push_back({Kind::With, &*s.with});
      return;
    }
    case Kind::Union: push_operands(out, record_of<Kind::Union>(n)); return;
    case Kind::Intersect: push_operands(out, record_of<Kind::Intersect>(n)); return;
    case Kind::Except: push_operands(out, record_of<Kind::Except>(n)); return;
    case Kind::Subquery: push(out, record_of<Kind::Subquery>(n).this_); return;
    case Kind::Alias: push(out, record_of<Kind::Alias>(n).this_); return;
    case Kind::Where: push(out, record_of<Kind::Where>(n).this_); return;
    case Kind::Having: push(out, record_of<Kind::Having>(n).this_); return;
    case Kind::Cte: push(out, record_of<Kind::Cte>(n).this_); return;
    case Kind::Paren: push(out, record_of<Kind::Paren>(n).this_); return;
    // From here on several cases group kinds that share one record type, so the cast names that
    // type directly. A kind may join such a group only if its record really is of that type.
    case Kind::Cast:
    case Kind::TryCast:
    case Kind::SafeCast: push(out, static_cast<const Cast*>(n.record)->this_); return;
    case Kind::Upper:
    case Kind::Lower:
    case Kind::Length:
    case Kind::Abs: push(out, static_cast<const UnaryFunc*>(n.record)->this_); return;
    case Kind::Sum:
    case Kind::Avg:
    case Kind::Min:
    case Kind::Max: push(out, static_cast<const AggFunc*>(n.record)->this_); return;
    case Kind::Count: push(out, record_of<Kind::Count>(n).this_); return;
    case Kind::Not:
    case Kind::Neg: push(out, static_cast<const UnaryOp*>(n.record)->this_); return;
    case Kind::IsNull: push(out, record_of<Kind::IsNull>(n).this_); return;
    case Kind::Exists: push(out, record_of<Kind::Exists>(n).this_); return;
    case Kind::And:
    case Kind::Or:
    case Kind::Add:
    case Kind::Sub:
    case Kind::Mul:
    case Kind::Div:
    case Kind::Eq:
    case Kind::Neq:
    case Kind::Lt:
    case Kind::Lte:
    case Kind::Gt:
    case Kind::Gte: push_operands(out, *static_cast<const BinaryOp*>(n.record)); return;
    case Kind::Like:
    case Kind::ILike: push_operands(out, *static_cast<const LikeOp*>(n.record)); return;
    case Kind::Between: {
      const Between& b = record_of<Kind::Between>(n);
      push(out, b.this_);
      push(out, b.low);
      push(out, b.high);
      return;
    }
    case Kind::In: {
      const In& in = record_of<Kind::In>(n);
      push(out, in.this_);
      push_all(out, in.expressions);
      return;
    }
    case Kind::Case: {
      const Case& c = record_of<Kind::Case>(n);
      push(out, c.operand);
      for (const auto& [condition, result] : c.whens) {
        push(out, condition);
        push(out, result);
      }
      push(out, c.else_);
      return;
    }
    case Kind::Function: push_all(out, record_of<Kind::Function>(n).args); return;
    case Kind::AggregateFunction: push_all(out, record_of<Kind::AggregateFunction>(n).args); return;
    case Kind::From: push_all(out, record_of<Kind::From>(n).expressions); return;
    case Kind::GroupBy: push_all(out, record_of<Kind::GroupBy>(n).expressions); return;
    case Kind::Join: {
      const Join& j = record_of<Kind::Join>(n);
      push(out, j.this_);
      push(out, j.on);
      return;
    }
    case Kind::With:
      for (const Cte& cte : record_of<Kind::With>(n).ctes) out.push_back({Kind::Cte, &cte});
      return;
    case Kind::Insert: push(out, record_of<Kind::Insert>(n).query); return;
    case Kind::CreateTable: push(out, record_of<Kind::CreateTable>(n).as_select); return;
    case Kind::CreateView: push(out, record_of<Kind::CreateView>(n).query); return;
    default: return;
  }
}

// A GROUP BY strictly below the node (the node itself does not count).
bool group_by_below(const LevelNode& root) {
  bool found = false;
  bool at_root = true;
  preorder<LevelNode>(root, level_children, [&](const LevelNode& n) {
    // preorder visits the root first, so at_root is true for exactly one call. The flag is cleared
    // after the test, so that a root which is itself a GROUP BY is passed over while one nested
    // inside it counts.
    found = found || (!at_root && n.kind == Kind::GroupBy);
    at_root = false;
    return !found;
  });
  return found;
}

constexpr std::array<std::string_view, 22> kDateUnitWords{
    "DAY",         "YEAR",        "WEEK",         "DAYS",        "HOUR",       "YEARS",
    "MONTH",       "WEEKS",       "HOURS",        "MONTHS",      "MINUTE",     "SECOND",
    "QUARTER",     "MINUTES",     "SECONDS",      "QUARTERS",    "NANOSECOND", "MILLISECOND",
    "MICROSECOND", "NANOSECONDS", "MILLISECONDS", "MICROSECONDS"};

}  // namespace

bool is_date_unit_word(std::string_view text) {
  // The longest words in the table, MILLISECONDS and MICROSECONDS, have 12 letters, so longer text
  // is turned away before the upper-case copy is made. A longer word added to the table needs this
  // bound raised too.
  if (text.size() > 12) return false;
  const std::string upper = unicode_upper(text);
  return std::find(kDateUnitWords.begin(), kDateUnitWords.end(), upper) != kDateUnitWords.end();
}

bool deeper_than(const Expression& root, std::size_t limit) {
  // The root counts as level 1, so a root with one child is 2 levels deep: deeper than 1, but not
  // deeper than 2. The explicit stack lets the check itself run on trees too deep to recurse into.
  std::vector<std::pair<const Expression*, std::size_t>> stack{{&root, 1}};
  while (!stack.empty()) {
    auto [node, depth] = stack.back();
    stack.pop_back();
    // Returns at the first node past the limit, without visiting the rest of the tree.
    if (depth > limit) return true;
    for_each_child(const_cast<Expression&>(*node), [&](Expression& child) {
      if (child) stack.emplace_back(&child, depth + 1);
    });
  }
  return false;
}

std::string printable_sql(const Expression& e, tessoran::DialectType dialect) {
  // The depth is tested first because generate_sql recurses with the tree. A tree of exactly
  // kMaxWrittenDepth levels is still written; one more level gives an empty text.
  if (deeper_than(e, kMaxWrittenDepth)) return {};
  return tessoran::generate_sql(e, dialect);
}

std::vector<const Expression*> find_selects(const Expression& statement) {
  std::vector<const Expression*> selects;
  preorder_nodes(statement, select_children, [&](const Expression& e) {
    if (e.is(Kind::Select)) selects.push_back(&e);
    // Returning true after a match keeps the search going inside the SELECT, so nested queries are
    // listed after the one that holds them.
    return true;
  });
  return selects;
}

void walk_tree(const Expression& root, const std::function<void(const Expression&)>& action) {
  preorder_nodes(root, walk_children, [&](const Expression& e) {
    // action has no say in the walk: it returns nothing, so a rule cannot keep the walk out of a
    // subtree and must ignore nodes it does not want.
    action(e);
    return true;
  });
}

bool has_column_reference(const Expression& expression) {
  bool found = false;
  // Lists children through for_each_child for every kind, with none of the limits of the other
  // listings, so a column inside a subquery or a window is not missed for want of a case.
  auto payload_nodes = [](const Expression& e, Children& out) { add_payload_nodes(out, e); };
  preorder_nodes(expression, payload_nodes, [&](const Expression& e) {
    // Words such as DAY can stand as a unit argument and still arrive as a column node. In f(DAY,
    // x) the first argument is passed over and x makes the answer true; f(DAY, 1) has no column.
    found = found || (e.is(Kind::Column) && !is_date_unit_word(e.get<Kind::Column>().name.name));
    return !found;
  });
  return found;
}

std::vector<const Expression*> find_functions_on_columns(const Expression& condition) {
  std::vector<const Expression*> found;
  preorder_nodes(condition, condition_children, [&](const Expression& e) {
    // EXISTS tests a subquery for rows; it wraps no column of the condition.
    if (is_function_like(e.kind()) && !e.is(Kind::Exists) && has_column_reference(e)) {
      found.push_back(&e);
      // The outermost call stands for all that it wraps: ABS(LOWER(c)) gives one entry, the ABS,
      // while LOWER(a) = UPPER(b) gives two, left before right.
      return false;
    }
    return true;
  });
  return found;
}

// Take SELECT ... FROM (SELECT a FROM t GROUP BY a) x JOIN u ON ...: the statement's SELECT is the
// first level and holds no join. The next level holds the join beside the FROM item, and the GROUP
// BY lies below that item, so the join is returned. With the GROUP BY moved to the outer query, it
// would stand on the join's own level and the result would be nullptr.
const Join* join_after_aggregation(const Expression& statement) {
  std::vector<LevelNode> level{level_node(statement)};
  std::vector<LevelNode> next;
  while (!level.empty()) {
    // Points into level, which stays unchanged until the swap below. The returned pointer is the
    // record inside the tree, not the LevelNode, so it stays valid when the vectors go.
    const LevelNode* last_join = nullptr;
    for (const LevelNode& n : level) {
      if (n.kind == Kind::Join) last_join = &n;
    }
    if (last_join != nullptr) {
      // Every node of the level is asked, not just the joins, since the aggregated query may sit
      // in a FROM item, a CTE or the projection. The answer is final either way: joins on deeper
      // levels are not considered.
      const bool aggregated_below = std::any_of(
          level.begin(), level.end(), [](const LevelNode& n) { return group_by_below(n); });
      return aggregated_below ? &record_of<Kind::Join>(*last_join) : nullptr;
    }
    next.clear();
    for (const LevelNode& n : level) level_children(n, next);
    // The swap makes the gathered children the current level and keeps both buffers for reuse.
    // Once a level has no children, level becomes empty and the search ends without a join.
    level.swap(next);
  }
  return nullptr;
}

}  // namespace quenlith::tagging
