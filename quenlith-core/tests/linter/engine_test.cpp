// The lint engine: ordering, counts, tag findings, the JSON form, and hostile input.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "quenlith/linter/lint.h"

namespace quenlith {
namespace engine_test {

// The call's result; a failed call fails the test.
LintResult linted(std::string_view sql, const SchemaDefinition& schema) {
  return lint_query(sql, schema).value();
}

std::vector<std::string> codes(const LintResult& result) {
  std::vector<std::string> out;
  for (const LintFinding& f : result.findings)
    out.push_back(f.code + "@" + (f.line ? std::to_string(*f.line) : "-"));
  return out;
}

TEST(LintEngine, EmptyAndBlankTextsAreClean) {
  for (const char* sql : {"", "   \n\t", ";", "-- only a comment"}) {
    const LintResult result = linted(sql, SchemaDefinition{});
    EXPECT_TRUE(result.findings.empty()) << sql;
    EXPECT_TRUE(result.clean);
    EXPECT_EQ(result.error_count, 0u);
    EXPECT_EQ(result.warning_count, 0u);
    EXPECT_EQ(result.sql, sql);
  }
}

TEST(LintEngine, FindingsSortByLineThenCode) {
  const LintResult result =
      linted("SELECT *\nFROM a, b\nWHERE UPPER(a.name) = 'X'\nAND a.id = b.id", SchemaDefinition{});
  // L001 and the missing LIMIT on line 1; L012 and L018 on line 2 (FROM); the function on line 3.
  EXPECT_EQ(codes(result),
            (std::vector<std::string>{"L001@1", "L030@1", "L012@2", "L018@2", "L014@3", "L027@3"}));
  EXPECT_EQ(result.error_count, 0u);
  EXPECT_EQ(result.warning_count, 5u);
  EXPECT_FALSE(result.clean);
}

TEST(LintEngine, InfoFindingsMakeAResultNotClean) {
  const LintResult result = linted("SELECT COUNT(id) FROM t LIMIT 1", SchemaDefinition{});
  EXPECT_EQ(codes(result), (std::vector<std::string>{"L010@1"}));
  EXPECT_FALSE(result.clean);
  EXPECT_EQ(result.error_count, 0u);
  EXPECT_EQ(result.warning_count, 0u);
}

TEST(LintEngine, TagFindings) {
  const SchemaDefinition schema;
  const LintResult filter =
      linted("SELECT a FROM t WHERE LOWER(a) = 'x' AND CAST(b AS INT) = 1 LIMIT 5", schema);
  ASSERT_FALSE(filter.findings.empty());
  const LintFinding& l027 = filter.findings.back();
  EXPECT_EQ(l027.code, "L027");
  EXPECT_EQ(l027.rule, "function-on-filter-column");
  EXPECT_EQ(
      l027.message,
      "Function applied to column in WHERE clause prevents index usage: LOWER(a), CAST(b AS INT)");

  const LintResult aggregated =
      linted("SELECT x.a FROM (SELECT a FROM t GROUP BY a) x JOIN u ON x.a = u.a LIMIT 1", schema);
  ASSERT_FALSE(aggregated.findings.empty());
  EXPECT_EQ(aggregated.findings.back().code, "L029");
  EXPECT_EQ(aggregated.findings.back().message,
            "Aggregation performed before JOIN — consider joining first, then aggregating");
  EXPECT_EQ(aggregated.error_count, 1u);

  // The phrase is found in text the parsers reject, too, besides the parse failure.
  const LintResult replace = linted("SELECT 1;\nCREATE OR REPLACE TABLE t AS SELEC", schema);
  EXPECT_EQ(codes(replace), (std::vector<std::string>{"L031@2", "L000@-"}));
  EXPECT_EQ(replace.findings[0].severity, LintSeverity::Info);

  // EXISTS tests a subquery; it wraps no column.
  const LintResult exists =
      linted("SELECT a FROM t WHERE EXISTS (SELECT 1 FROM u WHERE u.a = t.a) LIMIT 1", schema);
  for (const LintFinding& f : exists.findings) EXPECT_NE(f.code, "L027") << f.message;
}

TEST(LintEngine, TagsComeFromTheSqlLibrarysOwnReading) {
  // The rules' parse drops the stray semicolon; the SQL library refuses it, so no tree tag.
  EXPECT_EQ(codes(linted("SELECT a FROM t WHERE UPPER(a) = 'x';;", SchemaDefinition{})),
            (std::vector<std::string>{"L014@1"}));
  EXPECT_EQ(codes(linted("SELECT a FROM t WHERE UPPER(a) = 'x';", SchemaDefinition{})),
            (std::vector<std::string>{"L014@1", "L027@1", "L030@1"}));
  // The tagger reads in the schema's dialect: T-SQL TOP is no row limit.
  SchemaDefinition tsql;
  tsql.dialect = SqlDialect::tsql;
  EXPECT_EQ(codes(linted("SELECT TOP 5 a FROM t", tsql)), (std::vector<std::string>{"L030@1"}));
  SchemaDefinition mysql;
  mysql.dialect = SqlDialect::mysql;
  EXPECT_EQ(codes(linted("SELECT a FROM t WHERE LOWER(`a`) = 'x' LIMIT 1", mysql)),
            (std::vector<std::string>{"L014@1", "L027@1"}));
}

TEST(LintEngine, JsonForm) {
  const LintResult result = linted("SELECT * FROM t", SchemaDefinition{});
  const nlohmann::json json = serialize_lint_result(result);
  EXPECT_EQ(json["sql"], "SELECT * FROM t");
  EXPECT_EQ(json["error_count"], 0);
  EXPECT_EQ(json["warning_count"], 2);
  EXPECT_EQ(json["clean"], false);
  ASSERT_EQ(json["findings"].size(), 2u);
  EXPECT_EQ(json["findings"][0],
            nlohmann::json(
                {{"code", "L001"},
                 {"rule", "select_star"},
                 {"severity", "warning"},
                 {"message", "SELECT * is used — consider listing columns explicitly"},
                 {"suggestion", "Replace * with specific column names for clarity and performance"},
                 {"line", 1}}));
  // A tag finding has a line too, and never a column.
  const nlohmann::json tag = json["findings"][1];
  EXPECT_EQ(tag["code"], "L030");
  EXPECT_EQ(tag["line"], 1);
  EXPECT_FALSE(tag.contains("column"));
  EXPECT_EQ(tag.size(), 6u);
}

TEST(LintEngine, KeywordPlacement) {
  // CRLF line ends count once; a keyword is placed where it stands as a word (not in joins_table).
  const LintResult crlf = linted("SELECT a\r\nFROM joins_table\r\nJOIN b", SchemaDefinition{});
  std::vector<std::string> found = codes(crlf);
  EXPECT_NE(std::find(found.begin(), found.end(), "L004@3"), found.end());
  // Upper-casing that changes byte lengths before the keyword does not move it to another line.
  const LintResult wide = linted("SELECT 'ﬀﬀﬀ' AS x,\n'ß' AS y\nFROM t, u", SchemaDefinition{});
  found = codes(wide);
  EXPECT_NE(std::find(found.begin(), found.end(), "L018@3"), found.end());
}

TEST(LintEngine, HostileInputNeverFails) {
  const SchemaDefinition schema;
  std::vector<std::string> inputs;
  std::string wide = "SELECT a FROM t WHERE a = 1";
  while (wide.size() < (1u << 20)) wide += " AND a = 1";
  inputs.push_back(wide);
  std::string in_list = "SELECT a FROM t WHERE a IN (0";
  while (in_list.size() < (1u << 20)) in_list += ", 1";
  inputs.push_back(in_list + ")");
  inputs.push_back(std::string(100000, '(') + "SELECT 1" + std::string(100000, ')'));
  inputs.push_back("SELECT " + std::string(100000, '-') + "1");
  std::string negations = "SELECT a FROM t WHERE ";
  for (int i = 0; i < 100000; ++i) negations += "NOT ";
  inputs.push_back(negations + "a = 1");
  std::string cases = "SELECT ";
  for (int i = 0; i < 20000; ++i) cases += "CASE WHEN a = 1 THEN ";
  inputs.push_back(cases + "1");
  inputs.push_back("SELECT \xff\xfe, '\xc3' FROM t WHERE a = '\xe2\x82'");
  inputs.push_back(std::string("SELECT 1\0 FROM t", 16));
  std::string unions = "SELECT 1";
  for (int i = 0; i < 20000; ++i) unions += " UNION SELECT 1";
  inputs.push_back(unions);
  for (const std::string& sql : inputs) {
    const LintResult result = linted(sql, schema);
    EXPECT_EQ(result.sql.size(), sql.size());
    // Ill-formed UTF-8 can only come from C++ callers; the writer replaces it.
    (void)serialize_lint_result(result).dump(-1, ' ', false,
                                             nlohmann::json::error_handler_t::replace);
  }
}

}  // namespace engine_test
}  // namespace quenlith
