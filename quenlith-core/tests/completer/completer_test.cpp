/*
 * Checks query completion against small in-memory schemas: which context is found at the cursor,
 * which items are offered and how they are scored, and how table references are read from the
 * text. Most tests take a fresh schema from shop(), complete at the end of a text or at a fixed
 * offset, and compare the labels in order, so the order of items is pinned too. Cursor positions
 * are byte offsets, so a change to a query text means recounting any offset written beside it.
 */
#include "quenlith/completer/completer.h"

#include <gtest/gtest.h>

namespace quenlith {
namespace completer_test {

using Labels = std::vector<std::string>;

schema::ColumnDef column(std::string name, std::string type) {
  schema::ColumnDef def;
  def.name = std::move(name);
  def.type = std::move(type);
  return def;
}

// The tables are chosen for the join tests: orders has a foreign key to customers, while payments
// has no key and shares only the column names id and total with orders. Only users carries
// descriptions, which the documentation checks rely on.
SchemaDefinition shop() {
  SchemaDefinition schema;
  TableDef users;
  users.description = "People";
  users.columns = {column("id", "INT"), column("name", "TEXT"), column("email", "TEXT")};
  users.columns[1].description = "full name";
  schema.tables["users"] = users;
  TableDef orders;
  orders.columns = {column("id", "INT"), column("customer_id", "INT"), column("total", "DECIMAL")};
  orders.foreign_keys = {ForeignKeyDef{{"customer_id"}, ForeignKeyRef{"customers", {"id"}}}};
  schema.tables["orders"] = orders;
  TableDef customers;
  customers.columns = {column("id", "INT"), column("name", "TEXT")};
  schema.tables["customers"] = customers;
  TableDef payments;
  payments.columns = {column("id", "INT"), column("total", "DECIMAL")};
  schema.tables["payments"] = payments;
  return schema;
}

Labels labels(const CompletionResult& result) {
  Labels out;
  for (const auto& item : result.items) out.push_back(item.label);
  return out;
}

CompletionResult complete_at_end(std::string_view sql) {
  return complete_query(sql, sql.size(), shop());
}

TEST(Completer, DetectsTheContextAtTheCursor) {
  struct Case {
    const char* sql;
    const char* context;
  };
  // The text before an opening parenthesis decides the context: a word such as COUNT or IN gives
  // "function", while "= (" stays "column". A dot after a closing parenthesis still counts as
  // qualified, but with an empty qualifier.
  const Case cases[] = {
      {"", "keyword"},
      {"SELECT ", "column"},
      {"SELECT * FROM ", "table"},
      {"SELECT * FROM us", "table"},
      {"SELECT * FROM orders o, ", "table"},
      {"SELECT * FROM orders WHERE ", "column"},
      {"SELECT * FROM orders WHERE a = 1 LIMIT ", "keyword"},
      {"SELECT COUNT(", "function"},
      {"SELECT * FROM t WHERE a IN (", "function"},
      {"SELECT * FROM t WHERE x = (", "column"},
      {"SELECT u. FROM users u", "column (qualified: u)"},
      {"SELECT (a).", "column (qualified: )"},
      {"SELECT * FROM orders JOIN customers ON", "join_condition"},
      {"INSERT INTO ", "table"},
  };
  for (const Case& c : cases) {
    std::string_view sql = c.sql;
    // Just one case has its cursor inside the text: "SELECT u." is 9 bytes long, so offset 9 lies
    // right behind the dot, before the FROM clause that defines the alias.
    const std::size_t cursor = sql.starts_with("SELECT u.") ? 9 : sql.size();
    EXPECT_EQ(complete_query(sql, cursor, shop()).context, c.context) << c.sql;
  }
}

TEST(Completer, EmptyTextOffersTheFirstFifteenKeywords) {
  const auto result = complete_query("", 0, shop());
  EXPECT_EQ(labels(result),
            (Labels{"SELECT", "FROM", "WHERE", "JOIN", "INNER JOIN", "LEFT JOIN", "RIGHT JOIN",
                    "FULL OUTER JOIN", "CROSS JOIN", "ON", "AND", "OR", "NOT", "IN", "EXISTS"}));
  // Nothing has been typed, so every keyword gets the score of an empty prefix and the list order
  // alone ranks them.
  for (const auto& item : result.items) {
    EXPECT_EQ(item.score, 0.8);
    EXPECT_EQ(item.detail, "SQL keyword");
    EXPECT_EQ(item.kind, CompletionKind::keyword);
  }
}

TEST(Completer, ClampsTheCursorAndStaysOnCharacterBoundaries) {
  EXPECT_EQ(complete_query("SELECT ", 1000, shop()).cursor_offset, 7u);
  const std::string text = "SELECT \xC3\xA9";  // "é" is two bytes
  // "SELECT " takes bytes 0 to 6 and "é" bytes 7 and 8, so offset 8 would split the character and
  // the cursor moves back to 7.
  EXPECT_EQ(complete_query(text, 8, shop()).cursor_offset, 7u);
}

TEST(Completer, TablesScoredByPrefix) {
  const auto all = complete_at_end("SELECT * FROM ");
  EXPECT_EQ(all.items.size(), 4u);
  for (const auto& item : all.items) EXPECT_EQ(item.score, 0.8);
  const auto typed = complete_at_end("SELECT * FROM us");
  ASSERT_FALSE(typed.items.empty());
  EXPECT_EQ(typed.items[0].label, "users");
  EXPECT_EQ(typed.items[0].score, 0.95);
  EXPECT_EQ(typed.items[0].detail, "Table (3 columns)");
  EXPECT_EQ(typed.items[0].documentation, "People");
}

TEST(Completer, ColumnsFromTheFromClauseOrEveryTable) {
  const auto everywhere = complete_at_end("SELECT ");
  // Tables in name order (customers, orders, payments, users), repeated names removed.
  EXPECT_EQ(labels(everywhere), (Labels{"id", "name", "customer_id", "total", "email"}));
  // Offset 7 is the gap between the two spaces after SELECT, so the columns are narrowed by a FROM
  // clause that comes after the cursor.
  const auto from_users = complete_query("SELECT  FROM users", 7, shop());
  EXPECT_EQ(labels(from_users), (Labels{"id", "name", "email"}));
  EXPECT_EQ(from_users.items[1].detail, "TEXT (users)");
  EXPECT_EQ(from_users.items[1].documentation, "full name");
  EXPECT_TRUE(complete_query("SELECT  FROM nowhere", 7, shop()).items.empty());
  EXPECT_EQ(complete_query("SELECT  FROM USERS", 7, shop()).items.size(),
            3u);  // references are lower-cased
  // Table keys keep their case while references are lower-cased, so "users" from the query does
  // not meet the key "Users" and no columns are offered.
  SchemaDefinition upper_case;
  upper_case.tables["Users"].columns = {column("id", "INT")};
  EXPECT_TRUE(complete_query("SELECT  FROM Users", 7, upper_case).items.empty());
  EXPECT_TRUE(complete_query("SELECT Users. FROM Users", 13, upper_case).items.empty());
}

TEST(Completer, QualifiedColumnsThroughAliasesSortedByLabel) {
  const std::string sql = "SELECT u. FROM users u";
  const auto result = complete_query(sql, 9, shop());
  EXPECT_EQ(labels(result), (Labels{"email", "id", "name"}));
  for (const auto& item : result.items) EXPECT_EQ(item.score, 0.9);
  EXPECT_TRUE(complete_query("SELECT x. FROM users u", 9, shop()).items.empty());
  // A qualifier may also be a table name from the schema, even when the FROM clause does not
  // mention that table; "x" above is neither an alias nor a table and gives nothing.
  EXPECT_EQ(labels(complete_query("SELECT orders. FROM users u", 14, shop())).size(), 3u);
}

// A foreign key takes precedence over shared names: orders and customers both have an id column,
// yet only the key's condition is offered. Shared names are used for orders and payments, which no
// key links.
TEST(Completer, JoinConditionsFromForeignKeysOrSharedNames) {
  const auto fk = complete_at_end("SELECT * FROM orders JOIN customers ON");
  ASSERT_EQ(fk.items.size(), 1u);
  EXPECT_EQ(fk.items[0].label, "orders.customer_id = customers.id");
  EXPECT_EQ(fk.items[0].detail, "FK: orders.customer_id -> customers.id");
  EXPECT_EQ(fk.items[0].score, 1.0);
  EXPECT_EQ(fk.items[0].kind, CompletionKind::join_condition);
  const auto shared = complete_at_end("SELECT * FROM orders JOIN payments ON");
  EXPECT_EQ(labels(shared), (Labels{"orders.id = payments.id", "orders.total = payments.total"}));
  EXPECT_EQ(shared.items[0].detail, "Matching column: id");
  EXPECT_EQ(shared.items[0].score, 0.8);
  EXPECT_TRUE(complete_at_end("SELECT * FROM orders Join customers ON").items.empty());
}

// Matching ignores case: the full name scores 1.0, a prefix 0.95 and an empty prefix 0.8. A text
// that resembles no table gives an empty list rather than poor matches.
TEST(Completer, ScoresAndThreshold) {
  EXPECT_EQ(completion_match_score("users", ""), 0.8);
  EXPECT_EQ(completion_match_score("Users", "uSERS"), 1.0);
  EXPECT_EQ(completion_match_score("users", "US"), 0.95);
  EXPECT_LT(completion_match_score("orders", "xyz"), 0.6);
  const auto typed = complete_at_end("SELECT * FROM xyzq");
  EXPECT_TRUE(typed.items.empty());
}

// Names and aliases come back in lower case, with or without AS. Keywords that follow a table,
// such as LEFT, ON or WHERE, must not be taken for its alias, which is why payments has none.
TEST(Completer, TableReferencesOfTheFirstFromClause) {
  const auto refs = extract_table_refs(
      "select * from Users AS U, orders o left outer join customers c on c.id = o.cid JOIN "
      "payments where x");
  ASSERT_EQ(refs.size(), 4u);
  EXPECT_EQ(refs[0].name, "users");
  EXPECT_EQ(refs[0].alias, "u");
  EXPECT_EQ(refs[1].alias, "o");
  EXPECT_EQ(refs[2].name, "customers");
  EXPECT_EQ(refs[2].alias, "c");
  EXPECT_EQ(refs[3].name, "payments");
  EXPECT_FALSE(refs[3].alias);
  EXPECT_TRUE(extract_table_refs("select 1").empty());
}

TEST(Completer, HostileTextNeverFails) {
  const std::string huge(5'000'000, '(');
  // Five million open parentheses must not exhaust the stack, so the scan of the text cannot
  // recurse once per parenthesis.
  EXPECT_EQ(complete_query(huge, huge.size(), shop()).context,
            "keyword");  // "((((" is no function name
  const std::string invalid = "SELECT \xED\xA0\x80 FROM \xFF";
  // The result is not examined: the call only has to return for bytes that are not valid UTF-8,
  // here an encoded surrogate and \xFF.
  EXPECT_NO_FATAL_FAILURE(complete_query(invalid, invalid.size(), shop()));
}

}  // namespace completer_test
}  // namespace quenlith
