/*
 * Changes the case of a whole string. Both functions handle pure ASCII byte by byte and pass text
 * holding a byte of 0x80 or more to the `tessoran::ucd` functions.
 */
#include "quenlith/common/unicode_case.h"

#include <algorithm>

#include "tessoran/ucd.h"

namespace quenlith {
namespace {

bool is_ascii(std::string_view text) {
  // The cast matters where char is signed: byte 0xC3 would be negative and pass the test.
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::string unicode_lower(std::string_view text) {
  if (is_ascii(text)) {
    std::string out(text);
    for (char& c : out) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
  }
  return tessoran::ucd::full_lower(text);
}

std::string unicode_upper(std::string_view text) {
  if (is_ascii(text)) {
    std::string out(text);
    for (char& c : out) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
  }
  return tessoran::ucd::full_upper(text);
}

}  // namespace quenlith
