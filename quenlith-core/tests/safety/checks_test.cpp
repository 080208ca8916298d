/*
 * Calls the safety check functions one by one and compares each reported threat with an exact
 * expectation. Most coverage sits in the table built by cases(), where a row pairs a check with a
 * SQL text and the threats it must give, in order; one test walks that table. The remaining tests
 * cover what the table does not compare: detail texts, offsets after masking, statement counting,
 * overlapping matches and empty input. The checks share one signature, from text to a list of
 * threats, which lets the table hold them as function pointers.
 */
#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "quenlith/safety/checks.h"

namespace quenlith {
namespace checks_test {

using Check = std::vector<Threat> (*)(std::string_view);
using Location = std::optional<std::pair<std::size_t, std::size_t>>;

// One threat a check must report. The location is a byte offset and a length, and the length
// equals the size of the matched text. If a row leaves it out, the threat must have no location.
// The views point at string literals, so they stay valid after cases() returns.
struct Expected {
  ThreatSeverity severity;
  std::string_view message;
  std::string_view matched;
  Location location = std::nullopt;
};

// One row of the table. An empty threats list is an expectation too: the check must stay silent on
// this text. The name is used just for failure output.
struct Case {
  const char* name;
  Check check;
  std::string_view sql;
  std::vector<Expected> threats;
};

using enum ThreatSeverity;

// These two messages tell apart two patterns of the same check that can match at the same place,
// as in OR 1=1.
constexpr std::string_view kNumeric = "Tautology attack detected (numeric equality)";
constexpr std::string_view kBoolean = "Tautology attack detected (boolean literal)";

std::vector<Case> cases() {
  // Rows mostly come in pairs, a match and a near miss that pins the limit of a pattern: DROPPED
  // is not DROP, ORDER is not OR, and a letter such as é next to UNION or SELECT makes it part of
  // a longer word. Checks whose matched text contains quotes, such as the one for OR 'a'='a', must
  // see the literals unmasked. For OR 1=1 both the numeric and the boolean pattern fit at offset
  // 12, and the numeric one wins; for OR 1=2 the numbers differ, so the boolean match OR 1 remains
  // with length 4.
  return {
      {"semicolon then DROP",
       check_multi_statement,
       "SELECT * FROM users WHERE id = 1; DROP TABLE users",
       {{critical, "Multi-statement injection detected", "; DROP", std::pair{32, 6}}}},
      {"EXECUTE is matched whole",
       check_multi_statement,
       "SELECT 1;EXECUTE p",
       {{critical, "Multi-statement injection detected", ";EXECUTE", std::pair{8, 8}}}},
      {"semicolon inside a literal is masked",
       check_multi_statement,
       "SELECT name FROM t WHERE note = '; DROP TABLE x'",
       {}},
      {"keyword must end at a word boundary", check_multi_statement, "SELECT 1; DROPPED", {}},

      {"UNION ALL SELECT",
       check_union_injection,
       "SELECT a FROM t UNION ALL SELECT b FROM u",
       {{high, "UNION SELECT injection detected", "UNION ALL SELECT", std::pair{16, 16}}}},
      {"comment-obfuscated UNION",
       check_union_injection,
       "SELECT 1 UNION/**/SELECT 2",
       {{critical, "Obfuscated UNION injection detected", "UNION/**/SELECT", std::pair{9, 15}}}},
      {"obfuscation comment must stay on one line",
       check_union_injection,
       "SELECT 1 UNION/* a\nb */SELECT 2",
       {}},
      {"UNION inside a longer word", check_union_injection, "SELECT xunion select 1", {}},
      {"UNION after a non-ASCII letter is inside a word",
       check_union_injection,
       "SELECT \xc3\xa9UNION SELECT 1",
       {}},
      {"SELECT followed by a non-ASCII letter",
       check_union_injection,
       "SELECT 1 UNION SELECT\xc3\xa9",
       {}},
      // Ill-formed bytes stand for U+FFFD, which is no word character: boundaries hold.
      {"ill-formed bytes around a match",
       check_union_injection,
       "\xffUNION SELECT\xfe",
       {{high, "UNION SELECT injection detected", "UNION SELECT", std::pair{1, 12}}}},

      {"quote then double dash",
       check_comment_injection,
       "WHERE name = 'admin'--",
       {{high, "Comment injection detected (double-dash)", "'--", std::pair{19, 3}}}},
      {"truncation is not a double-dash match",
       check_comment_injection,
       "WHERE name = 'x';--",
       {{critical, "SQL truncation via comment injection", "';--", std::pair{15, 4}}}},
      {"double quote then block comment",
       check_comment_injection,
       "WHERE a = \"x\" /* c */",
       {{high, "Comment injection detected (block comment)", "\" /*", std::pair{12, 4}}}},

      {"transaction control",
       check_transaction_escape,
       "SELECT 1; begin  transaction",
       {{critical, "Transaction control statement detected", "begin  transaction",
         std::pair{10, 18}}}},

      {"numeric tautology hides the boolean match at the same offset",
       check_tautology_attack,
       "WHERE a = 1 OR 1=1",
       {{high, kNumeric, "OR 1=1", std::pair{12, 6}}}},
      {"unequal numbers leave the boolean literal",
       check_tautology_attack,
       "WHERE a = 1 OR 1=2",
       {{high, kBoolean, "OR 1", std::pair{12, 4}}}},
      {"digit strings compare byte for byte", check_tautology_attack, "WHERE a OR 5 = 05", {}},
      {"ill-formed byte after the numbers",
       check_tautology_attack,
       "x OR 1=1\xe2\x82",
       {{high, kNumeric, "OR 1=1", std::pair{2, 6}}}},
      {"string tautology",
       check_tautology_attack,
       "WHERE a = 'b' OR 'a'='a'",
       {{high, "Tautology attack detected (string equality)", "OR 'a'='a'", std::pair{14, 10}}}},
      {"string comparison is case-sensitive", check_tautology_attack, "WHERE x OR 'a'='A'", {}},
      {"NOT FALSE",
       check_tautology_attack,
       "WHERE x or not false",
       {{high, "Tautology attack detected (NOT FALSE)", "or not false", std::pair{8, 12}}}},
      {"ORDER is no OR", check_tautology_attack, "SELECT 1 ORDER 1", {}},

      {"pg_sleep",
       check_sleep_attack,
       "SELECT pg_sleep(5)",
       {{critical, "Time-based blind injection detected", "pg_sleep(", std::pair{7, 9}}}},
      {"WAITFOR DELAY",
       check_sleep_attack,
       "WAITFOR DELAY '00:00:05'",
       {{critical, "Time-based blind injection detected", "WAITFOR DELAY", std::pair{0, 13}}}},

      {"information_schema",
       check_info_schema_probe,
       "SELECT * FROM information_schema.tables",
       {{high, "Information schema probing detected", "information_schema", std::pair{14, 18}}}},
      {"SYSTEM$ function",
       check_info_schema_probe,
       "SELECT system$whoami()",
       {{high, "Snowflake system function probing detected", "system$whoami", std::pair{7, 13}}}},
      {"SHOW TABLES",
       check_info_schema_probe,
       "SHOW TABLES",
       {{medium, "Database schema probing detected", "SHOW TABLES", std::pair{0, 11}}}},

      {"concatenation in WHERE",
       check_string_concat_predicate,
       "SELECT 1 WHERE a = 'x' || 'y'",
       {{medium, "String concatenation in predicate (||)", "WHERE a = 'x' || '",
         std::pair{9, 18}}}},
      {"CONCAT needs a word boundary",
       check_string_concat_predicate,
       "WHERE a = groupconcat(b) AND c = CONCAT(d)",
       {{medium, "CONCAT() in predicate", "WHERE a = groupconcat(b) AND c = CONCAT(",
         std::pair{0, 40}}}},
      {"concatenation on another line than WHERE",
       check_string_concat_predicate,
       "WHERE a = 1\nAND b = 'x' || 'y'",
       {}},

      {"CHAR with a number",
       check_encoding_bypass,
       "SELECT CHAR(65)",
       {{high, "Character encoding bypass detected", "CHAR(65", std::pair{7, 7}}}},
      {"hex needs two digits",
       check_encoding_bypass,
       "SELECT 0x4142, 0x4",
       {{medium, "Hex encoding detected", "0x4142", std::pair{7, 6}}}},
      {"URL-encoded quote",
       check_encoding_bypass,
       "WHERE id = 1%27",
       {{high, "URL-encoded SQL injection pattern detected", "%27", std::pair{12, 3}}}},

      {"template in a literal is still found",
       check_jinja_templates,
       "SELECT '{{ var }}'",
       {{high, "Jinja template expression in SQL", "{{ var }}", std::pair{8, 9}}}},
      {"template statement",
       check_jinja_templates,
       "{% if x %}SELECT 1",
       {{critical, "Jinja template statement in SQL", "{% if x %}", std::pair{0, 10}}}},
      {"template spanning lines", check_jinja_templates, "SELECT {{ a\n }}", {}},
  };
}

TEST(ThreatChecks, ReportTheExpectedThreats) {
  for (const Case& c : cases()) {
    // Adds the row's name to each failure message below, since the assertions themselves do not
    // say which row they belong to.
    SCOPED_TRACE(c.name);
    const std::vector<Threat> threats = c.check(c.sql);
    // Must be an ASSERT: the loop below indexes both lists by the same i, so unequal sizes would
    // read past the end of one. A failure here ends the test, and later rows are not run.
    ASSERT_EQ(threats.size(), c.threats.size());
    for (std::size_t i = 0; i < threats.size(); ++i) {
      EXPECT_EQ(threats[i].severity, c.threats[i].severity);
      EXPECT_EQ(threats[i].message, c.threats[i].message);
      EXPECT_EQ(threats[i].matched_pattern, c.threats[i].matched);
      // Compares optional with optional, so a location that is present on one side and missing on
      // the other is a mismatch.
      EXPECT_EQ(threats[i].location, c.threats[i].location);
    }
  }
}

TEST(ThreatChecks, MaskedChecksReportOffsetsInTheMaskedText) {
  // The two-byte é inside the literal becomes one space, so SLEEP starts a byte earlier.
  const auto threats = check_sleep_attack("SELECT 'é' , SLEEP(1)");
  ASSERT_EQ(threats.size(), 1u);
  // In the input, SLEEP starts at byte 14: the literal takes 4 bytes, 7 to 10. Masked, it takes 3
  // spaces, 7 to 9, and SLEEP moves to 13. The length 6 includes the opening parenthesis. Such an
  // offset therefore must not be used to cut the original text.
  EXPECT_EQ(threats[0].location, (std::pair<std::size_t, std::size_t>{13, 6}));
}

// The table compares messages but not details, so the full wording is pinned here for three
// checks. The matched text is inserted as found, including the open parenthesis of pg_sleep(. Each
// input has to draw at least one threat, because element 0 is read directly.
TEST(ThreatChecks, DetailsCarryTheMatchedText) {
  EXPECT_EQ(check_sleep_attack("SELECT pg_sleep(5)")[0].detail,
            "Time-delay function 'pg_sleep(' detected. This is used in blind SQL injection to "
            "infer data by measuring response times.");
  EXPECT_EQ(check_transaction_escape("COMMIT")[0].detail,
            "Transaction control statement 'COMMIT' detected. This can break read-only "
            "transaction boundaries and enable data modification.");
  EXPECT_EQ(check_encoding_bypass("SELECT 0xFF")[0].detail,
            "Hex-encoded value '0xFF' detected. Hex encoding can be used to represent SQL "
            "keywords or string delimiters.");
}

TEST(ThreatChecks, StackedQueriesCountStatements) {
  // Three statements, not four: the piece between the two adjacent semicolons is empty and is not
  // counted.
  const auto threats = check_stacked_queries("SELECT 1; SELECT 2;; SELECT 3");
  ASSERT_EQ(threats.size(), 1u);
  EXPECT_EQ(threats[0].message, "Stacked queries detected: 3 statements found");
  EXPECT_EQ(threats[0].matched_pattern, "3 statements");
  // The finding is about the text as a whole, so it has no location, and its matched pattern is
  // the count instead of an excerpt.
  EXPECT_FALSE(threats[0].location.has_value());
  // The semicolon in the literal is masked and the piece after the last one is blank, which leaves
  // a single statement and nothing to report.
  EXPECT_TRUE(check_stacked_queries("SELECT ';'; ").empty());
}

TEST(ThreatChecks, MatchesDoNotOverlapAndAllAreReported) {
  // The three ORs stand at offsets 2, 9 and 16. The first two are numeric matches; the boolean
  // pattern would also fit OR 1 at offset 2, but that place is taken. At 16, 1 and 4 differ, so
  // just the boolean match is left.
  const auto threats = check_tautology_attack("x OR 1=1 OR 2=2 OR 1=4");
  ASSERT_EQ(threats.size(), 3u);
  EXPECT_EQ(threats[0].matched_pattern, "OR 1=1");
  EXPECT_EQ(threats[1].matched_pattern, "OR 2=2");
  EXPECT_EQ(threats[2].matched_pattern, "OR 1");  // boolean literal, at a new offset
}

TEST(ThreatChecks, EmptyTextGivesNoThreats) {
  // A new check has to be added to this list by hand. The list compiles as long as its entries
  // have the same signature.
  for (Check check : {check_multi_statement, check_union_injection, check_comment_injection,
                      check_transaction_escape, check_stacked_queries, check_tautology_attack,
                      check_sleep_attack, check_info_schema_probe, check_string_concat_predicate,
                      check_encoding_bypass, check_jinja_templates}) {
    EXPECT_TRUE(check("").empty());
  }
}

}  // namespace checks_test
}  // namespace quenlith
