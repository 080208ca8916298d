#include "quenlith/safety/checks.h"
#include "safety/unicode_text.h"

namespace quenlith {
namespace {

// One space per character of `text`, however many bytes each character takes.
void append_space_per_character(std::string_view text, std::string& out) {
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t length = 1;
    if (static_cast<unsigned char>(text[i]) >= 0x80) scan_detail::code_point_at(text, i, length);
    out += ' ';
    i += length;
  }
}

}  // namespace

std::string preprocess_sql_for_scan(std::string_view sql) {
  std::string masked;
  masked.reserve(sql.size());
  std::size_t i = 0;
  bool in_literal = false;
  while (i < sql.size()) {
    const std::size_t quote = sql.find('\'', i);
    const std::size_t run_end = quote == std::string_view::npos ? sql.size() : quote;
    if (in_literal) {
      append_space_per_character(sql.substr(i, run_end - i), masked);
    } else {
      masked.append(sql.substr(i, run_end - i));  // copied byte for byte
    }
    if (quote == std::string_view::npos) break;
    // A doubled quote inside a literal is an escaped quote and keeps the literal open.
    const bool escaped = in_literal && quote + 1 < sql.size() && sql[quote + 1] == '\'';
    masked.append(escaped ? 2 : 1, ' ');
    i = quote + (escaped ? 2 : 1);
    in_literal = escaped || !in_literal;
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
