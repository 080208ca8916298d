/*
 * Checks the generator that turns a SQL text and a schema into named test cases, each with input
 * values and an expected outcome. The schema gives the column types, and these together with the
 * WHERE predicates decide which values are proposed. Cases come out statement by statement:
 * predicates first, then column boundaries and nulls, then empty tables and joins. Several tests
 * rely on that order by reading cases by index or from the end. Failures are tested by calling the
 * generator directly, because the helper used elsewhere unwraps the result.
 */
#include "quenlith/test_generator/test_generator.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>

namespace quenlith {
namespace test_generator_test {

// The call's result; a failed call fails the test.
TestGenerationResult generated(std::string_view sql, const SchemaDefinition& schema) {
  return generate_query_tests(sql, schema).value();
}

using Names = std::vector<std::string>;

// Columns are nullable unless told otherwise, and that flag decides whether a null case is made
// for a typed column.
schema::ColumnDef column(std::string name, std::string type, bool nullable = true) {
  schema::ColumnDef def;
  def.name = std::move(name);
  def.type = std::move(type);
  def.nullable = nullable;
  return def;
}

// The orders table has a column for each type family the tests need. The names "missing" and
// "other", used in later queries, are left out of it on purpose of the tests: they stand for
// columns without a known type.
SchemaDefinition shop() {
  SchemaDefinition schema;
  schema.tables["orders"].columns = {
      column("id", "BIGINT", false),    column("amount", "INT"),
      column("price", "DECIMAL(10,2)"), column("placed_at", "TIMESTAMP"),
      column("note", "VARCHAR(20)"),    column("paid", "BOOLEAN"),
      column("customer_id", "INT")};
  schema.tables["customers"].columns = {column("id", "INT", false), column("name", "TEXT")};
  return schema;
}

// Names stay in generation order with repeats kept, so tests can check both the order and the
// number of cases.
Names case_names(const TestGenerationResult& result) {
  Names names;
  for (const auto& test : result.test_cases) names.push_back(test.name);
  return names;
}

TEST(TestGenerator, ComparisonOnOneIntColumn) {
  const auto result = generated("SELECT amount FROM orders WHERE amount > 100", shop());
  // The indexes used below depend on this order: 0 to 2 are the WHERE cases, 3 to 7 the INT
  // boundaries, then the null case and the empty table. A minus sign is written as "neg" in a
  // name.
  EXPECT_EQ(case_names(result),
            (Names{"where_amount_match", "where_amount_no_match", "where_amount_boundary",
                   "boundary_amount_0", "boundary_amount_1", "boundary_amount_neg1",
                   "boundary_amount_2147483647", "boundary_amount_neg2147483648", "null_amount",
                   "empty_table_orders"}));
  EXPECT_EQ(result.columns_analyzed, Names{"amount"});
  EXPECT_EQ(result.tables_referenced, Names{"orders"});
  const TestCase& match = result.test_cases[0];
  EXPECT_EQ(match.category, "where_clause");
  EXPECT_EQ(match.description, "Test WHERE amount > 100 with matching value");
  ASSERT_EQ(match.inputs.size(), 1u);
  // The kept value is one step past the literal, 100 + 1. The rejected one lies 999999 on the
  // other side: 100 - 999999 = -999899.
  EXPECT_EQ(match.inputs[0].value, "101");
  EXPECT_EQ(match.inputs[0].data_type, "INT");
  EXPECT_EQ(result.test_cases[1].inputs[0].value, "-999899");
  EXPECT_TRUE(std::holds_alternative<ReturnsEmpty>(result.test_cases[1].expected));
  // 100 > 100 is false.
  EXPECT_EQ(result.test_cases[2].inputs[0].value, "100");
  EXPECT_TRUE(std::holds_alternative<ReturnsEmpty>(result.test_cases[2].expected));
  EXPECT_EQ(result.test_cases[6].description, "Test amount with INT MAX (2147483647)");
  EXPECT_TRUE(std::holds_alternative<ReturnsEmpty>(result.test_cases.back().expected));
}

// Parentheses nested deeper than the planner's limit of 50 still read; far deeper ones fail.
TEST(TestGenerator, DeeplyParenthesisedQueries) {
  auto nested = [](int depth) {
    return "SELECT amount FROM orders WHERE amount > " + std::string(depth, '(') + "100" +
           std::string(depth, ')');
  };
  EXPECT_EQ(generated(nested(60), shop()).tables_referenced, Names{"orders"});
  // The direct call is needed here, since an error is the expected result.
  EXPECT_FALSE(generate_query_tests(nested(100000), shop()));
}

// Each operator's kept value satisfies it, its rejected value does not, and the exact boundary
// case expects rows only when the operator includes the boundary. A kept value that cannot be
// written for the type gives no match case.
TEST(TestGenerator, ComparisonValuesFollowTheOperator) {
  // An empty optional means that the case must not be generated at all, which is different from a
  // case with some other value.
  struct Row {
    const char* where;
    const char* column;
    std::optional<std::string> match;
    std::string no_match;
    std::optional<bool> boundary_rows;
  };
  // Whole numbers are computed: "< 100" keeps 99 and rejects 100 + 999999 = 1000099. Where that is
  // not possible the sum stays as SQL text, as for 10.5, or for 9223372036854775807, the 64-bit
  // maximum, where adding would overflow but subtracting 1 does not. Strings use order: 'abcz'
  // sorts after 'abc' and '' before it, so nothing can satisfy "< ''". Timestamps use a far past
  // or far future value unless the literal itself satisfies the operator.
  const Row rows[] = {
      {"amount = 100", "amount", "100", "1000099", std::nullopt},
      {"amount <> 100", "amount", "1000099", "100", std::nullopt},
      {"amount > 100", "amount", "101", "-999899", false},
      {"amount >= 100", "amount", "100", "-999899", true},
      {"amount < 100", "amount", "99", "1000099", false},
      {"amount <= 100", "amount", "100", "1000099", true},
      {"amount > 10.5", "amount", "10.5 + 1", "10.5 - 999999", false},
      {"amount < 9223372036854775807", "amount", "9223372036854775806",
       "9223372036854775807 + 999999", false},
      {"placed_at > '2024-01-01'", "placed_at", "'9999-12-31 23:59:59'", "'1900-01-01 00:00:00'",
       std::nullopt},
      {"placed_at <= '2024-01-01'", "placed_at", "'2024-01-01'", "'9999-12-31 23:59:59'",
       std::nullopt},
      {"note > 'abc'", "note", "'abcz'", "''", std::nullopt},
      {"note < 'abc'", "note", "''", "'abcz'", std::nullopt},
      {"note < ''", "note", std::nullopt, "'z'", std::nullopt},
      {"note <> 'abc'", "note", "'__nonexistent__'", "'abc'", std::nullopt},
      // Untyped columns: NULL satisfies no comparison; a number literal still orders.
      {"missing > 7", "missing", "8", "-999992", std::nullopt},
      {"missing > other", "missing", std::nullopt, "NULL", std::nullopt},
      {"missing = other", "missing", "other", "NULL", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.where);
    const auto result = generated(std::string("SELECT 1 FROM orders WHERE ") + row.where, shop());
    const std::string column = row.column;
    // These point into the result's own list, which lives until the end of the iteration. A null
    // pointer means that no case had that name.
    const TestCase* match = nullptr;
    const TestCase* no_match = nullptr;
    const TestCase* boundary = nullptr;
    for (const auto& test : result.test_cases) {
      if (test.name == "where_" + column + "_match") match = &test;
      if (test.name == "where_" + column + "_no_match") no_match = &test;
      if (test.name == "where_" + column + "_boundary") boundary = &test;
    }
    // Presence is asserted first, so the optional is read below only when it holds a value.
    ASSERT_EQ(match != nullptr, row.match.has_value());
    if (match != nullptr) {
      EXPECT_EQ(match->inputs[0].value, *row.match);
    }
    ASSERT_NE(no_match, nullptr);
    EXPECT_EQ(no_match->inputs[0].value, row.no_match);
    ASSERT_EQ(boundary != nullptr, row.boundary_rows.has_value());
    if (boundary != nullptr) {
      // For "> 100" the boundary value 100 must give no rows, for ">= 100" it must give some.
      EXPECT_EQ(std::holds_alternative<ReturnsRows>(boundary->expected), *row.boundary_rows);
    }
  }
}

TEST(TestGenerator, TypeFamilies) {
  const auto result = generated("SELECT id, price, placed_at, note, paid FROM orders", shop());
  const Names names = case_names(result);
  const auto has = [&](const char* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  // The id column is BIGINT, so its limits are the 64-bit ones and not the 32-bit ones seen for
  // INT.
  EXPECT_TRUE(has("boundary_id_9223372036854775807"));
  EXPECT_TRUE(has("boundary_id_neg9223372036854775808"));
  EXPECT_FALSE(has("null_id"));  // not nullable
  EXPECT_TRUE(has("boundary_price_0"));
  EXPECT_TRUE(has("type_edge_price_zero_decimal"));
  EXPECT_TRUE(has("type_edge_price_precision_boundary"));
  // The numeric boundaries do not apply to timestamps, which get edge cases of their own.
  EXPECT_FALSE(has("boundary_placed_at_0"));
  EXPECT_TRUE(has("type_edge_placed_at_dst_boundary_(us_spring_forward)"));
  EXPECT_TRUE(has("boundary_note_empty"));
  EXPECT_TRUE(has("boundary_paid_true"));
  for (const auto& test : result.test_cases) {
    if (test.name == "boundary_note_long") {
      // String values carry their SQL quotes, so 1002 bytes leave 1000 for the text between them.
      EXPECT_EQ(test.inputs[0].value.size(), 1002u);
    }
  }
}

TEST(TestGenerator, WherePredicates) {
  // Predicates joined by AND, and those inside the parenthesised OR, are each read on their own,
  // so one query can cover several kinds.
  const auto result = generated(
      "SELECT 1 FROM orders WHERE (note = 'abc' OR placed_at = '2024-01-01') AND amount = 10.5 AND "
      "customer_id NOT BETWEEN 1 AND 5 AND missing IS NULL AND note LIKE 'x%'",
      shop());
  // Looking up a name that was never generated gives an empty string, which differs from the texts
  // expected below and so fails the check.
  std::map<std::string, std::string> values;
  std::map<std::string, std::string> descriptions;
  for (const auto& test : result.test_cases) {
    // A case may have no inputs, so the first one is read only when it exists.
    if (!test.inputs.empty()) values[test.name] = test.inputs[0].value;
    descriptions[test.name] = test.description;
  }
  EXPECT_EQ(values["where_note_no_match"], "'__nonexistent__'");
  EXPECT_EQ(values["where_placed_at_no_match"], "'1900-01-01 00:00:00'");
  // Equality with 10.5 on the INT column is rejected by a plain 999999, with no sum as in the "=
  // 100" row above, which gave 1000099.
  EXPECT_EQ(values["where_amount_no_match"], "999999");
  EXPECT_EQ(values["where_customer_id_between_low"], "1");
  EXPECT_EQ(values["where_customer_id_between_high"], "5");
  EXPECT_EQ(descriptions["where_customer_id_between_low"],
            "Test NOT BETWEEN at low boundary for customer_id");
  for (const auto& test : result.test_cases) {
    if (test.name.starts_with("where_customer_id_between")) {
      // BETWEEN includes both ends, so 1 and 5 lie inside the range and NOT BETWEEN must reject
      // them both.
      EXPECT_TRUE(std::holds_alternative<ReturnsEmpty>(test.expected)) << test.name;
    }
  }
  EXPECT_EQ(values["where_missing_null_check"], "NULL");
  EXPECT_EQ(values["null_missing"], "NULL");
  for (const auto& test : result.test_cases) {
    if (test.name == "null_missing") {
      // A column that the schema does not know still gets a null case, with its type reported as
      // UNKNOWN.
      EXPECT_EQ(test.inputs[0].data_type, "UNKNOWN");
    }
  }
}

TEST(TestGenerator, StarsJoinsAndEmptyResults) {
  const auto star = generated("SELECT * FROM customers", shop());
  // A bare star is expanded to the schema's columns in their declared order. The qualified star
  // below is not expanded and adds no column.
  EXPECT_EQ(star.columns_analyzed, (Names{"id", "name"}));
  EXPECT_TRUE(generated("SELECT customers.* FROM customers", shop()).columns_analyzed.empty());

  const auto joined =
      generated("SELECT o.amount FROM orders o JOIN orders p ON o.id = p.customer_id", shop());
  const Names names = case_names(joined);
  // The self-join refers to orders twice, and the empty-table case is made per reference, not per
  // distinct table.
  EXPECT_EQ(std::count(names.begin(), names.end(), "empty_table_orders"), 2);
  EXPECT_EQ(Names(names.end() - 3, names.end()),
            (Names{"join_matching_rows", "join_no_matching_rows", "join_multiple_matches"}));

  // These texts parse but hold no plain SELECT, so the call succeeds with empty lists and still
  // hands back the SQL unchanged.
  for (const char* sql : {"", "INSERT INTO t VALUES (1)", "SELECT 1 UNION SELECT 2"}) {
    const auto result = generated(sql, shop());
    EXPECT_EQ(result.sql, sql);
    EXPECT_TRUE(result.test_cases.empty() && result.columns_analyzed.empty() &&
                result.tables_referenced.empty());
  }
  // Text that does not parse gives the parser's error, not an empty list of cases.
  for (const char* sql : {"SELECT (", "SELEC 1", "SELECT a FROM t; SELECT ("}) {
    // In the last text the first statement is valid, yet its cases are not returned: one bad
    // statement fails the whole call.
    const auto failed = generate_query_tests(sql, shop());
    ASSERT_FALSE(failed) << sql;
    EXPECT_TRUE(failed.error().starts_with("Parse error: ")) << failed.error();
  }
}

// Each SELECT gets the cases of its own columns and tables: n statements give n times the
// cases of one, not a count that grows with the statements before them.
TEST(TestGenerator, CasesGrowWithTheStatements) {
  const auto one = generated("SELECT amount FROM orders WHERE amount > 1", shop());
  for (const std::size_t statements : {1u, 10u, 100u, 1000u}) {
    std::string sql;
    for (std::size_t i = 0; i < statements; ++i)
      sql += "SELECT amount FROM orders WHERE amount > 1;\n";
    const auto result = generated(sql, shop());
    // The count must match exactly, so repeated statements are not merged even when their texts
    // are the same.
    EXPECT_EQ(result.test_cases.size(), statements * one.test_cases.size()) << statements;
    // Unlike the cases, the column and table lists hold a name once, even after 1000 statements.
    EXPECT_EQ(result.columns_analyzed, Names{"amount"});
    EXPECT_EQ(result.tables_referenced, Names{"orders"});
  }
  // A statement's columns are typed from its own tables only.
  const auto two = generated("SELECT name FROM customers; SELECT amount FROM orders", shop());
  // All cases of the first statement, its empty-table case included, come before those of the
  // second. Neither statement gets cases for the other's column.
  EXPECT_EQ(case_names(two),
            (Names{"boundary_name_empty", "boundary_name_long", "null_name",
                   "empty_table_customers", "boundary_amount_0", "boundary_amount_1",
                   "boundary_amount_neg1", "boundary_amount_2147483647",
                   "boundary_amount_neg2147483648", "null_amount", "empty_table_orders"}));
}

// A result past the bound would take gigabytes to hand back: a clear error instead, however the
// cases arise (many statements, or one wide one).
TEST(TestGenerator, TooManyCasesIsAnError) {
  // The count is measured rather than written down, so the test still passes the limit if the
  // number of cases per statement changes.
  const std::size_t per_statement =
      generated("SELECT amount FROM orders", shop()).test_cases.size();
  std::string many;
  // The "<=" adds one statement beyond the rounded-down quotient, which is what takes the total
  // over the limit. At 7 cases per statement and a limit of 100000 that is 14286 statements and
  // 100002 cases.
  for (std::size_t i = 0; i <= kMaxTestCases / per_statement; ++i)
    many += "SELECT amount FROM orders;";
  std::string wide = "SELECT c0";
  // Counting c0, the list has one column more than the limit, so a single null case per column is
  // already too many.
  for (std::size_t i = 1; i <= kMaxTestCases; ++i) wide += ", c" + std::to_string(i);
  wide += " FROM t";
  for (const std::string& sql : {many, wide}) {
    const auto result = generate_query_tests(sql, shop());
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().find("more than 100000 test cases"), std::string::npos)
        << result.error();
  }
}

TEST(TestGenerator, OutcomeJson) {
  TestGenerationResult result;
  result.test_cases.push_back({"a", "null", "", {}, RowCount{3}});
  result.test_cases.push_back({"b", "null", "", {}, ShouldError{}});
  // The result is built by hand, so the JSON form is checked without depending on which outcomes
  // the generator picks.
  const nlohmann::json json(result);
  // An outcome that carries a number becomes an object keyed by its kind, while one without data
  // becomes a plain string.
  EXPECT_EQ(json["test_cases"][0]["expected"], (nlohmann::json{{"row_count", 3}}));
  EXPECT_EQ(json["test_cases"][1]["expected"], "should_error");
}

}  // namespace test_generator_test
}  // namespace quenlith
