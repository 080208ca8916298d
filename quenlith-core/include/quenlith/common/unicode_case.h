#pragma once
// Full Unicode case mapping (root locale). Ill-formed UTF-8 sequences become U+FFFD.
#include <string>
#include <string_view>

namespace quenlith {

std::string unicode_lower(std::string_view text);
std::string unicode_upper(std::string_view text);

}  // namespace quenlith
