// The identity transform returns every TPC query unchanged, read in every dialect.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ast/expression.h"
#include "tessoran/big_stack.h"
#include "tessoran/parse.h"
#include "tessoran/transform.h"

namespace tessoran {
namespace corpus_test {

// Reads each file in the two query directories as one string. The paths are sorted first because
// directory_iterator gives no fixed order, so runs visit the queries in the same sequence.
std::vector<std::string> tpc_queries() {
  std::vector<std::filesystem::path> files;
  for (const char* set : {"tpch", "tpcds"}) {
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(QUENLITH_FIXTURE_DIR) / set / "queries"))
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<std::string> texts;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    texts.push_back(text.str());
  }
  return texts;
}

TEST(TransformCorpus, IdentityKeepsEveryTpcQueryInEveryDialect) {
  const std::vector<std::string> queries = tpc_queries();
  ASSERT_GE(queries.size(), 121u);
  const TransformFn identity = [](ast::Expression e) -> Result<ast::Expression> { return e; };
  // An ASSERT inside this lambda returns from the lambda only. A failed query therefore ends the
  // whole walk and skips the count check at its end, while `ran` reports on the big-stack run
  // itself.
  auto ran = run_on_big_stack("transform-tpc", kBigStackBytes, [&] {
    std::size_t checked = 0;
    for (DialectType dialect : all_dialects()) {
      for (const std::string& sql : queries) {
        auto statements = parse_sql(sql, dialect);
        ASSERT_TRUE(statements) << dialect_name(dialect) << ": " << statements.error().to_string();
        for (ast::Expression& statement : *statements) {
          // The transform consumes the statement, so the copy to compare with must be taken before
          // the move.
          const ast::Expression before = statement.clone();
          auto out = transform_recursive(std::move(statement), identity);
          ASSERT_TRUE(out);
          ASSERT_TRUE(*out == before) << dialect_name(dialect) << ":\n" << sql;
          ++checked;
        }
      }
    }
    // Guards against a parse that succeeds with no statements: each query must yield one or more
    // on average in each dialect.
    EXPECT_GE(checked, 121u * kDialectCount);
  });
  ASSERT_TRUE(ran) << ran.error();
}

}  // namespace corpus_test
}  // namespace tessoran
