// The guardrail rules on explanation facts, the tag rules on the schema's tags, the statement type,
// and the policy check with its audit record.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "quenlith/guardrails/check.h"

namespace quenlith {
namespace policy_check_test {

// Evaluates small JSON policies against a fixed set of query facts and checks the violations, the
// warnings and the audit record. The function below reads a policy document, which a second helper
// applies with the default rules, flattening the outcome into strings. Because the facts are
// supplied by hand, most rules can be tested without planning the SQL, whose text matters just to
// the statement rules. The last tests call the complete check with a callback that supplies the
// facts or reports an invalid query.
PolicyConfig policy(const char* json) {
  auto read = read_policy_document(json);
  // The message is evaluated on failure only, so error() is not read from a policy that parsed.
  EXPECT_TRUE(read.has_value()) << json << ": " << read.error();
  return read ? *read : PolicyConfig{};
}

// The column is "SSN" here but "ssn" in the facts, and its tag is listed twice. The tag tests use
// this to show that column names match without regard to case and that a repeated tag is reported
// once.
SchemaDefinition tagged_schema() {
  SchemaDefinition schema;
  schema.tables["users"] = TableDef{
      .columns = {schema::ColumnDef{.name = "id", .type = "INT"},
                  schema::ColumnDef{.name = "SSN", .type = "TEXT", .tags = {"PII", "PII"}},
                  schema::ColumnDef{.name = "email", .type = "TEXT", .tags = {"contact"}}}};
  return schema;
}

// The facts are chosen to trip rules: no filter, no limit, a cross join and a star. They need not
// describe a possible query, as the four joins over two tables show, because each rule reads its
// own fact.
PolicyFacts facts() {
  return PolicyFacts{.has_filter_step = false,
                     .tables = {"orders", "users"},
                     .columns_read = {{"users", "ssn"}, {"orders", "total"}},
                     .join_count = 4,
                     .table_count = 2,
                     .complexity_score = 9,
                     .has_limit = false,
                     .has_cross_join = true,
                     .uses_select_star = true};
}

// "rule|message|remediation|detail" of each violation and "warn|message" of each warning.
std::vector<std::string> evaluate(const char* policy_json, const char* sql = "SELECT 1",
                                  PolicyFacts f = facts()) {
  const SchemaDefinition schema = tagged_schema();
  const PolicyEvaluation evaluation =
      evaluate_policy_rules(default_policy_rules(), sql, f, schema, policy(policy_json));
  // The count covers the whole default rule set, including rules that the policy leaves unset.
  EXPECT_EQ(evaluation.policies_evaluated, 12u);
  // Going through the serialiser means that the JSON names and the detail objects are tested along
  // with the rules.
  PolicyCheckResult as_result{.violations = evaluation.violations, .warnings = evaluation.warnings};
  const nlohmann::json json = serialize_policy_check_result(as_result);
  std::vector<std::string> out;
  for (const auto& v : json["violations"]) {
    EXPECT_EQ(v["severity"], "error");
    // dump() writes object keys in alphabetical order, which is why the expected details read
    // actual, limit, metric, type.
    out.push_back(v["rule"].get<std::string>() + "|" + v["category"].get<std::string>() + "|" +
                  v["message"].get<std::string>() + "|" + v["remediation"].get<std::string>() +
                  "|" + v["detail"].dump());
  }
  // Warnings are appended after the violations, whatever the order of the rules in the policy.
  for (const auto& w : json["warnings"]) {
    out.push_back("warn|" + w["rule"].get<std::string>() + "|" + w["category"].get<std::string>() +
                  "|" + w["message"].get<std::string>());
  }
  return out;
}

TEST(PolicyRules, CostControl) {
  // The facts have 4 joins, one more than the limit of 3.
  EXPECT_EQ(evaluate(R"({"cost_control": {"max_joins": 3}})"),
            std::vector<std::string>{
                "max_joins|cost_control|Query has 4 joins, exceeding the maximum of 3|Reduce the "
                "number of joins or split into multiple queries|{\"actual\":4,\"limit\":3,"
                "\"metric\":\"join_count\",\"type\":\"exceeded_limit\"}"});
  // The limits equal the facts exactly, and reaching a limit is allowed.
  EXPECT_TRUE(
      evaluate(R"({"cost_control": {"max_joins": 4, "max_tables": 2, "max_complexity_score": 9}})")
          .empty());
  // Zero is a real limit and not "unset": a score of 9 exceeds it. Violations come in rule order,
  // tables before complexity.
  EXPECT_EQ(evaluate(R"({"cost_control": {"max_tables": 1, "max_complexity_score": 0}})"),
            (std::vector<std::string>{
                "max_tables|cost_control|Query references 2 tables, exceeding the maximum of "
                "1|Reduce the number of "
                "tables referenced in the "
                "query|{\"actual\":2,\"limit\":1,\"metric\":\"table_count\",\"type\":"
                "\"exceeded_limit\"}",
                "max_complexity_score|cost_control|Query complexity score is 9, exceeding the "
                "maximum of 0|Simplify "
                "the query by reducing joins, subqueries, or "
                "aggregations|{\"actual\":9,\"limit\":0,\"metric\":"
                "\"complexity_score\",\"type\":\"exceeded_limit\"}"}));
  EXPECT_EQ(
      evaluate(
          R"({"cost_control": {"block_select_star": true, "require_limit": true, "block_cross_join": true}})"),
      (std::vector<std::string>{
          "block_select_star|cost_control|SELECT * is not allowed by policy|Specify explicit "
          "column names "
          "instead of using SELECT *|{\"pattern\":\"SELECT *\",\"type\":\"blocked_pattern\"}",
          "require_limit|cost_control|Query must include a LIMIT clause|Add a LIMIT clause to "
          "restrict result "
          "set size|{\"pattern\":\"missing LIMIT\",\"type\":\"blocked_pattern\"}",
          "block_cross_join|cost_control|CROSS JOIN is not allowed by policy|Use an explicit JOIN "
          "with an ON "
          "condition instead of CROSS JOIN|{\"pattern\":\"CROSS "
          "JOIN\",\"type\":\"blocked_pattern\"}"}));
  // The same three rules with their facts reversed, to show that they depend on the facts and not
  // on being switched on.
  PolicyFacts tame = facts();
  tame.uses_select_star = false;
  tame.has_limit = true;
  tame.has_cross_join = false;
  EXPECT_TRUE(
      evaluate(
          R"({"cost_control": {"block_select_star": true, "require_limit": true, "block_cross_join": true}})",
          "SELECT 1", tame)
          .empty());
  // A rule set to false or null is off, and so is a whole section set to null below.
  EXPECT_TRUE(
      evaluate(R"({"cost_control": {"block_select_star": false, "require_limit": null}})").empty());
  EXPECT_TRUE(evaluate(R"({"cost_control": null})").empty());
}

TEST(PolicyRules, DataProtection) {
  // Table names match without regard to case, and the two entries for the same table are reported
  // separately. The report uses the name from the facts. A custom message is taken literally, so
  // its "{}" stays.
  EXPECT_EQ(
      evaluate(
          R"({"data_protection": {"blocked_tables": [{"table": "Orders"}, {"table": "ORDERS", "message": "no {}"}]}})"),
      (std::vector<std::string>{
          "blocked_tables|data_protection|Access to table 'orders' is blocked by policy|Remove "
          "table 'orders' "
          "from the query or request access|{\"table\":\"orders\",\"type\":\"blocked_table\"}",
          "blocked_tables|data_protection|no {}|Remove table 'orders' from the query or request "
          "access|"
          "{\"table\":\"orders\",\"type\":\"blocked_table\"}"}));
  // Both spellings match the one column that was read, which is reported once.
  EXPECT_EQ(
      evaluate(
          R"({"data_protection": {"blocked_columns": [{"table": "USERS", "columns": ["ssn", "SSN"]}]}})"),
      std::vector<std::string>{
          "blocked_columns|data_protection|Access to column 'users.ssn' is blocked by "
          "policy|Remove column 'ssn' from the query or request access|{\"column\":\"ssn\","
          "\"table\":\"users\",\"type\":\"blocked_column\"}"});
  // Both parts must match: ssn is read from users, so blocking it on orders has no effect.
  EXPECT_TRUE(
      evaluate(
          R"({"data_protection": {"blocked_columns": [{"table": "orders", "columns": ["ssn"]}]}})")
          .empty());
  EXPECT_EQ(evaluate(R"({"data_protection": {"require_where_clause": true}})"),
            std::vector<std::string>{
                "require_where_clause|data_protection|Query must include a WHERE clause|Add a "
                "WHERE clause to filter the result set|{\"pattern\":\"missing WHERE clause\","
                "\"type\":\"blocked_pattern\"}"});
  // The filter step in the facts decides this rule. The SQL text is still "SELECT 1", without a
  // WHERE.
  PolicyFacts filtered = facts();
  filtered.has_filter_step = true;
  EXPECT_TRUE(
      evaluate(R"({"data_protection": {"require_where_clause": true}})", "SELECT 1", filtered)
          .empty());
}

TEST(PolicyRules, Statements) {
  // A statement that starts with WITH counts as SELECT, and the allowed names match in any case.
  EXPECT_TRUE(evaluate(R"({"query_patterns": {"allowed_statements": ["select"]}})",
                       "WITH a AS (SELECT 1) SELECT 2")
                  .empty());
  // An empty list differs from a missing one: it permits no statement type, so even SELECT is
  // refused and the remediation lists nothing.
  EXPECT_EQ(
      evaluate(R"({"query_patterns": {"allowed_statements": []}})", "select 1"),
      std::vector<std::string>{
          "allowed_statements|query_patterns|SELECT statements are not allowed by policy|Only "
          "the following statement types are allowed: |{\"statement\":\"SELECT\",\"type\":"
          "\"blocked_statement\"}"});
  // The leading comment is skipped to find DELETE. The statement breaks both rules and is reported
  // by each, and the remediation repeats the listed names as the policy spells them.
  EXPECT_EQ(
      evaluate(
          R"({"query_patterns": {"allowed_statements": ["Select"], "block_statements": ["drop", "Delete"]}})",
          "-- purge\ndelete from t"),
      (std::vector<std::string>{
          "allowed_statements|query_patterns|DELETE statements are not allowed by policy|Only the "
          "following "
          "statement types are allowed: "
          "Select|{\"statement\":\"DELETE\",\"type\":\"blocked_statement\"}",
          "block_statements|query_patterns|DELETE statements are blocked by policy|The following "
          "statement "
          "types are blocked: drop, "
          "Delete|{\"statement\":\"DELETE\",\"type\":\"blocked_statement\"}"}));
  EXPECT_TRUE(evaluate(R"({"query_patterns": {"allowed_statements": []}})", "(SELECT 1)").empty());
}

TEST(PolicyRules, StatementType) {
  // The type is the leading word in capitals. Underscores belong to the word, so "insert_x" does
  // not count as INSERT, while the star in "select*from" ends it. The escaped bytes are a Unicode
  // em space in UTF-8, which is skipped like ordinary white space.
  const std::pair<const char*, const char*> cases[] = {
      {"-- note\ndelete from t", "DELETE"},
      {"/* a */ /* b */ update t set x = 1", "UPDATE"},
      {"-- only a comment", ""},
      {"/* c */ -- line\nSELECT 1", ""},
      {"(SELECT 1)", ""},
      {"select*from t", "SELECT"},
      {"insert_x", "INSERT_X"},
      {"\xE2\x80\x83  with x as (select 1) select 2", "SELECT"},
      {"/* unclosed", ""},
  };
  for (const auto& [sql, type] : cases) EXPECT_EQ(extract_statement_type(sql), type) << sql;
}

TEST(PolicyRules, TagRules) {
  // The report spells the tag as the policy does, "pii", although the schema has "PII".
  EXPECT_EQ(
      evaluate(R"({"tag_rules": [{"tag": "pii", "action": "block"}]})"),
      std::vector<std::string>{
          "tag_rules|tag_rules|Column 'users.ssn' has tag 'pii' which is restricted by "
          "policy|Remove column 'users.ssn' from the query or request an exception|"
          "{\"column\":\"ssn\",\"table\":\"users\",\"tag\":\"pii\",\"type\":\"tag_violation\"}"});
  // An exception names table and column together and is matched without regard to case.
  EXPECT_TRUE(
      evaluate(R"({"tag_rules": [{"tag": "pii", "action": "block", "exceptions": ["USERS.SSN"]}]})")
          .empty());
  // A rule may also be an array, read by position as tag and action. The warning comes first in
  // the policy but last in the output, because the helper lists warnings after violations.
  EXPECT_EQ(
      evaluate(
          R"({"tag_rules": [{"tag": "pii", "action": "warn", "message": "careful {}"}, ["PII", "block"]]})"),
      (std::vector<std::string>{"tag_rules|tag_rules|Column 'users.ssn' has tag 'PII' which is "
                                "restricted by policy|Remove column "
                                "'users.ssn' from the query or request an "
                                "exception|{\"column\":\"ssn\",\"table\":\"users\",\"tag\":"
                                "\"PII\",\"type\":\"tag_violation\"}",
                                "warn|tag_rules|tag_rules|careful {}"}));
  PolicyFacts other_case = facts();
  // Three reads that yield nothing, for different reasons: "Users" is not spelled like the
  // schema's table key, "missing" is not a column, and email carries another tag.
  other_case.columns_read = {{"Users", "ssn"}, {"users", "missing"}, {"users", "email"}};
  EXPECT_TRUE(
      evaluate(R"({"tag_rules": [{"tag": "pii", "action": "block"}]})", "SELECT 1", other_case)
          .empty());
  PolicyFacts twice = facts();
  twice.columns_read = {{"users", "ssn"}, {"users", "SSN"}};
  // The two spellings are separate entries in the facts and are not merged, so the rule warns
  // twice.
  EXPECT_EQ(evaluate(R"({"tag_rules": [["pii", "warn"]]})", "SELECT 1", twice).size(), 2u);
}

// Supplies the same facts whatever the SQL says, so the results below depend on the policy and not
// on the query text.
std::optional<PolicyFacts> valid_query(std::string_view, const SchemaDefinition&) {
  return facts();
}
// No facts means that the query did not pass validation.
std::optional<PolicyFacts> invalid_query(std::string_view, const SchemaDefinition&) {
  return std::nullopt;
}

TEST(PolicyCheck, ResultAndAuditRecord) {
  const SchemaDefinition schema = tagged_schema();
  // An empty policy document is valid and restricts nothing, yet the 12 rules still count as
  // evaluated.
  auto open = check_policy_task("SELECT * FROM users", schema, "{}", valid_query);
  ASSERT_TRUE(open.has_value());
  EXPECT_EQ((*open)["allowed"], true);
  // Without violations the field is an empty array, not null or absent.
  EXPECT_EQ((*open)["violations"], nlohmann::json::array());
  EXPECT_EQ((*open)["policies_evaluated"], 12);
  const nlohmann::json audit = (*open)["audit"];
  // regex_match has to cover the whole string, so exactly three decimals and a final Z are
  // required.
  EXPECT_TRUE(std::regex_match(audit["timestamp"].get<std::string>(),
                               std::regex(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z)")));
  // The audit record carries a hash of the query text.
  EXPECT_EQ(audit["sql_hash"], sql_hash("SELECT * FROM users"));
  EXPECT_EQ(audit["violation_count"], 0);
  EXPECT_EQ(audit["warning_count"], 0);
  EXPECT_EQ(audit["policies_checked"], 12);
  // The elapsed time varies between runs, so just its JSON type is checked.
  EXPECT_TRUE(audit["evaluation_time_ms"].is_number_unsigned());

  // A warning is counted in the audit record but does not refuse the query.
  auto warned = check_policy_task("SELECT ssn FROM users", schema,
                                  R"({"tag_rules": [["pii", "warn"]]})", valid_query);
  EXPECT_EQ((*warned)["allowed"], true);
  EXPECT_EQ((*warned)["audit"]["warning_count"], 1);

  // With the usual 4 joins this policy would report max_joins. An invalid query has no facts, so
  // no rule runs, and a single violation about the failed validation refuses the query instead.
  auto invalid = check_policy_task("SELECT * FROM nowhere", schema,
                                   R"({"cost_control": {"max_joins": 0}})", invalid_query);
  EXPECT_EQ((*invalid)["allowed"], false);
  EXPECT_EQ((*invalid)["policies_evaluated"], 0);
  EXPECT_EQ((*invalid)["warnings"], nlohmann::json::array());
  EXPECT_EQ((*invalid)["violations"],
            nlohmann::json::parse(
                R"([{"rule": "validation_failed", "category": "custom", "severity": "error",
              "message": "Query failed validation and cannot be checked against policies",
              "remediation": "Fix the validation errors before running policy checks",
              "detail": {"type": "custom_rule", "detail": "Query did not pass SQL validation"}}])"));
  // That one violation is counted although no policy was checked, so the two audit numbers can
  // differ this way.
  EXPECT_EQ((*invalid)["audit"]["violation_count"], 1);
  EXPECT_EQ((*invalid)["audit"]["policies_checked"], 0);
}

TEST(PolicyCheck, UnreadablePolicyStopsBeforeTheExplainer) {
  // Set by the callback below, to show whether the check got as far as asking for facts.
  bool explained = false;
  // The document also lacks its closing brace, but the wrong type is met first: the 1 stands at
  // column 18, where a section was expected.
  auto result = check_policy_task(
      "SELEC nonsense", SchemaDefinition{}, "{\"cost_control\": 1",
      [&](std::string_view, const SchemaDefinition&) -> std::optional<PolicyFacts> {
        explained = true;
        return std::nullopt;
      });
  // Asserted, because the next line reads the error, which exists only when the check failed.
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error(),
            "invalid policy JSON: invalid type: integer `1`, expected struct CostControlConfig at "
            "line 1 column 18");
  EXPECT_FALSE(explained);
}

TEST(PolicyCheck, HashOfTheExactText) {
  EXPECT_EQ(sql_hash(""), "e3b0c44298fc1c14");
  EXPECT_EQ(sql_hash("SELECT 1"), sql_hash("SELECT 1"));
  // The text is hashed as it stands, without trimming, so one trailing space gives another hash.
  EXPECT_NE(sql_hash("SELECT 1"), sql_hash("SELECT 1 "));
  // The length is fixed at 16 characters, whatever the length of the query.
  EXPECT_EQ(sql_hash("SELECT 1").size(), 16u);
}

}  // namespace policy_check_test
}  // namespace quenlith
