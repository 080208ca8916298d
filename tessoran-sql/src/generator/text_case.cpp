#include "generator/text_case.h"

#include <unicode/ustring.h>
#include <unicode/utypes.h>

#include <vector>

#include "tokens/unicode.h"

namespace tessoran::gen {
namespace {

// Maps through ICU's root locale; invalid UTF-8 is copied unchanged.
void append_mapped(std::string& out, std::string_view text, bool upper) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t wide_len = 0;
  u_strFromUTF8(nullptr, 0, &wide_len, text.data(), static_cast<int32_t>(text.size()), &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) {
    out.append(text);
    return;
  }
  std::vector<UChar> wide(static_cast<size_t>(wide_len) + 1);
  status = U_ZERO_ERROR;
  u_strFromUTF8(wide.data(), wide_len + 1, nullptr, text.data(), static_cast<int32_t>(text.size()),
                &status);
  if (U_FAILURE(status)) {
    out.append(text);
    return;
  }
  std::vector<UChar> mapped(static_cast<size_t>(wide_len) * 3 + 4);
  status = U_ZERO_ERROR;
  const int32_t mapped_len = upper
                                 ? u_strToUpper(mapped.data(), static_cast<int32_t>(mapped.size()),
                                                wide.data(), wide_len, "", &status)
                                 : u_strToLower(mapped.data(), static_cast<int32_t>(mapped.size()),
                                                wide.data(), wide_len, "", &status);
  if (U_FAILURE(status)) {
    out.append(text);
    return;
  }
  int32_t utf8_len = 0;
  status = U_ZERO_ERROR;
  u_strToUTF8(nullptr, 0, &utf8_len, mapped.data(), mapped_len, &status);
  const size_t at = out.size();
  out.resize(at + static_cast<size_t>(utf8_len));
  status = U_ZERO_ERROR;
  u_strToUTF8(out.data() + at, utf8_len, nullptr, mapped.data(), mapped_len, &status);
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
