#pragma once
// Unicode character classes used by the scanner, from one source (the library's character data),
// so that the regular expressions and the code around them agree on what a word or a space is.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quenlith::scan_detail {

// Word characters: alphabetic, marks, decimal digits, connector punctuation, joiners.
bool is_word_char(char32_t c);
// The White_Space property.
bool is_white_space(char32_t c);

// The same two classes as the inside of a regular-expression class: `\x{..}-\x{..}` ranges.
const std::string& word_class_ranges();
const std::string& white_space_class_ranges();

// The code point that starts at `offset` / ends just before it, with its length in bytes.
// An ill-formed sequence decodes as U+FFFD; kNoCodePoint (length 0) past either end.
inline constexpr char32_t kNoCodePoint = 0xFFFFFFFF;
char32_t code_point_at(std::string_view text, std::size_t offset, std::size_t& length);
char32_t code_point_before(std::string_view text, std::size_t offset, std::size_t& length);

// A copy of `text` with every byte of an ill-formed UTF-8 sequence replaced by `replacement`;
// nothing when the text is well-formed.
std::optional<std::string> replace_ill_formed_bytes(std::string_view text, char replacement);

std::string_view trim_white_space(std::string_view text);
// The text up to the first white space.
std::string_view first_word(std::string_view text);

}  // namespace quenlith::scan_detail
