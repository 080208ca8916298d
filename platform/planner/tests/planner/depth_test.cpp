// Deep input fails with the planner's error before the stack runs out, on any thread and in
// sanitizer builds alike; long AND/OR chains count as deep as the plan they make.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "fixture.h"
#include "tessoran/big_stack.h"

namespace planner::testing {
namespace depth_test {

std::string repeat(std::string_view piece, std::size_t n) {
  std::string out;
  out.reserve(piece.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += piece;
  return out;
}

std::string or_chain(std::size_t terms) {
  std::string sql = "SELECT id FROM users WHERE id = 0";
  for (std::size_t i = 1; i < terms; ++i) sql += " OR id = " + std::to_string(i);
  return sql;
}

bool is_depth_error(const std::string& text) {
  return text == "error: Error during planning: expression nesting exceeds the planner's limit";
}

// On the big-stack thread validation plans on.
TEST(Depth, NestingWithinTheStackPlans) {
  const auto ran = tessoran::run_on_big_stack("plan-depth", tessoran::kBigStackBytes, [] {
    EXPECT_FALSE(
        is_depth_error(plan_text("SELECT id FROM users WHERE " + repeat("NOT ", 500) + "id = 1")));
    EXPECT_FALSE(is_depth_error(plan_text(or_chain(2000))));
    EXPECT_FALSE(is_depth_error(plan_text("SELECT " + repeat("id + ", 1000) + "id FROM users")));
  });
  ASSERT_TRUE(ran.has_value()) << ran.error();
}

TEST(Depth, DeeperInputFailsCleanly) {
  // Each plans on an ordinary 8 MiB thread; no fixed level count, the stack decides.
  for (const std::string& sql :
       {"SELECT id FROM users WHERE " + repeat("NOT ", 200000) + "id = 1",
        "SELECT " + repeat("id + ", 200000) + "id FROM users", or_chain(1000000)}) {
    std::string outcome;
    std::thread([&] { outcome = plan_text(sql); }).join();
    EXPECT_TRUE(is_depth_error(outcome)) << sql.substr(0, 60) << ": " << outcome.substr(0, 200);
  }
}

}  // namespace depth_test
}  // namespace planner::testing
