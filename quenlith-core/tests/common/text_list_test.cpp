// Texts kept end to end in blocks, the larger ones mapped from the system.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "quenlith/common/text_list.h"

namespace quenlith {
namespace text_list_test {

// Small texts across every block size, an empty one, and one larger than the block it arrives at.
std::vector<std::string> sample_texts() {
  std::vector<std::string> texts{"", "x"};
  for (int i = 0; i < 30000; ++i) texts.push_back("SELECT " + std::to_string(i) + " FROM t");
  texts.push_back(std::string(3 << 20, 'q'));
  texts.push_back("");
  texts.push_back("after the large one");
  return texts;
}

TEST(TextList, KeepsEveryTextInOrderThroughMoves) {
  const std::vector<std::string> texts = sample_texts();
  TextList list;
  for (const std::string& text : texts) list.push_back(text);
  TextList moved = std::move(list);
  ASSERT_EQ(moved.size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) ASSERT_EQ(moved[i], texts[i]) << i;

  // The runs hold the texts laid end to end, in order.
  std::size_t next = 0;
  for (std::size_t r = 0; r < moved.run_count(); ++r) {
    const TextList::Run run = moved.run(r);
    std::string joined;
    for (std::size_t i = 0; i < run.texts; ++i) joined += moved[next + i];
    EXPECT_EQ(run.bytes, joined);
    next += run.texts;
  }
  EXPECT_EQ(next, texts.size());
  EXPECT_GT(moved.run_count(), 5u);

  moved.clear();
  EXPECT_TRUE(moved.empty());
  EXPECT_EQ(moved.run_count(), 0u);
  moved.push_back("again");
  EXPECT_EQ(moved[0], "again");
}

}  // namespace text_list_test
}  // namespace quenlith
