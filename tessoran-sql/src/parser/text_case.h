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

}  // namespace tessoran
