#include "tessoran/excerpt.h"

namespace tessoran {

void bound_excerpt(std::string& text, std::size_t from, std::size_t max_bytes) {
  if (text.size() <= from || text.size() - from <= max_bytes) return;
  std::size_t end = from + max_bytes;
  // Back to the first byte of the character the bound falls in.
  while (end > from && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  text += "...";
}

std::string excerpt(std::string_view text, std::size_t max_bytes) {
  // Copies no more than the bound and the character it cuts.
  std::string out(text.substr(0, max_bytes + 4));
  bound_excerpt(out, 0, max_bytes);
  return out;
}

}  // namespace tessoran
