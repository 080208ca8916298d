#pragma once
// UTF-8 checks and decoding.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace quenlith {

// Offset of the first byte that does not start a well-formed UTF-8 sequence; nothing when the
// whole text is well-formed.
std::optional<std::size_t> find_invalid_utf8(std::string_view text);

// The code points of `text`; ill-formed sequences decode as U+FFFD, one per offending byte.
std::vector<char32_t> decode_utf8(std::string_view text);

}  // namespace quenlith
