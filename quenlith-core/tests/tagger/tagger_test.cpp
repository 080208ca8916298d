// The tagger: the text rule, the five tree rules with their details, statement selection and the
// skip list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quenlith/tagger/tagger.h"

namespace quenlith {
namespace tagger_test {

using tessoran::DialectType;

// Feeds SQL text to run_tag_analysis and checks which tags come back, in what order, whether each
// is triggered and what details it carries. The tree rules are tested through tables of cases:
// expect_details runs one case, looks its tag up by name, flattens each detail to a single string
// and compares the list, then returns the analysis for further checks. The text rule is also
// called directly, without the parser. This empty list is shared by the tests that want every tag
// reported.
const std::vector<std::string> kNoSkip;

// The pointer refers into the analysis, so it is valid only while that object lives; calls on a
// temporary must finish using it within the same expression. It is null when the tag is not
// listed, as happens for a skipped one.
const Tag* find_tag(const TagAnalysis& analysis, std::string_view name) {
  for (const Tag& tag : analysis.tags) {
    if (tag.name == name) return &tag;
  }
  return nullptr;
}

// Lists untriggered tags too and keeps their order, so it shows what was reported, not what fired.
std::vector<std::string> names(const TagAnalysis& analysis) {
  std::vector<std::string> out;
  for (const Tag& tag : analysis.tags) out.push_back(tag.name);
  return out;
}

// An empty list of details means that the tag must be present but not triggered.
struct TagCase {
  const char* sql;
  std::string_view tag;
  // One entry per detail: the snippet, then the function texts joined with " | " after "=>".
  std::vector<std::string> details;
};

// A detail without function texts gives the bare snippet, while one with an empty list would end
// in " =>", so the two cannot be confused. With one function the result reads like "WHERE ABS(a) >
// 1 => | ABS(a)".
std::string describe(const TagDetail& detail) {
  std::string out = detail.snippet;
  if (detail.function_texts) {
    out += " =>";
    for (const std::string& text : *detail.function_texts) out += " | " + text;
  }
  return out;
}

// Runs the tagger on the case (in the generic dialect unless told) and checks the tag's details.
TagAnalysis expect_details(const TagCase& c, DialectType dialect = DialectType::Generic) {
  const TagAnalysis analysis = run_tag_analysis(c.sql, dialect, kNoSkip);
  EXPECT_TRUE(analysis.parsed) << c.sql;
  const Tag* tag = find_tag(analysis, c.tag);
  // The ASSERT macros of GoogleTest need a function returning void, so a missing tag is recorded
  // by hand and the function returns before the pointer is used.
  if (tag == nullptr) {
    ADD_FAILURE() << "no tag " << c.tag << " for " << c.sql;
    return analysis;
  }
  std::vector<std::string> got;
  for (const TagDetail& detail : tag->details) got.push_back(describe(detail));
  EXPECT_EQ(got, c.details) << c.sql;
  // Requires triggered to agree with having details. That does not hold for select_without_limit,
  // which fires without any, so that tag has to be checked separately.
  EXPECT_EQ(tag->triggered, !c.details.empty()) << c.sql;
  return analysis;
}

// The silent cases mark the limits of each rule. COUNT(*) is not a star column, and a star inside
// an IN subquery is ignored while one in a derived table counts. DATEADD over constants wraps no
// column. For agg_before_join, a GROUP BY in the joined subquery or CTE is enough even without an
// aggregate function, but grouping after the join is not.
TEST(Tagger, TreeRulesFireWithTheirDetails) {
  const TagCase cases[] = {
      // select_star
      {"SELECT * FROM t", kTagSelectStar, {"SELECT * FROM t"}},
      {"SELECT a, t.* FROM t", kTagSelectStar, {"SELECT a, t.* FROM t"}},
      {"SELECT *", kTagSelectStar, {"SELECT * "}},
      {"SELECT COUNT(*) FROM t", kTagSelectStar, {}},
      {"SELECT a FROM (SELECT * FROM u) x", kTagSelectStar, {"SELECT * FROM u"}},
      {"SELECT a FROM t WHERE a IN (SELECT * FROM u)", kTagSelectStar, {}},
      // filter_has_func
      {"SELECT a FROM t WHERE UPPER(name) = 'X'",
       kTagFilterHasFunc,
       {"WHERE UPPER(name) = 'X' => | UPPER(name)"}},
      {"SELECT a FROM t WHERE a = 1", kTagFilterHasFunc, {}},
      {"SELECT a FROM t WHERE CAST(x AS INT) = 1",
       kTagFilterHasFunc,
       {"WHERE CAST(x AS INT) = 1 => | CAST(x AS INT)"}},
      {"SELECT a FROM t WHERE DATEADD(DAY, 1, '2020-01-01') > a", kTagFilterHasFunc, {}},
      // EXISTS tests a subquery; it wraps no column.
      {"SELECT a FROM t WHERE EXISTS (SELECT 1 FROM u WHERE u.id = t.id)", kTagFilterHasFunc, {}},
      // join_has_func
      {"SELECT * FROM t JOIN u ON LOWER(t.a) = u.a",
       kTagJoinHasFunc,
       {"LOWER(t.a) = u.a => | LOWER(t.a)"}},
      {"SELECT * FROM t JOIN u USING (a)", kTagJoinHasFunc, {}},
      {"SELECT * FROM t, u WHERE t.a = u.a", kTagJoinHasFunc, {}},
      // agg_before_join
      {"SELECT x.a, u.b FROM (SELECT a, COUNT(*) AS n FROM t GROUP BY a) x JOIN u ON x.a = u.a",
       kTagAggBeforeJoin,
       {"JOIN\n  u\n  ON x.a = u.a"}},
      {"SELECT x.a FROM (SELECT a FROM t GROUP BY a) x LEFT JOIN u ON x.a = u.a",
       kTagAggBeforeJoin,
       {"LEFT JOIN\n  u\n  ON x.a = u.a"}},
      {"SELECT a, COUNT(*) FROM t JOIN u ON t.id = u.id GROUP BY a", kTagAggBeforeJoin, {}},
      {"WITH c AS (SELECT a FROM t GROUP BY a) SELECT * FROM c JOIN u ON c.a = u.a",
       kTagAggBeforeJoin,
       {"JOIN\n  u\n  ON c.a = u.a"}},
  };
  for (const TagCase& c : cases) expect_details(c);
}

// The DML paths of the rules: WHERE of UPDATE and DELETE, their FROM and table joins, queries
// inside INSERT, UPDATE, DELETE, MERGE and their CTEs.
TEST(Tagger, TreeRulesOnDml) {
  // A function in SET is not a filter. For join_has_func only the ON of a real JOIN counts:
  // neither the WHERE of DELETE with USING nor the ON of MERGE fires it.
  const TagCase cases[] = {
      // filter_has_func
      {"UPDATE t SET a = 1 WHERE UPPER(name) = 'X'",
       kTagFilterHasFunc,
       {"WHERE UPPER(name) = 'X' => | UPPER(name)"}},
      {"UPDATE t SET a = UPPER(a) WHERE id = 1", kTagFilterHasFunc, {}},
      {"DELETE FROM t WHERE LOWER(email) = 'x' AND id > 3",
       kTagFilterHasFunc,
       {"WHERE LOWER(email) = 'x' AND id > 3 => | LOWER(email)"}},
      {"DELETE FROM t WHERE id IN (SELECT id FROM u WHERE TRIM(n) = 'x')",
       kTagFilterHasFunc,
       {"WHERE TRIM(n) = 'x' => | TRIM(n)"}},
      {"INSERT INTO s SELECT a FROM t WHERE ABS(a) > 1",
       kTagFilterHasFunc,
       {"WHERE ABS(a) > 1 => | ABS(a)"}},
      {"WITH c AS (SELECT a FROM t WHERE LENGTH(a) > 1) DELETE FROM u WHERE id = 1",
       kTagFilterHasFunc,
       {"WHERE LENGTH(a) > 1 => | LENGTH(a)"}},
      // join_has_func
      {"UPDATE t SET a = u.b FROM s JOIN u ON LOWER(s.k) = u.k WHERE t.id = s.id",
       kTagJoinHasFunc,
       {"LOWER(s.k) = u.k => | LOWER(s.k)"}},
      {"UPDATE t SET a = u.b FROM s JOIN u ON s.k = u.k WHERE t.id = s.id", kTagJoinHasFunc, {}},
      {"DELETE FROM t USING u WHERE UPPER(t.k) = u.k", kTagJoinHasFunc, {}},
      {"MERGE INTO t USING s ON UPPER(t.k) = s.k WHEN MATCHED THEN DELETE", kTagJoinHasFunc, {}},
      // select_star
      {"INSERT INTO s SELECT * FROM t", kTagSelectStar, {"SELECT * FROM t"}},
      {"INSERT INTO s (a) VALUES (1)", kTagSelectStar, {}},
      {"WITH c AS (SELECT * FROM u) UPDATE t SET a = 1", kTagSelectStar, {"SELECT * FROM u"}},
      {"UPDATE t SET a = x.b FROM (SELECT * FROM u) x WHERE t.id = x.id",
       kTagSelectStar,
       {"SELECT * FROM u"}},
      {"UPDATE t SET a = 1 WHERE id IN (SELECT * FROM u)", kTagSelectStar, {}},
      {"DELETE FROM t WHERE EXISTS (SELECT * FROM u)", kTagSelectStar, {}},
      {"MERGE INTO t USING (SELECT * FROM s) x ON t.id = x.id WHEN MATCHED THEN DELETE",
       kTagSelectStar,
       {"SELECT * FROM s"}},
      // agg_before_join: the level walk enters INSERT, not UPDATE or DELETE
      {"INSERT INTO s SELECT x.a FROM (SELECT a FROM t GROUP BY a) x JOIN u ON x.a = u.a",
       kTagAggBeforeJoin,
       {"JOIN\n  u\n  ON x.a = u.a"}},
      {"UPDATE t SET a = 1 FROM (SELECT k FROM u GROUP BY k) x JOIN v ON x.k = v.k WHERE t.k = x.k",
       kTagAggBeforeJoin,
       {}},
  };
  for (const TagCase& c : cases) {
    // Statements that are not queries never lack a LIMIT.
    const TagAnalysis analysis = expect_details(c);
    // The result is dereferenced unchecked because expect_details passes no skip list, so the tag
    // is listed.
    EXPECT_FALSE(find_tag(analysis, kTagSelectWithoutLimit)->triggered) << c.sql;
  }
}

// MySQL's multi-table forms keep their joins in the UPDATE's table list and the DELETE's join list.
TEST(Tagger, JoinsOfMultiTableUpdateAndDelete) {
  // In the last case the function sits in WHERE and the join condition is plain, so the join rule
  // must stay silent.
  const TagCase cases[] = {
      {"UPDATE t JOIN u ON UPPER(t.k) = u.k SET t.a = u.b",
       kTagJoinHasFunc,
       {"UPPER(t.k) = u.k => | UPPER(t.k)"}},
      {"DELETE t FROM t JOIN u ON TRIM(t.k) = u.k WHERE t.a = 1",
       kTagJoinHasFunc,
       {"TRIM(t.k) = u.k => | TRIM(t.k)"}},
      {"DELETE t FROM t JOIN u ON t.k = u.k WHERE LOWER(t.a) = 'x'", kTagJoinHasFunc, {}},
  };
  for (const TagCase& c : cases) expect_details(c, DialectType::MySql);
}

TEST(Tagger, SelectWithoutLimit) {
  // A LIMIT at any depth shown here, in a derived table or a CTE, silences the rule for the whole
  // statement. FETCH FIRST counts as a limit, and a UNION without one fires like a plain SELECT.
  const std::pair<const char*, bool> cases[] = {
      {"SELECT * FROM t", true},
      {"SELECT * FROM t LIMIT 10", false},
      {"SELECT * FROM t FETCH FIRST 5 ROWS ONLY", false},
      {"SELECT * FROM (SELECT a FROM t LIMIT 3) x", false},
      {"WITH c AS (SELECT a FROM t LIMIT 1) SELECT * FROM c", false},
      {"SELECT 1 UNION SELECT 2", true},
      {"INSERT INTO s SELECT * FROM t", false},
      {"SELECT TOP 5 a FROM t", true},
  };
  for (const auto& [sql, triggered] : cases) {
    // The dialect is chosen from the case's own text, so any new case containing "TOP" in
    // capitals, even in a name, will be read as T-SQL.
    const DialectType dialect = std::string_view(sql).find("TOP") != std::string_view::npos
                                    ? DialectType::TSql
                                    : DialectType::Generic;
    const TagAnalysis analysis = run_tag_analysis(sql, dialect, kNoSkip);
    const Tag* tag = find_tag(analysis, kTagSelectWithoutLimit);
    ASSERT_NE(tag, nullptr) << sql;
    EXPECT_EQ(tag->triggered, triggered) << sql;
    // This rule reports only that it fired and gives no snippet.
    EXPECT_TRUE(tag->details.empty()) << sql;
  }
}

TEST(Tagger, CreateOrReplaceTableIsATextRule) {
  // The words match in any letter case and across any run of spaces or newlines, also inside
  // string literals and comments, because nothing is parsed. A word in between, as in TEMPORARY
  // TABLE, breaks the match.
  const std::pair<const char*, bool> cases[] = {
      {"create  OR\nreplace   Table t AS SELECT 1", true},
      {"CREATE OR REPLACE VIEW v AS SELECT 1", false},
      {"CREATE OR REPLACE TEMPORARY TABLE t (a INT)", false},
      {"SELECT 'create or replace table' FROM t", true},
      {"-- create or replace table\nSELECT 1", true},
      {"CREATE OR REPLACE TABLE ((( broken", true},
  };
  for (const auto& [sql, triggered] : cases) {
    const Tag tag = tag_create_or_replace_table(sql);
    EXPECT_EQ(tag.triggered, triggered) << sql;
    if (triggered) {
      ASSERT_EQ(tag.details.size(), 1u);
      // The snippet is the whole input text, not just the matched words.
      EXPECT_EQ(tag.details[0].snippet, sql);
      // Function texts are absent here, not an empty list.
      EXPECT_FALSE(tag.details[0].function_texts.has_value());
    }
  }
}

TEST(Tagger, OutputOrderAndSkipList) {
  // A skipped tag disappears from the output altogether instead of being listed as untriggered,
  // and the rest keep their order.
  const std::vector<std::string> lint_skip{"select_star"};
  EXPECT_EQ(names(run_tag_analysis("SELECT 1", DialectType::Generic, lint_skip)),
            (std::vector<std::string>{"create_or_replace_table", "filter_has_func", "join_has_func",
                                      "agg_before_join", "select_without_limit"}));
  EXPECT_EQ(names(run_tag_analysis("SELECT 1", DialectType::Generic, kNoSkip)),
            (std::vector<std::string>{"create_or_replace_table", "select_star", "filter_has_func",
                                      "join_has_func", "agg_before_join", "select_without_limit"}));
  // Skip names are compared with their letter case: "SELECT_STAR" skips nothing, while the exact
  // name removes the text rule, so the skip list covers that rule as well.
  EXPECT_EQ(names(run_tag_analysis("SELECT 1", DialectType::Generic,
                                   {"SELECT_STAR", "create_or_replace_table"})),
            (std::vector<std::string>{"select_star", "filter_has_func", "join_has_func",
                                      "agg_before_join", "select_without_limit"}));
}

TEST(Tagger, UnparsableTextKeepsOnlyTheTextRule) {
  const TagAnalysis analysis =
      run_tag_analysis("CREATE OR REPLACE TABLE ((( broken", DialectType::Generic, kNoSkip);
  EXPECT_FALSE(analysis.parsed);
  // All six tags are still listed when parsing fails, so the output has the same shape for any
  // text.
  ASSERT_EQ(analysis.tags.size(), 6u);
  for (const Tag& tag : analysis.tags)
    EXPECT_EQ(tag.triggered, tag.name == kTagCreateOrReplaceTable) << tag.name;
  const TagAnalysis empty = run_tag_analysis("", DialectType::Generic, kNoSkip);
  // Empty text is not a parse failure; it simply has no statements to examine.
  EXPECT_TRUE(empty.parsed);
  EXPECT_EQ(empty.tags.size(), 6u);
}

// Details and the trigger carry over between statements differently: a later statement that fires
// overwrites the details, while one that does not fire leaves the trigger set. The number of
// statements examined follows the separators, so one semicolon allows two.
TEST(Tagger, StatementsExaminedAndAccumulated) {
  // The second statement's details replace the first's.
  const TagAnalysis two =
      run_tag_analysis("SELECT a FROM t WHERE UPPER(a) = 'X'; SELECT b FROM u WHERE LOWER(b) = 'y'",
                       DialectType::Generic, kNoSkip);
  const Tag* filter = find_tag(two, kTagFilterHasFunc);
  // Both statements filter through a function, so two details here would mean that they were
  // collected instead of replaced.
  ASSERT_EQ(filter->details.size(), 1u);
  EXPECT_EQ(describe(filter->details[0]), "WHERE LOWER(b) = 'y' => | LOWER(b)");
  // Three statements but one separator: the third is not examined.
  EXPECT_FALSE(find_tag(run_tag_analysis("SELECT 1; SELECT 2 SELECT a FROM t WHERE UPPER(a) = 'x'",
                                         DialectType::Generic, kNoSkip),
                        kTagFilterHasFunc)
                   ->triggered);
  // An untriggered later statement does not reset an earlier trigger.
  EXPECT_TRUE(find_tag(run_tag_analysis("SELECT a FROM t; SELECT a FROM t LIMIT 1",
                                        DialectType::Generic, kNoSkip),
                       kTagSelectWithoutLimit)
                  ->triggered);
}

TEST(Tagger, LongSelectSnippetIsCutAroundTheStar) {
  std::string sql = "SELECT ";
  // Each column is 492 characters long, "c", a digit and 490 fillers, and the separator makes 494.
  // Nine of them after "SELECT " put the star 4453 characters into the text, far beyond what a cut
  // taken from the start could reach.
  for (int i = 0; i < 9; ++i) {
    sql += "c";
    sql += std::to_string(i);
    sql.append(490, 'x');
    sql += ", ";
  }
  sql += "* FROM t";
  const TagAnalysis analysis = run_tag_analysis(sql, DialectType::Generic, kNoSkip);
  const Tag* star = find_tag(analysis, kTagSelectStar);
  // Stops the test here if the rule did not fire, since the next line takes the first detail
  // without checking that there is one.
  ASSERT_TRUE(star->triggered);
  const std::string& snippet = star->details[0].snippet;
  EXPECT_LE(snippet.size(), 1000u);
  EXPECT_GE(snippet.size(), 500u);
  // This sequence occurs only once in the query, right at the star, so finding it proves that the
  // cut kept the star and the text just before it.
  EXPECT_NE(snippet.find(", *"), std::string::npos);
}

}  // namespace tagger_test
}  // namespace quenlith
