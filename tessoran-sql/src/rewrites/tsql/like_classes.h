// T-SQL's LIKE patterns, whose `[a-c]` and `[^a-c]` match one character of a class, as regular
// expressions for dialects where brackets in LIKE are plain characters.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessoran::rewrites {

// The pattern as a regular expression matching the whole text (`^...$`); null for a bracket that
// is never closed or an empty class.
std::optional<std::string> like_pattern_as_regex(std::string_view pattern);

}  // namespace tessoran::rewrites
