/*
 * Answers questions about Unicode characters and converts UTF-8 text, by binary search over the
 * sorted tables of ucd/tables.h. Categories are stored as runs that each last until the next one
 * begins, properties as ranges, and case mappings as pairs for the characters that change. Text
 * enters through decode_at, which gives one character and the number of bytes it took, and leaves
 * through append_utf8; the full case conversions join the two with a table lookup in between. The
 * functions keep no state of their own, so correct answers rest on the order of the tables.
 */
#include "tessoran/ucd.h"

#include <algorithm>

#include "ucd/tables.h"

namespace tessoran::ucd {
namespace {

// Finds the first range that starts after `c`; only the range before it can hold `c`, which needs
// the ranges sorted and disjoint. A `c` below the first range has no such predecessor and is in
// none.
bool in_ranges(std::span<const Range> ranges, char32_t c) {
  auto it = std::upper_bound(ranges.begin(), ranges.end(), c,
                             [](char32_t value, const Range& r) { return value < r.first; });
  return it != ranges.begin() && c <= std::prev(it)->last;
}

// The tables list only characters that change, so a miss means that `c` maps to itself.
char32_t mapped(std::span<const data::Mapping> mappings, char32_t c) {
  auto it = std::lower_bound(mappings.begin(), mappings.end(), c,
                             [](const data::Mapping& m, char32_t value) { return m.from < value; });
  return it != mappings.end() && it->from == c ? it->to : c;
}

// Null when the character has no full mapping, which sends append_full to the simple table.
// Otherwise the pointer is into the table itself, so nobody frees it.
const data::FullMapping* full_mapping(std::span<const data::FullMapping> mappings, char32_t c) {
  auto it =
      std::lower_bound(mappings.begin(), mappings.end(), c,
                       [](const data::FullMapping& m, char32_t value) { return m.from < value; });
  return it != mappings.end() && it->from == c ? &*it : nullptr;
}

std::vector<char32_t> decode_all(std::string_view text) {
  std::vector<char32_t> chars;
  // Each character takes at least one byte, so the byte count is enough room for all of them.
  chars.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Decoded d = decode_at(text, i);
    chars.push_back(d.c);
    i += d.length;
  }
  return chars;
}

void append_full(std::string& out, char32_t c, std::span<const data::FullMapping> full,
                 std::span<const data::Mapping> simple) {
  if (const data::FullMapping* m = full_mapping(full, c)) {
    for (char32_t to : m->to) {
      // Zeros only pad mappings shorter than three characters; writing them would put NUL bytes in
      // the text.
      if (to != 0) append_utf8(out, to);
    }
    return;
  }
  append_utf8(out, mapped(simple, c));
}

bool is_cased(char32_t c) { return in_ranges(data::kCased, c); }
bool is_case_ignorable(char32_t c) { return in_ranges(data::kCaseIgnorable, c); }

// Whether a cased letter comes first when stepping from `at` by `step` over case-ignorable
// characters (a character both cased and case-ignorable counts as case-ignorable).
bool cased_letter_next(const std::vector<char32_t>& chars, std::size_t at, int step) {
  // Stepping back from index 0 wraps around to the largest size_t, which fails `i < chars.size()`,
  // so one condition ends the loop in both directions.
  for (std::size_t i = at + step; i < chars.size(); i += step) {
    if (is_case_ignorable(chars[i])) continue;
    return is_cased(chars[i]);
  }
  return false;
}

}  // namespace

// The lead byte carries the high bits and each trail byte six more. U+00E9 gives 0xC0 | 3 = 0xC3,
// then 0x80 | 0x29 = 0xA9.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

Category category(char32_t c) {
  const std::span<const std::uint32_t> runs = data::kCategoryRuns;
  // Without this, a value past the last character would get the category of the last run, or lose
  // its high bits in the shift below.
  if (c > 0x10FFFF) return Category::Cn;
  // The low five bits are all set so that the key is not below a run starting at `c` itself,
  // whatever its category. For U+0041 the key is 0x83F and such a run lies in 0x820 to 0x83F, so
  // upper_bound passes it and the run before the result is the one that holds `c`. The first run
  // has to start at 0, or std::prev would step before the table.
  const std::uint32_t key = (static_cast<std::uint32_t>(c) << 5) | 0x1F;
  auto it = std::upper_bound(runs.begin(), runs.end(), key);
  return static_cast<Category>(*std::prev(it) & 0x1F);
}

bool is_letter(char32_t c) {
  constexpr std::uint32_t kLetters = category_bit(Category::Lu) | category_bit(Category::Ll) |
                                     category_bit(Category::Lt) | category_bit(Category::Lm) |
                                     category_bit(Category::Lo);
  return (category_bit(category(c)) & kLetters) != 0;
}

bool is_mark(char32_t c) {
  constexpr std::uint32_t kMarks =
      category_bit(Category::Mn) | category_bit(Category::Mc) | category_bit(Category::Me);
  return (category_bit(category(c)) & kMarks) != 0;
}

bool is_alphabetic(char32_t c) { return in_ranges(data::kAlphabetic, c); }
bool is_white_space(char32_t c) { return in_ranges(data::kWhiteSpace, c); }

char32_t simple_upper(char32_t c) { return mapped(data::kUpper, c); }
char32_t simple_lower(char32_t c) { return mapped(data::kLower, c); }

// Upper-casing needs no neighbours, so each character is decoded, mapped and written in turn.
// Ill-formed bytes come out as kReplacement.
void append_full_upper(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const Decoded d = decode_at(text, i);
    append_full(out, d.c, data::kUpperFull, data::kUpper);
    i += d.length;
  }
}

// Decodes the whole text first because a capital sigma depends on the letters on both sides of it.
// In "ΟΔΟΣ" the last letter becomes U+03C2; a "Σ" on its own has no cased letter before it and
// takes the table's mapping.
void append_full_lower(std::string& out, std::string_view text) {
  const std::vector<char32_t> chars = decode_all(text);
  for (std::size_t i = 0; i < chars.size(); ++i) {
    // The final form: after a cased letter and not before one, case-ignorable ones skipped.
    if (chars[i] == U'\u03A3' && cased_letter_next(chars, i, -1) &&
        !cased_letter_next(chars, i, 1)) {
      append_utf8(out, U'\u03C2');
      continue;
    }
    append_full(out, chars[i], data::kLowerFull, data::kLower);
  }
}

std::string full_upper(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_full_upper(out, text);
  return out;
}

std::string full_lower(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_full_lower(out, text);
  return out;
}

// `categories` has bit n set for the category of value n, as is_letter and is_mark build their
// masks.
std::vector<Range> category_ranges(std::uint32_t categories) {
  std::vector<Range> out;
  const std::span<const std::uint32_t> runs = data::kCategoryRuns;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if ((categories & (1u << (runs[i] & 0x1F))) == 0) continue;
    const char32_t first = runs[i] >> 5;
    // A run stores only its start, so it ends just before the next one, and the last run reaches
    // U+10FFFF.
    const char32_t last = i + 1 < runs.size() ? (runs[i + 1] >> 5) - 1 : 0x10FFFF;
    // Neighbouring runs of two wanted categories become one range: runs starting at 10 and 20,
    // with an unwanted one at 30, give 10 to 29.
    if (!out.empty() && out.back().last + 1 == first) {
      out.back().last = last;
    } else {
      out.push_back({first, last});
    }
  }
  return out;
}

std::vector<Range> alphabetic_ranges() {
  return {data::kAlphabetic.begin(), data::kAlphabetic.end()};
}

std::vector<Range> white_space_ranges() {
  return {data::kWhiteSpace.begin(), data::kWhiteSpace.end()};
}

// Once sorted by start, a range can only overlap or touch the last one written. Touching ranges
// join too: 1-3 and 4-6 give 1-6. The max keeps the longer end when one range lies inside another,
// as 2-3 in 1-9.
std::vector<Range> unite(const std::vector<Range>& a, const std::vector<Range>& b) {
  std::vector<Range> all(a);
  all.insert(all.end(), b.begin(), b.end());
  std::sort(all.begin(), all.end(),
            [](const Range& x, const Range& y) { return x.first < y.first; });
  std::vector<Range> out;
  for (const Range& r : all) {
    if (!out.empty() && r.first <= out.back().last + 1) {
      out.back().last = std::max(out.back().last, r.last);
    } else {
      out.push_back(r);
    }
  }
  return out;
}

// `offset` must be below text.size(), as the lead byte is read unchecked. The length returned is
// at least 1, which lets loops that advance by it end.
Decoded decode_at(std::string_view text, std::size_t offset) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data()) + offset;
  const std::size_t size = text.size() - offset;
  const unsigned char lead = bytes[0];
  if (lead < 0x80) return {lead, 1};
  std::size_t trails = 0;
  char32_t c = 0;
  // The range of the first trail byte, narrower after some leads: overlong forms, surrogates
  // and characters beyond U+10FFFF are ill-formed from their second byte on.
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    trails = 1, c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trails = 2, c = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trails = 3, c = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    // Trail bytes without a lead, 0xC0, 0xC1 and leads above 0xF4 are each replaced alone.
    return {kReplacement, 1};
  }
  for (std::size_t k = 1; k <= trails; ++k) {
    // The length covers only the bytes accepted so far, so the offending byte is decoded afresh.
    // In E2 82 41 the third byte fails at k = 2: the first two give one kReplacement and 41 is
    // then read as "A".
    if (k >= size || bytes[k] < low || bytes[k] > high) return {kReplacement, k};
    c = (c << 6) | (bytes[k] & 0x3F);
    // Only the first trail byte has a narrowed range; later ones take the full one.
    low = 0x80, high = 0xBF;
  }
  return {c, trails + 1};
}

// `offset` must be at least 1, since the fallback reads the byte just before it.
Decoded decode_before(std::string_view text, std::size_t offset) {
  // A character is at most four bytes long: look back for the lead byte whose sequence ends at
  // `offset`; a byte that belongs to none stands alone.
  const std::string_view head = text.substr(0, offset);
  for (std::size_t back = 1; back <= 4 && back <= offset; ++back) {
    const auto byte = static_cast<unsigned char>(head[offset - back]);
    const bool trail = (byte & 0xC0) == 0x80;
    if (trail && back < 4) continue;
    if (trail) break;
    const Decoded d = decode_at(head, offset - back);
    // The sequence has to end exactly at `offset`. For "a" followed by a stray 0x80, the "a" is
    // found at back = 2 but has length 1, so 0x80 is decoded alone. A cut-off E2 82 does match, as
    // one kReplacement of length 2, just as decoding forwards gives.
    if (d.length == back) return d;
    break;
  }
  return decode_at(head, offset - 1);
}

}  // namespace tessoran::ucd
