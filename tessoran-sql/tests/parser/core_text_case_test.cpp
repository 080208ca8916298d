// Case-insensitive word comparison: the ASCII shortcuts must agree with the full Unicode
// upper-case mapping wherever either side holds other characters.
#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "parser/text_case.h"

namespace tessoran {
namespace core_text_case_test {

struct WordCase {
  std::string_view text;
  std::string_view word;
  bool equal;
};

TEST(TextCase, EqualsIgnoringCase) {
  const WordCase cases[] = {
      {"select", "SELECT", true},  {"SeLeCt", "select", true},   {"", "", true},
      {"selec", "SELECT", false},  {"selects", "SELECT", false}, {"", "A", false},
      {"xelect", "SELECT", false}, {"a_b", "A_B", true},         {"a-b", "A_B", false},
      {"straße", "STRASSE", true}, {"STRASSE", "straße", true},  {"ﬁle", "file", true},
      {"fi", "ﬁ", true},           {"xﬁ", "FILE", false},        {"ab", "abé", false},
      {"abé", "ABÉ", true},        {"ab", "ABß", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(equals_ignoring_case(c.text, c.word), c.equal) << c.text << " / " << c.word;
    EXPECT_EQ(upper_equals(c.text, upper_text(c.word)), c.equal) << c.text << " / " << c.word;
  }
}

TEST(TextCase, UpperText) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"select_1", "SELECT_1"},
      {"straße", "STRASSE"},
      {"aﬁ", "AFI"},
      {"", ""},
      // Longer than the in-place buffer of UpperText.
      {"a_very_long_column_name_of_forty_bytes__", "A_VERY_LONG_COLUMN_NAME_OF_FORTY_BYTES__"},
  };
  for (const auto& [text, upper] : cases) {
    EXPECT_EQ(upper_text(text), upper) << text;
    EXPECT_EQ(UpperText(text).view(), upper) << text;
  }
}

}  // namespace core_text_case_test
}  // namespace tessoran
