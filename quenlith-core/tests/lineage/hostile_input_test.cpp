// Bad and extreme input: errors or results, never a crash or a hang.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "lineage/library_bridge.h"
#include "lineage_test_support.h"

namespace quenlith {
namespace hostile_input_test {

using lineage_test::schema_of;

TEST(LineageHostileInput, NestingLimitCountsEveryParenthesis) {
  const auto nested = [](int depth) {
    return "SELECT " + std::string(depth, '(') + "1" + std::string(depth, ')') + " AS x";
  };
  EXPECT_TRUE(compute_column_lineage(nested(200), SqlDialect::generic, {}, std::nullopt));
  auto deep = compute_column_lineage(nested(201), SqlDialect::generic, {}, std::nullopt);
  ASSERT_FALSE(deep);
  EXPECT_EQ(deep.error(), "query nesting depth 201 exceeds limit 200");
  // Inside a string literal they count too; leading closers do not go below zero.
  auto quoted =
      lineage::run_library_lineage("SELECT '" + std::string(201, '(') + "'", SqlDialect::generic);
  ASSERT_FALSE(quoted);
  EXPECT_EQ(quoted.error(), "query nesting depth 201 exceeds limit 200");
  EXPECT_TRUE(lineage::run_library_lineage(")))" + std::string(200, '('), SqlDialect::generic));
}

TEST(LineageHostileInput, UnparsableAndUnknown) {
  const LineageSchema schema = schema_of({{"orders", {"id"}}});
  for (const char* sql :
       {"SELECT FROM WHERE", "SELEC id FROM orders", "SELECT (((", "\xff\xfe SELECT"}) {
    auto result = compute_column_lineage(sql, SqlDialect::generic, schema, std::nullopt);
    ASSERT_TRUE(result) << sql;
    EXPECT_TRUE(result->column_dict.empty()) << sql;
  }
  auto bad = compute_column_lineage("SELECT FROM WHERE", SqlDialect::generic, schema, std::nullopt);
  ASSERT_EQ(bad->errors.size(), 1u);
  EXPECT_TRUE(bad->errors[0].starts_with("Parse error: ")) << bad->errors[0];
  EXPECT_FALSE(bad->errors[0].starts_with("Parse error: Parse error:")) << bad->errors[0];
  // Unknown tables: kept as written without a schema, left out with one.
  auto without =
      compute_column_lineage("SELECT a FROM nowhere", SqlDialect::generic, {}, std::nullopt);
  ASSERT_TRUE(without);
  EXPECT_EQ(lineage_test::dict_of(*without),
            (std::map<std::string, std::vector<std::string>>{{"a", {"nowhere.a"}}}));
  auto with =
      compute_column_lineage("SELECT a FROM nowhere", SqlDialect::generic, schema, std::nullopt);
  ASSERT_TRUE(with);
  EXPECT_TRUE(with->column_dict.empty());
}

TEST(LineageHostileInput, FiveThousandColumnStars) {
  std::vector<std::string> columns;
  for (int i = 0; i < 5000; ++i) columns.push_back(fmt::format("c{}", i));
  const LineageSchema schema = schema_of({{"wide", columns}});
  auto result =
      compute_column_lineage("SELECT * FROM wide", SqlDialect::generic, schema, std::nullopt);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->column_dict.size(), 5000u);
  auto twice = compute_column_lineage("SELECT x.*, y.* FROM wide x JOIN wide y ON x.c0 = y.c0",
                                      SqlDialect::generic, schema, std::nullopt);
  ASSERT_TRUE(twice);
  EXPECT_EQ(twice->column_dict.size(), 5000u);
  std::string list = "SELECT ";
  for (int i = 0; i < 5000; ++i) list += (i ? ", " : "") + columns[i];
  auto listed =
      compute_column_lineage(list + " FROM wide", SqlDialect::generic, schema, std::nullopt);
  ASSERT_TRUE(listed);
  EXPECT_EQ(listed->column_dict.size(), 5000u);
}

TEST(LineageHostileInput, ThousandDeepCteChain) {
  std::string sql = "WITH c0 AS (SELECT id FROM orders)";
  for (int i = 1; i < 1000; ++i)
    sql += ", c" + std::to_string(i) + " AS (SELECT id FROM c" + std::to_string(i - 1) + ")";
  sql += " SELECT id FROM c999";
  auto result = compute_column_lineage(sql, SqlDialect::generic, schema_of({{"orders", {"id"}}}),
                                       std::nullopt);
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(lineage_test::dict_of(*result),
            (std::map<std::string, std::vector<std::string>>{{"id", {"orders.id"}}}));
}

TEST(LineageHostileInput, LongOperatorChains) {
  std::string sql = "SELECT a";
  for (int i = 0; i < 100000; ++i) sql += " + a";
  sql += " AS total FROM t";
  auto result =
      compute_column_lineage(sql, SqlDialect::generic, schema_of({{"t", {"a"}}}), std::nullopt);
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(lineage_test::dict_of(*result),
            (std::map<std::string, std::vector<std::string>>{{"total", {"t.a"}}}));
  // The library would copy the whole expression into each of its 100,001 records.
  EXPECT_EQ(
      result->errors,
      std::vector<std::string>{"Lineage steps are left out: the query is too large to trace them"});
}

TEST(LineageHostileInput, LargeQueriesKeepTheLibrarysSources) {
  // The tree reads the last statement, which has no sources; only the library names the first
  // one's. Too large for its steps, it still gives the sources.
  std::string sql = "SELECT a";
  for (int i = 0; i < 12000; ++i) sql += " + a";
  sql += " AS total FROM t; SELECT 1 AS one";
  auto result =
      compute_column_lineage(sql, SqlDialect::generic, schema_of({{"t", {"a"}}}), std::nullopt);
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(lineage_test::dict_of(*result),
            (std::map<std::string, std::vector<std::string>>{{"total", {"t.a"}}}));
  ASSERT_EQ(result->column_lineage.size(), 1u);
  EXPECT_TRUE(result->column_lineage[0].lens_code.empty());
  EXPECT_EQ(
      result->errors,
      std::vector<std::string>{"Lineage steps are left out: the query is too large to trace them"});
}

TEST(LineageHostileInput, LongCteListsKeepTheLibrarysOutputs) {
  // 20,000 CTEs (about 700 KB): each sees all those before it, so the library's scopes must
  // share what they see rather than copy it. Only the library reads the first statement.
  std::string sql = "WITH ";
  for (int i = 0; i < 20000; ++i) sql += fmt::format("u{} AS (SELECT x FROM t{}), ", i, i);
  sql += "c AS (SELECT u19999.x AS y FROM u19999) SELECT y FROM c; SELECT 1 AS one";
  auto result = compute_column_lineage(sql, SqlDialect::generic, schema_of({{"t19999", {"x"}}}),
                                       std::nullopt);
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(lineage_test::dict_of(*result),
            (std::map<std::string, std::vector<std::string>>{{"y", {"t19999.x"}}}));
}

TEST(LineageHostileInput, DeepNestingWithinTheLimit) {
  // 190 nested derived tables: the walk is guarded by the stack it has left.
  std::string sql = "SELECT id FROM orders";
  for (int i = 0; i < 190; ++i) sql = "SELECT id FROM (" + sql + ") d" + std::to_string(i);
  auto result = compute_column_lineage(sql, SqlDialect::generic, schema_of({{"orders", {"id"}}}),
                                       std::nullopt);
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result->column_dict.size(), 1u);
}

}  // namespace hostile_input_test
}  // namespace quenlith
