#pragma once
// Unicode character properties and case mappings, read from tables generated from the Unicode
// character database (src/ucd/tables.cpp), and UTF-8 decoding that replaces ill-formed input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessoran::ucd {

// General categories; Cn (unassigned) is also the answer beyond U+10FFFF.
// clang-format off
enum class Category : std::uint8_t {
  Cn, Lu, Ll, Lt, Lm, Lo, Mn, Me, Mc, Nd, Nl, No, Zs, Zl, Zp,
  Cc, Cf, Co, Cs, Pd, Ps, Pe, Pc, Po, Sm, Sc, Sk, So, Pi, Pf
};
// clang-format on

Category category(char32_t c);
bool is_letter(char32_t c);  // categories L*
bool is_mark(char32_t c);    // categories M*
bool is_alphabetic(char32_t c);
bool is_white_space(char32_t c);

// One-to-one mappings; a character without one maps to itself.
char32_t simple_upper(char32_t c);
char32_t simple_lower(char32_t c);

// Full mappings of UTF-8 text, appended to `out`, as in no particular language: a character may
// map to several (ß to SS, İ to i and a combining dot), and a capital sigma ending a word maps
// to the final form ς. Each ill-formed sequence reads as one U+FFFD.
void append_full_upper(std::string& out, std::string_view text);
void append_full_lower(std::string& out, std::string_view text);
std::string full_upper(std::string_view text);
std::string full_lower(std::string_view text);

// The UTF-8 form of a Unicode scalar value.
void append_utf8(std::string& out, char32_t c);

// Inclusive ranges of characters, in ascending order.
struct Range {
  char32_t first;
  char32_t last;
};
// The characters of the given categories (a bit per Category value), or with a property.
std::vector<Range> category_ranges(std::uint32_t categories);
std::vector<Range> alphabetic_ranges();
std::vector<Range> white_space_ranges();
// The characters of either list.
std::vector<Range> unite(const std::vector<Range>& a, const std::vector<Range>& b);

constexpr std::uint32_t category_bit(Category c) { return 1u << static_cast<unsigned>(c); }

// A character decoded from UTF-8 and the bytes it took. An ill-formed sequence reads as one
// U+FFFD, as long as its longest prefix that could start a well-formed one, or one byte.
struct Decoded {
  char32_t c;
  std::size_t length;
};
inline constexpr char32_t kReplacement = 0xFFFD;
// The character starting at `offset` (below text.size()).
Decoded decode_at(std::string_view text, std::size_t offset);
// The character ending just before `offset` (above 0), found as decode_at would find it.
Decoded decode_before(std::string_view text, std::size_t offset);

}  // namespace tessoran::ucd
