/*
 * Checks what is read out of parsed SQL: table and column names, function calls, node counts,
 * feature flags and the output columns of a SELECT. Metadata, table and column lists gather over
 * all statements of the text and come back sorted without repeats. Output columns follow other
 * rules: they keep the order and repeats of the select list, and one column without a usable name
 * fails the call. Text that does not parse gives an error, while empty text is a valid input with
 * nothing in it.
 */
#include "quenlith/tessoran/extract.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ast/display.h"
#include "ast/queries.h"
#include "tessoran/big_stack.h"
#include "tessoran/parse.h"

namespace quenlith {
namespace extract_test {

using Names = std::vector<std::string>;

TEST(ExtractMetadata, ListsNamesOnceAndSumsNodeCounts) {
  auto one = extract_query_metadata("SELECT a FROM s1.t", SqlDialect::generic);
  auto twice =
      extract_query_metadata("SELECT a FROM s1.t; SELECT a FROM s2.t", SqlDialect::generic);
  ASSERT_TRUE(one && twice);
  // The tables s1.t and s2.t differ only in schema, which is dropped, so they merge into one "t".
  EXPECT_EQ(twice->tables, Names{"t"});
  EXPECT_EQ(twice->columns, Names{"a"});
  EXPECT_GT(one->node_count, 0u);
  // The statements have the same shape, so the sum over both is exactly twice the count of one.
  // Names are merged across statements but nodes are not.
  EXPECT_EQ(twice->node_count, 2 * one->node_count);
  EXPECT_FALSE(twice->has_subqueries || twice->has_aggregation || twice->has_window_functions);
}

TEST(ExtractMetadata, FunctionsAreDebugTextsOfGenericCalls) {
  auto metadata = extract_query_metadata(
      "SELECT my_fn(b), my_fn(a), SUM(x) OVER (), (SELECT 1) FROM t GROUP BY a",
      SqlDialect::postgres);
  ASSERT_TRUE(metadata);
  // SUM is a typed call, not a generic one, so only the two my_fn calls are listed. They differ in
  // their argument alone, which is enough to keep both entries.
  ASSERT_EQ(metadata->functions.size(), 2u);
  EXPECT_TRUE(metadata->functions[0].starts_with("Function(Function { name: \"my_fn\""))
      << metadata->functions[0];
  EXPECT_NE(metadata->functions[0], metadata->functions[1]);
  // Entries are sorted by their text, not by their place in the query.
  EXPECT_LT(metadata->functions[0], metadata->functions[1]);
  EXPECT_TRUE(metadata->has_subqueries);
  EXPECT_TRUE(metadata->has_window_functions);
  EXPECT_EQ(metadata->columns, (Names{"a", "b", "x"}));
}

// A large call is listed by its kind and name, not the debug text of its subtree: nested calls
// give a list that grows with the query, not with the square of its depth.
TEST(ExtractMetadata, NestedCallsAreListedInLinearSize) {
  for (int depth : {100, 1000, 3000}) {
    std::string sql = "SELECT ";
    for (int i = 0; i < depth; ++i) sql += "my_fn(";
    sql += "x";
    sql.append(static_cast<std::size_t>(depth), ')');
    auto metadata = extract_query_metadata(sql + " FROM t", SqlDialect::generic);
    ASSERT_TRUE(metadata) << depth;
    std::size_t bytes = 0;
    for (const std::string& entry : metadata->functions) bytes += entry.size();
    // If entries held their whole subtrees, depth 3000 would repeat the name about 4.5 million
    // times (3000 * 3001 / 2). The short form takes 20 bytes, so even 3000 of them need 60000
    // bytes, under the limit of 65536.
    EXPECT_LT(bytes, 64u * 1024) << depth;
    EXPECT_NE(
        std::find(metadata->functions.begin(), metadata->functions.end(), "Function(my_fn(...))"),
        metadata->functions.end())
        << depth;
  }
}

// Columns inside typed calls, CASE branches and ORDER BY keys are columns of the query too.
TEST(ExtractMetadata, ColumnsInsideTypedCallsCaseAndOrderBy) {
  auto metadata = extract_query_metadata(
      "SELECT SUM(x), COUNT(DISTINCT y), CAST(z AS INT), CASE WHEN w > 0 THEN v ELSE u END, "
      "UPPER(s) "
      "FROM t ORDER BY k",
      SqlDialect::generic);
  ASSERT_TRUE(metadata);
  // k appears only in ORDER BY, so the list covers more than the select list.
  EXPECT_EQ(metadata->columns, (Names{"k", "s", "u", "v", "w", "x", "y", "z"}));
  auto columns = extract_query_columns("SELECT AVG(price) FROM items WHERE LOWER(name) = 'a'",
                                       SqlDialect::generic);
  ASSERT_TRUE(columns);
  EXPECT_EQ(*columns, (Names{"name", "price"}));
}

TEST(ExtractMetadata, EmptyAndUnparsableText) {
  auto empty = extract_query_metadata("", SqlDialect::generic);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->tables.empty() && empty->columns.empty() && empty->functions.empty());
  // Empty text holds zero statements, which is a success with zero nodes and not a parse error.
  EXPECT_EQ(empty->node_count, 0u);
  auto bad = extract_query_metadata("SELECT (", SqlDialect::generic);
  ASSERT_FALSE(bad);
  EXPECT_TRUE(bad.error().starts_with("Parse error: ")) << bad.error();
}

TEST(ExtractOutputColumns, NamesOrFirstFailure) {
  struct Case {
    const char* sql;
    // The expected value is itself a Result, so names and error texts are compared in the same way
    // from one table.
    Result<Names> expected;
  };
  // An alias wins over the column name (c AS d gives d) and a qualifier is dropped (t.b gives b).
  // In "a, 1" the good name a is lost, because the literal has no name and fails the whole call. A
  // UNION does not count as a SELECT here, so it ends in the same error as empty text.
  const Case cases[] = {
      {"SELECT a, t.b, c AS d FROM t", Names{"a", "b", "d"}},
      {"SELECT a, a FROM t", Names{"a", "a"}},
      {"VALUES (1); SELECT q FROM t",
       Names{"q"}},  // statements before the first SELECT are passed over
      {"SELECT * FROM t", error("unable to extract output columns due to star: *")},
      {"SELECT a, 1 FROM t", error("unable to determine output column name for expression: 1")},
      {"SELECT a FROM t UNION SELECT b FROM u", error("no SELECT statement found in SQL")},
      {"", error("no SELECT statement found in SQL")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(extract_query_output_columns(c.sql, SqlDialect::generic), c.expected) << c.sql;
}

TEST(ExtractNames, TablesAndColumnsSortedAndUnique) {
  auto tables = extract_query_tables(
      "SELECT b.x, a.y FROM s.b JOIN a ON a.id = b.id; SELECT 1 FROM B", SqlDialect::generic);
  // Names keep their case, so B and b are two tables, and B comes first because uppercase letters
  // sort before lowercase ones in byte order.
  EXPECT_EQ(tables, (Result<Names>{Names{"B", "a", "b"}}));
  auto columns = extract_query_columns("SELECT y, x, y FROM t WHERE z > 1", SqlDialect::generic);
  EXPECT_EQ(columns, (Result<Names>{Names{"x", "y", "z"}}));
  EXPECT_FALSE(extract_query_tables("SELECT (", SqlDialect::generic));
}

}  // namespace extract_test
}  // namespace quenlith
