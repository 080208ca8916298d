/*
 * Tests the two PII checks on a small schema: one classifies every column, the other reports which
 * personal columns a query mentions. The query check goes by words, not by parsed SQL: in these
 * cases a column is reported when its name and its table's name both stand as whole words in the
 * lower-cased text, even inside a comment or a string. The word matcher beneath that rule has its
 * own test. Both results are also converted to JSON, whose exact form is pinned.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "quenlith/pii/checks.h"

namespace quenlith {
namespace checks_test {

using Kind = PiiClassification::Kind;

// The tests rely on the column order, with the one harmless column first, and on the Postgres
// dialect, which decides the masking text expected below.
SchemaDefinition users_schema() {
  SchemaDefinition schema;
  schema.dialect = SqlDialect::postgres;
  TableDef users;
  for (const char* name : {"id", "email", "ssn"}) {
    schema::ColumnDef column;
    column.name = name;
    column.type = "TEXT";
    users.columns.push_back(column);
  }
  schema.tables.emplace("users", users);
  return schema;
}

TEST(PiiSchemaCheck, ClassifiesEveryColumn) {
  const PiiClassificationResult result = classify_schema_pii(users_schema());
  ASSERT_EQ(result.columns.size(), 3u);
  EXPECT_EQ(result.columns[0].column, "id");
  EXPECT_EQ(result.columns[0].classification.kind, Kind::None);
  EXPECT_EQ(result.pii_count, 2u);
  EXPECT_EQ(result.total_columns, 3u);
  // The worst column sets the level: email alone gives Medium in the query test below, and ssn
  // raises it to High.
  EXPECT_EQ(result.risk_level, PiiRiskLevel::High);

  const nlohmann::json json = result;
  EXPECT_EQ(json["risk_level"], "High");
  EXPECT_EQ(json["columns"].size(), 3u);
}

// With no tables there is nothing to match, so even a query naming email reports nothing. Empty
// lists must be written as [] and the level as the string "None", not as null.
TEST(PiiSchemaCheck, EmptySchema) {
  const SchemaDefinition empty;
  const nlohmann::json classified = classify_schema_pii(empty);
  const auto no_columns = nlohmann::json::parse(
      R"({"columns": [], "pii_count": 0, "total_columns": 0, "risk_level": "None"})");
  EXPECT_EQ(classified, no_columns);
  const nlohmann::json detected = detect_query_pii("SELECT email FROM users", empty);
  const auto no_access = nlohmann::json::parse(R"({"accesses_pii": false, "pii_columns": [],
      "suggested_alternatives": [], "risk_level": "None"})");
  EXPECT_EQ(detected, no_access);
}

TEST(PiiQueryCheck, ReportsMentionedPersonalColumns) {
  const QueryPiiResult result = detect_query_pii("SELECT email FROM users", users_schema());
  ASSERT_EQ(result.pii_columns.size(), 1u);
  const nlohmann::json json = result;
  // The json delimiter is needed because the masking text contains a closing parenthesis followed
  // by a quote, which would end a plain raw string early.
  const auto expected = nlohmann::json::parse(R"json({
      "accesses_pii": true,
      "pii_columns": [{"table": "users", "column": "email", "classification": "Email",
                       "suggested_masking": "encode(sha256(email::bytea), 'hex')"}],
      "suggested_alternatives": ["Replace `users.email` with `encode(sha256(email::bytea), 'hex')`"],
      "risk_level": "Medium"})json");
  EXPECT_EQ(json, expected);
}

TEST(PiiQueryCheck, MatchesWholeWordsOfTheLowerCasedText) {
  struct Case {
    const char* sql;
    std::vector<std::string> columns;
  };
  const Case cases[] = {
      {"SELECT email FROM users_archive", {}},
      {"SELECT user_email FROM users", {}},
      {R"(SELECT "Email" FROM Users)", {"email"}},
      {"SELECT id FROM users -- email", {"email"}},
      {"SELECT ssn, email FROM users", {"email", "ssn"}},  // declared order, not query order
      {"SELECT 'users.ssn'", {"ssn"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> columns;
    // Looping over a data member of the returned temporary keeps the whole result alive until the
    // loop ends.
    for (const QueryPiiColumn& column : detect_query_pii(c.sql, users_schema()).pii_columns) {
      columns.push_back(column.column);
    }
    EXPECT_EQ(columns, c.columns) << c.sql;
  }
}

TEST(PiiQueryCheck, SameColumnNameInSeveralMentionedTables) {
  SchemaDefinition schema = users_schema();
  schema.tables.emplace("admins", schema.tables.at("users"));
  // Aliases aren't resolved: only u.ssn is selected, but admins is mentioned and has an ssn column
  // as well, so both tables are reported.
  const QueryPiiResult result =
      detect_query_pii("SELECT u.ssn FROM users u JOIN admins a ON a.id = u.id", schema);
  ASSERT_EQ(result.pii_columns.size(), 2u);
  EXPECT_EQ(result.pii_columns[0].table, "admins");
  EXPECT_EQ(result.pii_columns[1].table, "users");
  EXPECT_EQ(result.suggested_alternatives.size(), 2u);
  EXPECT_EQ(result.risk_level, PiiRiskLevel::High);
}

TEST(PiiQueryCheck, ContainsWholeWord) {
  struct Case {
    std::string_view text;
    std::string_view word;
    bool expected;
  };
  // The ü literals are split because a hex escape takes every hex digit that follows it, and the b
  // and e of the word would be swallowed.
  const Case cases[] = {
      {"a.email,b", "email", true},
      {"emails", "email", false},
      {"email", "email", true},
      {"anything", "", false},
      {"x_email email2 email", "email", true},  // only the last occurrence stands alone
      {"\xc3\xa9mail", "mail", true},           // bytes of a non-ASCII letter are boundaries
      // A word starting with a non-ASCII letter, first inside a longer word, then alone.
      {"\xc3\xbc"
       "bersichtx, \xc3\xbc"
       "bersicht",
       "\xc3\xbc"
       "bersicht",
       true},
      {"aa", "aaa", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(contains_whole_word(c.text, c.word), c.expected) << c.text << " / " << c.word;
  }
}

}  // namespace checks_test
}  // namespace quenlith
