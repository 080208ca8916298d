// Reading the policy document: what it accepts and the exact texts of what it refuses.
#include <gtest/gtest.h>

#include "quenlith/guardrails/policy.h"

namespace quenlith {
namespace policy_reader_test {

TEST(PolicyReader, AcceptedDocuments) {
  // Blanks and a line break around the object are allowed. An empty object leaves cost_control
  // absent and tag_rules an empty list, so no key is required at the top level.
  auto empty = read_policy_document(" {} \n");
  ASSERT_TRUE(empty.has_value());
  EXPECT_FALSE(empty->cost_control.has_value());
  EXPECT_TRUE(empty->tag_rules.empty());

  // Field names match by exact case. "Cost_Control": 5 would be refused as an integer if it were
  // read as cost_control, but here it is skipped like "unknown", whose nested values are passed
  // over too.
  auto full = read_policy_document(R"({
    "cost_control": {"max_joins": 3, "max_tables": null, "block_select_star": true, "max_limit": 10},
    "data_protection": {"blocked_tables": [{"table": "Orders"}],
                        "blocked_columns": [{"table": "users", "columns": ["ssn", "SSN"], "message": null}],
                        "require_where_clause": null},
    "query_patterns": {"allowed_statements": ["select"]},
    "tag_rules": [["pii", "warn"], {"tag": "secret", "action": {"block": null}, "exceptions": ["u.c"]}],
    "Cost_Control": 5, "unknown": {"deep": [1, 2, {"x": null}]}
  })");
  // Stops the test here on a refusal, because the lines below dereference the result; the error
  // text is printed to show why.
  ASSERT_TRUE(full.has_value()) << full.error();
  EXPECT_EQ(full->cost_control->max_joins, 3u);
  // An explicit null reads the same as leaving the field out.
  EXPECT_FALSE(full->cost_control->max_tables.has_value());
  EXPECT_EQ(full->cost_control->block_select_star, true);
  EXPECT_EQ(full->cost_control->max_limit, 10u);
  EXPECT_EQ(full->data_protection->blocked_tables[0].table, "Orders");
  // "ssn" and "SSN" both stay: the reader neither folds case nor drops duplicates.
  EXPECT_EQ(full->data_protection->blocked_columns[0].columns.size(), 2u);
  EXPECT_EQ(full->query_patterns->allowed_statements->at(0), "select");
  ASSERT_EQ(full->tag_rules.size(), 2u);
  // The first rule is written as an array, so its values are taken by position, tag then action.
  // The two trailing fields may be left out, which is why message is absent below.
  EXPECT_EQ(full->tag_rules[0].action, PolicyAction::warn);
  EXPECT_FALSE(full->tag_rules[0].message.has_value());
  // An action may also be an object with the variant as its key and null as its value, so
  // {"block": null} equals "block".
  EXPECT_EQ(full->tag_rules[1].action, PolicyAction::block);
  EXPECT_EQ(full->tag_rules[1].exceptions, std::vector<std::string>{"u.c"});

  // The whole document may be an array too: the first element fills cost_control, and sections
  // past the end may be missing. The limit 0 must come back as a present 0, not as an absent
  // limit.
  auto positional = read_policy_document(R"([{"max_joins": 0}, null])");
  ASSERT_TRUE(positional.has_value());
  EXPECT_EQ(positional->cost_control->max_joins, 0u);
  EXPECT_TRUE(read_policy_document(R"({"cost_control": null})").has_value());
  EXPECT_TRUE(read_policy_document(R"({"tag_rules": [{"tag": "p", "action": {"warn": null}}]})")
                  .has_value());
  // This is 2^64 - 1, the largest u64. It must be accepted without passing through a signed 64-bit
  // integer.
  EXPECT_TRUE(
      read_policy_document(R"({"cost_control": {"max_joins": 18446744073709551615}})").has_value());
}

// Escapes decode to UTF-8, surrogate pairs to one four-byte character; lone surrogates are refused.
TEST(PolicyReader, UnicodeEscapes) {
  // The raw string keeps the backslashes, so the reader decodes the escapes and not the C++
  // compiler.
  auto read = read_policy_document(R"({"data_protection": {"blocked_tables": [
      {"table": "caf\u00e9"}, {"table": "\u20ac\ud83d\ude00"}, {"table": "a\u0041"}]}})");
  ASSERT_TRUE(read.has_value()) << read.error();
  const auto& tables = read->data_protection->blocked_tables;
  EXPECT_EQ(tables[0].table, "caf\xC3\xA9");
  // The pair d83d, de00 gives 0x10000 + (0x3d << 10) + 0x200 = U+1F600, the four bytes F0 9F 98
  // 80; U+20AC before it takes three.
  EXPECT_EQ(tables[1].table, "\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(tables[2].table, "aA");
  // A high surrogate with no low one after it, then below a low one with no high one before it.
  EXPECT_FALSE(
      read_policy_document(R"({"data_protection": {"blocked_tables": [{"table": "\ud83d"}]}})"));
  EXPECT_FALSE(
      read_policy_document(R"({"data_protection": {"blocked_tables": [{"table": "\ude00"}]}})"));
}

TEST(PolicyReader, RefusedDocumentsNameTheProblemAndItsPlace) {
  // Positions are part of the expected text, so changing even a blank in a document can shift its
  // column. A wrong value is reported at its last character: in {"cost_control": 5} the 5 is
  // column 18. In the duplicate field case the first [] is a valid positional section with no
  // values, so only the repeated key is refused. In the last case null suits the first three
  // sections, but the fourth, tag_rules, needs a sequence.
  const std::pair<const char*, const char*> cases[] = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"  \n ", "EOF while parsing a value at line 2 column 1"},
      {"42", "invalid type: integer `42`, expected struct PolicyConfig at line 1 column 2"},
      {R"("x")", "invalid type: string \"x\", expected struct PolicyConfig at line 1 column 3"},
      {R"({"tag_rules": null})", "invalid type: null, expected a sequence at line 1 column 18"},
      {R"({"cost_control": {"max_joins": 2.0}})",
       "invalid type: floating point `2.0`, expected u64 at line 1 column 34"},
      {R"({"cost_control": {"max_joins": -1}})",
       "invalid value: integer `-1`, expected u64 at line 1 column 33"},
      {R"({"cost_control": {"max_joins": "3"}})",
       "invalid type: string \"3\", expected u64 at line 1 column 34"},
      {R"({"cost_control": {"block_select_star": 1}})",
       "invalid type: integer `1`, expected a boolean at line 1 column 40"},
      {R"({"cost_control": [], "cost_control": {}})",
       "duplicate field `cost_control` at line 1 column 36"},
      {R"({"cost_control": 5})",
       "invalid type: integer `5`, expected struct CostControlConfig at line 1 column 18"},
      {R"({"data_protection": {"blocked_tables": [{}]}})",
       "missing field `table` at line 1 column 42"},
      {R"({"data_protection": {"blocked_tables": [[]]}})",
       "invalid length 0, expected struct BlockedTableConfig with 2 elements at line 1 column 42"},
      {R"({"data_protection": {"blocked_columns": [{"table": "t"}]}})",
       "missing field `columns` at line 1 column 55"},
      {R"({"data_protection": {"blocked_columns": [{"table": "t", "columns": [1]}]}})",
       "invalid type: integer `1`, expected a string at line 1 column 69"},
      {R"({"tag_rules": [{"tag": "pii"}]})", "missing field `action` at line 1 column 29"},
      {R"({"tag_rules": [{"tag": "pii", "action": "allow"}]})",
       "unknown variant `allow`, expected `block` or `warn` at line 1 column 47"},
      {R"({"tag_rules": [["pii"]]})",
       "invalid length 1, expected struct TagRuleConfig with 4 elements at line 1 column 22"},
      {R"({"tag_rules": [{"tag": "p", "action": "warn", "exceptions": null}]})",
       "invalid type: null, expected a sequence at line 1 column 64"},
      {R"({"query_patterns": {"block_statements": "DROP"}})",
       "invalid type: string \"DROP\", expected a sequence at line 1 column 46"},
      {R"({} x)", "trailing characters at line 1 column 4"},
      {R"({"cost_control": {})", "EOF while parsing an object at line 1 column 19"},
      {R"({"a" 1})", "expected `:` at line 1 column 5"},
      {R"([null, null, null, [], 5])",
       "invalid length 5, expected fewer elements in array at line 1 column 22"},
  };
  for (const auto& [text, message] : cases) {
    auto read = read_policy_document(text);
    ASSERT_FALSE(read.has_value()) << text;
    EXPECT_EQ(read.error(), message) << text;
  }
  // The brackets balance, so depth alone causes the refusal. They sit under an unknown key, which
  // shows that skipped values count towards the limit as well.
  std::string deep = std::string(200, '[') + std::string(200, ']');
  auto nested = read_policy_document("{\"x\": " + deep + "}");
  ASSERT_FALSE(nested.has_value());
  // Only part of the message is compared, so the place where the limit is hit is left open.
  EXPECT_NE(nested.error().find("recursion limit exceeded"), std::string::npos);
}

}  // namespace policy_reader_test
}  // namespace quenlith
