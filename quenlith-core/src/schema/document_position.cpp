/*
 * Turns a byte offset into a readable line and column by counting the newlines before it.
 */
#include <fmt/format.h>

#include <algorithm>

#include "document.h"

namespace quenlith::schema_io {

std::string position_suffix(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  const std::string_view before = text.substr(0, offset);
  const std::size_t line = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t line_start = before.rfind('\n');
  const std::size_t column =
      line_start == std::string_view::npos ? offset : offset - line_start - 1;
  return fmt::format(" at line {} column {}", line + 1, column + 1);
}

}  // namespace quenlith::schema_io
