// The TPC-H and TPC-DS queries validate against their schemas, and mutations of them give the
// classified error with the expected suggestion.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "quenlith/schema/loader.h"
#include "quenlith/validator/validator.h"

namespace quenlith {
namespace corpus_test {

namespace fs = std::filesystem;

// Runs the validator over two fixture sets on disk and over deliberately misspelt SQL. Each set is
// a directory holding a schema.yaml and a queries directory; the schema is loaded once and every
// query file is validated against it. The mutation test reuses the tpch schema but takes its SQL
// from a table in the code, comparing the error code and the first suggestion.
std::string read_file(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

SchemaDefinition load(const char* name) {
  auto schema = load_schema_file(fs::path(QUENLITH_FIXTURE_DIR) / name / "schema.yaml");
  // A non-void function cannot use ASSERT, so a failed load is recorded here and the test goes on
  // with an empty schema instead of dereferencing an empty result.
  EXPECT_TRUE(schema.has_value());
  return schema ? *schema : SchemaDefinition{};
}

std::vector<fs::path> queries(const char* name) {
  std::vector<fs::path> paths;
  for (const auto& entry :
       fs::directory_iterator(fs::path(QUENLITH_FIXTURE_DIR) / name / "queries")) {
    paths.push_back(entry.path());
  }
  // Directory iteration order is unspecified; sorting keeps the order of failures the same on each
  // run.
  std::sort(paths.begin(), paths.end());
  return paths;
}

void expect_corpus_valid(const char* name) {
  const SchemaDefinition schema = load(name);
  for (const fs::path& path : queries(name)) {
    const ValidationResult result = validate_query(read_file(path), schema);
    EXPECT_TRUE(result.valid) << path.filename() << ": "
                              << (result.errors.empty() ? "" : result.errors.front().message);
  }
}

TEST(Corpus, TpchQueriesValidate) { expect_corpus_valid("tpch"); }
TEST(Corpus, TpcdsQueriesValidate) { expect_corpus_valid("tpcds"); }

struct Mutation {
  const char* sql;
  ValidationErrorCode code;
  const char* suggestion;  // best suggestion's name, "" for none
};

TEST(Corpus, MutatedTpchQueriesGiveClassifiedErrors) {
  const SchemaDefinition schema = load("tpch");
  // Suggestions for columns carry the table's own name, not the alias: n.n_nme is answered with
  // nation.n_name. In the self-join both nation and n2 offer n_name, hence the ambiguity code
  // E004.
  const Mutation cases[] = {
      {"SELECT l_orderkey FROM lineitme", ValidationErrorCode::E001, "lineitem"},
      {"SELECT o_orderdate FROM orders JOIN custmer ON o_custkey = c_custkey",
       ValidationErrorCode::E001, "customer"},
      {"SELECT l_quantiy FROM lineitem", ValidationErrorCode::E002, "lineitem.l_quantity"},
      {"SELECT n.n_nme FROM nation n", ValidationErrorCode::E002, "nation.n_name"},
      {"SELECT n_name FROM nation, nation AS n2", ValidationErrorCode::E004, ""},
      {"SELECT sum(l_extendedprice) FROM lineitem WHERE l_shipdate <= date '1998-12-01' GROUP BY "
       "l_returnflg",
       ValidationErrorCode::E002, "lineitem.l_returnflag"},
  };
  for (const Mutation& m : cases) {
    const ValidationResult result = validate_query(m.sql, schema);
    ASSERT_EQ(result.errors.size(), 1u) << m.sql;
    const ValidationError& e = result.errors.front();
    EXPECT_EQ(e.code, m.code) << m.sql << ": " << e.message;
    // An empty suggestion skips this check, so such a row pins only the code and the error count.
    if (*m.suggestion != '\0') {
      ASSERT_FALSE(e.suggestions.empty()) << m.sql;
      EXPECT_EQ(std::get<SuggestionKind::DidYouMean>(e.suggestions.front().kind.value).name,
                m.suggestion);
    }
  }
}

}  // namespace corpus_test
}  // namespace quenlith
