#include <cstring>

#include "tessoran/token.h"

namespace tessoran {

void TokenText::copy_from(std::string_view text) {
  if (text.empty()) return;  // the empty text views a literal
  char* copy = new char[text.size()];
  std::memcpy(copy, text.data(), text.size());
  data_ = copy;
  size_ = text.size() | kOwned;
}

}  // namespace tessoran
