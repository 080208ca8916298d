/*
 * Scans UTF-8 text by character for the completer, forwards and backwards. Apart from
 * aligned_upper, the functions that return text give views into their input, which must outlive
 * them. Backward scans step over continuation bytes to a character's start and then decode
 * forwards from there.
 */
#include "text_scan.h"

#include "tessoran/ucd.h"

namespace quenlith::text_scan {
namespace {

// Decodes the character at `i` and moves `i` past it; ill-formed bytes read as U+FFFD.
char32_t next_char(std::string_view text, std::size_t& i) {
  const tessoran::ucd::Decoded decoded = tessoran::ucd::decode_at(text, i);
  // The forward loops below rely on `length` being at least 1; with 0 they would not end.
  i += decoded.length;
  return decoded.c;
}

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

bool is_word_char(char32_t c) {
  if (c == U'_') return true;
  if (c < 0x80)
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
  using tessoran::ucd::Category;
  const Category category = tessoran::ucd::category(c);
  // Letters such as é and the digits and numerals of other scripts count as word characters too.
  return tessoran::ucd::is_alphabetic(c) || category == Category::Nd || category == Category::Nl ||
         category == Category::No;
}

bool is_space(char32_t c) {
  if (c < 0x80) return c == U' ' || (c >= U'\t' && c <= U'\r');
  return tessoran::ucd::is_white_space(c);
}

std::string aligned_upper(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t start = i;
    const char32_t c = next_char(text, i);
    // Only a character whose upper case is as long keeps the offsets aligned.
    const std::size_t length = out.size();
    tessoran::ucd::append_utf8(out, tessoran::ucd::simple_upper(c));
    if (out.size() - length != i - start) {
      out.resize(length);
      out.append(text.substr(start, i - start));
    }
  }
  return out;
}

std::size_t previous_boundary(std::string_view text, std::size_t end) {
  if (end == 0) return 0;
  // Goes back at most four bytes, the longest UTF-8 sequence, so a run of stray continuation bytes
  // is taken in pieces. The result is below any nonzero `end`, which lets the backward loops
  // finish.
  std::size_t i = end - 1;
  while (i > 0 && is_continuation(static_cast<unsigned char>(text[i])) && end - i < 4) --i;
  return i;
}

std::size_t floor_boundary(std::string_view text, std::size_t offset) {
  if (offset >= text.size()) return text.size();
  // With é as C3 A9, offset 1 lands on A9 and moves back to 0.
  std::size_t i = offset;
  while (i > 0 && offset - i < 3 && is_continuation(static_cast<unsigned char>(text[i]))) --i;
  return i;
}

char32_t char_before(std::string_view text, std::size_t end) {
  if (end == 0) return 0;
  std::size_t start = previous_boundary(text, end);
  // Cutting the text at `end` keeps the decoder from reading beyond it.
  return next_char(text.substr(0, end), start);
}

std::string_view trim_end(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0) {
    const std::size_t start = previous_boundary(text, end);
    std::size_t at = start;
    if (!is_space(next_char(text.substr(0, end), at))) break;
    end = start;
  }
  return text.substr(0, end);
}

std::string_view trim_start(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t at = i;
    if (!is_space(next_char(text, at))) break;
    i = at;
  }
  return text.substr(i);
}

std::string_view trim(std::string_view text) { return trim_start(trim_end(text)); }

std::string_view trailing_word_chars(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0) {
    const std::size_t start = previous_boundary(text, end);
    std::size_t at = start;
    if (!is_word_char(next_char(text.substr(0, end), at))) break;
    end = start;
  }
  // `WHERE o.cust` gives `cust`; a text that ends in a space or a dot gives an empty view.
  return text.substr(end);
}

std::vector<std::string_view> split_whitespace(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  // npos means that no word is open; a word that reaches the end of the text is pushed after the
  // loop.
  std::size_t word_start = std::string_view::npos;
  while (i < text.size()) {
    const std::size_t start = i;
    const bool space = is_space(next_char(text, i));
    if (space && word_start != std::string_view::npos) {
      words.push_back(text.substr(word_start, start - word_start));
      word_start = std::string_view::npos;
    } else if (!space && word_start == std::string_view::npos) {
      word_start = start;
    }
  }
  if (word_start != std::string_view::npos) words.push_back(text.substr(word_start));
  return words;
}

std::string_view first_word(std::string_view text) {
  auto words = split_whitespace(text);
  return words.empty() ? std::string_view{} : words.front();
}

}  // namespace quenlith::text_scan
