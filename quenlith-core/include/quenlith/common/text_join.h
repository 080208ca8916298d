#pragma once
// Texts joined with a separator, as result messages list names.
#include <string>
#include <string_view>
#include <vector>

namespace quenlith {

inline std::string join_texts(const std::vector<std::string>& items, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += separator;
    out += items[i];
  }
  return out;
}

}  // namespace quenlith
