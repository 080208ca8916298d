// Searches of a text's statements for where a column is defined, and the library records they
// place.
#include "lineage/statement_search.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "general_parser/parse.h"
#include "lineage_test_support.h"

namespace quenlith {
namespace statement_search_test {

using lineage::KeyList;
using lineage::KnownTables;
using lineage::StatementSearch;
using tessoran::ast::Expression;

const KnownTables& catalog() {
  static const KnownTables tables = lineage::known_tables_of(lineage_test::schema_of({
      {"orders", {"id", "amount", "customer_id"}},
      {"customers", {"id", "name", "region"}},
      {"t", {"id", "b"}},
  }));
  return tables;
}

// The statements of a text, the searches over them and over its last statement as the query.
struct Text {
  explicit Text(const std::string& sql) {
    auto parsed = general_parser::parse_statements(sql, {.max_nesting = 200});
    EXPECT_TRUE(parsed) << sql;
    if (parsed) statements = std::move(*parsed);
    query = statements.empty() ? nullptr : &statements.back();
    scope = lineage::query_scope_of(query);
  }
  StatementSearch search() { return StatementSearch(statements, query, scope, catalog(), G); }

  static constexpr SqlDialect G = SqlDialect::generic;
  std::vector<Expression> statements;
  const Expression* query = nullptr;
  lineage::QueryScope scope;
};

KeyList unquoted(KeyList keys) {
  for (std::string& key : keys) key = lineage_test::unquoted(key);
  return keys;
}

TEST(StatementSearch, CteDefinitionsAndChains) {
  Text text(
      "WITH c AS (SELECT o.amount * 2 AS total, o.id FROM orders o), "
      "d AS (SELECT total FROM c), r AS (SELECT * FROM r) SELECT total FROM d");
  auto search = text.search();
  EXPECT_EQ(unquoted(search.cte_column("c", "total")), KeyList{"orders.amount"});
  EXPECT_EQ(unquoted(search.cte_column("C", "TOTAL")), KeyList{"orders.amount"});
  EXPECT_TRUE(search.cte_column("c", "missing").empty());
  // d reads c, which reads orders: the chain reaches the catalog table that lists the column.
  EXPECT_EQ(text.scope.cte_tables.at("d"), std::vector<std::string>{"orders"});
  EXPECT_EQ(unquoted(search.through_cte("d", "id")), KeyList{"orders.id"});
  // A column no table of the chain lists is computed by the CTE: nothing here.
  EXPECT_TRUE(search.through_cte("c", "total").empty());
  // A CTE reading itself ends with nothing.
  EXPECT_TRUE(search.through_cte("r", "id").empty());
}

TEST(StatementSearch, DerivedTablesFoundByAlias) {
  Text text(
      "SELECT s.k FROM (SELECT c.region AS k, c.name AS k2 FROM customers c) AS s; "
      "SELECT s.k FROM (SELECT amount AS k FROM orders) AS s; "
      "UPDATE orders SET amount = 0; "
      "INSERT INTO x SELECT v FROM (SELECT name AS v FROM customers) AS w; SELECT 1");
  auto search = text.search();
  // The first derived table with that alias decides, even without the column.
  EXPECT_EQ(unquoted(search.in_statement_sources("S", "k")), KeyList{"customers.region"});
  EXPECT_TRUE(search.in_statement_sources("s", "amount").empty());
  // Only the source query of an INSERT counts among the other statements.
  EXPECT_EQ(unquoted(search.in_statement_sources("w", "v")), KeyList{"customers.name"});
  EXPECT_EQ(unquoted(search.table_column_in_statements("w", "v")), KeyList{"customers.name"});
  EXPECT_TRUE(search.in_statement_sources("nowhere", "v").empty());
}

TEST(StatementSearch, DefinitionsAnywhereInTheText) {
  Text text(
      "SELECT a AS id FROM t; "
      "WITH e AS (SELECT x FROM t) SELECT 1 FROM e; "
      "SELECT total FROM (SELECT SUM(o.amount) AS total FROM orders o) q");
  auto search = text.search();
  // A table in scope listing the column wins over an item of that name.
  EXPECT_EQ(unquoted(search.column_in_statements("id")), KeyList{"t.id"});
  EXPECT_EQ(unquoted(search.column_in_statements("total")), KeyList{"orders.amount"});
  EXPECT_TRUE(search.column_in_statements("nothing").empty());
  // A CTE of that name answers, even with nothing.
  EXPECT_TRUE(search.table_column_in_statements("E", "x").empty());
  EXPECT_EQ(unquoted(search.table_column_in_statements("q", "total")), KeyList{"orders.amount"});
}

TEST(StatementSearch, NestingBeyondTheSearchDepthGivesNothing) {
  // Twelve levels down the definition is out of reach; the next statement's is found.
  std::string deep = "SELECT SUM(customer_id) AS total FROM orders";
  for (int i = 0; i < 12; ++i) deep = "SELECT total FROM (" + deep + ") d" + std::to_string(i);
  std::string shallow = "SELECT SUM(amount) AS total FROM orders";
  for (int i = 0; i < 3; ++i) shallow = "SELECT total FROM (" + shallow + ") s" + std::to_string(i);
  Text text(deep + "; " + shallow);
  auto search = text.search();
  EXPECT_EQ(unquoted(search.column_in_statements("total")), KeyList{"orders.amount"});
}

TEST(StatementSearch, RingsOfCtesAndDerivedTablesEnd) {
  // Forty CTEs each reading all the others: the searches give up without trying every path.
  std::string sql = "WITH ";
  for (int i = 0; i < 40; ++i) {
    sql += (i ? ", c" : "c") + std::to_string(i) + " AS (SELECT * FROM ";
    for (int j = 0; j < 40; ++j) sql += (j ? ", c" : "c") + std::to_string((i + j + 1) % 40);
    sql += ")";
  }
  Text text(sql + " SELECT z FROM c0");
  auto search = text.search();
  EXPECT_TRUE(search.through_cte("c0", "z").empty());
  EXPECT_TRUE(search.cte_column("c0", "z").empty());
  EXPECT_TRUE(search.column_in_statements("z").empty());
}

TEST(StatementSearch, LongOperatorChains) {
  std::string sum = "b";
  for (int i = 0; i < 100000; ++i) sum += " + b";
  Text text("WITH c AS (SELECT " + sum + " AS z FROM t) SELECT z FROM c");
  auto search = text.search();
  EXPECT_EQ(unquoted(search.cte_column("c", "z")), KeyList(100001, "t.b"));
  EXPECT_EQ(unquoted(search.column_in_statements("z")), KeyList(100001, "t.b"));
}

// Library records that name a CTE, derived table or alias of another statement, or a catalog
// table that lacks the column, are placed through the text's definitions.
TEST(StatementSearch, LibraryRecordsPlacedThroughDefinitions) {
  const LineageSchema schema = lineage_test::schema_of({
      {"orders", {"id", "amount", "customer_id"}},
      {"customers", {"id", "name", "region"}},
  });
  struct Case {
    const char* sql;
    std::map<std::string, std::vector<std::string>> expected;
  };
  const std::vector<Case> cases = {
      // A CTE used under an alias in a statement the tree does not read.
      {"WITH ss AS (SELECT customer_id AS cid, SUM(amount) AS total FROM orders GROUP BY "
       "customer_id) SELECT ss1.total FROM ss ss1; SELECT 1",
       {{"total", {"orders.amount"}}}},
      // A derived alias written in another case.
      {"SELECT D.k FROM (SELECT o.amount AS k FROM orders o) d; SELECT 1",
       {{"k", {"orders.amount"}}}},
      // The CTE is the chosen query's, read under an alias elsewhere: its definition decides.
      {"SELECT ss1.total FROM ss ss1; WITH ss AS (SELECT SUM(amount) AS total FROM orders) "
       "SELECT 1 FROM ss",
       {{"total", {"orders.amount"}}}},
      // A catalog table lacking the column: the text's definition of the column.
      {"SELECT x.name FROM orders x; WITH q AS (SELECT c.name FROM customers c) SELECT name FROM q",
       {{"name", {"customers.name"}}}},
  };
  for (const Case& c : cases) {
    auto result = compute_column_lineage(c.sql, SqlDialect::generic, schema, std::nullopt);
    ASSERT_TRUE(result) << c.sql;
    EXPECT_EQ(lineage_test::dict_of(*result), c.expected) << c.sql;
  }
}

}  // namespace statement_search_test
}  // namespace quenlith
