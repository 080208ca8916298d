// The flattened form of one tree that the diff works on, the SQL text of one node and the
// character-bigram similarity of two texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ast/expression.h"
#include "tessoran/dialect_type.h"

namespace tessoran::diff {

inline constexpr std::size_t kNoNode = static_cast<std::size_t>(-1);

// The nodes that take part in a diff, numbered in pre-order: a node comes before its children,
// a child before its next sibling, and a node's descendants take the numbers that follow it.
// Entry i of every list belongs to node i.
struct TreeIndex {
  // The node itself: a node of the indexed tree, or one of the clause wrappers below.
  std::vector<const ast::Expression*> nodes;
  std::vector<std::size_t> parents;                // kNoNode for the root
  std::vector<std::vector<std::size_t>> children;  // in visiting order
  std::vector<std::size_t> subtree_end;            // one past the node's last descendant
  std::vector<std::size_t> leaf_count;             // leaves at or below the node
  // CTEs, joins and sort keys are clause records, not nodes; the index visits them through
  // nodes of their kind that hold a copy of them.
  std::deque<ast::Expression> wrappers;

  std::size_t size() const { return nodes.size(); }
  bool is_leaf(std::size_t i) const { return children[i].empty(); }
};

// Appends `node` and the part of its subtree the diff visits, below `parent` (kNoNode for none).
// Identifiers (and empty handles) are skipped with everything below them. Walks with an explicit
// stack, so any depth is fine; the tree must outlive the index.
void diff_index_tree(TreeIndex& index, const ast::Expression& node, std::size_t parent = kNoNode);

// Every leaf, ascending.
std::vector<std::size_t> diff_collect_leaves(const TreeIndex& index);
// The leaves at or below `start`.
std::vector<std::size_t> diff_collect_subtree_leaves(
    const std::vector<std::vector<std::size_t>>& children, std::size_t start);

// The node's SQL text, written with the dialect's special cases (default settings otherwise);
// the empty text when it cannot be written.
std::string diff_node_sql(const ast::Expression& node, std::optional<DialectType> dialect);

// The multiset of ordered pairs of adjacent Unicode characters, as sorted pair codes.
std::vector<std::uint64_t> char_bigrams(std::string_view text);

// A text with its bigrams, computed once for repeated comparisons.
struct TextProfile {
  std::string text;
  std::vector<std::uint64_t> bigrams;
};
TextProfile text_profile(std::string text);

// Dice coefficient of the two bigram multisets, 0.0 to 1.0; texts under 2 bytes compare as
// 1.0 when equal and 0.0 otherwise.
double bigram_similarity(std::string_view a, std::string_view b);
double bigram_similarity(const TextProfile& a, const TextProfile& b);
// A bound that bigram_similarity(a, b) never exceeds, from the bigram counts alone.
double bigram_similarity_bound(const TextProfile& a, const TextProfile& b);

}  // namespace tessoran::diff
