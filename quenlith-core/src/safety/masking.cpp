#include "quenlith/safety/checks.h"
#include "safety/unicode_text.h"

namespace quenlith {

std::string preprocess_sql_for_scan(std::string_view sql) {
  std::string masked;
  masked.reserve(sql.size());
  bool in_literal = false;
  std::size_t i = 0;
  while (i < sql.size()) {
    const char c = sql[i];
    if (!in_literal) {
      // Bytes outside literals are copied one by one, so multi-byte characters survive whole.
      if (c == '\'') in_literal = true;
      masked += c == '\'' ? ' ' : c;
      ++i;
    } else if (c == '\'') {
      const bool escaped = i + 1 < sql.size() && sql[i + 1] == '\'';
      masked.append(escaped ? 2 : 1, ' ');
      i += escaped ? 2 : 1;
      in_literal = escaped;
    } else {
      std::size_t length = 0;
      scan_detail::code_point_at(sql, i, length);
      masked += ' ';
      i += length;
    }
  }
  return masked;
}

std::vector<std::string_view> split_statements(std::string_view masked) {
  std::vector<std::string_view> statements;
  std::size_t begin = 0;
  while (begin <= masked.size()) {
    std::size_t end = masked.find(';', begin);
    if (end == std::string_view::npos) end = masked.size();
    std::string_view piece = scan_detail::trim_white_space(masked.substr(begin, end - begin));
    if (!piece.empty()) statements.push_back(piece);
    begin = end + 1;
  }
  return statements;
}

}  // namespace quenlith
