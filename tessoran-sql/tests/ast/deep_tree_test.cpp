// Very deep trees: copy, equality, JSON and debug text recurse once per level
// and run on a big-stack thread; releasing never recurses without bound.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "ast/display.h"
#include "ast/json.h"
#include "ast/ops.h"
#include "ast/queries.h"
#include "tessoran/big_stack.h"

namespace tessoran::ast {
namespace deep_tree_test {

// Sanitizers grow stack frames several-fold: give the threads more stack
// rather than making the trees shallower.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr std::size_t kStackScale = 8;
#else
constexpr std::size_t kStackScale = 1;
#endif

Expression col(const char* name) {
  return Expression::make<Kind::Column>(Column{.name = Identifier::new_(name)});
}

// a AND a AND ... AND a, nested to the left: `terms - 1` levels.
Expression and_chain(std::size_t terms) {
  Expression e = col("a");
  for (std::size_t i = 1; i < terms; ++i) {
    e = Expression::make<Kind::And>(BinaryOp{.left = std::move(e), .right = col("a")});
  }
  return e;
}

TEST(DeepTree, CopyCompareSerialiseAndReleaseOnBigStack) {
  constexpr std::size_t kTerms = 100'000;
  const auto result = run_on_big_stack("deep-tree", kBigStackBytes * kStackScale, [] {
    Expression tree = and_chain(kTerms);
    Expression copy = tree.clone();
    EXPECT_EQ(copy, tree);
    copy.as<BinaryOp>().right = col("b");
    EXPECT_NE(copy, tree);

    const nlohmann::json j = serialize(tree);
    EXPECT_TRUE(j.contains("and"));
    const std::string text = debug_text(tree);
    EXPECT_TRUE(text.starts_with("And(BinaryOp { left: And("));
    EXPECT_EQ(count_nodes(tree), 2 * kTerms - 1);
  });
  EXPECT_TRUE(result.has_value()) << result.error();
}

TEST(DeepTree, ReleaseNeedsNoBigStack) {
  // Built and dropped on an ordinary thread with a deliberately small stack.
  std::thread worker([] {
    Expression tree = and_chain(1'000'000);
    tree = Expression();
    Expression deep = and_chain(300'000);
    deep = std::move(deep.as<BinaryOp>().left);  // unwrap in place, then drop the rest
    EXPECT_EQ(deep.kind(), Kind::And);
  });
  worker.join();
  const auto result = run_on_big_stack("small", (std::size_t{1} << 20) * kStackScale,
                                       [] { Expression tree = and_chain(200'000); });
  EXPECT_TRUE(result.has_value()) << result.error();
}

TEST(BigStack, ReportsExceptions) {
  const auto result = run_on_big_stack("throws", 1 << 20, [] { throw std::runtime_error("boom"); });
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error(), "boom");
}

}  // namespace deep_tree_test
}  // namespace tessoran::ast
