/*
 * Flattens an expression tree into the numbered lists of a TreeIndex and scores how alike two
 * texts are. diff_index_tree takes a node off its stack, records it and has ChildLister name the
 * children to push next; a second pass from the back then settles the ranges and leaf counts. Both
 * share one list of children, cleared before each node, while copies of clauses go into the index
 * itself because its node pointers refer to them. For the scores, a text is first turned into a
 * profile with sorted bigrams, which the similarity and its cheaper bound both read.
 */
#include "diff/tree_index.h"

#include <algorithm>
#include <utility>

#include "ast/func1.h"
#include "ast/func2_a.h"
#include "ast/query.h"
#include "ast/utf8.h"
#include "ast/walk.h"
#include "generator/generator.h"

namespace tessoran::diff {
namespace {

using ast::Expression;
using ast::Kind;

// Collects the children the diff visits below one node, in order. Clause records get a node of
// their kind that holds a copy of them, owned by the index.
class ChildLister {
 public:
  ChildLister(std::vector<const Expression*>& out, std::deque<Expression>& wrappers)
      : out_(out), wrappers_(wrappers) {}

  // Appends the children of e to out_ without clearing it, so the caller empties the list first.
  // The order of the add calls is the sibling order, and through it the pre-order numbering. A
  // kind that returns without adding anything becomes a leaf, whatever its record holds.
  void list(const Expression& e) {
    switch (e.kind()) {
      case Kind::Literal:
      case Kind::Boolean:
      case Kind::Null:
      case Kind::Column:
      case Kind::Table:
      case Kind::Star:
      case Kind::DataType:
      case Kind::CurrentDate:
      case Kind::CurrentTime:
      case Kind::CurrentTimestamp: return;
      case Kind::Select: return select(e.get<Kind::Select>());
      case Kind::Union: return set_operation(e.get<Kind::Union>());
      case Kind::Intersect: return set_operation(e.get<Kind::Intersect>());
      case Kind::Except: return set_operation(e.get<Kind::Except>());
      case Kind::Subquery: return add(e.get<Kind::Subquery>().this_);
      case Kind::Alias: return add(e.get<Kind::Alias>().this_);
      case Kind::Cast: return add(e.get<Kind::Cast>().this_);
      case Kind::Paren: return add(e.get<Kind::Paren>().this_);
      // Each condition is followed by its own result: CASE x WHEN 1 THEN 2 ELSE 3 END lists x, 1,
      // 2, 3.
      case Kind::Case: {
        const auto& c = e.get<Kind::Case>();
        add(c.operand);
        for (const auto& [condition, result] : c.whens) {
          add(condition);
          add(result);
        }
        return add(c.else_);
      }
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
        const auto& op = e.as<ast::BinaryOp>();
        add(op.left);
        return add(op.right);
      }
      case Kind::Like:
      case Kind::ILike: {
        const auto& op = e.as<ast::LikeOp>();
        add(op.left);
        return add(op.right);
      }
      case Kind::Not:
      case Kind::Neg:
      case Kind::BitwiseNot: return add(e.as<ast::UnaryOp>().this_);
      case Kind::IsNull: return add(e.get<Kind::IsNull>().this_);
      case Kind::Exists: return add(e.get<Kind::Exists>().this_);
      case Kind::Ordered: return add(e.get<Kind::Ordered>().this_);
      case Kind::In: {
        const auto& in = e.get<Kind::In>();
        add(in.this_);
        add_all(in.expressions);
        return add(in.query);
      }
      case Kind::Between: {
        const auto& b = e.get<Kind::Between>();
        add(b.this_);
        add(b.low);
        return add(b.high);
      }
      case Kind::Function: return add_all(e.get<Kind::Function>().args);
      case Kind::AggregateFunction: return add_all(e.get<Kind::AggregateFunction>().args);
      case Kind::WindowFunction: return add(e.get<Kind::WindowFunction>().this_);
      case Kind::Join: {
        const auto& j = e.get<Kind::Join>();
        add(j.this_);
        return add(j.on);
      }
      case Kind::Cte: return add(e.get<Kind::Cte>().this_);
      case Kind::Array: return add_all(e.get<Kind::Array>().expressions);
      case Kind::Tuple: return add_all(e.get<Kind::Tuple>().expressions);
      case Kind::Coalesce: return add_all(e.get<Kind::Coalesce>().expressions);
      case Kind::Anonymous: return add_all(e.get<Kind::Anonymous>().expressions);
      case Kind::Lambda: return add(e.get<Kind::Lambda>().body);
      // A kind without a case of its own takes its children, and their order, from the general
      // walk; add still filters them.
      default:
        for (const Expression* child : ast::child_nodes(e)) add(*child);
        return;
    }
  }

 private:
  // Every child passes this filter, so the loop in diff_index_tree needs no check for empty
  // handles or identifiers. The address is kept, so e must be a node of the tree or a stored
  // wrapper, not a temporary.
  void add(const Expression& e) {
    if (e && !e.is(Kind::Identifier)) out_.push_back(&e);
  }
  void add(const ast::OptExpr& e) {
    if (e) add(*e);
  }
  void add_all(const std::vector<Expression>& list) {
    for (const Expression& e : list) add(e);
  }
  // The copy is stored before its address is taken. A deque does not move its elements when it
  // grows at the end, so earlier pointers in the index stay valid; a vector could reallocate and
  // leave them dangling.
  template <Kind K, class R>
  void add_wrapped(const R& record) {
    add(wrappers_.emplace_back(Expression::make<K>(R(record))));
  }

  // Clauses are listed in a fixed order and absent ones add nothing: WITH c AS (...) SELECT a FROM
  // t JOIN u ON p WHERE q gives the CTE node, a, t, the join node, q. The condition p is not a
  // child here but appears below the join node.
  void select(const ast::Select& s) {
    if (s.with)
      for (const ast::Cte& cte : s.with->ctes) add_wrapped<Kind::Cte>(cte);
    add_all(s.expressions);
    if (s.from) add_all(s.from->expressions);
    for (const ast::Join& join : s.joins) add_wrapped<Kind::Join>(join);
    if (s.where_clause) add(s.where_clause->this_);
    if (s.group_by) add_all(s.group_by->expressions);
    if (s.having) add(s.having->this_);
    if (s.order_by)
      for (const ast::Ordered& key : s.order_by->expressions) add_wrapped<Kind::Ordered>(key);
    if (s.limit) add(s.limit->this_);
    if (s.offset) add(s.offset->this_);
  }

  template <class SetOp>
  void set_operation(const SetOp& op) {
    add(op.left);
    add(op.right);
  }

  std::vector<const Expression*>& out_;
  std::deque<Expression>& wrappers_;
};

}  // namespace

void diff_index_tree(TreeIndex& index, const Expression& node, std::size_t parent) {
  if (!node || node.is(Kind::Identifier)) return;
  // The index may already hold nodes, so the backward pass stops at the first one added by this
  // call.
  const std::size_t first = index.size();
  // Pre-order with an explicit stack: children are pushed last first, so they come out in order.
  std::vector<std::pair<const Expression*, std::size_t>> stack{{&node, parent}};
  std::vector<const Expression*> kids;
  ChildLister lister(kids, index.wrappers);
  while (!stack.empty()) {
    // The entry is copied out because pop_back destroys it and the pushes below reuse its place.
    auto [e, up] = stack.back();
    stack.pop_back();
    const std::size_t i = index.size();
    index.nodes.push_back(e);
    index.parents.push_back(up);
    index.children.emplace_back();
    index.subtree_end.push_back(i + 1);
    index.leaf_count.push_back(0);
    // The parent was numbered before its children were pushed, so its list already exists.
    // Children are popped in visiting order, which keeps that list ascending.
    if (up != kNoNode) index.children[up].push_back(i);
    kids.clear();
    lister.list(*e);
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.emplace_back(*it, i);
  }
  // Descendants follow their node, so one backward pass sums up ranges and leaf counts.
  for (std::size_t i = index.size(); i-- > first;) {
    // For a root 0 with a leaf 1 and an inner node 2 over leaves 3 and 4, node 2 gets end 5 and
    // count 2 before it is added to the root, which ends with 5 and 3.
    if (index.children[i].empty()) index.leaf_count[i] = 1;
    const std::size_t up = index.parents[i];
    // A parent from before this call has the new child in its list, but its range and leaf count
    // are left as they were.
    if (up != kNoNode && up >= first) {
      index.subtree_end[up] = std::max(index.subtree_end[up], index.subtree_end[i]);
      index.leaf_count[up] += index.leaf_count[i];
    }
  }
}

std::vector<std::size_t> diff_collect_leaves(const TreeIndex& index) {
  std::vector<std::size_t> leaves;
  for (std::size_t i = 0; i < index.size(); ++i)
    if (index.children[i].empty()) leaves.push_back(i);
  return leaves;
}

// Needs only the child lists, and gives start itself when it has no children. The last child is
// popped first, so the leaves come out from last to first: 4, 3, 1 for a root 0 with children 1
// and 2, where 2 holds 3 and 4.
std::vector<std::size_t> diff_collect_subtree_leaves(
    const std::vector<std::vector<std::size_t>>& children, std::size_t start) {
  std::vector<std::size_t> leaves;
  std::vector<std::size_t> stack{start};
  while (!stack.empty()) {
    const std::size_t i = stack.back();
    stack.pop_back();
    if (children[i].empty())
      leaves.push_back(i);
    else
      stack.insert(stack.end(), children[i].begin(), children[i].end());
  }
  return leaves;
}

std::string diff_node_sql(const Expression& node, std::optional<DialectType> dialect) {
  GeneratorConfig config = GeneratorConfig::default_();
  config.dialect = dialect;
  Result<std::string> text = Generator::render(config, node);
  // The error is dropped, so a caller cannot tell a failed rendering from an empty one.
  return text ? std::move(*text) : std::string();
}

std::vector<std::uint64_t> char_bigrams(std::string_view text) {
  std::vector<std::uint64_t> pairs;
  pairs.reserve(text.size());
  char32_t previous = 0;
  // A separate flag is needed because character 0 can occur in the text, so previous == 0 does not
  // mean that nothing was read.
  bool have_previous = false;
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    if (c >= 0x80) {
      length = ast::decode_utf8(text, i, c);
      if (length == 0) {  // a stray byte counts as one replacement character
        c = U'\uFFFD';
        length = 1;
      }
    }
    i += length;
    // The first character fills the high 32 bits and the second the low ones, so "ab" and "ba" get
    // different codes. A text of n characters gives n - 1 pairs.
    if (have_previous) pairs.push_back((std::uint64_t{previous} << 32) | c);
    previous = c;
    have_previous = true;
  }
  // The merge in bigram_similarity relies on this order; repeated pairs are kept, since it counts
  // them.
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

TextProfile text_profile(std::string text) {
  // The text is moved into the profile first, so the bigrams must be read from profile.text and
  // not from the parameter.
  TextProfile profile{std::move(text), {}};
  if (profile.text.size() >= 2) profile.bigrams = char_bigrams(profile.text);
  return profile;
}

double bigram_similarity(const TextProfile& a, const TextProfile& b) {
  if (a.text.size() < 2 || b.text.size() < 2) return a.text == b.text ? 1.0 : 0.0;
  const std::size_t total = a.bigrams.size() + b.bigrams.size();
  if (total == 0) return 1.0;
  // Both lists are sorted, so one merge counts min(count in a, count in b) for every pair.
  std::size_t overlap = 0;
  auto x = a.bigrams.begin();
  auto y = b.bigrams.begin();
  while (x != a.bigrams.end() && y != b.bigrams.end()) {
    // The smaller code cannot turn up later in the other sorted list, so it is passed over
    // unmatched.
    if (*x < *y) {
      ++x;
    } else if (*y < *x) {
      ++y;
    } else {
      // Both sides advance, so each occurrence is matched once: "aaa" holds the pair aa twice and
      // "aa" once, which gives overlap 1, total 3 and a score of 2/3.
      ++overlap;
      ++x;
      ++y;
    }
  }
  return 2.0 * static_cast<double>(overlap) / static_cast<double>(total);
}

// Builds and sorts both profiles on every call; to compare one text many times, keep its profile
// and use the other overload.
double bigram_similarity(std::string_view a, std::string_view b) {
  return bigram_similarity(text_profile(std::string(a)), text_profile(std::string(b)));
}

double bigram_similarity_bound(const TextProfile& a, const TextProfile& b) {
  const std::size_t total = a.bigrams.size() + b.bigrams.size();
  // Short texts are compared by equality and may score 1.0, so no lower bound holds for them.
  if (a.text.size() < 2 || b.text.size() < 2 || total == 0) return 1.0;
  // The overlap cannot exceed the shorter list: with 3 and 5 bigrams the score is at most 2 * 3 /
  // 8 = 0.75. No merge is needed to learn this.
  const std::size_t smaller = std::min(a.bigrams.size(), b.bigrams.size());
  return 2.0 * static_cast<double>(smaller) / static_cast<double>(total);
}

}  // namespace tessoran::diff
