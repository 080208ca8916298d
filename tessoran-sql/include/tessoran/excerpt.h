#pragma once
// Bounded quotes of input for messages: a message never grows with the text it describes.
#include <cstddef>
#include <string>
#include <string_view>

namespace tessoran {

// The most bytes of input a message quotes in one place.
inline constexpr std::size_t kExcerptBytes = 80;

// Cuts `text` after `from` + `max_bytes` bytes, at a character boundary, marking the cut with
// "...". Text within the bound is left as it is.
void bound_excerpt(std::string& text, std::size_t from = 0, std::size_t max_bytes = kExcerptBytes);

// `text` cut as bound_excerpt cuts it.
std::string excerpt(std::string_view text, std::size_t max_bytes = kExcerptBytes);

}  // namespace tessoran
