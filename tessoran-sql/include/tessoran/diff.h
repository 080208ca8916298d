#pragma once
// Tree diff of two parsed statements: the edits that lead from a source tree to a target tree.
//
// Nodes are matched leaves first (by the similarity of their SQL texts), inner nodes second (by
// the share of their leaves matched to each other); matched children that left the order kept by
// their siblings count as moved. Rendering recurses once per nesting level; call on a thread with
// a large stack (the library's callers use 32 MiB).
#include <cstdint>
#include <optional>
#include <vector>

#include "ast/expression.h"
#include "tessoran/dialect_type.h"

namespace tessoran {

struct TreeDiffConfig {
  // Minimum text similarity of two inner nodes whose leaf share is below 0.8.
  double f = 0.6;
  // Minimum text similarity of two candidate leaves; also the minimum leaf share of two inner
  // nodes when the smaller of them has 5 or more leaves.
  double t = 0.6;
  // The dialect nodes are written in for comparison; none means the default settings.
  std::optional<DialectType> dialect;
};

// One edit. `source` is empty for an insertion, `target` for a removal; both hold deep copies
// of the node with its whole subtree.
struct TreeEdit {
  enum class Kind : std::uint8_t { Insert, Remove, Move, Update, Keep };

  Kind kind = Kind::Keep;
  ast::Expression source;
  ast::Expression target;
};

// The edits from `source` to `target`: removals in the source tree's pre-order, insertions in the
// target tree's pre-order, then one edit per matched pair in ascending source order (updates,
// moves and, unless `changes_only`, the pairs kept as they were). Never fails: a node that cannot
// be written compares as the empty text. The trees are only read.
std::vector<TreeEdit> diff_trees(const ast::Expression& source, const ast::Expression& target,
                                 bool changes_only, const TreeDiffConfig& config);

// The same, unless the nodes the edits carry (each edited node with its whole indexed subtree)
// would add up to more than `max_edit_nodes`: then nothing, before any copy is made. Removing or
// inserting a long operator chain edits every level, so the edits of two unrelated deep trees
// grow with the square of their depth.
std::optional<std::vector<TreeEdit>> diff_trees_bounded(const ast::Expression& source,
                                                        const ast::Expression& target,
                                                        bool changes_only,
                                                        const TreeDiffConfig& config,
                                                        std::size_t max_edit_nodes);

}  // namespace tessoran
