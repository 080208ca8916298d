// The comment list a token carries: empty without storage, deep copies, vector conversions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tessoran/token.h"

namespace tessoran {
namespace {

using List = std::vector<std::string>;

TEST(TokenComments, BehavesAsAVector) {
  Token token;
  EXPECT_TRUE(token.comments.empty());
  EXPECT_EQ(token.comments.begin(), token.comments.end());
  EXPECT_EQ(static_cast<const List&>(token.comments), List{});

  token.comments.push_back("/* a */");
  token.comments = List{"/* b */", "-- c"};
  ASSERT_EQ(token.comments.size(), 2u);
  EXPECT_EQ(token.comments[0], "/* b */");
  EXPECT_EQ(token.comments.back(), "-- c");

  // Copies own their comments.
  Token copy = token;
  copy.comments.push_back("/* d */");
  copy.trailing_comments = token.comments;
  EXPECT_EQ(token.comments, (List{"/* b */", "-- c"}));
  EXPECT_EQ(copy.trailing_comments, token.comments);
  const List taken = copy.comments;
  EXPECT_EQ(taken, (List{"/* b */", "-- c", "/* d */"}));

  // Assigning an empty list or clearing leaves nothing behind.
  copy.comments = List{};
  copy.trailing_comments.clear();
  EXPECT_TRUE(copy.comments.empty());
  EXPECT_EQ(copy.trailing_comments.size(), 0u);
}

}  // namespace
}  // namespace tessoran
