// Unicode case mapping, UTF-8 checks and string similarity.
#include <gtest/gtest.h>

#include <string>

#include "quenlith/common/jaro_winkler.h"
#include "quenlith/common/unicode_case.h"
#include "quenlith/common/utf8.h"

namespace quenlith {
namespace text_test {

// Mapping can lengthen a text: "ß" becomes two letters, and "İ" becomes "i" plus a combining dot.
TEST(UnicodeCase, MapsBeyondAscii) {
  EXPECT_EQ(unicode_lower("PostgreSQL"), "postgresql");
  EXPECT_EQ(unicode_lower("ÉCOLE İ"), "école i̇");
  EXPECT_EQ(unicode_upper("straße"), "STRASSE");
  EXPECT_EQ(unicode_upper(std::string("a\0b", 3)), std::string("A\0B", 3));
  // An ill-formed byte becomes U+FFFD, three bytes in UTF-8, instead of failing the call.
  EXPECT_EQ(unicode_lower("A\xff"), "a\xEF\xBF\xBD");
}

TEST(Utf8, FindsTheFirstIllFormedByte) {
  EXPECT_FALSE(find_invalid_utf8("plain café ☕ 😀"));
  // The offset is that of the sequence's lead byte: \xc3 at 2 needs a continuation byte, which
  // \x28 is not.
  EXPECT_EQ(find_invalid_utf8("ab\xc3\x28"), 2u);
  EXPECT_EQ(find_invalid_utf8("\xed\xa0\x80"), 0u);  // surrogate
  EXPECT_EQ(find_invalid_utf8("x\xc0\xaf"), 1u);     // overlong
  EXPECT_EQ(find_invalid_utf8("\xe2\x98"), 0u);      // truncated
  EXPECT_EQ(decode_utf8("é\xff"), (std::vector<char32_t>{0xE9, 0xFFFD}));
}

TEST(JaroWinkler, KnownValues) {
  struct Case {
    const char* a;
    const char* b;
    double expected;
  };
  // "café" is compared by characters, not bytes: 3 of 4 match, giving (3/4 + 3/4 + 1) / 3 =
  // 0.8333, and the common prefix of 3 adds 3 * 0.1 * 0.1667 = 0.05.
  for (const Case& c : {Case{"martha", "marhta", 0.961111}, Case{"dixon", "dicksonx", 0.813333},
                        Case{"", "", 1.0}, Case{"a", "", 0.0}, Case{"abc", "xyz", 0.0},
                        Case{"revenue", "revenue", 1.0}, Case{"café", "cafe", 0.883333}}) {
    EXPECT_NEAR(jaro_winkler(c.a, c.b), c.expected, 1e-5) << c.a << " / " << c.b;
  }
}

// Only a bounded prefix is read, so a huge misspelt name costs no more than a long one.
TEST(JaroWinkler, ReadsABoundedPrefix) {
  // One character short of the limit, so "é" is the last one read: the differing tails do not
  // count, but "é" against "e" does.
  const std::string head(kJaroWinklerMaxChars - 1, 'x');
  EXPECT_EQ(jaro_winkler(head + "é" + std::string(1 << 20, 'a'), head + "é" + std::string(5, 'b')),
            1.0);
  EXPECT_LT(jaro_winkler(head + "é", head + "e"), 1.0);
  const std::string name = "orders_total";
  EXPECT_EQ(jaro_winkler(std::string(10 << 20, 'q'), name),
            jaro_winkler(std::string(kJaroWinklerMaxChars, 'q'), name));
}

}  // namespace text_test
}  // namespace quenlith
