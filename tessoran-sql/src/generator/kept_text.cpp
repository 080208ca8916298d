// Statements kept as text are written as read, but for their strings and quoted names: the reader
// keeps those in one form ('text' and "name", each quote doubled inside) and they are written here
// with the target's own quoting, so that the text reads back there as the same tokens.
#include <cstdint>

#include "generator/generator.h"
#include "generator/name_writer.h"
#include "tessoran/tokenizer.h"
#include "tokens/unicode.h"

namespace tessoran {
namespace {

// Reads the kept form: no backslash escapes, no other quotes.
const TokenizerConfig& kept_text_tokenizer() {
  static const TokenizerConfig config = [] {
    TokenizerConfig kept = TokenizerConfig::default_();
    kept.quotes = {{"'", "'"}};
    kept.identifiers = {{U'"', U'"'}};
    kept.string_escapes = {U'\''};
    return kept;
  }();
  return config;
}

}  // namespace

Status Generator::write_kept_text(std::string_view text) {
  if (text.find_first_of("'\"") == std::string_view::npos) {
    write(text);
    return {};
  }
  const auto tokens = tokenize(kept_text_tokenizer(), text);
  if (!tokens || !unicode::is_valid_utf8(text)) return refuse("a statement kept as text");
  // Token places count characters: the text is walked once to find their bytes.
  std::size_t chars = 0, bytes = 0;
  const auto byte_at = [&](std::uint32_t offset) {
    while (chars < offset && bytes < text.size()) {
      ++bytes;
      while (bytes < text.size() && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80)
        ++bytes;
      ++chars;
    }
    return bytes;
  };
  std::size_t written = 0;
  for (const Token& t : *tokens) {
    const bool string = t.token_type == TokenType::String;
    if (!string && t.token_type != TokenType::QuotedIdentifier) continue;
    const std::size_t start = byte_at(t.start);
    write(text.substr(written, start - written));
    if (string)
      write_string_literal(t.text);
    else
      TESSORAN_GEN_TRY(gen::append_quoted_name(
          output, config, t.text, config.identifier_quote_start, config.identifier_quote_end));
    written = byte_at(t.end);
  }
  write(text.substr(written));
  return {};
}

}  // namespace tessoran
