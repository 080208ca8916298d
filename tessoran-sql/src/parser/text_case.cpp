#include "parser/text_case.h"

#include <algorithm>

#include "tessoran/ucd.h"
#include "tokens/unicode.h"

namespace tessoran {
namespace {

char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

}  // namespace

std::string upper_text(std::string_view text) {
  std::string out(text.size(), '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) >= 0x80) return ucd::full_upper(text);
    out[i] = ascii_upper(text[i]);
  }
  return out;
}

UpperText::UpperText(std::string_view text) {
  if (text.size() <= sizeof inline_) {
    std::size_t i = 0;
    for (; i < text.size() && static_cast<unsigned char>(text[i]) < 0x80; ++i)
      inline_[i] = ascii_upper(text[i]);
    if (i == text.size()) {
      size_ = i;
      return;
    }
  }
  heap_ = upper_text(text);
}

// An ASCII prefix upper-cases byte for byte, so the first ASCII mismatch settles the answer;
// only a text holding other characters needs the full mapping.
bool upper_equals(std::string_view text, std::string_view upper_word) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) >= 0x80) return ucd::full_upper(text) == upper_word;
    if (i >= upper_word.size() || ascii_upper(text[i]) != upper_word[i]) return false;
  }
  return text.size() == upper_word.size();
}

bool equals_ignoring_case(std::string_view text, std::string_view word) {
  // As in upper_equals, a mismatch between ASCII prefixes settles the answer at once.
  const std::size_t common = std::min(text.size(), word.size());
  for (std::size_t i = 0; i < common; ++i) {
    const char a = text[i];
    const char b = word[i];
    if (static_cast<unsigned char>(a | b) >= 0x80) return upper_equals(text, upper_text(word));
    if (ascii_upper(a) != ascii_upper(b)) return false;
  }
  if (text.size() == word.size()) return true;
  // Equal ASCII prefixes: only a non-ASCII remainder can upper-case to the missing characters.
  return !(unicode::is_ascii(text.substr(common)) && unicode::is_ascii(word.substr(common))) &&
         upper_equals(text, upper_text(word));
}

bool ascii_iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
  return true;
}

}  // namespace tessoran
