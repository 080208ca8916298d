// Every TPC-H and TPC-DS query parses in the generic dialect into one query statement.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ast/display.h"
#include "ast/expression.h"
#include "ast/kind_ops.h"
#include "parser/expressions.h"
#include "tessoran/dialect_type.h"

namespace tessoran {
namespace query_corpus_test {

std::vector<std::filesystem::path> query_files(const char* suite) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(QUENLITH_FIXTURE_DIR) / suite / "queries"))
    if (entry.path().extension() == ".sql") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool is_query(const ast::Expression& e) {
  return e.is(ast::Kind::Select) || e.is(ast::Kind::Union) || e.is(ast::Kind::Intersect) ||
         e.is(ast::Kind::Except) || e.is(ast::Kind::Subquery);
}

// Counts the empty handles left anywhere in a tree: a parsed tree must have none.
std::size_t empty_handles(const ast::Expression& e) {
  if (!e) return 1;
  std::size_t count = 0;
  if (e.raw() != nullptr) {
    ast::ops_of(e.kind()).each_child(
        const_cast<void*>(e.raw()),
        [](void* ctx, ast::Expression& child) {
          *static_cast<std::size_t*>(ctx) += empty_handles(child);
        },
        &count);
  }
  return count;
}

void expect_suite_parses(const char* suite, std::size_t expected_files) {
  auto files = query_files(suite);
  ASSERT_EQ(files.size(), expected_files);
  for (const auto& file : files) {
    auto statements = parse_sql_generic(read_file(file));
    ASSERT_TRUE(statements.has_value()) << file.filename() << ": " << statements.error().message;
    ASSERT_FALSE(statements->empty()) << file.filename();
    for (const ast::Expression& s : *statements) {
      EXPECT_TRUE(is_query(s)) << file.filename();
      EXPECT_EQ(empty_handles(s), 0u) << file.filename();
      EXPECT_FALSE(ast::debug_text(s).empty()) << file.filename();
    }
  }
}

// The benchmark queries use no dialect-specific syntax, so every dialect must read each of them
// into the generic tree: a clause keyword taken as an alias, or a set operation attached to the
// wrong query, shows up as a difference.
void expect_suite_reads_alike_in_every_dialect(const char* suite) {
  for (const auto& file : query_files(suite)) {
    std::string sql = read_file(file);
    auto generic = parse_sql_generic(sql);
    ASSERT_TRUE(generic.has_value()) << file.filename();
    ASSERT_EQ(generic->size(), 1u) << file.filename();
    std::string expected = ast::debug_text(generic->front());
    for (DialectType dialect : all_dialects()) {
      auto statements = parse_sql_in_dialect(sql, dialect);
      ASSERT_TRUE(statements.has_value())
          << file.filename() << " in " << dialect << ": " << statements.error().message;
      ASSERT_EQ(statements->size(), 1u) << file.filename() << " in " << dialect;
      EXPECT_EQ(ast::debug_text(statements->front()), expected)
          << file.filename() << " in " << dialect;
    }
  }
}

TEST(QueryCorpus, TpchQueriesParse) { expect_suite_parses("tpch", 22); }

TEST(QueryCorpus, TpchQueriesReadAlikeInEveryDialect) {
  expect_suite_reads_alike_in_every_dialect("tpch");
}

TEST(QueryCorpus, TpcdsQueriesReadAlikeInEveryDialect) {
  expect_suite_reads_alike_in_every_dialect("tpcds");
}

TEST(QueryCorpus, TpcdsQueriesParse) { expect_suite_parses("tpcds", 99); }

}  // namespace query_corpus_test
}  // namespace tessoran
