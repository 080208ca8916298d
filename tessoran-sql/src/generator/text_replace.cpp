/*
 * Replaces text in one pass, copying the stretch before each match and resuming after it.
 */
#include "generator/text_replace.h"

namespace tessoran::gen {

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  // An empty search text matches everywhere without advancing, so the loop would never end.
  if (from.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0;;) {
    const std::size_t hit = text.find(from, at);
    out.append(text.substr(at, hit == std::string_view::npos ? hit : hit - at));
    if (hit == std::string_view::npos) return out;
    out.append(to);
    at = hit + from.size();
  }
}

}  // namespace tessoran::gen
