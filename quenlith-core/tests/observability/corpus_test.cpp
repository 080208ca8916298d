// Every TPC-H and TPC-DS query gets an explanation, semantic findings and an evaluation against
// its schema, and is equivalent to itself and to its pretty-printed re-generation. The counts
// are pinned so that a change in any engine shows here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ast/expression.h"
#include "general_parser/parse.h"
#include "quenlith/equivalence/equivalence.h"
#include "quenlith/explainer/explainer.h"
#include "quenlith/observability/evaluation.h"
#include "quenlith/schema/loader.h"
#include "quenlith/semantic/semantic.h"
#include "tessoran/generate.h"
#include "tessoran/parse.h"

namespace quenlith {
namespace corpus_test {

namespace fs = std::filesystem;

// Copies the whole stream buffer in one go. A path that can't be opened gives an empty string, not
// an error, so trouble with a fixture first shows in the checks made on that query's text.
std::string read_file(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The statements parsed and written back pretty-printed, as formatting a query does.
std::string regenerated(const std::string& sql) {
  std::string out;
  // The callable fills out by reference and out is returned straight afterwards, so this relies on
  // the work being finished when the call comes back.
  auto ran = general_parser::run_on_big_stack("regenerate", [&] {
    auto statements = tessoran::parse_sql(sql, tessoran::DialectType::Generic);
    // A parse failure leaves out empty yet still counts as a completed run. The expectation below
    // therefore covers only the run itself, and the text is judged by the caller's equivalence
    // check.
    if (!statements) return;
    for (const auto& statement : *statements) {
      auto text = tessoran::generate_sql_generic(statement);
      if (text) out += *text + "\n";
    }
  });
  EXPECT_TRUE(ran.has_value());
  return out;
}

// Tally of one corpus, filled by run_corpus and compared with literals by the tests. The plain
// counters can each grow by at most one per query, so a value below queries tells which step lost
// a query.
struct Counts {
  int queries = 0;
  int explained = 0;
  int self_equivalent = 0;
  int regenerated_equivalent = 0;
  std::map<std::string, int> findings;  // per rule
  std::map<std::string, int> grades;  // per letter; printed, not pinned: they follow the lint rules
  std::map<std::string, int> complexity;  // per explanation level
};

// Sends each entry of the corpus's queries directory through the engines with the one schema
// beside it. The checks are EXPECTs, so a failing query doesn't stop the others, and most messages
// carry its file name.
Counts run_corpus(const char* name) {
  const fs::path root = fs::path(QUENLITH_FIXTURE_DIR) / name;
  auto schema = load_schema_file(root / "schema.yaml");
  EXPECT_TRUE(schema.has_value());
  std::vector<fs::path> paths;
  for (const auto& entry : fs::directory_iterator(root / "queries")) paths.push_back(entry.path());
  // Directory iteration has no specified order; sorting keeps failure messages in the same order
  // from run to run. The counts don't depend on it.
  std::sort(paths.begin(), paths.end());
  Counts counts;
  for (const fs::path& path : paths) {
    const std::string sql = read_file(path);
    ++counts.queries;
    const ExplainResponse explained = explain_query(sql, *schema);
    EXPECT_TRUE(explained.valid) << path.filename();
    // Only queries with an explanation enter the complexity tally, so its levels add up to
    // explained.
    if (explained.explanation) {
      ++counts.explained;
      ++counts.complexity[std::string(
          complexity_level_name(explained.explanation->cost_signals.complexity))];
      EXPECT_FALSE(explained.explanation->plan_steps.empty()) << path.filename();
      // dump() throws on strings that aren't valid UTF-8, so this also tests the text that the
      // explanation carries.
      EXPECT_NO_THROW(serialize_explain_response(explained).dump());
    }
    const SemanticCheckResponse semantic = check_query_semantics(sql, *schema);
    EXPECT_TRUE(semantic.valid) << path.filename();
    // Both sides shrink to 0 or 1: there must be no findings exactly when all ten checks passed.
    // One finding beside ten passed checks gives 1 against 0 and fails.
    EXPECT_EQ(semantic.findings.empty() ? 0 : 1, semantic.passed_checks.size() == 10 ? 0 : 1);
    // Counts findings, not queries, so one query can add several to the same rule.
    for (const auto& f : semantic.findings) ++counts.findings[f.rule];

    const EvaluationResult evaluation = evaluate_query(sql, *schema);
    ++counts.grades[std::string(quality_grade_name(evaluation.overall_grade))];
    EXPECT_EQ(evaluation.scores.syntax, 1.0) << path.filename();

    const EquivalenceResult self = check_query_equivalence(sql, sql, *schema);
    EXPECT_TRUE(self.differences.empty()) << path.filename();
    // A query judged equivalent at some other confidence isn't counted, so it shows as a pinned
    // total that falls short.
    if (self.equivalent && self.confidence == 0.95) ++counts.self_equivalent;
    const std::string again = regenerated(sql);
    const EquivalenceResult regen = check_query_equivalence(sql, again, *schema);
    EXPECT_TRUE(regen.equivalent) << path.filename() << "\n" << again;
    if (regen.equivalent) ++counts.regenerated_equivalent;
  }
  return counts;
}

void print(const Counts& c) {
  for (const auto& [rule, n] : c.findings) std::cout << "finding " << rule << " " << n << "\n";
  for (const auto& [grade, n] : c.grades) std::cout << "grade " << grade << " " << n << "\n";
  for (const auto& [level, n] : c.complexity)
    std::cout << "complexity " << level << " " << n << "\n";
}

using Tally = std::map<std::string, int>;

TEST(Corpus, Tpch) {
  const Counts c = run_corpus("tpch");
  print(c);
  EXPECT_EQ(c.queries, 22);
  EXPECT_EQ(c.explained, 22);
  EXPECT_EQ(c.self_equivalent, 22);
  EXPECT_EQ(c.regenerated_equivalent, 22);
  // Comma joins plan as joins without a condition under a WHERE filter.
  EXPECT_EQ(c.findings, (Tally{{"duplicate_counting", 16}, {"missing_join_condition", 45}}));
  EXPECT_EQ(c.complexity, (Tally{{"extreme", 7}, {"high", 3}, {"low", 3}, {"moderate", 9}}));
}

TEST(Corpus, Tpcds) {
  const Counts c = run_corpus("tpcds");
  print(c);
  EXPECT_EQ(c.queries, 99);
  EXPECT_EQ(c.explained, 99);
  EXPECT_EQ(c.self_equivalent, 99);
  EXPECT_EQ(c.regenerated_equivalent, 99);
  // The whole map is compared, so a rule that appears for the first time or vanishes fails as
  // surely as a changed number.
  EXPECT_EQ(c.findings, (Tally{{"filter_order", 14},
                               {"missing_join_condition", 599},
                               {"self_join_without_alias", 15},
                               {"unnecessary_distinct", 20},
                               {"wrong_join_key", 87}}));
  // The levels add up to the explained queries: 77 + 17 + 1 + 4 = 99.
  EXPECT_EQ(c.complexity, (Tally{{"extreme", 77}, {"high", 17}, {"low", 1}, {"moderate", 4}}));
}

}  // namespace corpus_test
}  // namespace quenlith
