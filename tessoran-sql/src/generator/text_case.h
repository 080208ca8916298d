// Letter case for generated text: full Unicode mappings, with a copy-free path for the ASCII
// keywords and names that make up nearly all output.
#pragma once

#include <string>
#include <string_view>

namespace tessoran::gen {

void append_upper(std::string& out, std::string_view text);
void append_lower(std::string& out, std::string_view text);
std::string to_upper(std::string_view text);
std::string to_lower(std::string_view text);
// ASCII letters compared without regard to case; other bytes must match exactly.
bool iequals(std::string_view a, std::string_view b);
bool istarts_with(std::string_view text, std::string_view prefix);
bool iends_with(std::string_view text, std::string_view suffix);

}  // namespace tessoran::gen
