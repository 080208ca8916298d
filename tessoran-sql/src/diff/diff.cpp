/*
 * Compares two expression trees and lists the edits between them: nodes removed, inserted,
 * updated, moved or kept. Both trees are indexed into one DiffState, then leaves are matched
 * before inner nodes, since inner nodes are paired by their matched leaves, and moves are read off
 * the finished matching. Edits are first planned as node indexes and weighed, and nodes are cloned
 * only if the total fits the caller's limit.
 */
#include "tessoran/diff.h"

#include <limits>

#include "ast/clauses.h"
#include "ast/query.h"
#include "diff/diff_state.h"

namespace tessoran {
namespace {

using ast::Expression;
using ast::Kind;
using diff::DiffSide;
using diff::DiffState;
using diff::kNoNode;

// The index has to be built first: its size sets the length of the text cache and the partner
// list, which matching addresses by node index.
void index_side(DiffSide& side, const Expression& root) {
  diff::diff_index_tree(side.index, root);
  side.texts.resize(side.index.size());
  side.partner.assign(side.index.size(), kNoNode);
}

// Both nodes must be of the SetOp kind. UNION against UNION ALL counts as an update of the node
// itself.
template <class SetOp>
bool set_flags_differ(const Expression& s, const Expression& t) {
  const auto& a = s.as<SetOp>();
  const auto& b = t.as<SetOp>();
  return a.all != b.all || a.distinct != b.distinct;
}

// Matched nodes share their kind, so the source's kind decides what is compared.
bool is_update(DiffState& state, std::size_t s, std::size_t t) {
  const Expression& a = *state.source.index.nodes[s];
  const Expression& b = *state.target.index.nodes[t];
  switch (a.kind()) {
    case Kind::Literal:
    case Kind::Boolean:
    case Kind::Column:
    case Kind::Table:
    case Kind::Alias:
    case Kind::WindowFunction:
    case Kind::DataType:
    case Kind::Lambda:
      return state.source.text(s, state.dialect).text != state.target.text(t, state.dialect).text;
    case Kind::Union: return set_flags_differ<ast::Union>(a, b);
    case Kind::Intersect: return set_flags_differ<ast::Intersect>(a, b);
    case Kind::Except: return set_flags_differ<ast::Except>(a, b);
    case Kind::Ordered: {
      const auto& x = a.get<Kind::Ordered>();
      const auto& y = b.get<Kind::Ordered>();
      return x.desc != y.desc || x.nulls_first != y.nulls_first;
    }
    // Other kinds are never updates themselves; edits to their descendants are planned separately.
    default: return false;
  }
}

std::optional<std::vector<TreeEdit>> distill_changes(DiffState& state, const Expression& source,
                                                     const Expression& target, bool changes_only,
                                                     std::size_t max_edit_nodes) {
  index_side(state.source, source);
  index_side(state.target, target);
  diff::match_leaves(state);
  diff::match_inner_nodes(state);
  const std::vector<bool> moved = diff::find_moved(state);

  // The edits as (kind, source node, target node), weighed before any node is copied.
  struct Planned {
    TreeEdit::Kind kind;
    std::size_t source;
    std::size_t target;
  };
  std::vector<Planned> planned;
  std::size_t weight = 0;
  const diff::TreeIndex& src = state.source.index;
  const diff::TreeIndex& tgt = state.target.index;
  // A subtree is a run of consecutive indexes: node 3 with subtree_end 7 has 4 nodes. The absent
  // side weighs 0.
  auto subtree = [](const diff::TreeIndex& index, std::size_t i) {
    return i == kNoNode ? 0 : index.subtree_end[i] - i;
  };
  // Every edit clones its whole subtree, so nested edits count again: removing a chain of three
  // nodes weighs 3 + 2 + 1 = 6.
  auto plan = [&](TreeEdit::Kind kind, std::size_t s, std::size_t t) {
    planned.push_back({kind, s, t});
    weight += subtree(src, s) + subtree(tgt, t);
  };
  for (std::size_t s = 0; s < src.size(); ++s)
    if (!state.source.matched(s)) plan(TreeEdit::Kind::Remove, s, kNoNode);
  for (std::size_t t = 0; t < tgt.size(); ++t)
    if (!state.target.matched(t)) plan(TreeEdit::Kind::Insert, kNoNode, t);
  for (std::size_t s = 0; s < src.size(); ++s) {
    const std::size_t t = state.source.partner[s];
    if (t == kNoNode) continue;
    // Update is tested before Move, so a node that both changed and moved is reported once, as an
    // update.
    TreeEdit::Kind kind = is_update(state, s, t) ? TreeEdit::Kind::Update
                          : moved[s]             ? TreeEdit::Kind::Move
                                                 : TreeEdit::Kind::Keep;
    // Skipped before planning, so unreported nodes do not use up the limit.
    if (kind == TreeEdit::Kind::Keep && changes_only) continue;
    plan(kind, s, t);
  }
  // A total equal to the limit still passes. Beyond it there is no partial list.
  if (weight > max_edit_nodes) return std::nullopt;

  std::vector<TreeEdit> edits;
  edits.reserve(planned.size());
  for (const Planned& p : planned)
    edits.push_back({p.kind, p.source == kNoNode ? Expression() : src.nodes[p.source]->clone(),
                     p.target == kNoNode ? Expression() : tgt.nodes[p.target]->clone()});
  return edits;
}

}  // namespace

std::optional<std::vector<TreeEdit>> diff_trees_bounded(const Expression& source,
                                                        const Expression& target, bool changes_only,
                                                        const TreeDiffConfig& config,
                                                        std::size_t max_edit_nodes) {
  DiffState state;
  // t is the similarity two leaves must reach; f is the text similarity an inner pair needs when
  // it shares less than 0.8 of its leaves.
  state.f = config.f;
  state.t = config.t;
  state.dialect = config.dialect;
  return distill_changes(state, source, target, changes_only, max_edit_nodes);
}

std::vector<TreeEdit> diff_trees(const Expression& source, const Expression& target,
                                 bool changes_only, const TreeDiffConfig& config) {
  // The dereference holds because no weight can exceed the largest size_t, so the result is never
  // nullopt.
  return *diff_trees_bounded(source, target, changes_only, config,
                             std::numeric_limits<std::size_t>::max());
}

}  // namespace tessoran
