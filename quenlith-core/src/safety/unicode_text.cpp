#include "safety/unicode_text.h"

#include <cstdint>

#include <fmt/format.h>
#include <unicode/uchar.h>
#include <unicode/uniset.h>
#include <unicode/utf8.h>

namespace quenlith::scan_detail {
namespace {

icu::UnicodeSet* build_set(const char16_t* pattern) {
  UErrorCode status = U_ZERO_ERROR;
  auto* set = new icu::UnicodeSet(icu::UnicodeString(pattern), status);
  set->freeze();  // frozen sets are safe to read from several threads
  return set;
}

const icu::UnicodeSet& word_set() {
  static const icu::UnicodeSet* set =
      build_set(u"[[:Alphabetic:][:M:][:Nd:][:Pc:][:Join_Control:]]");
  return *set;
}

const icu::UnicodeSet& white_space_set() {
  static const icu::UnicodeSet* set = build_set(u"[:White_Space:]");
  return *set;
}

std::string class_ranges(const icu::UnicodeSet& set) {
  std::string out;
  for (int32_t i = 0; i < set.getRangeCount(); ++i) {
    UChar32 first = set.getRangeStart(i);
    UChar32 last = set.getRangeEnd(i);
    out += fmt::format("\\x{{{:X}}}", first);
    if (last != first) out += fmt::format("-\\x{{{:X}}}", last);
  }
  return out;
}

}  // namespace

// ASCII is answered directly: it is most of any SQL text, and the set lookup is a binary search.
bool is_word_char(UChar32 c) {
  if (c < 0x80) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  }
  return word_set().contains(c);
}

bool is_white_space(UChar32 c) {
  if (c < 0x80) return c == ' ' || (c >= '\t' && c <= '\r');
  return white_space_set().contains(c);
}

const std::string& word_class_ranges() {
  static const auto& ranges = *new std::string(class_ranges(word_set()));
  return ranges;
}

const std::string& white_space_class_ranges() {
  static const auto& ranges = *new std::string(class_ranges(white_space_set()));
  return ranges;
}

// Decoding looks at a window of at most four bytes, so offsets beyond the range of ICU's 32-bit
// indices are fine.
UChar32 code_point_before(std::string_view text, std::size_t offset, std::size_t& length) {
  length = 0;
  if (offset == 0) return U_SENTINEL;
  std::size_t window = offset < 4 ? offset : 4;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data() + offset - window);
  int32_t index = static_cast<int32_t>(window);
  UChar32 c;
  U8_PREV_OR_FFFD(bytes, 0, index, c);
  length = window - static_cast<std::size_t>(index);
  return c;
}

UChar32 code_point_at(std::string_view text, std::size_t offset, std::size_t& length) {
  length = 0;
  if (offset >= text.size()) return U_SENTINEL;
  std::size_t remaining = text.size() - offset;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data() + offset);
  int32_t index = 0;
  UChar32 c;
  U8_NEXT_OR_FFFD(bytes, index, static_cast<int32_t>(remaining < 4 ? remaining : 4), c);
  length = static_cast<std::size_t>(index);
  return c;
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
    const UChar32 c = code_point_at(text, i, length);
    const bool ill_formed = c == 0xFFFD && text.compare(i, length, "\xEF\xBF\xBD") != 0;
    if (ill_formed) {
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
  std::size_t end = text.size();
  while (end > begin && is_white_space(code_point_before(text, end, length))) end -= length;
  return text.substr(begin, end - begin);
}

std::string_view first_word(std::string_view text) {
  std::size_t end = 0;
  std::size_t length = 0;
  while (end < text.size() && !is_white_space(code_point_at(text, end, length))) end += length;
  return text.substr(0, end);
}

}  // namespace quenlith::scan_detail
