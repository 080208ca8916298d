// The one test of whether a name stands bare and the one writer of its quoted form. A name
// written bare must read back as itself: a blank, ";", "--" or a quote left bare in it would
// end it and begin other SQL.
#include "generator/name_writer.h"

#include <algorithm>
#include <array>

#include "tessoran/dialect.h"
#include "tessoran/keywords.h"
#include "tessoran/names.h"
#include "tokens/unicode.h"

namespace tessoran {
namespace gen {
namespace {

// ASCII letters, digits, "_" and "$": after a letter or "_", every reader takes a run of these
// for one word.
constexpr std::array<bool, 256> simple_word_bytes() {
  std::array<bool, 256> set{};
  for (int c = 0; c < 128; ++c) set[c] = unicode::is_ascii_alnum(static_cast<char32_t>(c));
  set['_'] = set['$'] = true;
  return set;
}
constexpr auto kSimpleWordBytes = simple_word_bytes();

bool simple_word(std::string_view name) {
  const auto first = static_cast<unsigned char>(name[0]);
  if (!unicode::is_ascii_alpha(first) && first != '_') return false;
  for (char c : name.substr(1))
    if (!kSimpleWordBytes[static_cast<unsigned char>(c)]) return false;
  return true;
}

// Any other name (other letters, "@", "#", a leading digit) stands bare where the dialect's own
// reader takes it for exactly one word of the same text.
bool reader_takes_one_word(const GeneratorConfig& config, std::string_view name) {
  const auto tokens = Dialect::get(config.dialect.value_or(DialectType::Generic)).tokenize(name);
  if (!tokens || tokens->size() != 1) return false;
  const Token& token = (*tokens)[0];
  return (token.token_type == TokenType::Var || token.token_type == TokenType::Identifier) &&
         token.comment_entry == 0 && token.text.view() == name;
}

}  // namespace

bool is_word(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, [](char c) {
    return unicode::is_ascii_alnum(static_cast<unsigned char>(c)) || c == '_';
  });
}

bool is_mysql_non_hex_prefix(std::string_view name) {
  if (name.size() < 3 || name[0] != '0' || (name[1] != 'x' && name[1] != 'X')) return false;
  for (char c : name.substr(2))
    if (!unicode::is_hex_digit(static_cast<unsigned char>(c))) return true;
  return false;
}

bool reads_back_as_name(const GeneratorConfig& config, std::string_view name) {
  // An empty name stands for none and is written as nothing.
  if (name.empty()) return true;
  if (unicode::is_ascii_digit(static_cast<unsigned char>(name[0])) &&
      ((config.dialect && !config.digit_start_names_unquoted) ||
       (config.dialect == DialectType::MySql && is_mysql_non_hex_prefix(name))))
    return false;
  if (simple_word(name)) return true;
  return (config.hash_in_names || name.find('#') == std::string_view::npos) &&
         reader_takes_one_word(config, name);
}

bool is_plain_name(const GeneratorConfig& config, std::string_view name) {
  return reads_back_as_name(config, name) &&
         !is_reserved_word(config.dialect.value_or(DialectType::Generic), name);
}

Result<void> append_quoted_name(std::string& out, const GeneratorConfig& config,
                                std::string_view name, char32_t start, char32_t end) {
  const DialectType dialect = config.dialect.value_or(DialectType::Generic);
  // Where three double quotes open a string, no double-quoted name can begin with one.
  if (start == U'"' && name.starts_with('"') &&
      Dialect::get(dialect).tokenizer_config.quotes.contains("\"\"\""))
    return std::unexpected(SqlError::unsupported("a quoted name beginning with a double quote",
                                                 std::string(dialect_name(dialect))));
  unicode::append_utf8(out, start);
  std::string end_text;
  unicode::append_utf8(end_text, end);
  // Each closing quote inside is doubled, or, where names escape with a backslash, it and each
  // backslash get one before them.
  const bool backslashes = config.identifier_backslash_escapes;
  const auto next_escape = [&](size_t from) {
    const size_t quote = name.find(end_text, from);
    return backslashes ? std::min(quote, name.find('\\', from)) : quote;
  };
  size_t run = 0;
  for (size_t at = next_escape(0); at != std::string_view::npos; at = next_escape(run)) {
    const size_t length = name[at] == '\\' && backslashes ? 1 : end_text.size();
    out.append(name.substr(run, at - run));
    out.append(backslashes ? std::string_view("\\") : std::string_view(end_text));
    out.append(name.substr(at, length));
    run = at + length;
  }
  out.append(name.substr(run));
  out.append(end_text);
  return {};
}

}  // namespace gen

Result<std::string> write_name(std::string_view name, DialectType dialect) {
  const GeneratorConfig& config = Dialect::get(dialect).generator_config;
  if (name.empty())
    return std::unexpected(
        SqlError::unsupported("an empty name", std::string(dialect_name(dialect))));
  // A bare `@x` is a variable wherever the reader takes it for one word.
  if (!name.starts_with('@') && gen::is_plain_name(config, name)) return std::string(name);
  std::string out;
  if (auto written = gen::append_quoted_name(out, config, name, config.identifier_quote_start,
                                             config.identifier_quote_end);
      !written)
    return std::unexpected(std::move(written.error()));
  return out;
}

Result<std::string> write_qualified_name(std::span<const std::string> parts, DialectType dialect) {
  std::string out;
  for (const std::string& part : parts) {
    auto written = write_name(part, dialect);
    if (!written) return written;
    if (!out.empty()) out.push_back('.');
    out.append(*written);
  }
  return out;
}

}  // namespace tessoran
