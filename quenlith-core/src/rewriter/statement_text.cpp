/*
 * Prints a syntax tree as generic-dialect SQL with a lower-case copy whose byte offsets match it,
 * because only A to Z change, and offers helpers that narrow or search text through views, without
 * copying it.
 */
#include "quenlith/rewriter/statement_text.h"

#include "tessoran/generate.h"

namespace quenlith {

std::string print_sql(const tessoran::ast::Expression& node) {
  return tessoran::generate_sql(node, tessoran::DialectType::Generic);
}

StatementText statement_text(const tessoran::ast::Expression& statement) {
  std::string sql = print_sql(statement);
  std::string lower = ascii_lower(sql);
  return {std::move(sql), std::move(lower)};
}

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string_view trim_ascii(std::string_view text) {
  constexpr std::string_view kSpace = " \t\n\r\f\v";
  const std::size_t start = text.find_first_not_of(kSpace);
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(kSpace) - start + 1);
}

bool strip_suffix(std::string_view& text, std::string_view affix) {
  if (!text.ends_with(affix)) return false;
  text.remove_suffix(affix.size());
  return true;
}

bool strip_prefix(std::string_view& text, std::string_view affix) {
  if (!text.starts_with(affix)) return false;
  text.remove_prefix(affix.size());
  return true;
}

// Counts nesting from `open`, which should index a '(', and returns the index where the depth is
// back at zero: for "f(a(b))" and `open` 1 the depth rises to 2 and the result is 6.
std::size_t closing_paren(std::string_view text, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')' && --depth == 0) return i;
  }
  return std::string_view::npos;
}

}  // namespace quenlith
