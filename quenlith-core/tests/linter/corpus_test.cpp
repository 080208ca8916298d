// Every TPC-H and TPC-DS query lints in every dialect, and the number of findings per rule over
// the corpus is pinned, so a change in any rule's reach shows up here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "quenlith/linter/lint.h"
#include "quenlith/schema/dialect.h"
#include "quenlith/schema/loader.h"

namespace quenlith {
namespace corpus_test {

// The call's result; a failed call fails the test.
LintResult linted(std::string_view sql, const SchemaDefinition& schema) {
  return lint_query(sql, schema).value();
}

namespace fs = std::filesystem;

std::vector<std::string> corpus_queries(const char* name) {
  std::vector<fs::path> paths;
  for (const auto& entry :
       fs::directory_iterator(fs::path(QUENLITH_FIXTURE_DIR) / name / "queries")) {
    paths.push_back(entry.path());
  }
  std::sort(paths.begin(), paths.end());
  std::vector<std::string> texts;
  for (const fs::path& path : paths) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    texts.push_back(text.str());
  }
  return texts;
}

SchemaDefinition corpus_schema(const char* name) {
  auto schema = load_schema_file(fs::path(QUENLITH_FIXTURE_DIR) / name / "schema.yaml");
  EXPECT_TRUE(schema.has_value());
  return schema ? *schema : SchemaDefinition{};
}

using Counts = std::map<std::string, int>;

Counts count_findings(const std::vector<std::string>& queries, const SchemaDefinition& schema) {
  Counts counts;
  for (const std::string& sql : queries) {
    for (const LintFinding& f : linted(sql, schema).findings) ++counts[f.code];
  }
  return counts;
}

Counts rule_counts_only(Counts counts) {
  std::erase_if(counts, [](const auto& entry) { return entry.first >= "L027"; });
  return counts;
}

void expect_corpus(const char* name, const Counts& expected) {
  const std::vector<std::string> queries = corpus_queries(name);
  SchemaDefinition schema = corpus_schema(name);
  const Counts generic = count_findings(queries, schema);
  EXPECT_EQ(generic, expected) << name;
  // The rules read the text in one dialect; only the tag findings may depend on the schema's.
  for (SqlDialect dialect : all_sql_dialects()) {
    schema.dialect = dialect;
    EXPECT_EQ(rule_counts_only(count_findings(queries, schema)), rule_counts_only(generic))
        << name << " in " << write_name(dialect);
  }
}

TEST(LintCorpus, Tpch) {
  // The rules see nested queries, and match names as names.
  expect_corpus("tpch",
                {{"L008", 3},
                 {"L010", 1},
                 {"L012", 20},
                 {"L013", 2},
                 {"L018", 19},
                 {"L019", 4},
                 {"L024", 1},
                 {"L026", 4},  // grouping by l_orderkey alone: lineitem's key has two columns
                 {"L027", 1},
                 {"L030", 17}});
}

TEST(LintCorpus, Tpcds) {
  expect_corpus("tpcds", {{"L001", 23},
                          {"L004", 5},
                          {"L010", 9},
                          {"L012", 198},
                          {"L013", 18},
                          {"L014", 3},
                          {"L017", 6},
                          {"L018", 202},
                          {"L019", 18},
                          {"L022", 1},
                          {"L025", 8},
                          {"L027", 12},
                          {"L029", 3},
                          {"L030", 15}});
}

}  // namespace corpus_test
}  // namespace quenlith
