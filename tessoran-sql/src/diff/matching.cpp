// Leaf and inner-node matching. Each phase gathers every acceptable pair before it matches any,
// then takes the pairs best first: the higher score, and on equal scores the pair found later in
// the phase's gathering order (sources, then targets, ascending for leaves and descending for
// inner nodes). Every node is matched at most once.
#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "ast/clauses.h"
#include "ast/func2_a.h"
#include "diff/diff_state.h"
#include "generator/generator.h"

namespace tessoran::diff {
namespace {

using ast::Expression;
using ast::Kind;

std::string default_sql(const Expression& e) {
  Result<std::string> text = Generator::render(GeneratorConfig::default_(), e);
  return text ? std::move(*text) : std::string();
}

// What besides the kind two nodes must share to be matched.
std::string kind_detail(const Expression& e) {
  if (e.is(Kind::Anonymous)) return default_sql(e.get<Kind::Anonymous>().this_);
  if (e.is(Kind::Join)) return std::to_string(static_cast<int>(e.get<Kind::Join>().kind));
  return {};
}

// The leaves of one side that share a text, ascending; `taken` counts the last members that
// are already matched (targets are taken from the highest index down).
struct TextGroup {
  const TextProfile* profile = nullptr;
  std::vector<std::size_t> members;
  std::size_t taken = 0;
};

struct KindGroup {
  std::vector<TextGroup> source;
  std::vector<TextGroup> target;
  std::unordered_map<std::string_view, std::size_t> source_by_text;
  std::unordered_map<std::string_view, std::size_t> target_by_text;
};

void add_leaf(std::vector<TextGroup>& groups,
              std::unordered_map<std::string_view, std::size_t>& by_text,
              const TextProfile& profile, std::size_t leaf) {
  auto [it, fresh] = by_text.try_emplace(profile.text, groups.size());
  if (fresh) groups.push_back(TextGroup{&profile, {}, 0});
  groups[it->second].members.push_back(leaf);
}

// The highest unmatched target of a group, or kNoNode.
std::size_t highest_unmatched(TextGroup& group, const DiffSide& target) {
  while (group.taken < group.members.size() &&
         target.matched(group.members[group.members.size() - 1 - group.taken]))
    ++group.taken;
  return group.taken < group.members.size() ? group.members[group.members.size() - 1 - group.taken]
                                            : kNoNode;
}

}  // namespace

bool same_kind(const Expression& source, const Expression& target) {
  if (source.kind() != target.kind()) return false;
  if (source.is(Kind::Anonymous) || source.is(Kind::Join))
    return kind_detail(source) == kind_detail(target);
  return true;
}

const TextProfile& DiffSide::text(std::size_t i, std::optional<DialectType> dialect) {
  if (!texts[i]) texts[i] = text_profile(diff_node_sql(*index.nodes[i], dialect));
  return *texts[i];
}

namespace {

// The pairs of distinct texts of one kind group that reach the leaf threshold. Targets are
// visited in order of bigram count, and only within the count range where the similarity bound
// can reach the threshold (texts without bigrams are always visited: their rules differ).
struct TextPair {
  double score;
  std::uint32_t source_text;
  std::uint32_t target_text;
};

std::vector<TextPair> scored_text_pairs(const KindGroup& g, double threshold,
                                        const std::vector<bool>& source_alive,
                                        const std::vector<bool>& target_alive) {
  std::vector<std::uint32_t> order;
  for (std::uint32_t y = 0; y < g.target.size(); ++y)
    if (target_alive[y]) order.push_back(y);
  auto count = [&](std::uint32_t y) { return g.target[y].profile->bigrams.size(); };
  std::sort(order.begin(), order.end(), [&](auto a, auto b) { return count(a) < count(b); });
  const auto first_counted =
      std::partition_point(order.begin(), order.end(), [&](auto y) { return count(y) == 0; });

  std::vector<TextPair> pairs;
  auto consider = [&](std::uint32_t x, std::uint32_t y) {
    const TextProfile& a = *g.source[x].profile;
    const TextProfile& b = *g.target[y].profile;
    if (bigram_similarity_bound(a, b) < threshold) return;
    const double score = bigram_similarity(a, b);
    if (score >= threshold) pairs.push_back({score, x, y});
  };
  for (std::uint32_t x = 0; x < g.source.size(); ++x) {
    if (!source_alive[x]) continue;
    for (auto it = order.begin(); it != first_counted; ++it) consider(x, *it);
    const double na = static_cast<double>(g.source[x].profile->bigrams.size());
    auto from = first_counted;
    auto to = order.end();
    if (threshold > 0 && threshold <= 2 && na > 0) {
      // 2·min(na, nb) / (na + nb) ≥ threshold needs nb within [na·t/(2−t), na·(2−t)/t]; the
      // range is widened by one so that rounding never drops a pair the exact test keeps.
      const double low = na * threshold / (2 - threshold) - 1;
      const double high = na * (2 - threshold) / threshold + 1;
      from = std::partition_point(first_counted, order.end(),
                                  [&](auto y) { return static_cast<double>(count(y)) < low; });
      to = std::partition_point(from, order.end(),
                                [&](auto y) { return static_cast<double>(count(y)) <= high; });
    }
    for (auto it = from; it != to; ++it) consider(x, *it);
  }
  return pairs;
}

// The pairs of texts that score exactly 1.0: equal texts under 2 bytes, and longer texts with
// equal bigram multisets.
std::vector<TextPair> identical_text_pairs(const KindGroup& g) {
  auto key = [](const TextProfile& p) {
    if (p.text.size() < 2) return "s" + p.text;
    std::string k = "b";
    k.append(reinterpret_cast<const char*>(p.bigrams.data()),
             p.bigrams.size() * sizeof(std::uint64_t));
    return k;
  };
  std::unordered_map<std::string, std::vector<std::uint32_t>> targets_by_key;
  for (std::uint32_t y = 0; y < g.target.size(); ++y)
    targets_by_key[key(*g.target[y].profile)].push_back(y);
  std::vector<TextPair> pairs;
  for (std::uint32_t x = 0; x < g.source.size(); ++x)
    if (auto found = targets_by_key.find(key(*g.source[x].profile)); found != targets_by_key.end())
      for (std::uint32_t y : found->second) pairs.push_back({1.0, x, y});
  return pairs;
}

// Takes the pairs of one group best first: by descending score, and within a score level by
// descending source leaf, each source taking its highest unmatched target of that level. That
// is the order of the pairs of leaves themselves (the later found first on equal scores).
void take_best_first(DiffState& state, KindGroup& g, std::vector<TextPair>& pairs) {
  std::sort(pairs.begin(), pairs.end(), [](const TextPair& a, const TextPair& b) {
    return a.score != b.score ? a.score > b.score : a.source_text < b.source_text;
  });
  struct LevelSource {
    std::size_t leaf;
    std::size_t first_pair;  // the source text's pairs of this level are consecutive
    std::size_t end_pair;
  };
  std::vector<LevelSource> sources;
  for (std::size_t level = 0; level < pairs.size();) {
    std::size_t end = level;
    while (end < pairs.size() && pairs[end].score == pairs[level].score) ++end;
    sources.clear();
    for (std::size_t run = level; run < end;) {
      std::size_t run_end = run;
      while (run_end < end && pairs[run_end].source_text == pairs[run].source_text) ++run_end;
      for (std::size_t s : g.source[pairs[run].source_text].members)
        sources.push_back({s, run, run_end});
      run = run_end;
    }
    std::sort(sources.begin(), sources.end(),
              [](const LevelSource& a, const LevelSource& b) { return a.leaf > b.leaf; });
    for (const LevelSource& s : sources) {
      if (state.source.matched(s.leaf)) continue;
      std::size_t best = kNoNode;
      for (std::size_t p = s.first_pair; p < s.end_pair; ++p) {
        const std::size_t candidate =
            highest_unmatched(g.target[pairs[p].target_text], state.target);
        if (candidate != kNoNode && (best == kNoNode || candidate > best)) best = candidate;
      }
      if (best != kNoNode) state.match(s.leaf, best);
    }
    level = end;
  }
}

}  // namespace

// Leaves with equal texts score alike against every other leaf, so scores are computed once per
// pair of distinct texts of one kind; leaves of different kinds never compete, so each kind
// group is matched on its own. The top score level (identical texts, found by lookup) is taken
// first; after it, only texts with unmatched leaves on both sides are scored, which is what
// keeps diffs of similar trees close to linear.
void match_leaves(DiffState& state) {
  std::map<std::pair<Kind, std::string>, KindGroup> groups;
  for (std::size_t s : diff_collect_leaves(state.source.index)) {
    const Expression& e = *state.source.index.nodes[s];
    KindGroup& g = groups[{e.kind(), kind_detail(e)}];
    add_leaf(g.source, g.source_by_text, state.source.text(s, state.dialect), s);
  }
  for (std::size_t t : diff_collect_leaves(state.target.index)) {
    const Expression& e = *state.target.index.nodes[t];
    auto found = groups.find({e.kind(), kind_detail(e)});
    if (found == groups.end()) continue;  // no source leaf of its kind
    KindGroup& g = found->second;
    add_leaf(g.target, g.target_by_text, state.target.text(t, state.dialect), t);
  }

  for (auto& [key, g] : groups) {
    if (g.target.empty()) continue;
    if (state.t <= 1.0) {
      std::vector<TextPair> identical = identical_text_pairs(g);
      take_best_first(state, g, identical);
    }
    std::vector<bool> source_alive(g.source.size());
    std::vector<bool> target_alive(g.target.size());
    for (std::size_t x = 0; x < g.source.size(); ++x)
      for (std::size_t s : g.source[x].members)
        source_alive[x] = source_alive[x] || !state.source.matched(s);
    for (std::size_t y = 0; y < g.target.size(); ++y)
      target_alive[y] = highest_unmatched(g.target[y], state.target) != kNoNode;
    std::vector<TextPair> pairs = scored_text_pairs(g, state.t, source_alive, target_alive);
    take_best_first(state, g, pairs);
  }
}

namespace {

// The pairs whose leaf share is 1.0: every leaf of s is matched into t, and t has no other leaf.
// They are taken before all others, so they are matched here directly, in the order the queue
// would give them (sources ascending, each taking its lowest free target). A target's leaves are
// a run of consecutive leaves in pre-order, so a source qualifies when its leaves' partners form
// such a run; the targets with that run are found by its first leaf and length. Comparing a tree
// with itself or a near copy matches almost every inner node here, in linear time.
void match_whole_subtrees(DiffState& state) {
  const TreeIndex& src = state.source.index;
  const TreeIndex& tgt = state.target.index;
  std::vector<std::size_t> rank(tgt.size(), kNoNode);  // of each target leaf among the leaves
  std::vector<std::size_t> first_rank(tgt.size(), kNoNode);
  for (std::size_t t = 0, next = 0; t < tgt.size(); ++t)
    if (tgt.is_leaf(t)) rank[t] = next++;
  for (std::size_t t = tgt.size(); t-- > 0;) {
    if (tgt.is_leaf(t)) first_rank[t] = rank[t];
    if (const std::size_t up = tgt.parents[t]; up != kNoNode)
      first_rank[up] = std::min(first_rank[up], first_rank[t]);
  }
  // Targets ascending; `taken` skips the matched ones at the front.
  struct Run {
    std::vector<std::size_t> targets;
    std::size_t taken = 0;
  };
  std::map<std::pair<std::size_t, std::size_t>, Run> targets_by_run;
  for (std::size_t t = 0; t < tgt.size(); ++t)
    if (!tgt.is_leaf(t)) targets_by_run[{first_rank[t], tgt.leaf_count[t]}].targets.push_back(t);

  // Per source node: how many of its leaves are matched, and the lowest and highest rank of
  // their partners.
  std::vector<std::size_t> matched(src.size(), 0), low(src.size(), kNoNode), high(src.size(), 0);
  for (std::size_t s = src.size(); s-- > 0;) {
    if (src.is_leaf(s) && state.source.matched(s)) {
      matched[s] = 1;
      low[s] = high[s] = rank[state.source.partner[s]];
    }
    if (const std::size_t up = src.parents[s]; up != kNoNode && matched[s] > 0) {
      matched[up] += matched[s];
      low[up] = std::min(low[up], low[s]);
      high[up] = std::max(high[up], high[s]);
    }
  }
  for (std::size_t s = 0; s < src.size(); ++s) {
    const std::size_t count = src.leaf_count[s];
    if (src.is_leaf(s) || matched[s] != count || high[s] - low[s] + 1 != count) continue;
    const auto found = targets_by_run.find({low[s], count});
    if (found == targets_by_run.end()) continue;
    Run& run = found->second;
    while (run.taken < run.targets.size() && state.target.matched(run.targets[run.taken]))
      ++run.taken;
    for (std::size_t i = run.taken; i < run.targets.size(); ++i) {
      const std::size_t t = run.targets[i];
      if (state.target.matched(t) || !same_kind(*src.nodes[s], *tgt.nodes[t])) continue;
      state.match(s, t);
      break;
    }
  }
}

// The highest ancestor of a node whose leaf count stays within a bound, in logarithmic time:
// leaf counts only grow upwards, and skew-binary jump pointers over the parent links (linear to
// build) skip ahead.
class AncestorSearch {
 public:
  explicit AncestorSearch(const TreeIndex& index) : index_(index), jump_(index.size(), 0) {
    std::vector<std::size_t> depth(index.size(), 0);
    for (std::size_t v = 0; v < index.size(); ++v) {
      const std::size_t p = index.parents[v];
      if (p == kNoNode) {
        jump_[v] = v;
        continue;
      }
      depth[v] = depth[p] + 1;
      const std::size_t j = jump_[p];
      jump_[v] = depth[p] - depth[j] == depth[j] - depth[jump_[j]] ? jump_[j] : p;
    }
  }

  // The highest node at or above `from` (which must be within the bound) with at most `leaves`
  // leaves.
  std::size_t highest_within(std::size_t from, std::size_t leaves) const {
    std::size_t v = from;
    for (;;) {
      const std::size_t up = index_.parents[v];
      if (up == kNoNode || index_.leaf_count[up] > leaves) return v;
      v = index_.leaf_count[jump_[v]] <= leaves ? jump_[v] : up;
    }
  }

 private:
  const TreeIndex& index_;
  std::vector<std::size_t> jump_;
};

// The rank among the leaves of each node's first leaf: a node's leaves are the ranks
// [first, first + leaf_count).
std::vector<std::size_t> first_leaf_ranks(const TreeIndex& index) {
  std::vector<std::size_t> first(index.size());
  for (std::size_t v = 0, next = 0; v < index.size(); ++v) {
    first[v] = next;
    if (index.is_leaf(v)) ++next;
  }
  return first;
}

// For each pair (s, t): how many leaves of s are matched to leaves of t. Each matched leaf pair
// is a point (source rank, target rank) and each question a rectangle, answered offline in one
// sweep over the source ranks with a Fenwick tree over the target ranks.
std::vector<std::size_t> shared_leaf_counts(
    const DiffState& state, const std::vector<std::pair<std::size_t, std::size_t>>& pairs) {
  const TreeIndex& src = state.source.index;
  const TreeIndex& tgt = state.target.index;
  const std::vector<std::size_t> src_first = first_leaf_ranks(src);
  const std::vector<std::size_t> tgt_first = first_leaf_ranks(tgt);
  std::vector<std::pair<std::size_t, std::size_t>> points;  // ascending source rank
  for (std::size_t l = 0; l < src.size(); ++l)
    if (src.is_leaf(l) && state.source.matched(l))
      points.emplace_back(src_first[l], tgt_first[state.source.partner[l]]);
  struct Edge {
    std::size_t x;  // count the points below this source rank
    std::size_t pair;
    bool add;
  };
  std::vector<Edge> edges;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const std::size_t s = pairs[i].first;
    edges.push_back({src_first[s], i, false});
    edges.push_back({src_first[s] + src.leaf_count[s], i, true});
  }
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.x < b.x; });
  std::vector<std::size_t> fenwick(tgt.size() + 1, 0);
  auto below = [&](std::size_t y) {  // points added so far with a target rank under y
    std::size_t n = 0;
    for (; y > 0; y -= y & (~y + 1)) n += fenwick[y];
    return n;
  };
  std::vector<std::size_t> counts(pairs.size(), 0);
  std::size_t next = 0;
  for (const Edge& e : edges) {
    for (; next < points.size() && points[next].first < e.x; ++next)
      for (std::size_t y = points[next].second + 1; y < fenwick.size(); y += y & (~y + 1))
        ++fenwick[y];
    const std::size_t t = pairs[e.pair].second;
    const std::size_t inside = below(tgt_first[t] + tgt.leaf_count[t]) - below(tgt_first[t]);
    if (e.add)
      counts[e.pair] += inside;
    else
      counts[e.pair] -= inside;
  }
  return counts;
}

// How many leaves at or below each node are matched.
std::vector<std::size_t> matched_leaf_counts(const DiffSide& side) {
  const TreeIndex& index = side.index;
  std::vector<std::size_t> matched(index.size(), 0);
  for (std::size_t v = index.size(); v-- > 0;) {
    if (index.is_leaf(v) && side.matched(v)) matched[v] = 1;
    if (const std::size_t up = index.parents[v]; up != kNoNode) matched[up] += matched[v];
  }
  return matched;
}

// Pairs each other's strictly best partners whose share needs no text test. For a source s and
// a target t with L leaves each, c of s's leaves matched into t, m_s of s's and m_t of t's
// leaves matched at all:
// - a target inside t holds at most c of s's partners and at most L leaves: a share of c / L at
//   the most, and after t in the order on equal shares; a target beside t holds the other
//   m_s - c at the most, a share below c / L when m_s < 2c; an ancestor of t holds at most m_s
//   with more leaves than t's parent has, a share below c / L when m_s / |parent of t| < c / L;
// - the same for the other sources of t.
// When every condition holds, no candidate of s or of t comes before (s, t) in the best-first
// order, which therefore matches them: pairing them here leaves the queue what it would have
// decided. On a near copy of a deep chain that differs at its innermost term every level is such
// a pair, where gathering the candidates of each level would cost time quadratic in the depth.
void match_mutual_best(DiffState& state) {
  const TreeIndex& src = state.source.index;
  const TreeIndex& tgt = state.target.index;
  const std::vector<std::size_t> src_matched = matched_leaf_counts(state.source);
  const std::vector<std::size_t> tgt_matched = matched_leaf_counts(state.target);
  // The target proposed for s: above its first or last matched leaf's partner, the highest
  // node with no more leaves than s.
  const AncestorSearch search(tgt);
  std::vector<std::size_t> low(src.size(), kNoNode), high(src.size(), kNoNode);
  for (std::size_t v = src.size(); v-- > 0;) {
    if (src.is_leaf(v) && state.source.matched(v)) low[v] = high[v] = v;
    const std::size_t up = src.parents[v];
    if (up == kNoNode || low[v] == kNoNode) continue;
    if (low[up] == kNoNode) {
      low[up] = low[v];
      high[up] = high[v];
    } else {
      low[up] = std::min(low[up], low[v]);
      high[up] = std::max(high[up], high[v]);
    }
  }
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  for (std::size_t s = 0; s < src.size(); ++s) {
    if (src.is_leaf(s) || state.source.matched(s) || low[s] == kNoNode) continue;
    const std::size_t leaves = src.leaf_count[s];
    for (std::size_t leaf : {low[s], high[s]}) {
      const std::size_t t = search.highest_within(state.source.partner[leaf], leaves);
      if (!tgt.is_leaf(t) && tgt.leaf_count[t] == leaves && !state.target.matched(t) &&
          (pairs.empty() || pairs.back() != std::pair{s, t}))
        pairs.emplace_back(s, t);
    }
  }
  const std::vector<std::size_t> shared = shared_leaf_counts(state, pairs);
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const auto [s, t] = pairs[i];
    const std::size_t c = shared[i];
    const std::size_t leaves = src.leaf_count[s];
    const auto beats_ancestors = [&](std::size_t matched, const TreeIndex& index,
                                     std::size_t node) {
      const std::size_t up = index.parents[node];
      return up == kNoNode || matched * leaves < c * index.leaf_count[up];
    };
    if (state.source.matched(s) || state.target.matched(t) || 5 * c < 4 * leaves ||
        src_matched[s] >= 2 * c || tgt_matched[t] >= 2 * c ||
        !beats_ancestors(src_matched[s], tgt, t) || !beats_ancestors(tgt_matched[t], src, s) ||
        !same_kind(*src.nodes[s], *tgt.nodes[t]))
      continue;
    state.match(s, t);
  }
}

}  // namespace

void match_inner_nodes(DiffState& state) {
  const TreeIndex& src = state.source.index;
  const TreeIndex& tgt = state.target.index;
  match_whole_subtrees(state);
  match_mutual_best(state);

  // With a positive leaf threshold a pair without any leaf matched across has a share of 0 and
  // can never be accepted, so only the targets above the partners of a source's leaves count.
  std::vector<std::size_t> all_inner_targets;
  if (!(state.t > 0))
    for (std::size_t t = tgt.size(); t-- > 0;)
      if (!tgt.is_leaf(t)) all_inner_targets.push_back(t);

  // A pair below the share that accepts it outright also needs similar texts. That test is left
  // until the pair's turn comes and both nodes are still free: most such pairs never get there
  // (in deep trees they are the many ancestors of a node's partner), and rendering and comparing
  // their texts would cost time cubic in the depth.
  struct Candidate {
    double share;
    std::size_t source;
    std::size_t target;
    bool needs_similar_text;
  };
  const double min_share = std::min(0.4, state.t);
  std::vector<Candidate> candidates;
  std::vector<bool> is_touched(tgt.size(), false);
  std::vector<std::size_t> touched;
  std::vector<std::size_t> partners;  // targets matched to the source's leaves, ascending
  // A node's descendants follow it in pre-order, so the matched leaves below a node are a range
  // of this list: a node with none below it costs a lookup, not a walk of its subtree.
  std::vector<std::size_t> matched_leaves;
  for (std::size_t s = 0; s < src.size(); ++s)
    if (src.is_leaf(s) && state.source.matched(s)) matched_leaves.push_back(s);
  for (std::size_t s = src.size(); s-- > 0;) {
    if (src.is_leaf(s) || state.source.matched(s)) continue;
    touched.clear();
    partners.clear();
    const auto below = std::upper_bound(matched_leaves.begin(), matched_leaves.end(), s);
    const auto end = std::lower_bound(below, matched_leaves.end(), src.subtree_end[s]);
    for (auto leaf = below; leaf != end; ++leaf) {
      const std::size_t partner = state.source.partner[*leaf];
      partners.push_back(partner);
      // Ancestors above a touched node are touched already. Leaf counts grow upwards, and the
      // share can never exceed |Ls| / |Lt|, so the walk stops where that falls below every
      // threshold.
      for (std::size_t up = tgt.parents[partner]; up != kNoNode && !is_touched[up];
           up = tgt.parents[up]) {
        if (static_cast<double>(src.leaf_count[s]) / static_cast<double>(tgt.leaf_count[up]) <
            min_share)
          break;
        is_touched[up] = true;
        touched.push_back(up);
      }
    }
    std::sort(partners.begin(), partners.end());
    std::sort(touched.begin(), touched.end(), std::greater<>());
    const std::vector<std::size_t>& targets = state.t > 0 ? touched : all_inner_targets;
    for (std::size_t t : targets) {
      if (state.target.matched(t) || !same_kind(*src.nodes[s], *tgt.nodes[t])) continue;
      const std::size_t larger = std::max(src.leaf_count[s], tgt.leaf_count[t]);
      const std::size_t smaller = std::min(src.leaf_count[s], tgt.leaf_count[t]);
      if (larger == 0) continue;
      // The target's descendants are the indexes (t, subtree_end[t]).
      const auto common = std::lower_bound(partners.begin(), partners.end(), tgt.subtree_end[t]) -
                          std::upper_bound(partners.begin(), partners.end(), t);
      const double share = static_cast<double>(common) / static_cast<double>(larger);
      if (share >= 0.8)
        candidates.push_back({share, s, t, false});
      else if (share >= (smaller < 5 ? 0.4 : state.t))
        candidates.push_back({share, s, t, true});
    }
    for (std::size_t t : touched) is_touched[t] = false;
  }

  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (a.share != b.share) return a.share > b.share;
    if (a.source != b.source) return a.source < b.source;
    return a.target < b.target;
  });
  auto similar_texts = [&](std::size_t s, std::size_t t) {
    const TextProfile& a = state.source.text(s, state.dialect);
    const TextProfile& b = state.target.text(t, state.dialect);
    return bigram_similarity_bound(a, b) >= state.f && bigram_similarity(a, b) >= state.f;
  };
  for (const Candidate& c : candidates)
    if (!state.source.matched(c.source) && !state.target.matched(c.target) &&
        (!c.needs_similar_text || similar_texts(c.source, c.target)))
      state.match(c.source, c.target);
}

}  // namespace tessoran::diff
