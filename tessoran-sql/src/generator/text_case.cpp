#include "generator/text_case.h"

#include "tessoran/ucd.h"
#include "tokens/unicode.h"

namespace tessoran::gen {
namespace {

// Full mappings of well-formed text; ill-formed UTF-8 is copied unchanged.
void append_mapped(std::string& out, std::string_view text, bool upper) {
  if (!unicode::is_valid_utf8(text)) {
    out.append(text);
  } else if (upper) {
    ucd::append_full_upper(out, text);
  } else {
    ucd::append_full_lower(out, text);
  }
}

}  // namespace

namespace {

// The text's bytes mapped by `map`, written in place past the end of `out`.
template <class Map>
void append_mapped_ascii(std::string& out, std::string_view text, Map map) {
  const std::size_t at = out.size(), end = at + text.size();
  // The length is returned as computed here: when the buffer grows, the size handed to the
  // operation can be the new capacity rather than the size asked for.
  out.resize_and_overwrite(end, [&](char* bytes, std::size_t) {
    for (std::size_t i = 0; i < text.size(); ++i) bytes[at + i] = map(text[i]);
    return end;
  });
}

}  // namespace

void append_upper(std::string& out, std::string_view text) {
  if (!unicode::is_ascii(text)) return append_mapped(out, text, true);
  append_mapped_ascii(out, text,
                      [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
}

void append_lower(std::string& out, std::string_view text) {
  if (!unicode::is_ascii(text)) return append_mapped(out, text, false);
  append_mapped_ascii(out, text,
                      [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
}

std::string to_upper(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_upper(out, text);
  return out;
}

std::string to_lower(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_lower(out, text);
  return out;
}

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

bool istarts_with(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && iequals(text.substr(0, prefix.size()), prefix);
}

bool iends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && iequals(text.substr(text.size() - suffix.size()), suffix);
}

}  // namespace tessoran::gen
