// The JSON key rule for kind and type names, usable at compile time:
// "ILike" -> "i_like", "Nvl2" -> "nvl2", "SHA1Digest" -> "s_h_a1_digest".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tessoran::ast {

constexpr bool is_ascii_upper(char c) { return c >= 'A' && c <= 'Z'; }

constexpr std::size_t json_key_length(std::string_view name) {
  std::size_t n = name.size();
  for (std::size_t i = 1; i < name.size(); ++i) n += is_ascii_upper(name[i]) ? 1 : 0;
  return n;
}

// Writes the key of `name` into `out` from `at`; returns the position after it.
template <class Out>
constexpr std::size_t write_json_key(std::string_view name, Out& out, std::size_t at) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (is_ascii_upper(c)) {
      if (i != 0) out[at++] = '_';
      out[at++] = static_cast<char>(c - 'A' + 'a');
    } else {
      out[at++] = c;
    }
  }
  return at;
}

inline std::string json_key(std::string_view name) {
  std::string out(json_key_length(name), '\0');
  write_json_key(name, out, 0);
  return out;
}

}  // namespace tessoran::ast
