// Plain text replacement for the rewrites and writers that respell fragments (format codes, type
// names inside kept text).
#pragma once

#include <string>
#include <string_view>

namespace tessoran::gen {

// `text` with every occurrence of `from` replaced by `to`, left to right, without rescanning what
// was put in; an empty `from` changes nothing.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

}  // namespace tessoran::gen
