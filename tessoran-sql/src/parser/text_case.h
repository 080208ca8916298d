// Letter-case helpers for word tests: the full Unicode upper-case mapping, with an allocation-free
// path for the ASCII words that make up nearly all SQL.
#pragma once

#include <string>
#include <string_view>

namespace tessoran {

std::string upper_text(std::string_view text);

// The upper-case form of `text` for a lookup: short ASCII words, nearly every name in SQL, are
// held in place; anything else takes the full mapping.
class UpperText {
 public:
  explicit UpperText(std::string_view text);
  UpperText(const UpperText&) = delete;
  UpperText& operator=(const UpperText&) = delete;

  std::string_view view() const { return heap_.empty() ? std::string_view(inline_, size_) : heap_; }

 private:
  char inline_[32];
  std::size_t size_ = 0;
  std::string heap_;
};
// True when the upper-cased `text` equals `upper_word` (which the caller gives in upper case).
bool upper_equals(std::string_view text, std::string_view upper_word);
// True when `text` and `word` have the same upper-case form; no allocation when both are ASCII.
bool equals_ignoring_case(std::string_view text, std::string_view word);
// ASCII-only case-insensitive equality (non-ASCII bytes must match exactly).
bool ascii_iequals(std::string_view a, std::string_view b);

// True when `text` and `word` start with ASCII characters that differ in every letter case: they
// cannot then be equal in any case, which settles nearly every word test without a call. Folding
// with 0x20 merges a few non-letter pairs too, which only defers those to the full test.
inline bool initials_differ(std::string_view text, std::string_view word) {
  if (text.empty() || word.empty()) return false;
  const auto a = static_cast<unsigned char>(text[0]);
  const auto b = static_cast<unsigned char>(word[0]);
  return (a | b) < 0x80 && (a | 0x20) != (b | 0x20);
}

}  // namespace tessoran
