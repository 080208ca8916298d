// Case-insensitive word comparison: the ASCII shortcuts must agree with the full Unicode
// upper-case mapping wherever either side holds other characters.
#include <gtest/gtest.h>

#include <string_view>

#include "parser/text_case.h"

namespace tessoran {
namespace {

struct WordCase {
  std::string_view text;
  std::string_view word;
  bool equal;
};

TEST(TextCase, EqualsIgnoringCase) {
  const WordCase cases[] = {
      {"select", "SELECT", true},    {"SeLeCt", "select", true},   {"", "", true},
      {"selec", "SELECT", false},    {"selects", "SELECT", false}, {"", "A", false},
      {"xelect", "SELECT", false},   {"a_b", "A_B", true},         {"a-b", "A_B", false},
      {"straße", "STRASSE", true},   {"STRASSE", "straße", true},  {"ﬁle", "file", true},
      {"fi", "ﬁ", true},             {"xﬁ", "FILE", false},        {"ab", "abé", false},
      {"abé", "ABÉ", true},          {"ab", "ABß", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(equals_ignoring_case(c.text, c.word), c.equal) << c.text << " / " << c.word;
    EXPECT_EQ(upper_equals(c.text, upper_text(c.word)), c.equal) << c.text << " / " << c.word;
  }
}

TEST(TextCase, UpperText) {
  EXPECT_EQ(upper_text("select_1"), "SELECT_1");
  EXPECT_EQ(upper_text("straße"), "STRASSE");
  EXPECT_EQ(upper_text("aﬁ"), "AFI");
  EXPECT_EQ(upper_text(""), "");
}

}  // namespace
}  // namespace tessoran
