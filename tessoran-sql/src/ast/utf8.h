// UTF-8 encoding and decoding of single characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "tessoran/ucd.h"

namespace tessoran::ast {

using ucd::append_utf8;

// Decodes the character starting at byte `i`; returns its length in bytes, or
// 0 when the bytes there are not valid UTF-8 (overlong forms and surrogates
// included).
std::size_t decode_utf8(std::string_view s, std::size_t i, char32_t& c);

}  // namespace tessoran::ast
