// Deeply nested input parses or fails with a parse error; it never exhausts the stack. Every
// case runs on a 32 MiB thread, as the library's callers do.
#include <gtest/gtest.h>

#include "core_support.h"
#include "tessoran/big_stack.h"

namespace tessoran {
namespace core_nesting_test {

constexpr std::size_t kStack = kBigStackBytes;  // 32 MiB, more in sanitizer builds

std::string repeat(std::string_view piece, std::size_t n) {
  std::string out;
  out.reserve(piece.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += piece;
  return out;
}

// Parses `sql` on a big-stack thread; the error text, or "ok".
std::string parse_deep(const std::string& sql, std::optional<DialectType> dialect = std::nullopt) {
  std::string outcome;
  test::run_with_stack(kStack, [&] {
    auto statements = dialect ? parse_sql_in_dialect(sql, *dialect) : parse_sql_generic(sql);
    outcome = statements ? "ok" : statements.error().to_string();
  });
  return outcome;
}

bool is_nesting_error(const std::string& outcome) {
  return outcome == "Parse error: Nesting too deep to parse";
}

TEST(Nesting, ModerateDepthParses) {
  EXPECT_EQ(parse_deep(repeat("(", 1000) + "1" + repeat(")", 1000)), "ok");
  EXPECT_EQ(parse_deep(repeat("[", 300) + "1" + repeat("]", 300)), "ok");
  EXPECT_EQ(parse_deep("CAST(x AS " + repeat("ARRAY<", 200) + "INT" + repeat(">", 200) + ")"),
            "ok");
}

TEST(Nesting, ExcessiveDepthFailsCleanly) {
  for (const std::string& sql :
       {repeat("(", 100000) + "1" + repeat(")", 100000), repeat("- ", 100000) + "1",
        repeat("[", 100000), repeat("f(", 100000), repeat("CASE WHEN ", 50000),
        "CAST(x AS " + repeat("ARRAY<", 100000) + "INT)", repeat("APPROXIMATE ", 100000) + "x",
        "INTERVAL " + repeat("'1' DAY ", 100000), repeat("{'a': ", 100000),
        "x::" + repeat("MAP(INT, ", 100000)}) {
    std::string outcome = parse_deep(sql);
    EXPECT_TRUE(is_nesting_error(outcome)) << sql.substr(0, 40) << ": " << outcome;
  }
}

TEST(Nesting, LongFlatChainsParseWithoutRecursion) {
  EXPECT_EQ(parse_deep(repeat("1 + ", 100000) + "1"), "ok");
  EXPECT_EQ(parse_deep(repeat("NOT ", 100000) + "a"), "ok");
  EXPECT_EQ(parse_deep(repeat("a AND ", 100000) + "a"), "ok");
  EXPECT_EQ(parse_deep(repeat("'s' ", 100000)), "ok");
}

}  // namespace core_nesting_test
}  // namespace tessoran
