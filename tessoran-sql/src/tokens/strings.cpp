// Scanners of quoted text: strings, triple-quoted and dollar-quoted strings, quoted
// identifiers and the one-letter prefixed literals (R, B, E, N, X and U&).
#include <algorithm>

#include "scanner.h"

namespace tessoran {

DollarStringParts split_dollar_string(std::string_view text) {
  const size_t nul = text.find('\0');
  if (nul == std::string_view::npos) return {std::nullopt, std::string(text)};
  return {std::string(text.substr(0, nul)), std::string(text.substr(nul + 1))};
}

namespace tokens {
namespace {

constexpr char32_t kQuote = U'\'';
constexpr char32_t kDoubleQuote = U'"';
constexpr char32_t kBackslash = U'\\';

// What a backslash followed by `c` stands for inside a quoted string, or nothing when the
// pair has no meaning of its own.
std::optional<char32_t> escaped_char(char32_t c) {
  switch (c) {
    case U'"': return U'"';
    case U'%': return U'%';
    case U'\'': return U'\'';
    case U'0': return U'\0';
    case U'Z': return 0x1A;
    case U'\\': return U'\\';
    case U'_': return U'_';
    case U'a': return 0x07;
    case U'b': return 0x08;
    case U'f': return 0x0C;
    case U'n': return U'\n';
    case U'r': return U'\r';
    case U't': return U'\t';
    case U'v': return 0x0B;
    default: return std::nullopt;
  }
}

bool is_dollar_tag_char(char32_t c) {
  return c == kEnd ? false : c >= 128 || unicode::is_ascii_alnum(c) || c == U'_';
}

}  // namespace

Status Scanner::scan_double_quote(bool& handled) {
  handled = true;
  if (triple_double_quotes_ && peek(1) == kDoubleQuote && peek(2) == kDoubleQuote) {
    return scan_triple_quoted(kDoubleQuote);
  }
  if (double_quote_is_string_) {
    if (auto close = config_.identifiers.find(kDoubleQuote)) return scan_quoted_identifier(*close);
    return scan_quoted_string(kDoubleQuote);
  }
  handled = false;
  return {};
}

Status Scanner::scan_single_quote() {
  if (triple_single_quotes_ && peek(1) == kQuote && peek(2) == kQuote) {
    return scan_triple_quoted(kQuote);
  }
  return scan_quoted_string(kQuote);
}

Status Scanner::scan_quoted_string(char32_t quote) {
  const char* unterminated =
      quote == kQuote ? "Unterminated string" : "Unterminated double-quoted string";
  advance();
  std::string body;
  size_t run = current_;  // start of the characters not yet copied into body
  while (true) {
    if (at_end()) return fail(unterminated);
    const char32_t c = chars_[current_];
    if (c == quote) {
      append_chars(body, run, current_);
      if (peek(1) == quote) {
        unicode::append_utf8(body, quote);
        advance(2);
        run = current_;
        continue;
      }
      advance();
      break;
    }
    if (c == kBackslash && backslash_escapes_) {
      append_chars(body, run, current_);
      advance();
      if (at_end()) return fail(unterminated);
      const char32_t x = chars_[current_];
      advance();
      if (auto replacement = escaped_char(x)) {
        unicode::append_utf8(body, *replacement);
      } else {
        if (!has_escape_sequence_chars_) body.push_back('\\');
        unicode::append_utf8(body, x);
      }
      run = current_;
      continue;
    }
    advance();
  }
  add_token(TokenType::String, std::move(body));
  return {};
}

Status Scanner::scan_triple_quoted(char32_t quote) {
  advance(3);
  const size_t body_start = current_;
  while (!at_end()) {
    if (chars_[current_] == quote && peek(1) == quote && peek(2) == quote) {
      const size_t body_end = current_;
      advance(3);
      add_token(quote == kQuote ? TokenType::TripleSingleQuotedString
                                : TokenType::TripleDoubleQuotedString,
                chars_to_string(body_start, body_end));
      return {};
    }
    advance();
  }
  return fail("Unterminated triple-quoted string");
}

Status Scanner::scan_quoted_identifier(char32_t close) {
  advance();
  const size_t name_start = current_;
  while (!at_end()) {
    if (chars_[current_] == close) {
      const size_t name_end = current_;
      advance();
      add_token(TokenType::QuotedIdentifier, chars_to_string(name_start, name_end));
      return {};
    }
    advance();
  }
  return fail("Unterminated identifier");
}

void Scanner::scan_dollar_string() {
  advance(2);
  const size_t body_start = current_;
  while (!at_end() && !(chars_[current_] == U'$' && peek(1) == U'$')) advance();
  const size_t body_end = current_;
  if (!at_end()) advance(2);
  add_token(TokenType::DollarString, chars_to_string(body_start, body_end));
}

bool Scanner::try_tagged_dollar_string() {
  size_t tag_end = current_ + 1;
  while (tag_end < size_ && is_dollar_tag_char(chars_[tag_end])) ++tag_end;
  if (tag_end >= size_ || chars_[tag_end] != U'$') return false;
  const std::u32string tag(chars_.begin() + current_ + 1, chars_.begin() + tag_end);

  // Every "$tag$" in the text, found in one pass, so that a text full of unclosed delimiters
  // is still read in near-linear time.
  if (!dollar_delimiters_built_) {
    dollar_delimiters_built_ = true;
    for (size_t i = 0; i < size_; ++i) {
      if (chars_[i] != U'$') continue;
      size_t end = i + 1;
      while (end < size_ && is_dollar_tag_char(chars_[end])) ++end;
      if (end > i + 1 && end < size_ && chars_[end] == U'$') {
        dollar_delimiters_[std::u32string(chars_.begin() + i + 1, chars_.begin() + end)]
            .push_back(i);
      }
    }
  }
  const size_t opening_end = tag_end + 1;
  const auto found = dollar_delimiters_.find(tag);
  if (found == dollar_delimiters_.end()) return false;
  const auto& positions = found->second;
  const auto closing = std::lower_bound(positions.begin(), positions.end(), opening_end);
  if (closing == positions.end()) return false;

  const size_t body_end = *closing;
  advance(body_end + tag.size() + 2 - current_);
  std::string text = chars_to_string(start_ + 1, tag_end);
  text.push_back('\0');
  append_chars(text, opening_end, body_end);
  add_token(TokenType::DollarString, std::move(text));
  return true;
}

Status Scanner::try_prefixed_literal(char32_t letter, bool& handled) {
  handled = true;
  const char32_t q = peek();
  const bool opens_string = q == kQuote || (q == kDoubleQuote && double_quote_is_string_);
  std::string body;
  if (letter == U'R' && (q == kQuote || q == kDoubleQuote)) return scan_raw_string(q);
  if (letter == U'B' && opens_string) {
    advance();
    if (q == kDoubleQuote) {
      if (auto status = scan_double_quoted_body(body); !status) return status;
      add_token(TokenType::ByteString, std::move(body));
    } else {
      if (auto status = scan_single_quoted_body(backslash_escapes_, body); !status) return status;
      add_token(config_.b_strings_are_bytes ? TokenType::ByteString : TokenType::BitString,
                std::move(body));
    }
    return {};
  }
  if (letter == U'E' && q == kQuote) {
    advance();
    if (auto status = scan_single_quoted_body(true, body); !status) return status;
    body.insert(0, chars_[start_] == U'e' ? "e:" : "E:");
    add_token(TokenType::EscapeString, std::move(body));
    return {};
  }
  if ((letter == U'N' || letter == U'X') && opens_string) {
    advance();
    auto status = q == kDoubleQuote ? scan_double_quoted_body(body)
                                    : scan_single_quoted_body(backslash_escapes_, body);
    if (!status) return status;
    add_token(letter == U'N' ? TokenType::NationalString : TokenType::HexString, std::move(body));
    return {};
  }
  if (letter == U'U' && q == U'&' && peek(1) == kQuote) {
    advance(2);
    if (auto status = scan_single_quoted_body(backslash_escapes_, body); !status) return status;
    add_token(TokenType::UnicodeString, std::move(body));
    return {};
  }
  handled = false;
  return {};
}

Status Scanner::scan_single_quoted_body(bool escapes, std::string& body) {
  size_t run = current_;
  while (!at_end()) {
    const char32_t c = chars_[current_];
    if (c == kQuote) {
      append_chars(body, run, current_);
      if (peek(1) == kQuote) {
        body.push_back('\'');
        advance(2);
        run = current_;
        continue;
      }
      advance();
      return {};
    }
    // The escaped character is kept as written and never ends the body.
    advance();
    if (c == kBackslash && escapes && !at_end()) advance();
  }
  return fail("Unterminated string");
}

Status Scanner::scan_double_quoted_body(std::string& body) {
  constexpr const char* kUnterminated = "Unterminated double-quoted string";
  size_t run = current_;
  while (!at_end()) {
    const char32_t c = chars_[current_];
    if (c == kDoubleQuote) {
      append_chars(body, run, current_);
      if (peek(1) == kDoubleQuote) {
        body.push_back('"');
        advance(2);
        run = current_;
        continue;
      }
      advance();
      return {};
    }
    if (c == kBackslash && backslash_escapes_) {
      append_chars(body, run, current_);
      advance();
      if (at_end()) return fail(kUnterminated);
      const char32_t x = chars_[current_];
      advance();
      if (x == U'x') {
        char32_t code = 0;
        size_t digits = 0;
        while (digits < 2 && unicode::is_hex_digit(peek())) {
          const char32_t h = peek();
          code = code * 16 + (unicode::is_ascii_digit(h) ? h - U'0' : (h | 0x20) - U'a' + 10);
          advance();
          ++digits;
        }
        if (digits > 0) {
          unicode::append_utf8(body, code);
        } else {
          body += "\\x";
        }
      } else if (x == U'"' || x == U'\'' || x == U'0' || x == U'\\' || x == U'n' || x == U'r' ||
                 x == U't') {
        unicode::append_utf8(body, *escaped_char(x));
      } else {
        body.push_back('\\');
        unicode::append_utf8(body, x);
      }
      run = current_;
      continue;
    }
    advance();
  }
  return fail(kUnterminated);
}

Status Scanner::scan_raw_string(char32_t quote) {
  advance();
  if (peek() == quote && peek(1) == quote) {
    constexpr const char* kUnterminated = "Unterminated raw triple-quoted string";
    advance(2);
    if (at_end()) return fail(kUnterminated);
    const size_t body_start = current_;
    while (!at_end()) {
      if (chars_[current_] == quote && peek(1) == quote && peek(2) == quote) {
        const size_t body_end = current_;
        advance(3);
        add_token(TokenType::RawString, chars_to_string(body_start, body_end));
        return {};
      }
      advance();
    }
    return fail(kUnterminated);
  }
  std::string body;
  size_t run = current_;
  while (!at_end()) {
    const char32_t c = chars_[current_];
    const bool escaped_quote =
        c == kBackslash && config_.raw_string_escapes_quote && peek(1) == quote;
    if ((c == quote && peek(1) == quote) || escaped_quote) {
      append_chars(body, run, current_);
      unicode::append_utf8(body, quote);
      advance(2);
      run = current_;
    } else if (c == quote) {
      append_chars(body, run, current_);
      advance();
      add_token(TokenType::RawString, std::move(body));
      return {};
    } else {
      advance();
    }
  }
  return fail("Unterminated raw string");
}

}  // namespace tokens
}  // namespace tessoran
