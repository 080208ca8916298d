/*
 * Checks the comparison of two SQL texts as syntax trees, from equal queries through differing
 * ones to text that cannot be compared. A call gives either a diff or an error string, so the
 * tests assert which one they got before reading it. The diff carries a flag, a count and a list
 * of entries, and the tests hold these three to agree with one another.
 */
#include "quenlith/tessoran/compare.h"

#include <gtest/gtest.h>

#include <string>

#include "tessoran/excerpt.h"

namespace quenlith {
namespace compare_test {

TEST(CompareQueries, IdenticalQueriesHaveNoDiffs) {
  auto same = compare_query_trees("SELECT a FROM t WHERE b = 1", "SELECT a FROM t WHERE b = 1",
                                  SqlDialect::generic);
  ASSERT_TRUE(same);
  EXPECT_TRUE(same->identical);
  EXPECT_EQ(same->diff_count, 0u);
  EXPECT_TRUE(same->diffs.empty());
}

TEST(CompareQueries, EditsBecomeEntriesWithoutKeeps) {
  auto changed = compare_query_trees("SELECT a, b FROM t WHERE x = 1", "SELECT b, a, c FROM t",
                                     SqlDialect::generic);
  ASSERT_TRUE(changed);
  EXPECT_FALSE(changed->identical);
  // Nodes found on both sides are counted nowhere: the count is the length of the list, and that
  // list holds no "keep" entry.
  EXPECT_EQ(changed->diff_count, changed->diffs.size());
  for (const QueryDiffEntry& entry : changed->diffs) {
    EXPECT_NE(entry.change_type, "keep");
    const bool described =
        entry.description.starts_with("Added: ") || entry.description.starts_with("Removed: ") ||
        entry.description.starts_with("Moved: ") || entry.description.starts_with("Changed: ");
    EXPECT_TRUE(described) << entry.description;
  }
}

// An edit names its node briefly however large its subtree: a wider query gives more edits,
// never longer descriptions (each once held the whole removed SELECT).
TEST(CompareQueries, DescriptionsStayShortAsTheQueriesGrow) {
  for (int width : {10, 100, 1000}) {
    std::string left = "SELECT c0";
    std::string right = "SELECT d0";
    for (int i = 1; i < width; ++i) {
      left += ", c" + std::to_string(i);
      right += ", d" + std::to_string(i);
    }
    auto compared =
        compare_query_trees(left + " FROM t", right + " FROM t WHERE x = 1", SqlDialect::generic);
    ASSERT_TRUE(compared) << width;
    // The two select lists share no column name, so a width of 10 must give at least 10 edits.
    EXPECT_GE(compared->diff_count, static_cast<std::size_t>(width));
    // The limit does not depend on the width. It leaves room for two excerpts plus 16 bytes, of
    // which the longest prefix, "Changed: ", takes 9.
    for (const QueryDiffEntry& entry : compared->diffs)
      EXPECT_LE(entry.description.size(), 2 * tessoran::kExcerptBytes + 16) << entry.description;
  }
}

TEST(CompareQueries, EachSideMustHoldOneStatement) {
  auto left = compare_query_trees("SELECT 1; SELECT 2", "SELECT 1", SqlDialect::generic);
  ASSERT_FALSE(left);
  // The prefix tells the caller which argument failed, since the parser's own message cannot.
  EXPECT_EQ(left.error(), "Left query: Parse error: Expected 1 statement, found 2");
  auto right = compare_query_trees("SELECT 1", "SELECT (", SqlDialect::generic);
  ASSERT_FALSE(right);
  EXPECT_TRUE(right.error().starts_with("Right query: ")) << right.error();
}

}  // namespace compare_test
}  // namespace quenlith
