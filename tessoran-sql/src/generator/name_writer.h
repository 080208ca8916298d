// How a name is written in one dialect: the one test of whether it may stand bare and the one
// writer of its quoted form, shared by the generator and the public name writer.
#pragma once

#include <string>
#include <string_view>

#include "tessoran/error.h"
#include "tessoran/generator_config.h"

namespace tessoran::gen {

// Whether the dialect's reader takes `name` written bare back as the same single name, not as a
// number or several tokens.
bool reads_back_as_name(const GeneratorConfig& config, std::string_view name);

// Whether `name` may be written bare under `config`: it reads back as itself and is no reserved
// word there.
bool is_plain_name(const GeneratorConfig& config, std::string_view name);

// Not empty, and ASCII letters, digits and "_" only: a word no reader splits or ends early.
bool is_word(std::string_view text);

// "0x" followed by at least one character that is not a hexadecimal digit: MySQL's reader takes
// it for something other than a name.
bool is_mysql_non_hex_prefix(std::string_view name);

// Appends `name` between `start` and `end`, each `end` inside doubled; the unsupported error
// where the dialect's reader could not take the quoted form back.
Result<void> append_quoted_name(std::string& out, const GeneratorConfig& config,
                                std::string_view name, char32_t start, char32_t end);

}  // namespace tessoran::gen
