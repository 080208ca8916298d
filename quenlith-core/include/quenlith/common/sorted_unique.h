#pragma once
// Name lists in results: ascending by the bytes of their UTF-8 text, each name once.
#include <algorithm>
#include <string>
#include <vector>

namespace quenlith {

inline void sort_unique(std::vector<std::string>& names) {
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
}

}  // namespace quenlith
