/*
 * Converts between UTF-8 bytes and code points and answers character-class questions for
 * characters outside ASCII. Decoding and validation apply the same rules for lead bytes,
 * continuation bytes and code ranges, so a change to one must be made in the other. The repair and
 * byte-literal functions go through the decoder and then the encoder. ASCII is tested eight or
 * more bytes at a time, since a byte is ASCII exactly when its top bit is clear.
 */
#include "unicode.h"

#include <cstdint>
#include <cstring>

#include "huge_pages.h"
#include "tessoran/ucd.h"

namespace tessoran::unicode {
namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

size_t ascii_prefix(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size();
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t block;
    std::memcpy(&block, bytes + i, 8);
    // A set top bit says only that some byte of the eight is not ASCII; the byte loop below finds
    // which one. That loop also handles a tail shorter than eight.
    if (block & 0x8080808080808080ull) break;
  }
  while (i < size && bytes[i] < 0x80) ++i;
  return i;
}

bool is_ascii(std::string_view text) {
  constexpr uint64_t kHighBits = 0x8080808080808080ull;
  const char* const bytes = text.data();
  const size_t size = text.size();
  if (size < 16) {
    uint64_t seen = 0;
    if (size >= 8) {
      // Two words that overlap where the size is below 16.
      uint64_t first;
      uint64_t last;
      std::memcpy(&first, bytes, sizeof first);
      std::memcpy(&last, bytes + size - 8, sizeof last);
      seen = first | last;
    } else {
      // Fewer than eight bytes cannot fill a word, so they are merged into the low byte. Empty
      // text leaves zero and counts as ASCII.
      for (size_t i = 0; i < size; ++i) seen |= static_cast<unsigned char>(bytes[i]);
    }
    return (seen & kHighBits) == 0;
  }
  // Sixteen bytes per load, as two words the compiler keeps in one vector register: blocks of
  // four with one test, then single loads, then one last load that may overlap the others.
  using Lanes = uint64_t __attribute__((vector_size(16)));
  auto load = [bytes](size_t at) {
    Lanes lanes;
    std::memcpy(&lanes, bytes + at, sizeof lanes);
    return lanes;
  };
  auto any_high = [](Lanes lanes) { return ((lanes[0] | lanes[1]) & kHighBits) != 0; };
  // The tail is loaded first, so the loops can stop short of it. With 100 bytes this covers 84 to
  // 99, the block loop 0 to 63 and the single loads 64 to 95.
  Lanes seen = load(size - 16);
  size_t i = 0;
  for (; i + 64 <= size; i += 64) {
    seen |= load(i) | load(i + 16) | load(i + 32) | load(i + 48);
    if (any_high(seen)) return false;
  }
  for (; i + 16 <= size; i += 16) seen |= load(i);
  return !any_high(seen);
}

bool is_valid_utf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size();
  size_t i = ascii_prefix(text);
  while (i < size) {
    const unsigned char lead = bytes[i];
    if (lead < 0x80) {
      ++i;
      continue;
    }
    size_t length = 0;
    char32_t code = 0;
    char32_t minimum = 0;
    // C0 and C1 could only start overlong forms of ASCII, and F5 upwards would pass U+10FFFF, so
    // neither is accepted as a lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, code = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, code = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, code = lead & 0x07, minimum = 0x10000;
    } else {
      return false;
    }
    if (i + length > size) return false;
    for (size_t k = 1; k < length; ++k) {
      if (!is_continuation(bytes[i + k])) return false;
      code = (code << 6) | (bytes[i + k] & 0x3F);
    }
    // The lead byte alone cannot rule out every bad value: E0 80 80 gives 0, below the minimum of
    // 0x800, and ED A0 80 gives the surrogate D800.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

Decoded decode(std::string_view text) {
  Decoded out;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size();
  // At most one character per byte. The buffer is written without being zeroed first and
  // trimmed to the characters found.
  out.chars.resize_and_overwrite(size, [&](char32_t* chars, size_t) {
    tokens::advise_huge_pages(chars, size * sizeof(char32_t));
    size_t count = 0;
    size_t i = 0;
    while (i < size) {
      // Runs of ASCII convert in a tight loop.
      size_t run_end = i;
      while (run_end + 8 <= size) {
        uint64_t block;
        std::memcpy(&block, bytes + run_end, 8);
        if (block & 0x8080808080808080ull) break;
        run_end += 8;
      }
      while (run_end < size && bytes[run_end] < 0x80) ++run_end;
      for (; i < run_end; ++i) chars[count++] = bytes[i];
      // The text may end with the run, and reading a lead byte then would pass its end.
      if (i == size) break;
      const unsigned char lead = bytes[i];
      out.ascii = false;
      size_t length = 0;
      char32_t code = 0;
      char32_t minimum = 0;
      if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, minimum = 0x80;
      } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, minimum = 0x800;
      } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, minimum = 0x10000;
      }
      // This length check comes before the loop so that no continuation byte is read past the end.
      bool ok = length != 0 && i + length <= size;
      for (size_t k = 1; ok && k < length; ++k) {
        ok = is_continuation(bytes[i + k]);
        code = (code << 6) | (bytes[i + k] & 0x3F);
      }
      ok = ok && code >= minimum && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
      if (ok) {
        chars[count++] = code;
        i += length;
      } else {
        chars[count++] = kReplacement;
        out.valid = false;
        // Only one byte is skipped, so the following bytes are examined afresh: E2 82 41 reads as
        // two replacements and then A.
        ++i;
      }
    }
    return count;
  });
  return out;
}

std::string repaired_utf8(std::string_view text) {
  std::string repaired;
  repaired.reserve(text.size() + 16);
  // The loop keeps the temporary result alive because it binds directly to its member. A
  // replacement takes three bytes, so the output can outgrow the input.
  for (char32_t c : decode(text).chars) append_utf8(repaired, c);
  return repaired;
}

void append_bytes_as_chars(std::string& out, std::string_view bytes) {
  // Without the unsigned cast, a negative char such as E9 would widen to a huge code point; with
  // it, E9 is written as C3 A9.
  for (const char b : bytes) append_utf8(out, static_cast<unsigned char>(b));
}

std::string bytes_of_chars(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (const char32_t c : decode(text).chars) {
    if (c <= 0xFF) {
      bytes.push_back(static_cast<char>(c));
    } else {
      append_utf8(bytes, c);
    }
  }
  return bytes;
}

size_t utf8_length(char32_t c) {
  if (c < 0x80) return 1;
  if (c < 0x800) return 2;
  if (c < 0x10000) return 3;
  return 4;
}

// Expects a Unicode scalar value, as it makes no range check. The limits must agree with those in
// utf8_length.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

bool is_alphabetic_slow(char32_t c) { return ucd::is_alphabetic(c); }

bool is_alphanumeric_slow(char32_t c) {
  if (is_alphabetic_slow(c)) return true;
  // Numeric characters need not be alphabetic: the fraction ½ is in No and is accepted here.
  const ucd::Category category = ucd::category(c);
  return category == ucd::Category::Nd || category == ucd::Category::Nl ||
         category == ucd::Category::No;
}

bool is_whitespace_slow(char32_t c) { return ucd::is_white_space(c); }

}  // namespace tessoran::unicode
