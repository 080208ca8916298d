#include "quenlith/tessoran/bridge.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ast/expression.h"
#include "corpus.h"
#include "quenlith/tessoran/big_stack_thread.h"
#include "tessoran/big_stack.h"
#include "tessoran/parse.h"

namespace quenlith {
namespace {

TEST(DialectMap, EveryDialectMapsToTheLibraryDialectOfTheSameName) {
  for (SqlDialect dialect : all_sql_dialects()) {
    EXPECT_EQ(tessoran::dialect_name(to_dialect_type(dialect)), write_name(dialect));
  }
}

TEST(BigStackThread, TellsValuePanicAndStackSizeApart) {
  auto value = run_on_big_stack_thread<int>(kBridgeStackBytes, nullptr, [] { return 7; });
  ASSERT_TRUE(value);
  EXPECT_EQ(*value, 7);
  auto panic = run_on_big_stack_thread<int>(kBridgeStackBytes, "tag-analysis", []() -> int {
    throw std::runtime_error("library fault");
  });
  ASSERT_FALSE(panic);
  EXPECT_EQ(panic.error().kind, ThreadFailure::Kind::panic);
  EXPECT_EQ(panic.error().reason, "");
  // A recursion far deeper than a default thread stack would allow.
  std::function<int(int)> recurse = [&](int depth) -> int {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    return depth == 0 ? frame[0] : recurse(depth - 1) + 1;
  };
  auto deep = run_on_big_stack_thread<int>(kBridgeStackBytes, nullptr, [&] { return recurse(20000); });
  ASSERT_TRUE(deep);
  EXPECT_EQ(*deep, 20000);
}

TEST(Transpile, OneTextPerStatementAndFailuresAsData) {
  auto two = transpile_query("SELECT 1; SELECT a FROM t", SqlDialect::postgres, SqlDialect::tsql);
  ASSERT_TRUE(two);
  EXPECT_TRUE(two->success);
  EXPECT_EQ(two->transpiled_sql, (std::vector<std::string>{"SELECT 1", "SELECT a FROM t"}));
  EXPECT_EQ(two->source_dialect, "postgres");
  EXPECT_EQ(two->target_dialect, "tsql");
  EXPECT_EQ(two->original_sql, "SELECT 1; SELECT a FROM t");
  EXPECT_FALSE(two->error);
  EXPECT_FALSE(nlohmann::json(*two).contains("error"));

  auto empty = transpile_query("  ", SqlDialect::generic, SqlDialect::generic);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->success);
  EXPECT_TRUE(empty->transpiled_sql.empty());

  const std::string bad = "SELECT FROM WHERE (";
  auto failed = transpile_query(bad, SqlDialect::generic, SqlDialect::snowflake);
  ASSERT_TRUE(failed);
  EXPECT_FALSE(failed->success);
  EXPECT_TRUE(failed->transpiled_sql.empty());
  EXPECT_EQ(failed->original_sql, bad);
  std::string library_error;
  ASSERT_TRUE(tessoran::run_on_big_stack("test", tessoran::kBigStackBytes, [&] {
    library_error = tessoran::parse_sql(bad, tessoran::DialectType::Generic).error().to_string();
  }));
  EXPECT_EQ(failed->error, library_error);
  EXPECT_EQ(nlohmann::json(*failed)["error"], library_error);
}

TEST(Format, JoinsStatementsAndPrefixesFailures) {
  auto two = format_query("select 1 ; select a from t", SqlDialect::generic);
  ASSERT_TRUE(two);
  EXPECT_TRUE(two->success);
  EXPECT_EQ(two->formatted_sql, "SELECT 1;\nSELECT a FROM t");
  EXPECT_EQ(two->dialect, "generic");
  auto one = format_query("select a from t", SqlDialect::tsql);
  ASSERT_TRUE(one);
  EXPECT_EQ(one->formatted_sql, "SELECT a FROM t");
  EXPECT_EQ(one->dialect, "tsql");

  auto empty = format_query("", SqlDialect::generic);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->success);
  EXPECT_EQ(empty->formatted_sql, "");

  auto parse = format_query("SELECT (", SqlDialect::generic);
  ASSERT_TRUE(parse);
  EXPECT_FALSE(parse->success);
  EXPECT_EQ(parse->formatted_sql, "");
  EXPECT_EQ(parse->original_sql, "SELECT (");
  EXPECT_TRUE(parse->error->starts_with("Parse error: Parse error: ")) << *parse->error;
  auto tokenize = format_query("SELECT 'open", SqlDialect::generic);
  ASSERT_TRUE(tokenize);
  EXPECT_TRUE(tokenize->error->starts_with("Parse error: Tokenization error at line 1, column ")) << *tokenize->error;
}

// Input nested far deeper than the parser accepts fails as data; the process stays up.
TEST(Bridge, HostileInputIsAnErrorRecord) {
  const std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
  auto transpiled = transpile_query("SELECT " + deep, SqlDialect::generic, SqlDialect::postgres);
  ASSERT_TRUE(transpiled);
  EXPECT_FALSE(transpiled->success);
  auto formatted = format_query("SELECT " + deep, SqlDialect::generic);
  ASSERT_TRUE(formatted);
  EXPECT_FALSE(formatted->success);
  // A long AND chain parses flat but is as deep as it is long: writing it stops with an error.
  std::string chain = "SELECT a FROM t WHERE a = 0";
  for (int i = 0; i < 200000; ++i) chain += " AND a = 1";
  auto long_chain = transpile_query(chain, SqlDialect::generic, SqlDialect::postgres);
  ASSERT_TRUE(long_chain);
  EXPECT_EQ(long_chain->error, "Generation error: Nesting too deep to write");
  auto formatted_chain = format_query(chain, SqlDialect::generic);
  ASSERT_TRUE(formatted_chain);
  EXPECT_EQ(formatted_chain->error, "Generation error: Generation error: Nesting too deep to write");
  auto broken = transpile_query(std::string("SELECT '\xED\xA0\x80'"), SqlDialect::generic, SqlDialect::mysql);
  ASSERT_TRUE(broken);  // a lone surrogate's bytes read as replacement characters
}

// Formatting every TPC query in every dialect gives text that reads back to the tree it was
// written from: formatting that text again changes nothing, text or tree. (The tree of the
// original text differs only in spellings the tree records, such as `sum` against `SUM`.)
TEST(Format, EveryTpcQueryInEveryDialectReadsBackToTheSameTree) {
  const auto queries = testing::tpc_queries();
  ASSERT_EQ(queries.size(), 121u);
  for (SqlDialect dialect : all_sql_dialects()) {
    const tessoran::DialectType type = to_dialect_type(dialect);
    for (const auto& [name, sql] : queries) {
      auto formatted = format_query(sql, dialect);
      ASSERT_TRUE(formatted);
      ASSERT_TRUE(formatted->success) << name << " in " << write_name(dialect) << ": " << *formatted->error;
      auto again = format_query(formatted->formatted_sql, dialect);
      ASSERT_TRUE(again && again->success) << name << " in " << write_name(dialect);
      EXPECT_EQ(again->formatted_sql, formatted->formatted_sql) << name << " in " << write_name(dialect);
      bool same_tree = false;
      ASSERT_TRUE(tessoran::run_on_big_stack("test", tessoran::kBigStackBytes, [&] {
        auto first = tessoran::parse_sql(formatted->formatted_sql, type);
        auto second = tessoran::parse_sql(again->formatted_sql, type);
        same_tree = first && second && !first->empty() && *first == *second;
      }));
      EXPECT_TRUE(same_tree) << name << " in " << write_name(dialect) << ":\n" << formatted->formatted_sql;
    }
  }
}

TEST(Transpile, EveryTpcQueryBetweenCommonDialects) {
  const SqlDialect common[] = {SqlDialect::generic,   SqlDialect::postgres, SqlDialect::mysql,
                               SqlDialect::snowflake, SqlDialect::bigquery, SqlDialect::tsql,
                               SqlDialect::duckdb,    SqlDialect::spark,    SqlDialect::databricks,
                               SqlDialect::redshift,  SqlDialect::oracle,   SqlDialect::trino};
  for (const auto& [name, sql] : testing::tpc_queries()) {
    for (SqlDialect from : common) {
      for (SqlDialect to : common) {
        auto result = transpile_query(sql, from, to);
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->success) << name << " " << write_name(from) << " -> " << write_name(to) << ": "
                                     << result->error.value_or("");
      }
    }
  }
}

}  // namespace
}  // namespace quenlith
