#pragma once
// Small text helpers over UTF-8 for the completer's plain-text analysis.
#include <string>
#include <string_view>
#include <vector>

namespace quenlith::text_scan {

// A Unicode letter or digit, or '_'.
bool is_word_char(char32_t c);
bool is_space(char32_t c);

// Upper-cased with every character keeping its byte length (one that would change length stays
// as written), so positions found in the result hold in the original.
std::string aligned_upper(std::string_view text);

// The start of the last character that ends at `end` (the previous boundary).
std::size_t previous_boundary(std::string_view text, std::size_t end);
// The largest character boundary at or below `offset`.
std::size_t floor_boundary(std::string_view text, std::size_t offset);

// The code point that ends at `end`, 0 at the start.
char32_t char_before(std::string_view text, std::size_t end);

std::string_view trim_end(std::string_view text);
std::string_view trim_start(std::string_view text);
std::string_view trim(std::string_view text);

// The trailing run of word characters.
std::string_view trailing_word_chars(std::string_view text);

// Pieces separated by runs of white space, empty ones skipped.
std::vector<std::string_view> split_whitespace(std::string_view text);

// The first whitespace-separated word after leading white space; empty when none.
std::string_view first_word(std::string_view text);

}  // namespace quenlith::text_scan
