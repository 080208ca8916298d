/*
 * Turns character offsets into views of the SQL text: the first slice checks the text and repairs
 * it if needed, then a remembered character and byte position is walked forward or back to the
 * offset asked for.
 */
#include "parser/source_text.h"

#include <algorithm>

#include "tokens/unicode.h"

namespace tessoran {

std::string_view SourceText::slice(std::uint32_t from, std::uint32_t to) {
  if (!checked_) {
    checked_ = true;
    ascii_ = unicode::is_ascii(sql_);
    if (!ascii_ && !unicode::is_valid_utf8(sql_)) {
      repaired_text_ = unicode::repaired_utf8(sql_);
      repaired_ = true;
    }
  }
  const std::size_t begin = byte_offset(from);
  // A `to` before `from` gives an empty view.
  const std::size_t end = std::max(begin, byte_offset(to));
  return text().substr(begin, end - begin);
}

// In "aéb", offset 2 is byte 3, as é takes two bytes.
std::size_t SourceText::byte_offset(std::uint32_t chars) {
  const std::string_view text = this->text();
  if (ascii_) return std::min<std::size_t>(chars, text.size());
  // A character begins at each byte that is not a UTF-8 continuation byte.
  auto begins_char = [&](std::size_t i) {
    return (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
  };
  while (chars_ < chars && bytes_ < text.size()) {
    ++bytes_;
    while (bytes_ < text.size() && !begins_char(bytes_)) ++bytes_;
    ++chars_;
  }
  while (chars_ > chars) {
    --bytes_;
    while (bytes_ > 0 && !begins_char(bytes_)) --bytes_;
    --chars_;
  }
  return bytes_;
}

}  // namespace tessoran
