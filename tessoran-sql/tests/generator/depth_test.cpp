// Writing recurses once per tree level: a tree deeper than the thread's stack holds fails with
// the generator's error instead of overflowing, whatever built it.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "ast/all.h"
#include "tessoran/big_stack.h"
#include "tessoran/generate.h"

namespace tessoran {
namespace depth_test {

using ast::Expression;
using ast::Kind;

// -(-(...(x)...)), `levels` deep, built by hand: the parser would refuse to build it.
Expression negations(std::size_t levels) {
  Expression e = Expression::make<Kind::Column>(ast::Column{.name = ast::Identifier::new_("x")});
  for (std::size_t i = 0; i < levels; ++i) {
    e = Expression::make<Kind::Paren>(
        ast::Paren{.this_ = Expression::make<Kind::Neg>(ast::UnaryOp{.this_ = std::move(e)})});
  }
  return e;
}

TEST(GeneratorDepth, DeepTreesFailCleanly) {
  const Expression tree = negations(500000);
  std::string outcome;
  std::thread([&] {  // an ordinary thread, far from a big stack
    auto text = try_generate_sql(tree, DialectType::Postgres);
    outcome = text ? "ok" : text.error().message;
  })
      .join();
  EXPECT_EQ(outcome, "Nesting too deep to write");
}

TEST(GeneratorDepth, ModerateDepthWrites) {
  std::string text;
  const auto ran = run_on_big_stack("gen-depth", kBigStackBytes, [&] {
    auto written = try_generate_sql(negations(2000), DialectType::Generic);
    text = written ? *written : written.error().message;
  });
  ASSERT_TRUE(ran.has_value()) << ran.error();
  EXPECT_TRUE(text.starts_with("(-(-(")) << text.substr(0, 80);
}

}  // namespace depth_test
}  // namespace tessoran
