// SQL text rebuilt from tokens: for error contexts and for statements kept as raw text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tessoran/token.h"

namespace tessoran {

// The tokens [start, end) with their source layout: line breaks and indentation between lines,
// one blank between tokens that did not touch, strings re-quoted.
std::string join_token_texts_with_layout(const TokenList& tokens, std::size_t start,
                                         std::size_t end);

// `text` in single quotes, quotes inside doubled.
void append_quoted_string(std::string& out, std::string_view text);
// A quoted name in the form texts kept from tokens hold: double quotes, doubled inside. The writer
// reads it back in that form and writes it in the target's quoting.
void append_kept_quoted_name(std::string& out, std::string_view name);

class Parser;

// ASCII letters, digits and underscores only, not led by a digit: a name that reads back
// without quotes.
bool plain_word(std::string_view text);

// A quoted name as it stands in the source, its quotes included; in double quotes (doubled
// inside) when the parser has no source.
std::string quoted_name_as_written(const Parser& p, const Token& t);

// (text, kind) pairs joined with the spacing of command text: no blanks around dots, brackets,
// parentheses and path separators, and NAME=value options kept tight.
std::string join_token_texts(const std::vector<std::pair<std::string, TokenType>>& pairs);

}  // namespace tessoran
