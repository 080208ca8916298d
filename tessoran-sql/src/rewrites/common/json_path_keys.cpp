/*
 * Reads a JSON path in one pass from left to right, turning each step into a string or number
 * argument: $.a[0] with a first index of 1 gives 'a' and 1. The position is shared with the
 * quoted-key helper, which moves it past the closing quote. A step that cannot be read makes the
 * whole result null, not a shorter list.
 */
#include "rewrites/common/json_path_keys.h"

#include <cctype>
#include <string>

#include "rewrites/common/shared_rewrites.h"

namespace tessoran::rewrites {

using ast::Expression;

namespace json_path_keys {

// The text of a quoted key whose quote is at `at`, with `at` moved past its closing quote; null
// when it is not closed or holds an escape.
std::optional<std::string> quoted_key(std::string_view path, std::size_t& at) {
  // The key ends at the same quote character that opened it, so "it's" is one key.
  const std::size_t end = path.find(path[at], at + 1);
  if (end == std::string_view::npos) return std::nullopt;
  std::string key(path.substr(at + 1, end - at - 1));
  if (key.find('\\') != std::string::npos) return std::nullopt;
  at = end + 1;
  return key;
}

}  // namespace json_path_keys

std::optional<std::vector<Expression>> json_path_key_arguments(std::string_view path,
                                                               long long first_index) {
  using json_path_keys::quoted_key;
  // A bare $ passes and gives an empty list, which is not null.
  if (path.empty() || path[0] != '$') return std::nullopt;
  std::vector<Expression> keys;
  std::size_t i = 1;
  auto is_quote = [&](std::size_t at) {
    return at < path.size() && (path[at] == '"' || path[at] == '\'');
  };
  while (i < path.size()) {
    const char step = path[i++];
    std::optional<std::string> key;
    if (step == '.' && is_quote(i)) {
      key = quoted_key(path, i);
    } else if (step == '.') {
      const std::size_t start = i;
      while (i < path.size() && (std::isalnum(static_cast<unsigned char>(path[i])) ||
                                 path[i] == '_' || path[i] == '$'))
        ++i;
      // For .* or .. no name is read, so key stays null and the path is refused below.
      if (i > start) key = std::string(path.substr(start, i - start));
    } else if (step == '[' && is_quote(i)) {
      key = quoted_key(path, i);
      if (i >= path.size() || path[i++] != ']') return std::nullopt;
    } else if (step == '[') {
      const std::size_t start = i;
      while (i < path.size() && std::isdigit(static_cast<unsigned char>(path[i]))) ++i;
      // At most nine digits are taken, which keeps std::stoll in range.
      if (i == start || i - start > 9 || i >= path.size() || path[i++] != ']') return std::nullopt;
      // The position is already past the bracket, hence the 1 taken off: for $[12] it is 5 and
      // start is 2, leaving two digits.
      const long long index = std::stoll(std::string(path.substr(start, i - 1 - start)));
      keys.push_back(make_number(std::to_string(index + first_index)));
      continue;
    }
    if (!key) return std::nullopt;
    keys.push_back(make_string(std::move(*key)));
  }
  return keys;
}

}  // namespace tessoran::rewrites
