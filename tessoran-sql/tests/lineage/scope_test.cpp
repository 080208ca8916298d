// The scope tree: sources, CTE visibility and the child scopes of subqueries and branches.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "ast/query.h"
#include "lineage/scope.h"
#include "parser/expressions.h"
#include "tessoran/big_stack.h"

namespace tessoran::column_lineage {
namespace {

using ast::Expression;
using ast::Kind;

ScopeTree scopes(std::string_view sql) {
  auto statements = parse_sql_generic(sql);
  EXPECT_TRUE(statements && !statements->empty()) << sql;
  return build_scope(std::move(statements->front()));
}

TEST(LineageScope, SourceKeys) {
  ScopeTree a = scopes("SELECT 1 FROM sales.orders AS o JOIN sales.items ON 1 = 1");
  EXPECT_TRUE(a.root.source_map.contains("o"));
  EXPECT_TRUE(a.root.source_map.contains("items"));
  EXPECT_FALSE(a.root.source_map.at("o").is_query);

  ScopeTree b =
      scopes("SELECT 1 FROM (SELECT x FROM t), (SELECT y FROM u) AS s, (SELECT z FROM v) AS s");
  EXPECT_TRUE(b.root.source_map.contains(""));
  EXPECT_EQ(b.root.source_map.size(), 2u);  // the second s replaced the first
  EXPECT_EQ(b.root.derived_children.size(), 3u);
  EXPECT_TRUE(b.root.source_map.at("s").is_query);
}

TEST(LineageScope, CteVisibility) {
  ScopeTree tree = scopes("WITH a AS (SELECT 1 AS x), b AS (SELECT x FROM a) SELECT x FROM b");
  ASSERT_EQ(tree.root.cte_children.size(), 2u);
  EXPECT_FALSE(tree.root.cte_children[0].cte_map.contains("b"));
  EXPECT_FALSE(tree.root.cte_children[0].cte_map.contains("a"));
  EXPECT_TRUE(tree.root.cte_children[1].cte_map.contains("a"));

  ScopeTree named = scopes("WITH c AS (SELECT x FROM t) SELECT x FROM c");
  EXPECT_TRUE(named.root.cte_map.at("c").expression->is(Kind::Cte));
  // The FROM item naming the CTE replaces its entry with a table.
  EXPECT_TRUE(named.root.source_map.at("c").expression->is(Kind::Table));
  EXPECT_FALSE(named.root.source_map.at("c").is_query);
  EXPECT_EQ(named.root.cte_children.size(), 1u);
}

TEST(LineageScope, SubqueriesInExpressions) {
  ScopeTree tree = scopes(
      "SELECT (SELECT MAX(b) FROM u), CAST((SELECT 1) AS INT) FROM t "
      "WHERE a IN (SELECT c FROM v) AND EXISTS (SELECT 1 FROM w) GROUP BY (SELECT 2) "
      "ORDER BY (SELECT 3)");
  // Subqueries under any operand (the CAST's too); GROUP BY and ORDER BY are not read.
  EXPECT_EQ(tree.root.subquery_children.size(), 4u);
}

TEST(LineageScope, SetOperationBranches) {
  ScopeTree tree = scopes("SELECT a FROM x UNION SELECT a FROM y UNION SELECT a FROM z");
  ASSERT_EQ(tree.root.branch_children.size(), 2u);
  EXPECT_EQ(tree.root.branch_children[0].branch_children.size(), 2u);
  EXPECT_TRUE(tree.root.branch_children[1].source_map.contains("z"));
}

TEST(LineageScope, NestingDeeperThanTheStackStopsTheWalk) {
  // Sanitizer frames are several times larger: fewer levels still overflow the small stack, and
  // more would not parse on the big one.
  std::string sql = "SELECT a FROM t";
  for (std::size_t i = 0; i < 3000 / kSanitizerFrameScale; ++i)
    sql = fmt::format("SELECT a FROM ({}) AS s{}", sql, i);
  Expression statement;
  auto parsed = run_on_big_stack("parse-deep", kBigStackBytes, [&] {
    auto statements = parse_sql_generic(sql);
    ASSERT_TRUE(statements && !statements->empty());
    statement = std::move(statements->front());
  });
  ASSERT_TRUE(parsed.has_value());
  bool too_deep = false;
  auto walked = run_on_big_stack("scope-small", std::size_t{1} << 20,
                                 [&] { too_deep = build_scope(std::move(statement)).too_deep; });
  ASSERT_TRUE(walked.has_value());
  EXPECT_TRUE(too_deep);
}

TEST(LineageScope, OtherStatementsGiveAnEmptyRoot) {
  ScopeTree tree = scopes("VALUES (1)");
  EXPECT_TRUE(tree.root.source_map.empty());
  EXPECT_TRUE(tree.root.subquery_children.empty());
}

}  // namespace
}  // namespace tessoran::column_lineage
