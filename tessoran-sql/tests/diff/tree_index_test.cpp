// The flattened index of a tree and the text similarity the matching compares with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ast/func1.h"
#include "ast/kind.h"
#include "ast/names.h"
#include "ast/ops.h"
#include "diff/tree_index.h"
#include "parser/expressions.h"

namespace tessoran::diff {
namespace tree_index_test {

using ast::Expression;
using ast::Kind;

// A statement that fails to parse records a failure without stopping the test: the caller goes on
// with an empty Expression, for which diff_index_tree adds no nodes. Just the first statement is
// taken, moved out of the parsed list.
Expression parse(std::string_view sql) {
  auto statements = parse_sql_generic(sql);
  EXPECT_TRUE(statements && !statements->empty()) << sql;
  return statements && !statements->empty() ? std::move(statements->front()) : Expression();
}

// Lists the kind names in node order, so a single comparison checks both which nodes were indexed
// and how they were numbered.
std::vector<std::string> kinds(const TreeIndex& index) {
  std::vector<std::string> out;
  for (const Expression* node : index.nodes) out.emplace_back(ast::kind_name(node->kind()));
  return out;
}

TEST(TreeIndex, NumbersNodesInPreOrderWithParentsAndChildren) {
  Expression tree = parse("SELECT a FROM t WHERE a = 1");
  TreeIndex index;
  diff_index_tree(index, tree);
  EXPECT_EQ(kinds(index),
            (std::vector<std::string>{"Select", "Column", "Table", "Eq", "Column", "Literal"}));
  // The numbers are positions in the list above: the root 0 has the column, the table and the Eq
  // at 3 as children, and the Eq has its operands at 4 and 5.
  EXPECT_EQ(index.children[0], (std::vector<std::size_t>{1, 2, 3}));
  EXPECT_EQ(index.children[3], (std::vector<std::size_t>{4, 5}));
  EXPECT_EQ(index.parents[4], 3u);
  EXPECT_EQ(index.parents[0], kNoNode);
  EXPECT_EQ(diff_collect_leaves(index), (std::vector<std::size_t>{1, 2, 4, 5}));
  auto below_eq = diff_collect_subtree_leaves(index.children, 3);
  // Sorted first, so the check covers which leaves are found and not the order they are collected
  // in.
  std::sort(below_eq.begin(), below_eq.end());
  EXPECT_EQ(below_eq, (std::vector<std::size_t>{4, 5}));
  // Node 2 is the table, a leaf: its subtree's leaves are the node itself, not an empty list.
  EXPECT_EQ(diff_collect_subtree_leaves(index.children, 2), (std::vector<std::size_t>{2}));
  // The end is one past the last node below: the Eq at 3 with operands 4 and 5 spans 3 up to, but
  // not including, 6.
  EXPECT_EQ(index.subtree_end[3], 6u);
  EXPECT_EQ(index.leaf_count[0], 4u);
}

TEST(TreeIndex, WrapsClauseRecordsAndSkipsUnvisitedClauses) {
  // Clauses are indexed as WITH, select list, FROM, joins, WHERE, GROUP BY, HAVING, ORDER BY,
  // LIMIT, OFFSET. WHERE and HAVING show up as their bare conditions, Gt and Eq, and LIMIT and
  // OFFSET as the last two literals. Had the z of DISTINCT ON been visited, the list would hold
  // one more Column.
  Expression tree = parse(
      "WITH c AS (SELECT x FROM s) SELECT DISTINCT ON (z) a FROM t JOIN u ON t.k = u.k "
      "WHERE a > 0 GROUP BY a HAVING b = 1 ORDER BY a DESC LIMIT 5 OFFSET 2");
  TreeIndex index;
  diff_index_tree(index, tree);
  // DISTINCT ON is not visited.
  EXPECT_EQ(kinds(index),
            (std::vector<std::string>{
                "Select", "Cte",    "Select",  "Column",  "Table",  "Column",  "Table",   "Join",
                "Table",  "Eq",     "Column",  "Column",  "Gt",     "Column",  "Literal", "Column",
                "Eq",     "Column", "Literal", "Ordered", "Column", "Literal", "Literal"}));
}

TEST(TreeIndex, IdentifiersAndEmptyHandlesAddNothing) {
  TreeIndex index;
  diff_index_tree(index, Expression::make<Kind::Identifier>(ast::Identifier::new_("x")));
  EXPECT_EQ(index.size(), 0u);
  // The same index is passed again, so a size still at 0 means neither call appended a node.
  diff_index_tree(index, Expression());
  EXPECT_EQ(index.size(), 0u);

  // The alias's one child is an identifier, which gets no node, so the alias is indexed alone and
  // counts as a leaf.
  Expression alias = Expression::make<Kind::Alias>(
      ast::Alias{.this_ = Expression::make<Kind::Identifier>(ast::Identifier::new_("x")),
                 .alias = ast::Identifier::new_("y")});
  diff_index_tree(index, alias);
  EXPECT_EQ(index.size(), 1u);
  EXPECT_TRUE(index.is_leaf(0));

  // An operator with a missing operand keeps the operand it has.
  TreeIndex partial;
  diff_index_tree(partial, Expression::make<Kind::Add>(
                               ast::BinaryOp{.left = Expression::qualified_column("t", "a")}));
  // The two nodes are the Add and its left column; the empty right operand takes no number.
  EXPECT_EQ(partial.size(), 2u);
}

TEST(TreeIndex, CallsWithoutArgumentsAndEmptyTuplesAreLeaves) {
  TreeIndex call;
  diff_index_tree(call, parse("SELECT f()"));
  // Node 0 is the SELECT and node 1 the call.
  ASSERT_EQ(call.size(), 2u);
  EXPECT_TRUE(call.is_leaf(1));
  TreeIndex tuple;
  diff_index_tree(tuple, Expression::make<Kind::Tuple>(ast::Tuple{}));
  ASSERT_EQ(tuple.size(), 1u);
  EXPECT_TRUE(tuple.is_leaf(0));
}

// The score is twice the shared bigrams over the bigrams of both texts. "col1" and "col2" share
// "co" and "ol" out of three each: 2 * 2 / (3 + 3) = 4/6. Repeats count: "aaa" holds "aa" twice
// and "aa" once, so one is shared and 2 * 1 / (2 + 1) = 2/3. One-letter texts have no bigrams and
// score 1 if equal, otherwise 0. Case matters.
TEST(BigramSimilarity, DiceCoefficientOverBigramCounts) {
  struct Case {
    std::string a, b;
    double expected;
  } cases[] = {
      {"select", "select", 1.0}, {"a", "a", 1.0},           {"a", "b", 0.0},
      {"a", "ab", 0.0},          {"col1", "col2", 4.0 / 6}, {"aaa", "aa", 2.0 / 3},
      {"AB", "ab", 0.0},         {"é", "è", 1.0},           {"", "", 1.0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(bigram_similarity(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

// A bound can rule out a pair without the full count only if it never falls below the real score.
// Each text meets every other in both argument orders, and itself.
TEST(BigramSimilarity, BoundNeverBelowTheScore) {
  const char* texts[] = {"a", "ab", "abc", "col1", "aaaa", "x + y", "SUM(ss_net_profit)", "é"};
  for (const char* a : texts)
    for (const char* b : texts) {
      TextProfile pa = text_profile(a), pb = text_profile(b);
      EXPECT_GE(bigram_similarity_bound(pa, pb), bigram_similarity(pa, pb)) << a << " / " << b;
    }
}

TEST(NodeSql, DialectChangesTheTextAndFailuresGiveEmptyText) {
  Expression tree = parse("SELECT a FROM t LIMIT 1");
  EXPECT_EQ(diff_node_sql(tree, std::nullopt), "SELECT a FROM t LIMIT 1");
  EXPECT_EQ(diff_node_sql(tree, DialectType::TSql), "SELECT TOP 1 a FROM t");
  // The function returns plain text with no error channel, so a node that cannot be written, here
  // an empty handle, comes back as "".
  EXPECT_EQ(diff_node_sql(Expression(), std::nullopt), "");
}

}  // namespace tree_index_test
}  // namespace tessoran::diff
