// The edit lists of query pairs, and diffs of whole corpus queries and deep trees.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ast/query.h"
#include "diff/tree_index.h"
#include "parser/expressions.h"
#include "tessoran/big_stack.h"
#include "tessoran/diff.h"

namespace tessoran {
namespace diff_test {

using ast::Expression;

Expression parse(std::string_view sql) {
  auto statements = parse_sql_generic(sql);
  EXPECT_TRUE(statements.has_value()) << sql;
  return statements && !statements->empty() ? std::move(statements->front()) : Expression();
}

// A join on its own has no SQL form, so it is shown by its kind.
std::string node_text(const Expression& e) {
  return e.is(ast::Kind::Join) ? "<join>" : diff::diff_node_sql(e, std::nullopt);
}

std::string edit_text(const TreeEdit& edit) {
  static const char* const names[] = {"Insert", "Remove", "Move", "Update", "Keep"};
  std::string out = names[static_cast<int>(edit.kind)];
  if (edit.source) out.append(" ").append(node_text(edit.source));
  if (edit.source && edit.target) out += " ->";
  if (edit.target) out.append(" ").append(node_text(edit.target));
  return out;
}

std::vector<std::string> diff_texts(std::string_view a, std::string_view b,
                                    bool changes_only = true) {
  std::vector<std::string> out;
  for (const TreeEdit& edit : diff_trees(parse(a), parse(b), changes_only, TreeDiffConfig{}))
    out.push_back(edit_text(edit));
  return out;
}

using Texts = std::vector<std::string>;

TEST(TreeDiff, EditListsOfQueryPairs) {
  struct Case {
    const char* name;
    const char* source;
    const char* target;
    Texts expected;
  } cases[] = {
      {"identical", "SELECT a, b FROM t WHERE a > 1", "SELECT a, b FROM t WHERE a > 1", {}},
      {"renamed column", "SELECT col1 FROM t", "SELECT col2 FROM t", {"Update col1 -> col2"}},
      {"reordered select list", "SELECT a, b FROM t", "SELECT b, a FROM t", {"Move a -> a"}},
      {"literals too short to compare",
       "SELECT 1",
       "SELECT 2",
       {"Remove SELECT 1", "Remove 1", "Insert SELECT 2", "Insert 2"}},
      {"moved predicate",
       "SELECT a FROM t WHERE a > 10 AND b_flag = 'yes'",
       "SELECT a FROM t WHERE b_flag = 'yes' AND a > 10",
       {"Move a > 10 -> a > 10"}},
      {"added join",
       "SELECT o.id, o.total FROM orders AS o",
       "SELECT o.id, o.total FROM orders AS o JOIN customers AS c ON o.cust = c.id",
       {"Insert <join>", "Insert customers AS c", "Insert o.cust = c.id", "Insert o.cust",
        "Insert c.id"}},
      {"equal scores take the later pair", "SELECT a, a FROM t", "SELECT a FROM t", {"Remove a"}},
      {"sort direction",
       "SELECT a FROM t ORDER BY a",
       "SELECT a FROM t ORDER BY a DESC",
       {"Update a -> a DESC"}},
      {"explicit ascending is no change",
       "SELECT a FROM t ORDER BY a",
       "SELECT a FROM t ORDER BY a ASC",
       {}},
      {"set operation flag",
       "SELECT a FROM t UNION SELECT a FROM u",
       "SELECT a FROM t UNION ALL SELECT a FROM u",
       {"Update SELECT a FROM t UNION SELECT a FROM u -> SELECT a FROM t UNION ALL SELECT a FROM "
        "u"}},
      {"changed alias target updates the alias and its child",
       "SELECT price * qty1 AS amount FROM t",
       "SELECT price * qty2 AS amount FROM t",
       {"Update price * qty1 AS amount -> price * qty2 AS amount", "Update qty1 -> qty2"}},
      {"names too far apart are removed and inserted",
       "SELECT price * qty AS amount FROM t",
       "SELECT price * quantity AS amount FROM t",
       {"Remove qty", "Insert quantity",
        "Update price * qty AS amount -> price * quantity AS amount"}},
  };
  for (const Case& c : cases) EXPECT_EQ(diff_texts(c.source, c.target), c.expected) << c.name;
}

TEST(TreeDiff, IdenticalTreesKeepEveryIndexedNode) {
  const char* sql =
      "WITH c AS (SELECT x FROM s) SELECT a, SUM(b) FROM c JOIN t ON c.x = t.x GROUP BY a";
  Expression tree = parse(sql);
  diff::TreeIndex index;
  diff::diff_index_tree(index, tree);
  auto edits = diff_trees(tree, parse(sql), false, TreeDiffConfig{});
  ASSERT_EQ(edits.size(), index.size());
  for (const TreeEdit& edit : edits) {
    EXPECT_EQ(edit.kind, TreeEdit::Kind::Keep);
    EXPECT_EQ(edit.source, edit.target);
  }
}

TEST(TreeDiff, RootsOfDifferentKindsNeverMatch) {
  Texts texts = diff_texts("SELECT a FROM t", "SELECT a FROM t UNION SELECT a FROM u");
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0], "Insert SELECT a FROM t UNION SELECT a FROM u");
  // The source SELECT is matched below the union; only the second branch is new.
  EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                          [](const std::string& t) { return t.starts_with("Remove"); }),
            0);
}

TEST(TreeDiff, JoinsOfDifferentKindsDoNotMatchButTheirLeavesDo) {
  Texts texts =
      diff_texts("SELECT a FROM t LEFT JOIN u ON t.k = u.k", "SELECT a FROM t JOIN u ON t.k = u.k");
  EXPECT_EQ(texts, (Texts{"Remove <join>", "Insert <join>"}));
}

TEST(TreeDiff, IdentifierRootGivesNoEdits) {
  Expression id = Expression::make<ast::Kind::Identifier>(ast::Identifier::new_("x"));
  auto edits = diff_trees(id, parse("SELECT x"), true, TreeDiffConfig{});
  EXPECT_EQ(edits.size(), 2u);  // the SELECT and its column are inserted
  for (const TreeEdit& e : edits) EXPECT_EQ(e.kind, TreeEdit::Kind::Insert);
}

TEST(TreeDiff, SwappedChildrenMoveTheFirst) {
  // Function arguments swapped: the walk keeps the later one in place.
  EXPECT_EQ(diff_texts("SELECT f(alpha, beta)", "SELECT f(beta, alpha)"),
            (Texts{"Move alpha -> alpha"}));
  // A child that changed parents moves even when it is the only one.
  EXPECT_EQ(diff_texts("SELECT f(alpha, beta), g(gamma)", "SELECT f(alpha), g(gamma, beta)"),
            (Texts{"Move beta -> beta"}));
}

TEST(TreeDiff, LongChildListsReversed) {
  // Too long for the length table: every child but one still moves. (Names whose bigrams are
  // the same, col1011 and col1101, score alike and may pair up crosswise as updates.)
  std::string forward = "SELECT f(";
  std::string backward = "SELECT f(";
  for (int i = 0; i < 2100; ++i) {
    forward += fmt::format("{}col{}", i ? ", " : "", i);
    backward += fmt::format("{}col{}", i ? ", " : "", 2099 - i);
  }
  forward += ")";
  backward += ")";
  auto edits = diff_trees(parse(forward), parse(backward), true, TreeDiffConfig{});
  EXPECT_EQ(edits.size(), 2099u);
  for (const TreeEdit& e : edits)
    EXPECT_TRUE(e.kind == TreeEdit::Kind::Move || e.kind == TreeEdit::Kind::Update) << edit_text(e);
  EXPECT_TRUE(diff_trees(parse(forward), parse(forward), true, TreeDiffConfig{}).empty());
}

TEST(TreeDiff, ZeroThresholdsMatchEvenDissimilarNodes) {
  TreeDiffConfig config;
  config.f = 0;
  config.t = 0;
  std::vector<std::string> texts;
  for (const TreeEdit& e : diff_trees(parse("SELECT 1"), parse("SELECT 2"), true, config))
    texts.push_back(edit_text(e));
  EXPECT_EQ(texts, (Texts{"Update 1 -> 2"}));
}

TEST(TreeDiff, EmptyHandlesLeftInATreeAreSkipped) {
  Expression broken = parse("SELECT a, b FROM t WHERE a > 1");
  broken.get<ast::Kind::Select>().expressions[1] = Expression();
  broken.get<ast::Kind::Select>().where_clause->this_.get<ast::Kind::Gt>().right = Expression();
  Texts texts;
  for (const TreeEdit& e :
       diff_trees(broken, parse("SELECT a, b FROM t WHERE a > 1"), true, TreeDiffConfig{}))
    texts.push_back(edit_text(e));
  // The broken SELECT and comparison cannot be written, so they compare as empty texts and
  // stay unmatched; everything below them still matches.
  EXPECT_EQ(texts, (Texts{"Remove ", "Remove ", "Insert SELECT a, b FROM t WHERE a > 1", "Insert b",
                          "Insert a > 1", "Insert 1"}));
}

TEST(TreeDiff, DialectRendersForComparison) {
  TreeDiffConfig config;
  config.dialect = DialectType::TSql;
  auto edits = diff_trees(parse("SELECT TRUE"), parse("SELECT TRUE"), true, config);
  EXPECT_TRUE(edits.empty());
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(TreeDiff, CorpusQueriesAgainstThemselvesAndTheirNeighbours) {
  const auto dir = std::filesystem::path(QUENLITH_FIXTURE_DIR) / "tpcds" / "queries";
  std::vector<Expression> trees;
  for (int i = 1; i <= 99; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d.sql", i);
    auto statements = parse_sql_generic(read_file(dir / name));
    ASSERT_TRUE(statements && !statements->empty()) << name;
    trees.push_back(std::move(statements->front()));
  }
  auto ran = run_on_big_stack("diff-corpus", kBigStackBytes, [&] {
    for (std::size_t i = 0; i < trees.size(); ++i) {
      EXPECT_TRUE(diff_trees(trees[i], trees[i].clone(), true, TreeDiffConfig{}).empty()) << i + 1;
      auto edits = diff_trees(trees[i], trees[(i + 1) % trees.size()], true, TreeDiffConfig{});
      for (const TreeEdit& e : edits) EXPECT_TRUE(e.source || e.target);
    }
  });
  ASSERT_TRUE(ran.has_value()) << ran.error();
}

TEST(TreeDiff, DeeplyNestedSubqueries) {
  std::string sql = "SELECT x FROM tab1";
  for (int i = 0; i < 300; ++i) sql = fmt::format("SELECT x FROM ({}) AS s{}", sql, i % 7);
  std::string changed = sql;
  changed.replace(changed.find("tab1"), 4, "tab2");
  auto ran = run_on_big_stack("diff-deep", kBigStackBytes, [&] {
    Expression a = parse(sql);
    Expression b = parse(changed);
    ASSERT_TRUE(a && b);
    auto edits = diff_trees(a, b, true, TreeDiffConfig{});
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edit_text(edits[0]), "Update tab1 -> tab2");
  });
  ASSERT_TRUE(ran.has_value()) << ran.error();
}

// An operator chain nests one level per operand and a CASE chain one per branch: compared with
// itself or a near copy, every inner node is matched through its whole set of leaves.
TEST(TreeDiff, LongChainsAgainstThemselvesAndNearCopies) {
  std::string chain = "SELECT a FROM t WHERE a = 0";
  for (int i = 1; i < 20000; ++i) chain += fmt::format(" AND a = {}", i);
  std::string deep_case = "SELECT ";
  for (int i = 0; i < 2000; ++i) deep_case += fmt::format("CASE WHEN a > {0} THEN {0} ELSE ", i);
  deep_case += "a";
  for (int i = 0; i < 2000; ++i) deep_case += " END";
  deep_case += " AS q FROM t";
  auto ran = run_on_big_stack("diff-chains", kBigStackBytes, [&] {
    for (const std::string& sql : {chain, deep_case}) {
      const Expression tree = parse(sql);
      ASSERT_TRUE(tree);
      EXPECT_TRUE(diff_trees(tree, parse(sql), true, TreeDiffConfig{}).empty());
    }
    const auto edits = diff_trees(parse(chain), parse(chain + "0"), true, TreeDiffConfig{});
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edit_text(edits[0]), "Update 19999 -> 199990");
    // The innermost term differs: no level holds the same leaves as its copy, yet each pairs
    // with it and only the term itself changes. The column the chain selects is also the one
    // its terms read: the removed term's column takes its place among the equal texts.
    std::string inner_chain = chain;
    inner_chain.replace(inner_chain.find("a = 0 "), 5, "b < 7");
    std::string quoted_case = deep_case;
    quoted_case.replace(quoted_case.find("ELSE a END"), 6, "ELSE 'x'");
    std::string inner_case = quoted_case;
    inner_case.replace(inner_case.find("'x'"), 3, "'y'");
    const std::pair<std::string, std::string> near_copies[] = {{chain, inner_chain},
                                                               {quoted_case, inner_case}};
    // The CASE's alias is updated as well: its text changed.
    const Texts expected[] = {
        {"Insert 7", "Insert b", "Insert b < 7", "Remove 0", "Remove a", "Remove a = 0"},
        {"Insert 'y'", "Remove 'x'", "Update CASE WHEN a > 0 THEN 0 ELSE"}};
    for (std::size_t i = 0; i < 2; ++i) {
      Texts texts;
      for (const TreeEdit& e : diff_trees(parse(near_copies[i].first), parse(near_copies[i].second),
                                          true, TreeDiffConfig{}))
        texts.push_back(edit_text(e).substr(0, 34));
      std::sort(texts.begin(), texts.end());
      EXPECT_EQ(texts, expected[i]) << i;
    }
  });
  ASSERT_TRUE(ran.has_value()) << ran.error();
}

TEST(TreeDiff, BoundedDiffWeighsTheEditsBeforeCopyingThem) {
  // Nothing matches: every level of both chains is removed or inserted with its subtree.
  std::string left = "SELECT x FROM t WHERE x = 1";
  std::string right = "SELECT y FROM u WHERE y < 2";
  for (int i = 0; i < 2000; ++i) {
    left += " AND x = 1";
    right += " OR y < 2";
  }
  auto ran = run_on_big_stack("diff-bound", kBigStackBytes, [&] {
    const Expression a = parse(left);
    const Expression b = parse(right);
    EXPECT_FALSE(diff_trees_bounded(a, b, true, TreeDiffConfig{}, 1'000'000));
    // Each SELECT is removed or inserted with its literal (2 nodes), each literal alone (1).
    const auto small =
        diff_trees_bounded(parse("SELECT 1"), parse("SELECT 2"), true, TreeDiffConfig{}, 6);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->size(), 4u);
    EXPECT_FALSE(
        diff_trees_bounded(parse("SELECT 1"), parse("SELECT 2"), true, TreeDiffConfig{}, 5));
  });
  ASSERT_TRUE(ran.has_value()) << ran.error();
}

}  // namespace diff_test
}  // namespace tessoran
