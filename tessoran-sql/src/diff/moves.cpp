// Move detection: for every matched pair of inner nodes, the matched children of the source node
// whose partners fall outside the longest common subsequence of the two child orders moved.
#include <algorithm>
#include <cstdint>

#include "diff/diff_state.h"

namespace tessoran::diff {
namespace {

// Tables past this many cells are not filled; see common_subsequence.
constexpr std::size_t kMaxTableCells = std::size_t{1} << 22;

using Ids = std::vector<std::size_t>;

// Marks kept[i] for the elements of a[from, to) on a longest common subsequence with b[bf, bt),
// walking the length table back from the end: a match is taken, otherwise the step goes up when
// the cell above is strictly greater, left otherwise.
void table_walk(const Ids& a, std::size_t from, std::size_t to, const Ids& b, std::size_t bf,
                std::size_t bt, std::vector<bool>& kept) {
  const std::size_t n = to - from;
  const std::size_t m = bt - bf;
  std::vector<std::uint32_t> d((n + 1) * (m + 1), 0);
  auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t& { return d[i * (m + 1) + j]; };
  for (std::size_t i = 1; i <= n; ++i)
    for (std::size_t j = 1; j <= m; ++j)
      at(i, j) = a[from + i - 1] == b[bf + j - 1] ? at(i - 1, j - 1) + 1
                                                  : std::max(at(i - 1, j), at(i, j - 1));
  for (std::size_t i = n, j = m; i > 0 && j > 0;) {
    if (a[from + i - 1] == b[bf + j - 1]) {
      kept[from + i - 1] = true;
      --i;
      --j;
    } else if (at(i - 1, j) > at(i, j - 1)) {
      --i;
    } else {
      --j;
    }
  }
}

// The same for orders too long for a table: the elements are distinct on each side, so a longest
// increasing run of the b-positions of a's elements is a longest common subsequence (ties may be
// broken differently from the table walk).
void increasing_run(const Ids& a, std::size_t from, std::size_t to, const Ids& b, std::size_t bf,
                    std::size_t bt, std::vector<bool>& kept) {
  std::vector<std::pair<std::size_t, std::size_t>> positions;  // (position in b, position in a)
  {
    std::vector<std::pair<std::size_t, std::size_t>> b_sorted;
    for (std::size_t j = bf; j < bt; ++j) b_sorted.emplace_back(b[j], j);
    std::sort(b_sorted.begin(), b_sorted.end());
    for (std::size_t i = from; i < to; ++i) {
      auto it =
          std::lower_bound(b_sorted.begin(), b_sorted.end(), std::make_pair(a[i], std::size_t{0}));
      if (it != b_sorted.end() && it->first == a[i]) positions.emplace_back(it->second, i);
    }
  }
  std::vector<std::size_t> tails;  // index into positions of the smallest tail of each length
  std::vector<std::size_t> previous(positions.size(), kNoNode);
  for (std::size_t k = 0; k < positions.size(); ++k) {
    auto it =
        std::lower_bound(tails.begin(), tails.end(), positions[k].first,
                         [&](std::size_t t, std::size_t p) { return positions[t].first < p; });
    if (it != tails.begin()) previous[k] = *(it - 1);
    if (it == tails.end())
      tails.push_back(k);
    else
      *it = k;
  }
  for (std::size_t k = tails.empty() ? kNoNode : tails.back(); k != kNoNode; k = previous[k])
    kept[positions[k].second] = true;
}

// kept[i] for every element of `a` on the common subsequence of `a` and `b` that the table walk
// records. A shared prefix and suffix are always recorded whole (the elements are distinct on
// each side), so only the part between them needs the table.
std::vector<bool> common_subsequence(const Ids& a, const Ids& b) {
  std::vector<bool> kept(a.size(), false);
  std::size_t prefix = 0;
  while (prefix < a.size() && prefix < b.size() && a[prefix] == b[prefix]) kept[prefix++] = true;
  std::size_t a_end = a.size();
  std::size_t b_end = b.size();
  while (a_end > prefix && b_end > prefix && a[a_end - 1] == b[b_end - 1]) {
    kept[--a_end] = true;
    --b_end;
  }
  const std::size_t n = a_end - prefix;
  const std::size_t m = b_end - prefix;
  if (n == 0 || m == 0) return kept;
  if ((n + 1) * (m + 1) <= kMaxTableCells)
    table_walk(a, prefix, a_end, b, prefix, b_end, kept);
  else
    increasing_run(a, prefix, a_end, b, prefix, b_end, kept);
  return kept;
}

}  // namespace

std::vector<bool> find_moved(const DiffState& state) {
  const TreeIndex& src = state.source.index;
  const TreeIndex& tgt = state.target.index;
  std::vector<bool> moved(src.size(), false);
  Ids a;
  Ids b;
  Ids matched_children;
  for (std::size_t s = 0; s < src.size(); ++s) {
    const std::size_t t = state.source.partner[s];
    if (t == kNoNode || src.is_leaf(s) || tgt.is_leaf(t)) continue;
    a.clear();
    b.clear();
    matched_children.clear();
    for (std::size_t c : src.children[s]) {
      if (!state.source.matched(c)) continue;
      matched_children.push_back(c);
      a.push_back(state.source.partner[c]);
    }
    for (std::size_t d : tgt.children[t])
      if (state.target.matched(d)) b.push_back(d);
    const std::vector<bool> kept = common_subsequence(a, b);
    for (std::size_t k = 0; k < matched_children.size(); ++k)
      if (!kept[k]) moved[matched_children[k]] = true;
  }
  return moved;
}

}  // namespace tessoran::diff
