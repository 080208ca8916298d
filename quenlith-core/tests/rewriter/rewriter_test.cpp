/*
 * Runs rewrite_query on short SQL texts against a small in-memory schema and compares its
 * suggestions with exact expected SQL. Most tests go through suggestions(), which unwraps the
 * result, and then rule(), which picks one suggestion by rule name; index advice and failures are
 * read from the full result instead. Rules are tested in both directions: a statement that must be
 * rewritten, then close variants that must draw no suggestion. Expected texts are compared as
 * written, so spacing and keyword case in the rewriter's output matter here.
 */
#include "quenlith/rewriter/rewriter.h"

#include <gtest/gtest.h>

namespace quenlith {
namespace rewriter_test {

// The call's result; a failed call fails the test.
RewriteResult rewritten(std::string_view sql, const SchemaDefinition& schema) {
  return rewrite_query(sql, schema).value();
}

schema::ColumnDef column(std::string name) {
  schema::ColumnDef def;
  def.name = std::move(name);
  def.type = "INT";
  return def;
}

// Column order matters, because star expansion is expected to list columns in this order. Tables
// such as t, c or a are left out, so queries on them show what the rewriter does without schema
// knowledge.
SchemaDefinition shop() {
  SchemaDefinition schema;
  schema.tables["users"].columns = {column("id"), column("name")};
  schema.tables["orders"].columns = {column("id"), column("user_id"), column("status"),
                                     column("created_at")};
  schema.tables["customers"].columns = {column("id"), column("active")};
  return schema;
}

// Returns the list by value, so it outlives the temporary result it is taken from. Index
// suggestions are dropped here; tests that need them call rewritten() directly.
std::vector<RewriteSuggestion> suggestions(std::string_view sql) {
  return rewritten(sql, shop()).suggestions;
}

// Returns the first suggestion with that rule name, or nullptr if there is none. The pointer
// refers into the list, so a caller that keeps it must first store the list in a variable; on a
// temporary list it may be used only within the same expression.
const RewriteSuggestion* rule(const std::vector<RewriteSuggestion>& list, std::string_view name) {
  for (const auto& s : list) {
    if (s.rule == name) return &s;
  }
  return nullptr;
}

TEST(Rewriter, NothingForEmptyOrPlainText) {
  for (const char* sql : {"", "SELECT a FROM t"}) {
    const RewriteResult result = rewritten(sql, shop());
    EXPECT_EQ(result.original_sql, sql);
    EXPECT_TRUE(result.suggestions.empty()) << sql;
    EXPECT_TRUE(result.index_suggestions.empty()) << sql;
  }
}

// Text that does not parse has no suggestions to give: the call fails with the parser's error
// rather than answer that the query needs none.
TEST(Rewriter, UnparsableTextIsAnError) {
  // The last text has a valid first statement, yet the whole call must fail: no partial result is
  // given for the part that parses.
  for (const char* sql : {"SELEC 1", "SELECT (", "SELECT 1; SELECT ("}) {
    const auto result = rewrite_query(sql, shop());
    ASSERT_FALSE(result) << sql;
    EXPECT_TRUE(result.error().starts_with("Parse error: ")) << result.error();
  }
}

// Parentheses nested deeper than the planner's limit of 50 still read; far deeper ones fail.
TEST(Rewriter, DeeplyParenthesisedQueries) {
  auto nested = [](int depth) {
    return "SELECT * FROM users WHERE id = " + std::string(depth, '(') + "1" +
           std::string(depth, ')');
  };
  EXPECT_NE(rule(suggestions(nested(60)), "star_to_columns"), nullptr);
  // Reaching this check at all matters as much as its outcome: 100000 open parentheses must end in
  // an error value, not in an exhausted stack.
  EXPECT_FALSE(rewrite_query(nested(100000), shop()));
}

TEST(Rewriter, StarToColumns) {
  const auto single = suggestions("select * from users");
  ASSERT_NE(rule(single, "star_to_columns"), nullptr);
  // The double space after SELECT is part of the expected output, and the lower-case keywords of
  // the input come back in upper case.
  EXPECT_EQ(rule(single, "star_to_columns")->rewritten_sql, "SELECT  id, name FROM users");
  EXPECT_EQ(rule(single, "star_to_columns")->confidence, 0.9);
  // With two tables the expanded names carry their table, since both have an id column. Just the
  // start of the text is compared, so the remaining orders columns are not pinned.
  const auto joined = suggestions("SELECT * FROM users JOIN orders ON users.id = orders.user_id");
  ASSERT_NE(rule(joined, "star_to_columns"), nullptr);
  EXPECT_TRUE(
      rule(joined, "star_to_columns")
          ->rewritten_sql.starts_with("SELECT  users.id, users.name, orders.id, orders.user_id"));
  // Expansion needs a known column list. A table outside the schema and a derived table both lack
  // one, so the star stays.
  EXPECT_EQ(rule(suggestions("SELECT * FROM unknown_table"), "star_to_columns"), nullptr);
  EXPECT_EQ(rule(suggestions("SELECT * FROM (SELECT 1) AS d"), "star_to_columns"), nullptr);
}

TEST(Rewriter, SubqueryToJoin) {
  const auto plain =
      suggestions("SELECT * FROM customers WHERE id IN (SELECT user_id FROM orders)");
  const RewriteSuggestion* join = rule(plain, "subquery_to_join");
  ASSERT_NE(join, nullptr);
  // DISTINCT keeps the meaning of IN: if user_id 7 occurs in two orders, customer 7 must still
  // come back once, while a plain join would return it twice. The derived table exposes user_id
  // alone, so the unqualified id still means the customers column although orders has an id too.
  EXPECT_EQ(join->rewritten_sql,
            "SELECT * FROM customers JOIN (SELECT DISTINCT user_id FROM orders) AS orders ON id = "
            "orders.user_id");
  EXPECT_EQ(join->explanation, "Convert IN subquery on orders to a JOIN for better performance");
  const auto with_condition = suggestions(
      "SELECT * FROM customers WHERE active = 1 AND id IN (SELECT user_id FROM orders)");
  // Just the IN term leaves the WHERE clause; the other AND term stays. When IN is the sole
  // condition, as above, the WHERE keyword goes as well.
  EXPECT_EQ(rule(with_condition, "subquery_to_join")->rewritten_sql,
            "SELECT * FROM customers JOIN (SELECT DISTINCT user_id FROM orders) AS orders ON id = "
            "orders.user_id WHERE active = 1");
  // Clauses after the WHERE condition stay behind it.
  const auto ordered =
      suggestions("SELECT * FROM customers WHERE id IN (SELECT user_id FROM orders) ORDER BY id");
  EXPECT_EQ(rule(ordered, "subquery_to_join")->rewritten_sql,
            "SELECT * FROM customers JOIN (SELECT DISTINCT user_id FROM orders) AS orders ON id = "
            "orders.user_id ORDER BY id");
  const auto grouped = suggestions(
      "SELECT active FROM customers WHERE id IN (SELECT user_id FROM orders) AND active = 1 GROUP "
      "BY active");
  EXPECT_EQ(
      rule(grouped, "subquery_to_join")->rewritten_sql,
      "SELECT active FROM customers JOIN (SELECT DISTINCT user_id FROM orders) AS orders ON id "
      "= orders.user_id WHERE active = 1 GROUP BY active");
  // The subquery's own condition stays in the joined relation.
  EXPECT_EQ(rule(suggestions("SELECT name FROM customers WHERE id IN (SELECT user_id FROM orders "
                             "WHERE total > 5)"),
                 "subquery_to_join")
                ->rewritten_sql,
            "SELECT name FROM customers JOIN (SELECT DISTINCT user_id FROM orders WHERE total > 5) "
            "AS orders ON id = orders.user_id");
  // Under OR, or with a limited subquery, the statement stays as written under the comment.
  for (const char* sql :
       {"SELECT name FROM customers WHERE active = 1 OR id IN (SELECT user_id FROM orders)",
        "SELECT name FROM customers WHERE id IN (SELECT user_id FROM orders LIMIT 3)"}) {
    // An inner join would drop an active customer without orders, whom the OR keeps. With LIMIT,
    // DISTINCT would change which values count: from 7, 7, 8, 9 the first three rows give 7 and 8,
    // but three distinct values give 7, 8 and 9.
    const auto result = suggestions(sql);
    const RewriteSuggestion* kept = rule(result, "subquery_to_join");
    ASSERT_NE(kept, nullptr) << sql;
    EXPECT_TRUE(kept->rewritten_sql.starts_with("-- Suggested: JOIN ")) << kept->rewritten_sql;
  }
  // Shapes that must not even get the commented hint: a negated IN, a subquery with two columns or
  // two tables, a plain value list, and an IN below NOT, where a join would keep the rows the
  // query excludes.
  for (const char* sql : {"SELECT * FROM c WHERE id NOT IN (SELECT user_id FROM orders)",
                          "SELECT * FROM c WHERE id IN (SELECT user_id, id FROM orders)",
                          "SELECT * FROM c WHERE id IN (SELECT user_id FROM orders, users)",
                          "SELECT * FROM c WHERE id IN (1, 2)",
                          "SELECT * FROM c WHERE NOT (id IN (SELECT user_id FROM orders))"}) {
    EXPECT_EQ(rule(suggestions(sql), "subquery_to_join"), nullptr) << sql;
  }
}

TEST(Rewriter, RedundantDistinct) {
  // Grouping by a, b already gives one row per pair, and the select list is that same pair, so
  // DISTINCT has nothing left to remove.
  const auto all = suggestions("SELECT DISTINCT a, b FROM t GROUP BY a, b");
  const RewriteSuggestion* found = rule(all, "redundant_distinct");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->rewritten_sql, "SELECT a, b FROM t GROUP BY a, b");
  EXPECT_EQ(rule(suggestions("SELECT DISTINCT a FROM t"), "redundant_distinct"), nullptr);
  EXPECT_EQ(rule(suggestions("SELECT DISTINCT ON (a) a FROM t GROUP BY a"), "redundant_distinct"),
            nullptr);
}

TEST(Rewriter, ExistsInsteadOfCount) {
  // A count is above 0 exactly when one row exists. The subquery keeps its FROM and its correlated
  // WHERE; the COUNT(*) becomes a constant 1.
  const auto found = suggestions(
      "SELECT * FROM c WHERE (SELECT COUNT(*) FROM orders WHERE orders.cid = c.id) > 0");
  const RewriteSuggestion* exists = rule(found, "exists_instead_of_count");
  ASSERT_NE(exists, nullptr);
  EXPECT_EQ(exists->rewritten_sql,
            "SELECT * FROM c WHERE EXISTS (SELECT 1 FROM orders WHERE orders.cid = c.id)");
  // None of these is taken as an existence test: >= 0 holds for an empty table too, > 1 needs two
  // rows, 0.0 is not the literal 0 the rule looks for, and a SUM depends on values rather than on
  // row presence.
  for (const char* sql : {"SELECT * FROM c WHERE (SELECT COUNT(*) FROM o) >= 0",
                          "SELECT * FROM c WHERE (SELECT COUNT(*) FROM o) > 1",
                          "SELECT * FROM c WHERE (SELECT COUNT(*) FROM o) > 0.0",
                          "SELECT * FROM c WHERE (SELECT SUM(x) FROM o) > 0"}) {
    EXPECT_EQ(rule(suggestions(sql), "exists_instead_of_count"), nullptr) << sql;
  }
}

TEST(Rewriter, UnionToUnionAll) {
  const auto found = suggestions("SELECT a FROM t WHERE x = 1 UNION SELECT a FROM t WHERE y = 2");
  // The size check also proves that no other rule fires on this statement.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].rewritten_sql,
            "SELECT a FROM t WHERE x = 1 UNION ALL SELECT a FROM t WHERE y = 2");
  EXPECT_EQ(found[0].confidence, 0.6);
  // The rule wants exactly two branches over the same table, each with its own WHERE, joined by a
  // plain UNION. Each text breaks one of these conditions, and the whole list must stay empty.
  for (const char* sql :
       {"SELECT a FROM t WHERE x = 1 UNION SELECT a FROM t",
        "SELECT a FROM t WHERE x = 1 UNION ALL SELECT a FROM t WHERE y = 2",
        "SELECT a FROM t WHERE x = 1 UNION SELECT a FROM u WHERE y = 2",
        "SELECT a FROM t WHERE x = 1 UNION SELECT a FROM t WHERE y = 2 UNION SELECT a FROM t "
        "WHERE z = 3"}) {
    EXPECT_TRUE(suggestions(sql).empty()) << sql;
  }
}

TEST(Rewriter, IndexSuggestions) {
  const auto where =
      rewritten("SELECT id FROM orders WHERE status = 'x' AND status IS NOT NULL", shop());
  // status occurs twice in the WHERE clause but gives a single suggestion. The index name is built
  // from table and column: idx_, orders, _status.
  ASSERT_EQ(where.index_suggestions.size(), 1u);
  EXPECT_EQ(where.index_suggestions[0].table, "orders");
  EXPECT_EQ(where.index_suggestions[0].columns, std::vector<std::string>{"status"});
  EXPECT_EQ(where.index_suggestions[0].reason, "Column 'status' is used in WHERE clause");
  EXPECT_EQ(where.index_suggestions[0].ddl, "CREATE INDEX idx_orders_status ON orders (status);");

  // No schema table has a column mystery, so it cannot be resolved and is credited to the first
  // table.
  const auto unknown =
      rewritten("SELECT 1 FROM users JOIN orders ON 1 = 1 WHERE mystery = 1", shop());
  ASSERT_FALSE(unknown.index_suggestions.empty());
  EXPECT_EQ(unknown.index_suggestions[0].table, "users");  // the first FROM table

  // The suggestion goes to the joined table b, and its reason names the column on the other side
  // of the equality.
  const auto inner = rewritten("SELECT 1 FROM a INNER JOIN b ON a.id = b.a_id", shop());
  ASSERT_EQ(inner.index_suggestions.size(), 1u);
  EXPECT_EQ(inner.index_suggestions[0].table, "b");
  EXPECT_EQ(inner.index_suggestions[0].reason, "Column 'a_id' is used in JOIN condition with 'id'");
  // The same join spelled without INNER is expected to give no index suggestion.
  EXPECT_TRUE(
      rewritten("SELECT 1 FROM a JOIN b ON a.id = b.a_id", shop()).index_suggestions.empty());

  const auto ordered =
      rewritten("SELECT id FROM orders WHERE created_at > 1 ORDER BY created_at, id", shop());
  // created_at is used in WHERE and again in ORDER BY but counts once, so there are two
  // suggestions, not three, and the second one is for id.
  ASSERT_EQ(ordered.index_suggestions.size(), 2u);
  EXPECT_EQ(ordered.index_suggestions[1].reason, "Column 'id' is used in ORDER BY");
}

}  // namespace rewriter_test
}  // namespace quenlith
