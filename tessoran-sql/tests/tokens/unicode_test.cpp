#include <gtest/gtest.h>

#include <string>

#include "tokens/unicode.h"

namespace tessoran::unicode {
namespace unicode_test {

// The word-at-a-time scans must see one byte outside ASCII wherever it sits: in a block of
// words, in the words after the blocks, or in the last word that overlaps them.
TEST(Unicode, AsciiScansFindEveryByteOutsideAscii) {
  for (size_t size = 0; size <= 80; ++size) {
    const std::string ascii(size, 'a');
    EXPECT_TRUE(is_ascii(ascii)) << size;
    EXPECT_EQ(ascii_prefix(ascii), size);
    for (size_t at = 0; at < size; ++at) {
      for (const char byte : {'\x80', '\xff'}) {
        std::string text = ascii;
        text[at] = byte;
        EXPECT_FALSE(is_ascii(text)) << size << " " << at;
        EXPECT_EQ(ascii_prefix(text), at);
      }
    }
  }
}

}  // namespace unicode_test
}  // namespace tessoran::unicode
