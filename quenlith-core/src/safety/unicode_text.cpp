/*
 * Classifies code points as word characters or white space, writes the same two classes as
 * regular-expression ranges, and walks UTF-8 text by code point. The predicates and the range
 * strings draw on the same character tables, so a change to one class has to be made in both its
 * forms. Trimming and word splitting decode step by step and advance by the decoded length, never
 * by single bytes.
 */
#include "safety/unicode_text.h"

#include <cstdint>
#include <vector>

#include <fmt/format.h>

#include "tessoran/ucd.h"

namespace quenlith::scan_detail {
namespace {

namespace ucd = tessoran::ucd;

constexpr char32_t kZeroWidthNonJoiner = 0x200C, kZeroWidthJoiner = 0x200D;  // Join_Control

// Marks, decimal digits and connector punctuation.
constexpr std::uint32_t kWordCategories =
    ucd::category_bit(ucd::Category::Mn) | ucd::category_bit(ucd::Category::Mc) |
    ucd::category_bit(ucd::Category::Me) | ucd::category_bit(ucd::Category::Nd) |
    ucd::category_bit(ucd::Category::Pc);

// Gives only the inside of a class, without brackets: a range from A to Z becomes \x{41}-\x{5A},
// and a range of one code point is written once, without a dash.
std::string class_ranges(const std::vector<ucd::Range>& ranges) {
  std::string out;
  for (const ucd::Range& range : ranges) {
    out += fmt::format("\\x{{{:X}}}", static_cast<std::uint32_t>(range.first));
    if (range.last != range.first) {
      out += fmt::format("-\\x{{{:X}}}", static_cast<std::uint32_t>(range.last));
    }
  }
  return out;
}

}  // namespace

// ASCII is answered directly: it is most of any SQL text, and the table lookups are binary
// searches.
bool is_word_char(char32_t c) {
  if (c < 0x80) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  }
  return ucd::is_alphabetic(c) || (ucd::category_bit(ucd::category(c)) & kWordCategories) != 0 ||
         c == kZeroWidthNonJoiner || c == kZeroWidthJoiner;
}

bool is_white_space(char32_t c) {
  // The range from tab to carriage return covers 0x09 to 0x0D, so line feed, vertical tab and form
  // feed count too.
  if (c < 0x80) return c == ' ' || (c >= '\t' && c <= '\r');
  return ucd::is_white_space(c);
}

const std::string& word_class_ranges() {
  // Built on the first call and deliberately never freed, so the returned reference stays valid
  // even while other static objects are being destroyed at exit.
  static const auto& ranges = *new std::string(class_ranges(
      ucd::unite(ucd::unite(ucd::alphabetic_ranges(), ucd::category_ranges(kWordCategories)),
                 {{kZeroWidthNonJoiner, kZeroWidthJoiner}})));
  return ranges;
}

const std::string& white_space_class_ranges() {
  static const auto& ranges = *new std::string(class_ranges(ucd::white_space_ranges()));
  return ranges;
}

char32_t code_point_before(std::string_view text, std::size_t offset, std::size_t& length) {
  if (offset == 0) {
    length = 0;
    return kNoCodePoint;
  }
  const ucd::Decoded decoded = ucd::decode_before(text, offset);
  length = decoded.length;
  return decoded.c;
}

char32_t code_point_at(std::string_view text, std::size_t offset, std::size_t& length) {
  if (offset >= text.size()) {
    length = 0;
    return kNoCodePoint;
  }
  const ucd::Decoded decoded = ucd::decode_at(text, offset);
  length = decoded.length;
  return decoded.c;
}

std::optional<std::string> replace_ill_formed_bytes(std::string_view text, char replacement) {
  std::optional<std::string> copy;
  std::size_t i = 0;
  while (i < text.size()) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    const char32_t c = code_point_at(text, i, length);
    // A decoded U+FFFD is ambiguous: it marks an ill-formed sequence but may also be really
    // written in the text. Only the latter has the bytes EF BF BD, and it is left alone.
    const bool ill_formed = c == 0xFFFD && text.compare(i, length, "\xEF\xBF\xBD") != 0;
    if (ill_formed) {
      // The copy is made at the first bad sequence, so well-formed text costs no allocation. Each
      // bad byte becomes one replacement byte, which keeps offsets in the copy equal to those in
      // the text.
      if (!copy) copy.emplace(text);
      copy->replace(i, length, length, replacement);
    }
    i += length;
  }
  return copy;
}

std::string_view trim_white_space(std::string_view text) {
  std::size_t begin = 0;
  std::size_t length = 0;
  while (begin < text.size() && is_white_space(code_point_at(text, begin, length))) begin += length;
  // The backward walk stops at the new beginning, so a text of nothing but white space yields an
  // empty view instead of running past it.
  std::size_t end = text.size();
  while (end > begin && is_white_space(code_point_before(text, end, length))) end -= length;
  return text.substr(begin, end - begin);
}

// Text that starts with white space gives an empty word, so leading blanks must be trimmed
// beforehand. Without any white space the whole text is returned.
std::string_view first_word(std::string_view text) {
  std::size_t end = 0;
  std::size_t length = 0;
  while (end < text.size() && !is_white_space(code_point_at(text, end, length))) end += length;
  return text.substr(0, end);
}

}  // namespace quenlith::scan_detail
