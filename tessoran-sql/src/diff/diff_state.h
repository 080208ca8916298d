// The working state of one diff: both indexes, the settings, the matched pairs and the SQL texts
// of the nodes, each written at most once.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "diff/tree_index.h"
#include "tessoran/diff.h"

namespace tessoran::diff {

// One side of the diff: its index and the texts of its nodes, written on first use.
struct DiffSide {
  TreeIndex index;
  std::vector<std::optional<TextProfile>> texts;
  // The node matched on the other side, kNoNode when unmatched.
  std::vector<std::size_t> partner;

  const TextProfile& text(std::size_t i, std::optional<DialectType> dialect);
  bool matched(std::size_t i) const { return partner[i] != kNoNode; }
};

struct DiffState {
  DiffSide source;
  DiffSide target;
  double f = 0.6;
  double t = 0.6;
  std::optional<DialectType> dialect;

  void match(std::size_t s, std::size_t t_node) {
    source.partner[s] = t_node;
    target.partner[t_node] = s;
  }
};

// Whether two nodes may be matched: the same kind, and for function calls without a typed kind
// the same name, for joins the same join kind.
bool same_kind(const ast::Expression& source, const ast::Expression& target);

// Pairs leaves by the similarity of their texts, best first.
void match_leaves(DiffState& state);
// Pairs inner nodes by the share of their leaves matched to each other, best first.
void match_inner_nodes(DiffState& state);
// The matched source nodes that left the order their matched siblings keep.
std::vector<bool> find_moved(const DiffState& state);

}  // namespace tessoran::diff
