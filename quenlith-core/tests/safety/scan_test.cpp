/*
 * Tests the whole scan: how the findings of single checks, the template check and the statement
 * rules come together in one SafetyScanResult. Most tests use scan(), which applies the default
 * configuration; one varies a copy of that configuration to show which settings switch off which
 * findings. The expected values pin the order of threats, the risk score, the statement types and
 * the JSON form, so a change in any stage of the scan shows up here.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "quenlith/safety/scan.h"

namespace quenlith {
namespace scan_test {

using Types = std::vector<std::string>;

SafetyScanResult scan(std::string_view sql) {
  return scan_query_safety(sql, default_safety_config());
}

TEST(SafetyScan, SafeQueries) {
  struct Case {
    std::string_view sql;
    std::size_t statements;
    Types types;
  };
  // The first three texts contain no statement: empty pieces are dropped, and a literal on its own
  // is masked to blanks. Zero statements count as safe.
  const Case cases[] = {
      {"", 0, {}},
      {" ;; ", 0, {}},
      {"'only a literal'", 0, {}},
      {"select * from t", 1, {"SELECT"}},
      {"WITH x AS (SELECT 1) SELECT * FROM x", 1, {"WITH"}},
      {"SELECT 1;", 1, {"SELECT"}},
  };
  for (const Case& c : cases) {
    const SafetyScanResult result = scan(c.sql);
    EXPECT_TRUE(result.safe) << c.sql;
    EXPECT_TRUE(result.threats.empty()) << c.sql;
    EXPECT_EQ(result.risk_score, 0.0) << c.sql;
    EXPECT_EQ(result.statement_count, c.statements) << c.sql;
    EXPECT_EQ(result.statement_types, c.types) << c.sql;
    // The short form must agree with the full scan under the default configuration.
    EXPECT_TRUE(is_query_safe(c.sql)) << c.sql;
  }
}

TEST(SafetyScan, UnsafeQueriesAndTheirScores) {
  struct Case {
    std::string_view sql;
    std::vector<ThreatType> rules;
    double score;
  };
  const Case cases[] = {
      // The check already reported the statements, so the scan adds no second threat.
      {"SELECT 1; SELECT 2", {ThreatType::stacked_queries}, 0.85},
      {"INSERT INTO t VALUES (1)", {ThreatType::multi_statement}, 1.0},
      {"/* hint */ SELECT 1", {ThreatType::multi_statement}, 1.0},
      {"(SELECT 1)", {ThreatType::multi_statement}, 1.0},
      {"select 1 union select 2", {ThreatType::union_injection}, 0.85},
      {"SELECT {{ col }} FROM t", {ThreatType::encoding_bypass}, 0.85},
      // Three medium threats: the count part stops at 0.25.
      {"SELECT 0x41, 0x42, 0x43",
       {ThreatType::encoding_bypass, ThreatType::encoding_bypass, ThreatType::encoding_bypass},
       0.75},
  };
  for (const Case& c : cases) {
    const SafetyScanResult result = scan(c.sql);
    std::vector<ThreatType> rules;
    for (const Threat& threat : result.threats) rules.push_back(threat.rule);
    EXPECT_EQ(rules, c.rules) << c.sql;
    EXPECT_DOUBLE_EQ(result.risk_score, c.score) << c.sql;
    EXPECT_FALSE(result.safe) << c.sql;
  }
  EXPECT_EQ(scan("(SELECT 1)").statement_types, Types{"(SELECT"});
}

// A first word longer than any keyword is cut (at a character boundary), so a huge text without
// blanks is not copied into the result several times over; it is still a disallowed type.
TEST(SafetyScan, StatementTypeOfAWordlessTextIsBounded) {
  // One MiB of NUL bytes. NUL is no white space, so the text is neither trimmed nor split and
  // forms one huge word, of which 64 bytes are kept.
  const std::string nul_bytes(1 << 20, '\0');
  const SafetyScanResult result = scan(nul_bytes);
  ASSERT_EQ(result.statement_types, Types{std::string(64, '\0')});
  EXPECT_FALSE(result.safe);
  // The letter é occupies bytes 64 and 65, so a cut after 64 bytes would split it. The cut moves
  // back to 63, and the remaining letters are upper-cased.
  EXPECT_EQ(scan(std::string(63, 'x') + "\xC3\xA9" + "yz").statement_types,
            Types{std::string(63, 'X')});
}

TEST(SafetyScan, DisallowedStatementThreat) {
  const SafetyScanResult result = scan("INSERT INTO t VALUES (1)");
  ASSERT_EQ(result.threats.size(), 1u);
  const Threat& threat = result.threats[0];
  EXPECT_EQ(threat.severity, ThreatSeverity::critical);
  EXPECT_EQ(threat.message, "Disallowed statement type: INSERT");
  EXPECT_EQ(threat.detail,
            R"(Statement type 'INSERT' is not in the allowed list: ["SELECT", "WITH"])");
  EXPECT_EQ(threat.matched_pattern, "INSERT");
  // The threat concerns the statement type and not a place in the text, so it carries no location.
  EXPECT_FALSE(threat.location.has_value());
}

TEST(SafetyScan, ThreatOrderFollowsChecksThenTemplatesThenStatements) {
  // DROP is reported twice on purpose of this order: first by the check that matches "; DROP", and
  // last by the rule on statement types, which looks at each statement's first word.
  const SafetyScanResult result = scan("SELECT {{ x }} FROM t; DROP TABLE t");
  std::vector<std::string> messages;
  for (const Threat& threat : result.threats) messages.push_back(threat.message);
  EXPECT_EQ(messages, (std::vector<std::string>{"Multi-statement injection detected",
                                                "Stacked queries detected: 2 statements found",
                                                "Jinja template expression in SQL",
                                                "Disallowed statement type: DROP"}));
  EXPECT_EQ(result.statement_types, (Types{"SELECT", "DROP"}));
}

TEST(SafetyScan, StatementTypesAreUpperCasedInFull) {
  // Full upper-casing turns ß into SS; the type is then compared against the allowed list.
  EXPECT_EQ(scan("straße").statement_types, Types{"STRASSE"});
  // Mixed case passes because the type becomes SELECT before it is compared with the allowed list.
  EXPECT_TRUE(scan("sElEcT 1").safe);
}

TEST(SafetyScan, OtherConfigurations) {
  SafetyConfig only_statements = default_safety_config();
  // With no checks enabled, the findings below come from the scan's own statement and template
  // rules.
  only_statements.enabled_checks.clear();

  SafetyScanResult result = scan_query_safety("SELECT 1; SELECT 2", only_statements);
  ASSERT_EQ(result.threats.size(), 1u);
  EXPECT_EQ(result.threats[0].rule, ThreatType::stacked_queries);
  // The wording differs from that of the stacked-queries check, which shows that the scan itself
  // added this threat because no check had reported the statements.
  EXPECT_EQ(result.threats[0].message,
            "Multiple statements detected (2) but multi-statement is disabled");
  EXPECT_EQ(result.threats[0].matched_pattern, "2 statements");

  only_statements.allow_multi_statement = true;
  EXPECT_TRUE(scan_query_safety("SELECT 1; SELECT 2", only_statements).safe);

  // Templates are checked whatever the enabled list holds.
  EXPECT_FALSE(scan_query_safety("SELECT {{ x }}", only_statements).safe);

  SafetyConfig nothing_allowed = default_safety_config();
  // An empty allowed list permits no statement type; it does not mean that there is no
  // restriction.
  nothing_allowed.allowed_statement_types.clear();
  result = scan_query_safety("SELECT 1; SELECT 1", nothing_allowed);
  EXPECT_EQ(result.threats.size(), 3u);  // stacked queries, then one per statement
  EXPECT_EQ(result.threats[1].detail, "Statement type 'SELECT' is not in the allowed list: []");

  SafetyConfig lower_case_allowed = default_safety_config();
  // Entries of the allowed list match in any letter case: "insert" admits INSERT.
  lower_case_allowed.allowed_statement_types = {"insert"};
  EXPECT_TRUE(scan_query_safety("INSERT INTO t VALUES (1)", lower_case_allowed).safe);

  // The floor applies to the checks' threats, not to the statement threats added after it.
  SafetyConfig critical_only = default_safety_config();
  critical_only.enabled_checks = {ThreatType::union_injection, ThreatType::encoding_bypass};
  critical_only.min_severity = ThreatSeverity::critical;
  // The UNION match is high and the hex value medium, so the critical floor removes both. The
  // stacked-queries check is not enabled here, so the scan adds its own threat for the two
  // statements, and that one stays.
  result = scan_query_safety("SELECT 1 UNION SELECT 0x41; SELECT 2", critical_only);
  ASSERT_EQ(result.threats.size(), 1u);
  EXPECT_EQ(result.threats[0].rule, ThreatType::stacked_queries);

  // A check listed twice runs twice.
  SafetyConfig twice = default_safety_config();
  twice.enabled_checks = {ThreatType::union_injection, ThreatType::union_injection};
  EXPECT_EQ(scan_query_safety("SELECT 1 UNION SELECT 2", twice).threats.size(), 2u);
}

TEST(SafetyScan, JsonForm) {
  const nlohmann::json json = scan("SELECT 1 UNION SELECT 2; SELECT 3");
  EXPECT_EQ(json["safe"], false);
  // Two threats, the higher weight being 0.75: 0.75 + 2 * 0.1 = 0.95.
  EXPECT_DOUBLE_EQ(json["risk_score"].get<double>(), 0.95);
  EXPECT_EQ(json["statement_count"], 2);
  EXPECT_EQ(json["statement_types"], nlohmann::json({"SELECT", "SELECT"}));
  const nlohmann::json& matched = json["threats"][0];
  EXPECT_EQ(matched["rule"], "union_injection");
  EXPECT_EQ(matched["severity"], "high");
  // Written as an array of offset and length: UNION starts after the 9 bytes of "SELECT 1 ", and
  // "UNION SELECT" has 12.
  EXPECT_EQ(matched["location"], nlohmann::json({9, 12}));
  EXPECT_EQ(matched["matched_pattern"], "UNION SELECT");
  EXPECT_EQ(matched.size(), 6u);
  const nlohmann::json& stacked = json["threats"][1];
  EXPECT_EQ(stacked["rule"], "stacked_queries");
  // A missing location leaves the key out instead of writing null, so a threat has six keys with a
  // location and five without.
  EXPECT_FALSE(stacked.contains("location"));
}

TEST(SafetyScan, AnyInputGivesAResult) {
  // The explicit length 13 is needed, as construction from a plain literal would stop at the first
  // NUL.
  const std::string nul_bytes("SELECT \0 1; \0", 13);
  const std::string ill_formed = "SELECT \xff\xfe\xc3 '\xe2\x82' OR 1=1 \xf0\x9f";
  std::string huge;
  // Each copy holds three quotes, an odd number, so literals open and close at different places
  // from one copy to the next and one opened in a copy runs on into the following one.
  for (int i = 0; i < 20000; ++i) huge += "'x' || '-- /* OR 1=1 UNION SELECT {{ ";
  // A single word of 100000 parentheses. It must be rejected by its statement type without trouble
  // from the nesting depth.
  std::string deep(100000, '(');
  for (const std::string& sql : {nul_bytes, ill_formed, huge, deep}) {
    const SafetyScanResult result = scan(sql);
    EXPECT_FALSE(result.safe);
    EXPECT_LE(result.risk_score, 1.0);
  }
  // The piece after the semicolon is a blank and a NUL. Trimming removes just the blank, so the
  // NUL remains and counts as a second statement.
  EXPECT_EQ(scan(nul_bytes).statement_count, 2u);
}

TEST(SafetyScan, MaxThreatWeight) {
  // The second argument is a lower bound: the result is the larger of it and the highest weight in
  // the list. An empty list returns it unchanged, and 0.9 wins over the 0.75 of a high threat.
  EXPECT_EQ(max_threat_weight({}, 0.3), 0.3);
  const std::vector<Threat> threats = {
      Threat{ThreatType::union_injection, ThreatSeverity::medium, "", "", std::nullopt, ""},
      Threat{ThreatType::union_injection, ThreatSeverity::high, "", "", std::nullopt, ""}};
  EXPECT_EQ(max_threat_weight(threats, 0.0), 0.75);
  EXPECT_EQ(max_threat_weight(threats, 0.9), 0.9);
}

}  // namespace scan_test
}  // namespace quenlith
