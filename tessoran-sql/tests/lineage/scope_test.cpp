// The scope tree: sources, CTE visibility and the child scopes of subqueries and branches.
#include <gtest/gtest.h>

#include "ast/query.h"
#include "lineage/scope.h"
#include "parser/expressions.h"
#include "tessoran/big_stack.h"

namespace tessoran::column_lineage {
namespace scope_test {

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
  EXPECT_FALSE(tree.root.cte_children[0].sees_cte("b"));
  EXPECT_FALSE(tree.root.cte_children[0].sees_cte("a"));
  EXPECT_TRUE(tree.root.cte_children[1].sees_cte("a"));
  EXPECT_FALSE(tree.root.cte_children[1].sees_cte("b"));
  EXPECT_TRUE(tree.root.sees_cte("b"));
  // A query nested in a CTE body sees the CTEs before that CTE, through every level between.
  ScopeTree nested = scopes(
      "WITH a AS (SELECT 1 AS x), b AS (SELECT * FROM (SELECT x FROM a) s), c AS (SELECT 2 AS x) "
      "SELECT x FROM b");
  const Scope& inner = nested.root.cte_children[1].derived_children.at(0);
  EXPECT_TRUE(inner.sees_cte("a"));
  EXPECT_FALSE(inner.sees_cte("b"));
  EXPECT_FALSE(inner.sees_cte("c"));

  ScopeTree named = scopes("WITH c AS (SELECT x FROM t) SELECT x FROM c");
  EXPECT_TRUE(named.root.sees_cte("c"));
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

// `depth` derived tables nested in one another.
std::string nested_derived_tables(std::size_t depth) {
  std::string sql;
  for (std::size_t i = 0; i < depth; ++i) sql += "SELECT a FROM (";
  sql += "SELECT a FROM t";
  for (std::size_t i = 0; i < depth; ++i) sql += ") AS s";
  return sql;
}

TEST(LineageScope, NestingDeeperThanTheStackStopsTheWalk) {
  // Frame sizes differ by build (optimisation level, sanitizers): the nesting doubles until the
  // walk on a small stack stops, and each walk must end without overflowing it. The parser, on
  // the big stack, refuses long before a walk that never stops could loop forever.
  constexpr std::size_t kWalkStack = std::size_t{256} << 10;
  bool too_deep = false;
  for (std::size_t depth = 64; !too_deep; depth *= 2) {
    Expression statement;
    auto parsed = run_on_big_stack("parse-deep", kBigStackBytes, [&] {
      auto statements = parse_sql_generic(nested_derived_tables(depth));
      if (statements && !statements->empty()) statement = std::move(statements->front());
    });
    ASSERT_TRUE(parsed.has_value() && statement) << "depth " << depth << " did not parse";
    auto walked = run_on_big_stack("scope-small", kWalkStack,
                                   [&] { too_deep = build_scope(std::move(statement)).too_deep; });
    ASSERT_TRUE(walked.has_value()) << walked.error();
  }
}

TEST(LineageScope, OtherStatementsGiveAnEmptyRoot) {
  ScopeTree tree = scopes("VALUES (1)");
  EXPECT_TRUE(tree.root.source_map.empty());
  EXPECT_TRUE(tree.root.subquery_children.empty());
}

}  // namespace scope_test
}  // namespace tessoran::column_lineage
