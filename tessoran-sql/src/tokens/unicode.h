#pragma once
// Character-level helpers of the tokenizer: UTF-8 decoding and encoding and the character
// classes it tests. ASCII is answered inline; other characters go to the Unicode tables.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tessoran::unicode {

inline constexpr char32_t kReplacement = 0xFFFD;

// The text decoded into Unicode scalar values; each invalid UTF-8 sequence reads as one
// U+FFFD per offending byte. `valid` tells whether the input was well formed and `ascii`
// whether it held only ASCII.
struct Decoded {
  std::u32string chars;
  bool valid = true;
  bool ascii = true;
};
Decoded decode(std::string_view text);

// Offset of the first byte of `text` that is not ASCII, or its size when there is none.
size_t ascii_prefix(std::string_view text);
// Whether every byte of `text` is ASCII; for the answer alone, quicker than `ascii_prefix`.
bool is_ascii(std::string_view text);
// True when `text` is well-formed UTF-8 (what `decode` reads without a replacement).
bool is_valid_utf8(std::string_view text);
// `text` with each invalid byte replaced by U+FFFD, as `decode` reads it: the text the tokenizer
// reads, and its tokens' offsets count in, when its input is not well-formed UTF-8.
std::string repaired_utf8(std::string_view text);
// The character whose well-formed UTF-8 sequence starts at `p` (a lead byte of 0x80 or above).
inline char32_t decode_valid(const unsigned char* p) {
  if (p[0] < 0xE0) return (char32_t{p[0] & 0x1Fu} << 6) | (p[1] & 0x3Fu);
  if (p[0] < 0xF0) {
    return (char32_t{p[0] & 0x0Fu} << 12) | (char32_t{p[1] & 0x3Fu} << 6) | (p[2] & 0x3Fu);
  }
  return (char32_t{p[0] & 0x07u} << 18) | (char32_t{p[1] & 0x3Fu} << 12) |
         (char32_t{p[2] & 0x3Fu} << 6) | (p[3] & 0x3Fu);
}

void append_utf8(std::string& out, char32_t c);
size_t utf8_length(char32_t c);

// A bytes literal's text holds one character per byte, U+0000 to U+00FF, so that it stays UTF-8
// text whatever the bytes. `append_bytes_as_chars` adds bytes in that form; `bytes_of_chars`
// gives them back (a character beyond U+00FF, which no reader makes, as its UTF-8 bytes).
void append_bytes_as_chars(std::string& out, std::string_view bytes);
std::string bytes_of_chars(std::string_view text);

bool is_alphabetic_slow(char32_t c);
bool is_alphanumeric_slow(char32_t c);
bool is_whitespace_slow(char32_t c);

constexpr bool is_ascii_digit(char32_t c) { return c >= U'0' && c <= U'9'; }
constexpr bool is_ascii_alpha(char32_t c) { return (c | 0x20) >= U'a' && (c | 0x20) <= U'z'; }
constexpr bool is_ascii_alnum(char32_t c) { return is_ascii_digit(c) || is_ascii_alpha(c); }
constexpr bool is_hex_digit(char32_t c) {
  return is_ascii_digit(c) || ((c | 0x20) >= U'a' && (c | 0x20) <= U'f');
}

// Alphabetic letters (Unicode included).
inline bool is_alphabetic(char32_t c) {
  return c < 128 ? is_ascii_alpha(c) : is_alphabetic_slow(c);
}
// Letters and digits (Unicode alphabetic and numeric characters included).
inline bool is_alphanumeric(char32_t c) {
  return c < 128 ? is_ascii_alnum(c) : is_alphanumeric_slow(c);
}
// Unicode white space.
inline bool is_whitespace(char32_t c) {
  return c < 128 ? (c == U' ' || (c >= U'\t' && c <= U'\r')) : is_whitespace_slow(c);
}

constexpr char32_t ascii_upper(char32_t c) { return c >= U'a' && c <= U'z' ? c - 32 : c; }

}  // namespace tessoran::unicode
