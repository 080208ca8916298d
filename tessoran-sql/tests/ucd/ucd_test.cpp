// The character data of our own against the ICU it was generated from: every code point, the
// context of the final sigma, and ill-formed UTF-8.
#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/uniset.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <random>
#include <string>
#include <vector>

#include "tessoran/ucd.h"

namespace ucd_test {
namespace {

using namespace tessoran;

// Each char32_t becomes one to four bytes, so U+03A3 appends CE A3. The unsafe macro checks
// nothing: callers must pass code points up to 0x10FFFF, and a surrogate would come out as three
// ill-formed bytes.
std::string utf8_of(const std::u32string& chars) {
  std::string out;
  for (char32_t c : chars) {
    char buffer[4];
    int32_t length = 0;
    U8_APPEND_UNSAFE(reinterpret_cast<uint8_t*>(buffer), length, static_cast<UChar32>(c));
    out.append(buffer, static_cast<std::size_t>(length));
  }
  return out;
}

// ICU's full mapping in the root locale, ill-formed input read with U+FFFD.
std::string icu_mapped(std::string_view text, bool upper) {
  // One UTF-16 unit per input byte is enough: a four-byte sequence gives two units and a replaced
  // byte at most one. The extra unit holds the terminator and keeps the buffer non-empty for empty
  // text.
  std::vector<UChar> wide(text.size() + 1);
  int32_t wide_length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(wide.data(), static_cast<int32_t>(wide.size()), &wide_length, text.data(),
                       static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
  // Full case mapping can lengthen text, at worst to three UTF-16 units for one: ﬃ becomes FFI.
  std::vector<UChar> mapped(wide.size() * 3 + 8);
  const int32_t mapped_length =
      upper ? u_strToUpper(mapped.data(), static_cast<int32_t>(mapped.size()), wide.data(),
                           wide_length, "", &status)
            : u_strToLower(mapped.data(), static_cast<int32_t>(mapped.size()), wide.data(),
                           wide_length, "", &status);
  // A UTF-16 unit needs at most three bytes of UTF-8; a surrogate pair needs four for its two
  // units.
  std::string out(static_cast<std::size_t>(mapped_length) * 3, '\0');
  int32_t out_length = 0;
  u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &out_length, mapped.data(),
              mapped_length, &status);
  // ICU calls return at once when status already holds a failure, so this one check covers all
  // three conversions. It is EXPECT because ASSERT can't be used in a function that returns a
  // value.
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  out.resize(static_cast<std::size_t>(out_length));
  return out;
}

TEST(UcdTest, PropertiesAndSimpleMappingsMatchIcuForEveryCodePoint) {
  for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
    const auto ch = static_cast<char32_t>(c);
    // The comparison is by number, so the enumerators of ucd::Category must keep the values of
    // ICU's UCharCategory.
    ASSERT_EQ(static_cast<int>(ucd::category(ch)), u_charType(c)) << std::hex << c;
    ASSERT_EQ(ucd::is_alphabetic(ch), static_cast<bool>(u_isUAlphabetic(c))) << std::hex << c;
    ASSERT_EQ(ucd::is_white_space(ch), static_cast<bool>(u_isUWhiteSpace(c))) << std::hex << c;
    ASSERT_EQ(ucd::is_letter(ch), static_cast<bool>(u_isalpha(c))) << std::hex << c;
    ASSERT_EQ(ucd::simple_upper(ch), static_cast<char32_t>(u_toupper(c))) << std::hex << c;
    ASSERT_EQ(ucd::simple_lower(ch), static_cast<char32_t>(u_tolower(c))) << std::hex << c;
  }
  // One past the last code point must still give an answer, that of an unassigned character.
  EXPECT_EQ(ucd::category(0x110000), ucd::Category::Cn);
}

TEST(UcdTest, FullMappingsMatchIcuForEveryCharacter) {
  for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
    // Surrogates have no well-formed UTF-8, so they can't be passed as text.
    if (U_IS_SURROGATE(c)) continue;
    const std::string text = utf8_of({static_cast<char32_t>(c)});
    ASSERT_EQ(ucd::full_upper(text), icu_mapped(text, true)) << std::hex << c;
    ASSERT_EQ(ucd::full_lower(text), icu_mapped(text, false)) << std::hex << c;
  }
}

// Σ lowers to ς when a cased letter stands before it and none after, with case-ignorable
// characters skipped on both sides. In ΑΣ'Α the apostrophe is skipped and the second Α is found,
// giving σ; in ΟΔΟΣ ΑΒ the space ends the search, giving ς.
TEST(UcdTest, FinalSigmaDependsOnTheCasedLettersAround) {
  const struct {
    std::u32string text;
    std::u32string lower;
  } cases[] = {
      {U"ΟΔΟΣ", U"οδος"}, {U"Σ", U"σ"},     {U"ΟΔΟΣ ΑΒ", U"οδος αβ"},
      {U"ΑΣΑ", U"ασα"},   {U"Α'Σ", U"α'ς"}, {U"ΑΣ'Α", U"ασ'α"},
      {U"ΑΣ.", U"ας."},   {U"1Σ", U"1σ"},   {U"Α\u0301Σ\u0301", U"α\u0301ς\u0301"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ucd::full_lower(utf8_of(c.text)), utf8_of(c.lower)) << utf8_of(c.text);
  }
  // Strings drawn from cased, case-ignorable and other characters, the sigma among them.
  const std::u32string pool = U"ΣΑaß'.\u0345\u00AD\u0301 1İﬃ\u1E9E\u2160";
  // The standard fixes the output of mt19937 for a given seed, so a failing string comes back on
  // every run.
  std::mt19937 random(58);
  for (int round = 0; round < 20000; ++round) {
    std::u32string chars;
    const int length = 1 + static_cast<int>(random() % 7);
    for (int i = 0; i < length; ++i) chars += pool[random() % pool.size()];
    const std::string text = utf8_of(chars);
    ASSERT_EQ(ucd::full_lower(text), icu_mapped(text, false)) << text;
    ASSERT_EQ(ucd::full_upper(text), icu_mapped(text, true)) << text;
  }
}

TEST(UcdTest, IllFormedUtf8DecodesAsIcuDoes) {
  const unsigned char pool[] = {0x41, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2,
                                0xDF, 0xE0, 0xE1, 0xED, 0xEF, 0xF0, 0xF3, 0xF4, 0xF5, 0xFF};
  std::mt19937 random(58);
  for (int round = 0; round < 100000; ++round) {
    std::string text;
    const int length = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < length; ++i) text += static_cast<char>(pool[random() % sizeof pool]);
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto size = static_cast<int32_t>(text.size());
    for (int32_t at = 0; at < size;) {
      UChar32 expected;
      const int32_t start = at;
      // The macro moves `at` past one character, or past the ill-formed bytes that one U+FFFD
      // replaces, which is why the loop has no increment. E1 80 41 gives U+FFFD with length 2,
      // then 41 with length 1.
      U8_NEXT_OR_FFFD(bytes, at, size, expected);
      const ucd::Decoded d = ucd::decode_at(text, static_cast<std::size_t>(start));
      ASSERT_EQ(d.c, static_cast<char32_t>(expected)) << start;
      ASSERT_EQ(d.length, static_cast<std::size_t>(at - start)) << start;
    }
    for (int32_t at = size; at > 0;) {
      UChar32 expected;
      const int32_t end = at;
      U8_PREV_OR_FFFD(bytes, 0, at, expected);
      // decode_before takes the offset just past the character, and its length counts back from
      // there.
      const ucd::Decoded d = ucd::decode_before(text, static_cast<std::size_t>(end));
      ASSERT_EQ(d.c, static_cast<char32_t>(expected)) << end;
      ASSERT_EQ(d.length, static_cast<std::size_t>(end - at)) << end;
    }
    ASSERT_EQ(ucd::full_upper(text), icu_mapped(text, true));
    ASSERT_EQ(ucd::full_lower(text), icu_mapped(text, false));
  }
}

TEST(UcdTest, RangesOfCategoriesAndPropertiesMatchIcuSets) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeSet expected(u"[[:Alphabetic:][:M:][:Nd:][:Pc:][:White_Space:]]", status);
  ASSERT_TRUE(U_SUCCESS(status));
  const std::uint32_t categories =
      ucd::category_bit(ucd::Category::Mn) | ucd::category_bit(ucd::Category::Mc) |
      ucd::category_bit(ucd::Category::Me) | ucd::category_bit(ucd::Category::Nd) |
      ucd::category_bit(ucd::Category::Pc);
  const std::vector<ucd::Range> ranges =
      ucd::unite(ucd::unite(ucd::alphabetic_ranges(), ucd::category_ranges(categories)),
                 ucd::white_space_ranges());
  // ICU keeps a set as sorted ranges that neither overlap nor touch, so unite must merge
  // neighbours: 41..4A and 4B..5A have to come out as 41..5A. Stopping on a different count also
  // keeps the indexing below in bounds.
  ASSERT_EQ(static_cast<int32_t>(ranges.size()), expected.getRangeCount());
  for (int32_t i = 0; i < expected.getRangeCount(); ++i) {
    EXPECT_EQ(ranges[i].first, static_cast<char32_t>(expected.getRangeStart(i))) << i;
    EXPECT_EQ(ranges[i].last, static_cast<char32_t>(expected.getRangeEnd(i))) << i;
  }
}

}  // namespace
}  // namespace ucd_test
