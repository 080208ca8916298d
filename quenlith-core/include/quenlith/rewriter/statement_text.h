#pragma once
// A statement printed back as SQL, and the small text edits the rewriter makes on it.
#include <string>
#include <string_view>

#include "ast/expression.h"
#include "general_parser/parse.h"

namespace quenlith {

// How the rewriter, the test generator and the migration analyser read SQL: the generic dialect,
// and parentheses nested far deeper than the planner's limit of 50 (a valid query nested 60 deep
// must not give an empty result). The parser and the writer guard their own depth by the stack;
// the bound keeps the engines' own walks short.
inline constexpr general_parser::ParseOptions kAssistParseOptions{.max_nesting = 1000};

// The node written as SQL in the generic dialect; empty when it cannot be written.
std::string print_sql(const tessoran::ast::Expression& node);

// The printed statement and its ASCII-lower-cased copy, byte-aligned with it.
struct StatementText {
  std::string sql;
  std::string lower;
};
StatementText statement_text(const tessoran::ast::Expression& statement);

std::string ascii_lower(std::string_view text);
std::string_view trim_ascii(std::string_view text);
// Removes `affix` when the text ends / starts with it; true when removed.
bool strip_suffix(std::string_view& text, std::string_view affix);
bool strip_prefix(std::string_view& text, std::string_view affix);
// The position of the ")" closing the "(" at `open`; npos when there is none.
std::size_t closing_paren(std::string_view text, std::size_t open);

}  // namespace quenlith
