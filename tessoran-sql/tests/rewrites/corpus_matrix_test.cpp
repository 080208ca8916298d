// Every TPC-H and TPC-DS query, read as generic SQL, transformed and written for each dialect
// that has node rules here: the transformed tree holds no empty handle, and the text parses back
// in the target dialect; a form the target has no counterpart of may be refused instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ast/tree_check.h"
#include "rewrites/node_transforms.h"
#include "tessoran/big_stack.h"
#include "tessoran/generate.h"
#include "tessoran/parse.h"
#include "tessoran/transform.h"

namespace tessoran {
namespace corpus_matrix_test {

std::vector<std::pair<std::string, std::string>> tpc_queries() {
  std::vector<std::filesystem::path> files;
  for (const char* set : {"tpch", "tpcds"})
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(QUENLITH_FIXTURE_DIR) / set / "queries"))
      files.push_back(entry.path());
  // Directory order is unspecified. Sorting keeps the order of the failures, and so the first one
  // shown, the same between runs.
  std::sort(files.begin(), files.end());
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file x.sql under tpch/queries is named tpch/x.sql: two steps up from the file is the set's
    // directory.
    out.emplace_back(
        file.parent_path().parent_path().filename().string() + "/" + file.filename().string(),
        text.str());
  }
  return out;
}

// A dialect listed here needs a transform, or the assertion in the test below ends the run at that
// dialect.
constexpr DialectType kTargets[] = {
    DialectType::Postgres,    DialectType::Redshift,    DialectType::RisingWave,
    DialectType::Materialize, DialectType::CockroachDb, DialectType::DuckDb,
    DialectType::Sqlite,      DialectType::Snowflake,   DialectType::BigQuery,
    DialectType::MySql,       DialectType::TSql,        DialectType::Spark,
    DialectType::Databricks,  DialectType::Hive,        DialectType::Presto,
    DialectType::Trino,       DialectType::Athena,      DialectType::ClickHouse,
    DialectType::Oracle,      DialectType::Fabric,      DialectType::TiDb,
    DialectType::Doris,       DialectType::StarRocks,   DialectType::SingleStore,
    DialectType::Teradata,    DialectType::Dremio,      DialectType::Exasol,
    DialectType::Tableau,     DialectType::DataFusion,  DialectType::Solr,
    DialectType::Drill,       DialectType::Druid,
};

TEST(RewritesCorpus, EveryTpcQueryWrittenForEachDialectParsesBack) {
  const auto queries = tpc_queries();
  // Without a floor on the count, empty fixture directories would let the test pass with nothing
  // read.
  ASSERT_GE(queries.size(), 121u);
  std::vector<std::string> failures;
  // An ASSERT that fails inside the lambda returns from the lambda alone; the checks after it
  // still run, and GoogleTest has already recorded the failure.
  auto ran = run_on_big_stack("rewrites-tpc", kBigStackBytes, [&] {
    for (DialectType target : kTargets) {
      const Dialect dialect = rewrites::dialect_with_rewrites(target);
      ASSERT_NE(dialect.transform, nullptr) << dialect_name(target);
      for (const auto& [name, sql] : queries) {
        // Parsed anew for each target, because the transform below takes the statements by move
        // and leaves none to reuse.
        auto parsed = parse_sql(sql, DialectType::Generic);
        ASSERT_TRUE(parsed) << name;
        for (auto& statement : *parsed) {
          auto transformed = dialect_transform(dialect, std::move(statement));
          // A refusal is an accepted outcome and must be passed over before the next check, which
          // records any other error as a failure.
          if (!transformed && transformed.error().kind == SqlError::Kind::Unsupported) continue;
          if (!transformed) {
            failures.push_back(std::string(dialect_name(target)) + " " + name + ": " +
                               transformed.error().to_string());
            continue;
          }
          // Checked before writing, so that an empty handle is reported as such.
          if (!ast::tree_is_complete(*transformed)) {
            failures.push_back(std::string(dialect_name(target)) + " " + name + ": empty handle");
            continue;
          }
          auto text = dialect_generate(dialect, *transformed);
          if (!text) {
            failures.push_back(std::string(dialect_name(target)) + " " + name + ": " +
                               text.error().to_string());
            continue;
          }
          // Read as the target dialect, not as generic SQL. Only the parse is checked: the tree
          // read back is not compared with the one written.
          if (auto back = parse_sql(*text, target); !back)
            failures.push_back(std::string(dialect_name(target)) + " " + name + ": " +
                               back.error().to_string() + "\n" + *text);
        }
      }
    }
  });
  ASSERT_TRUE(ran) << ran.error();
  // front() on an empty vector is undefined, but the streamed part runs only when the expectation
  // fails, and then there is an entry.
  EXPECT_TRUE(failures.empty()) << failures.size() << " failures, first: " << failures.front();
}

}  // namespace corpus_matrix_test
}  // namespace tessoran
