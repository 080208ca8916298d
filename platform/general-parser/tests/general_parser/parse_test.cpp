// The strict parse entry: stray semicolons, statements versus bare expressions, the nesting
// limit, hostile input, and the big-stack runner.
#include <gtest/gtest.h>
#include <sched.h>

#include <new>
#include <string>
#include <thread>
#include <vector>

#include "general_parser/parse.h"
#include "tessoran/big_stack.h"

namespace general_parser {
namespace parse_test {

// The number of statements, or -1 when parsing fails.
int statement_count(std::string_view sql, std::size_t max_nesting = 50) {
  auto parsed = parse_statements(sql, ParseOptions{.max_nesting = max_nesting});
  return parsed ? static_cast<int>(parsed->size()) : -1;
}

TEST(ParseStatements, StatementsAndStraySemicolons) {
  struct Case {
    const char* sql;
    int statements;  // -1: a parse failure
  } cases[] = {
      {"", 0},
      {";", 0},
      {" ;; ; ", 0},
      {"-- only a comment\n", 0},
      {"SELECT 1", 1},
      {"SELECT 1;", 1},
      {"SELECT 1;;", 1},
      {";SELECT 1; ;SELECT 2;", 2},
      {"SELECT 1; SELECT 2", 2},
      {"(SELECT 1)", 1},
      {"SELECT 1 UNION SELECT 2", 1},
      {"VALUES (1), (2)", 1},
      {"WITH c AS (SELECT 1) SELECT * FROM c", 1},
      // Bare expressions are not statements, even where the library reads them as such.
      {"SELEC 1", -1},
      {"THIS IS NOT SQL", -1},
      {"1 + 1", -1},
      {"SELECT 1; foo", -1},
      {"SELECT (1", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(statement_count(c.sql), c.statements) << c.sql;
}

TEST(ParseStatements, ErrorTextsComeFromTheParser) {
  auto parsed = parse_statements("SELEC 1", ParseOptions{});
  ASSERT_FALSE(parsed);
  EXPECT_TRUE(parsed.error().starts_with("Parse error: Expected an SQL statement, found "))
      << parsed.error();
}

TEST(ParseStatements, NestingLimit) {
  auto nested = [](int depth) {
    std::string sql = "SELECT x FROM t";
    for (int i = 0; i < depth; ++i) sql = "SELECT x FROM (" + sql + ") AS t" + std::to_string(i);
    return sql;
  };
  EXPECT_EQ(statement_count(nested(50)), 1);
  EXPECT_EQ(statement_count(nested(60)), -1);
  EXPECT_EQ(statement_count(nested(60), 100), 1);
  auto deep = parse_statements(nested(60), ParseOptions{});
  ASSERT_FALSE(deep);
  EXPECT_NE(deep.error().find("recursion limit exceeded"), std::string::npos) << deep.error();
  // Parentheses in string literals and comments do not count.
  EXPECT_EQ(statement_count("SELECT '" + std::string(80, '(') + "' -- " + std::string(80, '(')), 1);
  // A hostile run of parentheses fails before the parser recurses.
  EXPECT_EQ(statement_count("SELECT " + std::string(200000, '(')), -1);
}

TEST(ParseStatements, LongFlatChainsParse) {
  std::string chain = "SELECT 1 FROM t WHERE a = 0";
  for (int i = 1; i < 5000; ++i) chain += " AND a <> " + std::to_string(i);
  std::expected<std::vector<tessoran::ast::Expression>, std::string> parsed;
  ASSERT_TRUE(run_on_big_stack("test", [&] { parsed = parse_statements(chain, ParseOptions{}); }));
  EXPECT_TRUE(parsed.has_value());
}

TEST(ParseStatements, HostileBytesFailCleanly) {
  for (std::string sql : {std::string("SELECT \xff\xfe 1"), std::string("SELECT \0 1", 10),
                          std::string("\"\0", 2), std::string("SELECT 'unterminated")}) {
    EXPECT_EQ(statement_count(sql), -1) << sql;
  }
}

TEST(RunOnBigStack, RunsWorkAndReportsEscapingExceptions) {
  int calls = 0;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(run_on_big_stack("test", [&] { ++calls; }));
  EXPECT_EQ(calls, 3);
  auto failed = run_on_big_stack("test", [] { throw std::runtime_error("boom"); });
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "boom");
  // The helper survives a failed job.
  EXPECT_TRUE(run_on_big_stack("test", [&] { ++calls; }));
  // Deep recursion that would overflow an ordinary thread stack fits.
  std::function<int(int)> recurse = [&](int n) -> int {
    volatile char pad[1024];
    pad[0] = static_cast<char>(n);
    return n == 0 ? pad[0] : recurse(n - 1) + 1;
  };
  int depth = 0;
  EXPECT_TRUE(run_on_big_stack("test", [&] { depth = recurse(16000); }));
  EXPECT_EQ(depth, 16000);
}

// Running out of memory fails the caller, not the helper: std::bad_alloc is thrown again on the
// calling thread, from the helper, from work run in place on a big-stack thread, and from the
// library's runner on a fresh thread; the helper then takes the next job.
TEST(RunOnBigStack, AllocationFailureIsThrownOnTheCaller) {
  const auto out_of_memory = [] { throw std::bad_alloc(); };
  EXPECT_THROW((void)run_on_big_stack("test", out_of_memory), std::bad_alloc);
  EXPECT_TRUE(run_on_big_stack("test", [] {}));
  EXPECT_THROW((void)tessoran::run_on_big_stack("test", 1 << 20, out_of_memory), std::bad_alloc);
  bool thrown_in_place = false;
  ASSERT_TRUE(tessoran::run_on_big_stack("test", tessoran::kBigStackBytes, [&] {
    try {
      (void)run_on_big_stack("test", out_of_memory);
    } catch (const std::bad_alloc&) {
      thrown_in_place = true;
    }
  }));
  EXPECT_TRUE(thrown_in_place);
}

// Each calling thread has a helper of its own: concurrent callers never see each other's work.
TEST(RunOnBigStack, ConcurrentCallersGetTheirOwnResults) {
  constexpr int kThreads = 4;
  constexpr int kCalls = 200;
  std::vector<int> totals(kThreads, 0);
  std::vector<std::thread> callers;
  for (int t = 0; t < kThreads; ++t) {
    callers.emplace_back([&totals, t] {
      for (int i = 0; i < kCalls; ++i) {
        int value = 0;
        if (run_on_big_stack("test", [&] { value = t * 1000 + i; }))
          totals[t] += value == t * 1000 + i ? 1 : 0;
      }
    });
  }
  for (std::thread& c : callers) c.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(totals[t], kCalls) << "thread " << t;
}

// The hand-over works without polling when the callers share one core, and a thread that has a
// big stack of its own runs the work directly.
TEST(RunOnBigStack, PinnedCallersAndBigStackThreads) {
  std::thread pinned([] {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    int calls = 0;
    for (int i = 0; i < 200; ++i) EXPECT_TRUE(run_on_big_stack("test", [&] { ++calls; }));
    EXPECT_EQ(calls, 200);
  });
  pinned.join();

  std::thread::id caller;
  std::thread::id ran_on;
  auto started = tessoran::run_on_big_stack("owner", tessoran::kBigStackBytes, [&] {
    caller = std::this_thread::get_id();
    EXPECT_TRUE(run_on_big_stack("test", [&] { ran_on = std::this_thread::get_id(); }));
    auto failed = run_on_big_stack("test", [] { throw std::runtime_error("boom"); });
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), "boom");
  });
  ASSERT_TRUE(started);
  EXPECT_EQ(ran_on, caller);
}

}  // namespace parse_test
}  // namespace general_parser
