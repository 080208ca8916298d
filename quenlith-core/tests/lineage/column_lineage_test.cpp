// Column lineage of single queries: tables of (query, dialect, schema, expected sources).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "lineage_test_support.h"

namespace quenlith {
namespace column_lineage_test {

using lineage_test::dict_of;
using lineage_test::schema_of;
using Dict = std::map<std::string, std::vector<std::string>>;

const LineageSchema& shop() {
  static const LineageSchema schema = schema_of({
      {"orders", {"id", "amount", "customer_id", "tags"}},
      {"customers", {"id", "name", "region"}},
      {"returns", {"order_id", "amount"}},
  });
  return schema;
}

struct Case {
  const char* sql;
  SqlDialect dialect;
  bool with_schema;
  Dict expected;
};

void expect_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const LineageSchema empty;
    auto result =
        compute_column_lineage(c.sql, c.dialect, c.with_schema ? shop() : empty, std::nullopt);
    ASSERT_TRUE(result) << c.sql << ": " << result.error();
    EXPECT_EQ(dict_of(*result), c.expected) << c.sql << " in " << write_name(c.dialect);
    // Every edge is in the dictionary and nothing else; every key is quoted parts joined by dots.
    static const std::regex quoted_key(R"(^"[^"]*"(\."[^"]*")+$)");
    std::size_t edges = 0;
    for (const auto& [name, sources] : result->column_dict) {
      edges += sources.size();
      for (const std::string& key : sources)
        EXPECT_TRUE(std::regex_match(key, quoted_key)) << c.sql << ": " << key;
    }
    EXPECT_EQ(result->column_lineage.size(), edges) << c.sql;
  }
}

constexpr SqlDialect G = SqlDialect::generic;
constexpr SqlDialect S = SqlDialect::snowflake;
constexpr SqlDialect P = SqlDialect::postgres;

TEST(ColumnLineage, PlainColumnsExpressionsAndAliases) {
  expect_cases({
      {"SELECT id, amount FROM orders",
       G,
       true,
       {{"id", {"orders.id"}}, {"amount", {"orders.amount"}}}},
      {"SELECT o.id AS order_id FROM orders o", G, true, {{"order_id", {"orders.id"}}}},
      {"SELECT o.amount - r.amount AS net FROM orders o JOIN returns r ON r.order_id = o.id",
       G,
       true,
       {{"net", {"orders.amount", "returns.amount"}}}},
      {"SELECT SUM(amount) AS total, COUNT(*) AS n FROM orders",
       G,
       true,
       {{"total", {"orders.amount"}}}},
      {"SELECT CASE WHEN region = 'EU' THEN name ELSE 'x' END AS label FROM customers",
       G,
       true,
       {{"label", {"customers.name", "customers.region"}}}},
      {"SELECT name, id + 1 FROM customers",
       G,
       true,
       {{"name", {"customers.name"}}, {"_col_1", {"customers.id"}}}},
      // Without a schema the names stay as written; with a flat catalog keys keep table and column.
      {"SELECT x.a, b FROM some_db.t AS x", G, false, {{"a", {"t.a"}}, {"b", {"t.b"}}}},
      // Two unknown tables: the unqualified column is placed by neither reading.
      {"SELECT a, y.b FROM x JOIN y ON x.id = y.id", G, false, {{"b", {"y.b"}}}},
      // A table the schema lacks: a column only one schema table has is placed on that table;
      // otherwise it stays on the table as written, and an output that reaches no schema table
      // is left out.
      {"SELECT z.tags, z.amount + o.amount AS both_amounts FROM z JOIN orders o ON o.id = z.id",
       G,
       true,
       {{"tags", {"orders.tags"}}, {"both_amounts", {"orders.amount", "z.amount"}}}},
      {"SELECT z.id FROM z", G, true, {}},
      {"SELECT 1 AS one", G, true, {}},
      // The tree reads the last statement, the library the first: both outputs appear.
      {"SELECT name FROM customers; SELECT amount FROM returns",
       G,
       true,
       {{"name", {"customers.name"}}, {"amount", {"returns.amount"}}}},
  });
}

TEST(ColumnLineage, CtesAndDerivedTables) {
  expect_cases({
      {"WITH a AS (SELECT id, amount * 2 AS dbl FROM orders), b AS (SELECT dbl AS d, id FROM a) "
       "SELECT d, id FROM b",
       G,
       true,
       {{"d", {"orders.amount"}}, {"id", {"orders.id"}}}},
      {"SELECT z.total FROM (SELECT y.total FROM (SELECT SUM(amount) AS total FROM orders) y) z",
       G,
       true,
       {{"total", {"orders.amount"}}}},
      {"WITH c (k, v) AS (SELECT id, name FROM customers) SELECT v FROM c",
       G,
       true,
       {{"v", {"customers.name"}}}},
      // An item may read an output listed before it, when no source of the SELECT has that
      // column; a column of a source wins.
      {"WITH c AS (SELECT amount AS total, total * 2 AS dbl FROM orders) SELECT dbl FROM c",
       G,
       true,
       {{"dbl", {"orders.amount"}}}},
      {"SELECT amount AS total, total * 2 AS dbl, id AS amount, amount + 1 AS next FROM orders",
       G,
       true,
       {{"total", {"orders.amount"}},
        {"dbl", {"orders.amount"}},
        {"amount", {"orders.id"}},
        {"next", {"orders.amount"}}}},
      // A column computed from no column has no sources; it is not looked for elsewhere.
      {"SELECT id, amount FROM (SELECT 1 AS id, amount FROM orders) x",
       G,
       true,
       {{"amount", {"orders.amount"}}}},
      {"WITH c AS (SELECT 'eu' AS region) SELECT region FROM c", G, true, {}},
      // A CTE named like a table hides it.
      {"WITH orders AS (SELECT id, name FROM customers) SELECT name FROM orders",
       G,
       true,
       {{"name", {"customers.name"}}}},
  });
}

TEST(ColumnLineage, Stars) {
  expect_cases({
      {"SELECT * FROM customers",
       G,
       true,
       {{"id", {"customers.id"}}, {"name", {"customers.name"}}, {"region", {"customers.region"}}}},
      {"SELECT c.* FROM customers c JOIN orders o ON o.customer_id = c.id",
       G,
       true,
       {{"id", {"customers.id"}}, {"name", {"customers.name"}}, {"region", {"customers.region"}}}},
      {"WITH x AS (SELECT * FROM returns) SELECT * FROM x",
       G,
       true,
       {{"order_id", {"returns.order_id"}}, {"amount", {"returns.amount"}}}},
      {"SELECT d.* FROM (SELECT name FROM customers) d", G, true, {{"name", {"customers.name"}}}},
      // A star over a table of unknown columns stands for no output. A named column read
      // through it ends at the derived table; through a CTE it ends with nothing; with a schema
      // that lacks the table it reaches no schema table and is left out.
      {"SELECT * FROM t", G, false, {}},
      {"SELECT x.* FROM t AS x", G, false, {}},
      {"SELECT * FROM (SELECT * FROM t) d", G, false, {}},
      {"SELECT a FROM (SELECT * FROM t) d", G, false, {{"a", {"d.a"}}}},
      {"SELECT d.a FROM (SELECT * FROM t) d", S, false, {{"A", {"D.A"}}}},
      {"SELECT a FROM (SELECT a FROM (SELECT * FROM t) d) e", G, false, {{"a", {"d.a"}}}},
      {"SELECT a FROM (SELECT * FROM t) d", G, true, {}},
      {"SELECT a FROM (SELECT * FROM t)", P, false, {}},
      {"SELECT a FROM (SELECT * FROM t) d, u", G, false, {}},
      {"WITH c AS (SELECT * FROM t) SELECT c.a, b FROM c", G, false, {}},
      // A trace that stops at a CTE or derived table gives way to the real sources beside it;
      // direct columns of tables the catalog lacks stay.
      {"SELECT d.a || x.b AS s FROM (SELECT * FROM t) d JOIN x ON d.k = x.k",
       G,
       false,
       {{"s", {"x.b"}}}},
      {"SELECT d.a + o.amount AS s FROM (SELECT * FROM t) d JOIN orders o ON d.id = o.id",
       G,
       true,
       {{"s", {"orders.amount"}}}},
      {"SELECT d.a AS s FROM (SELECT * FROM t) d", G, false, {{"s", {"d.a"}}}},
      // A CTE's column list names the columns of a known star by position; over a star of
      // unknown columns it names nothing.
      {"WITH c (k, v) AS (SELECT * FROM t) SELECT k FROM c", G, false, {}},
      {"WITH c (k, v) AS (SELECT * FROM customers) SELECT v FROM c",
       G,
       true,
       {{"v", {"customers.name"}}}},
      // A further branch's star adds its columns to the outputs of the same name only.
      {"SELECT x, y FROM t UNION SELECT * FROM u", G, false, {{"x", {"t.x"}}, {"y", {"t.y"}}}},
      {"SELECT amount, id FROM orders UNION SELECT * FROM returns",
       G,
       true,
       {{"amount", {"orders.amount", "returns.amount"}}, {"id", {"orders.id"}}}},
      {"SELECT x, y FROM t UNION SELECT u.* FROM u",
       G,
       false,
       {{"x", {"t.x", "u.x"}}, {"y", {"t.y", "u.y"}}}},
      // With a schema, outputs that reach no schema table are left out.
      {"SELECT * FROM t", G, true, {}},
  });
}

TEST(ColumnLineage, SetOperationsAndSubqueries) {
  expect_cases({
      {"SELECT id FROM orders UNION ALL SELECT order_id FROM returns",
       G,
       true,
       {{"id", {"orders.id", "returns.order_id"}}}},
      // Every further branch lines up by SELECT item, a star counting once; it creates no output.
      {"SELECT id, amount FROM orders UNION SELECT order_id, amount FROM returns "
       "UNION SELECT id, name, region FROM customers",
       G,
       true,
       {{"id", {"customers.id", "orders.id", "returns.order_id"}},
        {"amount", {"customers.name", "orders.amount", "returns.amount"}}}},
      {"SELECT *, amount AS a2 FROM returns UNION SELECT *, id FROM customers",
       G,
       true,
       {{"order_id", {"returns.order_id"}},
        {"amount", {"returns.amount"}},
        {"a2", {"customers.id", "returns.amount"}}}},
      {"SELECT u.id FROM (SELECT id FROM orders UNION SELECT order_id FROM returns) u",
       G,
       true,
       {{"id", {"orders.id", "returns.order_id"}}}},
      // Inside a derived table or CTE the branches line up by SELECT item: an item without
      // sources keeps its place; a star over unknown columns adds nothing.
      {"SELECT k FROM (SELECT 1 AS z, id AS k FROM orders UNION ALL SELECT order_id, amount FROM "
       "returns) u",
       G,
       true,
       {{"k", {"orders.id", "returns.amount"}}}},
      {"WITH c AS (SELECT id AS k, 0 AS z, amount AS m FROM orders UNION ALL SELECT 0, id, name "
       "FROM customers) "
       "SELECT k, m FROM c",
       G,
       true,
       {{"k", {"orders.id"}}, {"m", {"customers.name", "orders.amount"}}}},
      {"SELECT id FROM (SELECT id FROM orders UNION ALL SELECT * FROM t) d",
       G,
       true,
       {{"id", {"orders.id"}}}},
      {"SELECT * FROM customers UNION ALL SELECT id, name, region FROM customers",
       G,
       true,
       {{"id", {"customers.id"}}, {"name", {"customers.name"}}, {"region", {"customers.region"}}}},
      // A subquery item depends on every clause of its query; correlated names reach the outer c.
      {"SELECT c.name, (SELECT MAX(o.amount) FROM orders o WHERE o.customer_id = c.id) AS top "
       "FROM customers c",
       G,
       true,
       {{"name", {"customers.name"}},
        {"top", {"customers.id", "orders.amount", "orders.customer_id"}}}},
      {"SELECT (SELECT o.amount) AS inner_amount FROM orders o",
       G,
       true,
       {{"inner_amount", {"orders.amount"}}}},
      // Inside a larger expression a subquery adds the sources of what it puts out.
      {"SELECT COALESCE((SELECT MAX(r.amount) FROM returns r WHERE r.order_id = o.id), 0) AS back "
       "FROM orders o",
       G,
       true,
       {{"back", {"returns.amount"}}}},
      {"SELECT EXISTS (SELECT 1 FROM returns r WHERE r.order_id = o.id) AS returned FROM orders o",
       G,
       true,
       {{"returned", {"orders.id", "returns.order_id"}}}},
      {"SELECT id FROM orders WHERE customer_id IN (SELECT id FROM customers)",
       G,
       true,
       {{"id", {"orders.id"}}}},
      {"SELECT o.amount - (SELECT MAX(r.amount) FROM returns r) AS gap FROM orders o",
       G,
       true,
       {{"gap", {"orders.amount", "returns.amount"}}}},
      {"SELECT CASE WHEN id IN (SELECT order_id FROM returns) THEN amount END AS kept FROM orders",
       G,
       true,
       {{"kept", {"orders.amount", "orders.id", "returns.order_id"}}}},
      {"SELECT id IN (SELECT order_id FROM returns) AS was_returned FROM orders",
       G,
       true,
       {{"was_returned", {"orders.id", "returns.order_id"}}}},
      {"SELECT name FROM customers c WHERE EXISTS (SELECT 1 FROM orders o WHERE o.customer_id = "
       "c.id)",
       G,
       true,
       {{"name", {"customers.name"}}}},
  });
}

TEST(ColumnLineage, WindowsAndTableFunctions) {
  expect_cases({
      // The window's own columns count only when the function reads none.
      {"SELECT SUM(amount) OVER (PARTITION BY customer_id) AS s, "
       "ROW_NUMBER() OVER (PARTITION BY customer_id ORDER BY amount) AS r FROM orders",
       G,
       true,
       {{"s", {"orders.amount"}}, {"r", {"orders.amount", "orders.customer_id"}}}},
      {"SELECT f.value AS tag FROM orders o, LATERAL FLATTEN(input => o.tags) f",
       S,
       true,
       {{"TAG", {"ORDERS.TAGS"}}}},
      {"SELECT tag FROM orders CROSS JOIN UNNEST(tags) AS tag",
       P,
       true,
       {{"tag", {"orders.tags"}}}},
      {"SELECT OBJECT_CONSTRUCT(*) AS obj FROM returns",
       S,
       true,
       {{"OBJ", {"RETURNS.AMOUNT", "RETURNS.ORDER_ID"}}}},
      {"SELECT COUNT(HASH(*)) AS h, TO_JSON(*) AS j FROM returns",
       S,
       true,
       {{"H", {"RETURNS.AMOUNT", "RETURNS.ORDER_ID"}},
        {"J", {"RETURNS.AMOUNT", "RETURNS.ORDER_ID"}}}},
      {"SELECT HASH(r.order_id) AS h FROM returns r", S, true, {{"H", {"RETURNS.ORDER_ID"}}}},
      {"SELECT HASH_AGG(*) AS h FROM returns",
       S,
       true,
       {{"H", {"RETURNS.AMOUNT", "RETURNS.ORDER_ID"}}}},
      // A date part named as the first argument of a date function is no column.
      {"SELECT DATEADD(day, 1, o.d) AS a, DATE_TRUNC('month', d) AS b, DATEDIFF(MONTH, d, e) AS c, "
       "DATEADD(d, 1, day) AS x, MYFUNC(day) AS y FROM t o",
       S,
       false,
       {{"A", {"T.D"}}, {"B", {"T.D"}}, {"C", {"T.D", "T.E"}}, {"X", {"T.DAY"}}, {"Y", {"T.DAY"}}}},
  });
}

// Statements that write: the query they read is traced and an INSERT's column list renames its
// outputs by position.
TEST(ColumnLineage, WritingStatements) {
  expect_cases({
      {"INSERT INTO archive (order_ref, total) SELECT id, amount * 2 FROM orders",
       G,
       true,
       {{"order_ref", {"orders.id"}}, {"total", {"orders.amount"}}}},
      {"INSERT INTO archive (id) SELECT id, amount FROM orders", G, true, {{"id", {"orders.id"}}}},
      // Without a column list, only the outputs the target table has are kept.
      {"INSERT INTO returns SELECT id, amount, customer_id FROM orders",
       G,
       true,
       {{"amount", {"orders.amount"}}}},
      {"INSERT INTO archive (k) VALUES (1)", G, true, {}},
      {"MERGE INTO customers c USING orders o ON c.id = o.customer_id "
       "WHEN MATCHED THEN UPDATE SET name = o.tags",
       G,
       true,
       {{"id", {"orders.id"}},
        {"amount", {"orders.amount"}},
        {"customer_id", {"orders.customer_id"}},
        {"tags", {"orders.tags"}}}},
      {"MERGE INTO customers c USING (SELECT customer_id, SUM(amount) AS spent FROM orders GROUP "
       "BY "
       "customer_id) s ON c.id = s.customer_id WHEN MATCHED THEN UPDATE SET region = 'x'",
       G,
       true,
       {{"customer_id", {"orders.customer_id"}}, {"spent", {"orders.amount"}}}},
      {"CREATE TABLE big AS SELECT id FROM orders WHERE amount > 10",
       G,
       true,
       {{"id", {"orders.id"}}}},
      {"CREATE VIEW names AS SELECT name FROM customers", G, true, {{"name", {"customers.name"}}}},
      {"UPDATE orders SET amount = 0 WHERE id = 1", G, true, {}},
      {"DELETE FROM orders WHERE id = 1", G, true, {}},
  });
}

TEST(ColumnLineage, IdentifierCasePerDialect) {
  expect_cases({
      {"SELECT Id AS OrderId FROM Orders", S, true, {{"ORDERID", {"ORDERS.ID"}}}},
      {"SELECT Id AS OrderId FROM Orders", P, true, {{"OrderId", {"orders.Id"}}}},
      {"SELECT Id AS OrderId FROM Orders", S, false, {{"ORDERID", {"ORDERS.ID"}}}},
      {"SELECT Id AS OrderId FROM Orders", G, false, {{"OrderId", {"Orders.Id"}}}},
  });
}

TEST(ColumnLineage, DepthIsEchoedOnly) {
  const char* sql = "WITH a AS (SELECT id FROM orders) SELECT id FROM a";
  auto full = compute_column_lineage(sql, G, shop(), std::nullopt);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->depth, LineageDepth::full);
  EXPECT_EQ(full->tier, "full");
  for (LineageDepth depth : {LineageDepth::basic, LineageDepth::deep, LineageDepth::full}) {
    auto result = compute_column_lineage(sql, G, shop(), LineageOptions{.depth = depth});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->depth, depth);
    result->depth = LineageDepth::full;
    EXPECT_EQ(*result, *full);
  }
}

TEST(ColumnLineage, DefaultQualificationAndLens) {
  auto result = compute_column_lineage("SELECT id FROM orders", G, shop(),
                                       LineageOptions{.default_database = "analytics"});
  ASSERT_TRUE(result);
  ASSERT_EQ(result->column_lineage.size(), 1u);
  const LineageEdge& edge = result->column_lineage[0];
  EXPECT_EQ(edge.source, R"("analytics"."orders"."id")");
  EXPECT_EQ(edge.lens_type, LensType::original);
  EXPECT_FALSE(edge.lens_code.empty());
  EXPECT_EQ(result->source_tables, std::vector<std::string>{"analytics.orders"});
  auto aliased =
      compute_column_lineage("SELECT amount * 2 AS dbl FROM orders", G, shop(), std::nullopt);
  ASSERT_TRUE(aliased);
  EXPECT_EQ(aliased->column_lineage.at(0).lens_type, LensType::transformation);
  auto star = compute_column_lineage("SELECT * FROM orders", G, shop(), std::nullopt);
  ASSERT_TRUE(star);
  EXPECT_EQ(star->column_lineage.at(0).lens_type, LensType::not_sure);
  // Keys placed on the catalog's name rather than the one the library gave carry no lens.
  for (const char* sql : {"SELECT id FROM ORDERS", "SELECT o.id FROM sales.orders o"}) {
    auto renamed = compute_column_lineage(sql, G, shop(), std::nullopt);
    ASSERT_TRUE(renamed);
    ASSERT_EQ(renamed->column_lineage.size(), 1u) << sql;
    EXPECT_EQ(renamed->column_lineage[0].source, R"("orders"."id")") << sql;
    EXPECT_EQ(renamed->column_lineage[0].lens_type, LensType::not_sure) << sql;
    EXPECT_TRUE(renamed->column_lineage[0].lens_code.empty()) << sql;
  }
}

TEST(ColumnLineage, CommentsAndEmptyTexts) {
  for (const char* sql : {"", "   ", "-- only a comment", "/* open comment SELECT a FROM t"}) {
    auto result = compute_column_lineage(sql, G, shop(), std::nullopt);
    ASSERT_TRUE(result) << sql;
    EXPECT_TRUE(result->column_dict.empty()) << sql;
    EXPECT_EQ(result->errors, std::vector<std::string>{"No SQL statements found"}) << sql;
  }
  auto commented = compute_column_lineage("SELECT id -- the key\nFROM orders /* all */", G, shop(),
                                          std::nullopt);
  ASSERT_TRUE(commented);
  EXPECT_EQ(dict_of(*commented), (Dict{{"id", {"orders.id"}}}));
}

}  // namespace column_lineage_test
}  // namespace quenlith
