// Deeply nested queries parse or fail with a parse error on the library's 32 MiB threads, and
// malformed query text always ends in a result (no crash, no endless loop).
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "query_support.h"
#include "tessoran/big_stack.h"

namespace tessoran {
namespace query_nesting_test {

constexpr std::size_t kStack = kBigStackBytes;  // 32 MiB, more in sanitizer builds

std::string repeat(std::string_view piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

// The outcome of parsing `sql` on a big-stack thread: "ok" or the error message.
std::string outcome_on_big_stack(const std::string& sql) {
  std::string outcome;
  test::run_with_stack(kStack, [&] {
    auto parsed = parse_sql_generic(sql);
    outcome = parsed ? "ok" : parsed.error().message;
  });
  return outcome;
}

struct Nesting {
  const char* name;
  std::string (*make)(int depth);
};

const Nesting kNestings[] = {
    {"derived tables",
     [](int n) { return "SELECT * FROM " + repeat("(SELECT * FROM ", n) + "t" + repeat(")", n); }},
    {"parenthesised joins",
     [](int n) { return "SELECT * FROM " + repeat("(a JOIN ", n) + "b" + repeat(" ON x)", n); }},
    {"IN subqueries",
     [](int n) { return repeat("SELECT a FROM t WHERE a IN (", n) + "SELECT 1" + repeat(")", n); }},
    {"parenthesised set operations",
     [](int n) { return repeat("(SELECT 1 UNION ", n) + "SELECT 2" + repeat(")", n); }},
    {"common table expressions",
     [](int n) { return repeat("WITH a AS (", n) + "SELECT 1" + repeat(") SELECT * FROM a", n); }},
    {"function calls",
     [](int n) { return "SELECT " + repeat("COALESCE(", n) + "1" + repeat(")", n); }},
};

TEST(QueryNesting, ModerateDepthParses) {
  for (const Nesting& nesting : kNestings) {
    EXPECT_EQ(outcome_on_big_stack(nesting.make(100)), "ok") << nesting.name;
  }
}

// Past what the stack holds the parse stops with the nesting error instead of overflowing.
TEST(QueryNesting, ExcessiveDepthFailsCleanly) {
  for (const Nesting& nesting : kNestings) {
    EXPECT_EQ(outcome_on_big_stack(nesting.make(50000)), "Nesting too deep to parse")
        << nesting.name;
  }
}

TEST(QueryNesting, LongFlatChainsParse) {
  std::string unions = "SELECT 1" + repeat(" UNION ALL SELECT 1", 300);
  EXPECT_EQ(outcome_on_big_stack(unions), "ok");
  std::string joins = "SELECT * FROM t0" + repeat(" JOIN t ON a = b", 2000);
  EXPECT_EQ(outcome_on_big_stack(joins), "ok");
  // A set-operation chain is read in a loop, whatever its length, like a chain of ANDs.
  std::string long_chain =
      "SELECT 1" + repeat(" UNION SELECT 1 INTERSECT SELECT 2", 50000) + " ORDER BY 1";
  EXPECT_EQ(outcome_on_big_stack(long_chain), "ok");
}

// Random runs of query words and punctuation: every text must come back with some result.
TEST(QueryNesting, RandomTokenSoupTerminates) {
  static const char* const kWords[] = {
      "SELECT",  "FROM",  "WHERE", "(",      ")",       ",",           "JOIN",
      "ON",      "UNION", "ALL",   "a",      "t",       "1",           "AS",
      "GROUP",   "BY",    "ORDER", "LIMIT",  "OFFSET",  "WITH",        "PIVOT",
      "UNPIVOT", "FOR",   "IN",    "VALUES", "LATERAL", "TABLESAMPLE", "MATCH_RECOGNIZE",
      "PATTERN", "COUNT", "*",     ".",      "LEFT",    "INNER",       "USING",
      "EXCEPT",  "FETCH", "FIRST", "ROWS",   "ONLY",    "QUALIFY",     "WINDOW",
      "OVER",    "SAMPLE"};
  std::mt19937 rng(7);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kWords) - 1);
  std::uniform_int_distribution<int> length(1, 40);
  test::run_with_stack(kStack, [&] {
    for (int i = 0; i < 3000; ++i) {
      std::string sql;
      for (int n = length(rng); n > 0; --n) {
        sql += kWords[pick(rng)];
        sql += ' ';
      }
      (void)parse_sql_generic(sql);
    }
  });
  SUCCEED();
}

}  // namespace query_nesting_test
}  // namespace tessoran
