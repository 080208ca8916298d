// Scanners of quoted text: strings, triple-quoted and dollar-quoted strings, quoted
// identifiers and the one-letter prefixed literals (R, B, E, N, X and U&). The delimiters and
// escapes they look for are ASCII, so they step through the bytes of everything else.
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

constexpr unsigned char kQuote = '\'';
constexpr unsigned char kDoubleQuote = '"';
constexpr unsigned char kBackslash = '\\';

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

// Bytes of a dollar-quote tag: ASCII letters, digits and "_", and any character outside ASCII.
bool is_dollar_tag_byte(unsigned char b) {
  return b >= 0x80 || unicode::is_ascii_alnum(b) || b == '_';
}

}  // namespace

void Scanner::add_body_token(TokenType type, std::string& body, size_t from, size_t to) {
  if (body.empty()) {
    add_token(type, source_text(from, to));
  } else {
    body.append(source_text(from, to));
    add_token(type, std::move(body));
  }
}

Status Scanner::scan_double_quote(bool& handled) {
  handled = true;
  const StringForms& forms = string_forms();
  if (forms.triple_double_quotes && byte_at(pos_ + 1) == kDoubleQuote &&
      byte_at(pos_ + 2) == kDoubleQuote) {
    return scan_triple_quoted(kDoubleQuote);
  }
  if (forms.double_quote_is_string) {
    if (auto close = config_.identifiers.find(U'"')) return scan_quoted_identifier(*close);
    return scan_quoted_string(kDoubleQuote);
  }
  handled = false;
  return {};
}

Status Scanner::scan_single_quote() {
  if (string_forms().triple_single_quotes && byte_at(pos_ + 1) == kQuote &&
      byte_at(pos_ + 2) == kQuote) {
    return scan_triple_quoted(kQuote);
  }
  return scan_quoted_string(kQuote);
}

Status Scanner::scan_quoted_string(unsigned char quote) {
  if (scan_plain_quoted(quote)) return {};
  const char* unterminated =
      quote == kQuote ? "Unterminated string" : "Unterminated double-quoted string";
  ++pos_;
  std::string body;  // what was unescaped so far; the text since `run` is still in the source
  size_t run = pos_;
  while (true) {
    if (at_end()) return fail(unterminated);
    const unsigned char c = bytes_[pos_];
    if (c == quote) {
      if (byte_at(pos_ + 1) == quote) {
        body.append(source_text(run, pos_));
        body.push_back(static_cast<char>(quote));
        pos_ += 2;
        run = pos_;
        continue;
      }
      const size_t end = pos_++;
      add_body_token(TokenType::String, body, run, end);
      return {};
    }
    if (c == kBackslash && string_forms().backslash_escapes) {
      body.append(source_text(run, pos_));
      ++pos_;
      if (at_end()) return fail(unterminated);
      const char32_t x = char_at(pos_);
      // \% and \_ keep their backslash where the dialect names its escapes: they stand for
      // themselves in a text and for a literal % or _ in a LIKE pattern.
      if (string_forms().escape_sequence_chars && (x == U'%' || x == U'_')) {
        body.push_back('\\');
        take_char(body);
      } else if (auto replacement = escaped_char(x)) {
        advance();
        unicode::append_utf8(body, *replacement);
      } else {
        if (!string_forms().escape_sequence_chars) body.push_back('\\');
        take_char(body);
      }
      run = pos_;
      continue;
    }
    step();
  }
}

Status Scanner::scan_triple_quoted(unsigned char quote) {
  pos_ += 3;
  const size_t body_start = pos_;
  while (!at_end()) {
    if (bytes_[pos_] == quote && byte_at(pos_ + 1) == quote && byte_at(pos_ + 2) == quote) {
      const size_t body_end = pos_;
      pos_ += 3;
      add_token(quote == kQuote ? TokenType::TripleSingleQuotedString
                                : TokenType::TripleDoubleQuotedString,
                source_text(body_start, body_end));
      return {};
    }
    step();
  }
  return fail("Unterminated triple-quoted string");
}

Status Scanner::scan_quoted_identifier(char32_t close) {
  advance();
  const size_t close_length = unicode::utf8_length(close);
  const auto closes_at = [&](size_t at) {
    return at < size_ && (close < 0x80 ? bytes_[at] == close : char_at(at) == close);
  };
  std::string body;  // the name up to `run` once a doubled closing quote was met
  size_t run = pos_;
  while (!at_end()) {
    // Where names escape with a backslash, `\`` and `\\` stand for the quote and the backslash.
    if (config_.identifier_backslash_escapes && bytes_[pos_] == '\\' &&
        (closes_at(pos_ + 1) || byte_at(pos_ + 1) == '\\')) {
      body.append(source_text(run, pos_));
      ++pos_;
      take_char(body);
      run = pos_;
      continue;
    }
    if (closes_at(pos_)) {
      // A doubled closing quote stands for one inside the name, as the writer writes it.
      if (closes_at(pos_ + close_length)) {
        body.append(source_text(run, pos_ + close_length));
        pos_ += 2 * close_length;
        run = pos_;
        continue;
      }
      const size_t name_end = pos_;
      advance();
      add_body_token(TokenType::QuotedIdentifier, body, run, name_end);
      return {};
    }
    advance();
  }
  return fail("Unterminated identifier");
}

void Scanner::scan_dollar_string() {
  pos_ += 2;
  const size_t body_start = pos_;
  while (!at_end() && !(bytes_[pos_] == '$' && byte_at(pos_ + 1) == '$')) step();
  const size_t body_end = pos_;
  if (!at_end()) pos_ += 2;
  const std::string_view body = source_text(body_start, body_end);
  if (body.find('\0') == std::string_view::npos) {
    add_token(TokenType::DollarString, body);
    return;
  }
  // A NUL in the body would read as the end of a tag: an empty tag before it keeps the body whole.
  std::string token_text(1, '\0');
  token_text.append(body);
  add_token(TokenType::DollarString, std::move(token_text));
}

bool Scanner::try_tagged_dollar_string() {
  size_t tag_end = pos_ + 1;
  while (tag_end < size_ && is_dollar_tag_byte(bytes_[tag_end])) ++tag_end;
  if (tag_end >= size_ || bytes_[tag_end] != '$') return false;
  const std::string tag(source_text(pos_ + 1, tag_end));

  // Every "$tag$" in the text, found in one pass, so that a text full of unclosed delimiters
  // is still read in near-linear time.
  if (!dollar_delimiters_) {
    dollar_delimiters_ = std::make_unique<DollarDelimiters>();
    for (size_t i = 0; i < size_; ++i) {
      if (bytes_[i] != '$') continue;
      size_t end = i + 1;
      while (end < size_ && is_dollar_tag_byte(bytes_[end])) ++end;
      if (end > i + 1 && end < size_ && bytes_[end] == '$') {
        (*dollar_delimiters_)[text(i + 1, end)].push_back(i);
      }
    }
  }
  const size_t opening_end = tag_end + 1;
  const auto found = dollar_delimiters_->find(tag);
  if (found == dollar_delimiters_->end()) return false;
  const auto& positions = found->second;
  const auto closing = std::lower_bound(positions.begin(), positions.end(), opening_end);
  if (closing == positions.end()) return false;

  const size_t body_end = *closing;
  advance_to(body_end + tag.size() + 2);
  std::string token_text = tag;
  token_text.push_back('\0');
  token_text.append(source_text(opening_end, body_end));
  add_token(TokenType::DollarString, std::move(token_text));
  return true;
}

Status Scanner::try_prefixed_literal(unsigned char letter, bool& handled) {
  handled = true;
  const unsigned char q = byte_at(pos_);
  const bool opens_string =
      q == kQuote || (q == kDoubleQuote && string_forms().double_quote_is_string);
  std::string body;
  if (letter == 'R' && (q == kQuote || q == kDoubleQuote)) return scan_raw_string(q);
  if (letter == 'B' && opens_string) {
    ++pos_;
    if (q == kDoubleQuote) {
      if (auto status = scan_escaped_body(kDoubleQuote, body, true); !status) return status;
      add_token(TokenType::ByteString, std::move(body));
    } else if (config_.b_strings_are_bytes) {
      // Bytes decode their escapes whichever quote they stand in, as they are written.
      if (auto status = scan_escaped_body(kQuote, body, true); !status) return status;
      add_token(TokenType::ByteString, std::move(body));
    } else {
      if (auto status = scan_single_quoted_body(string_forms().backslash_escapes, body); !status)
        return status;
      add_token(TokenType::BitString, std::move(body));
    }
    return {};
  }
  if (letter == 'E' && q == kQuote) {
    ++pos_;
    if (auto status = scan_single_quoted_body(true, body); !status) return status;
    body.insert(0, bytes_[start_] == 'e' ? "e:" : "E:");
    add_token(TokenType::EscapeString, std::move(body));
    return {};
  }
  if ((letter == 'N' || letter == 'X') && opens_string) {
    ++pos_;
    auto status = q == kDoubleQuote
                      ? scan_escaped_body(kDoubleQuote, body)
                      : scan_single_quoted_body(string_forms().backslash_escapes, body);
    if (!status) return status;
    add_token(letter == 'N' ? TokenType::NationalString : TokenType::HexString, std::move(body));
    return {};
  }
  if (letter == 'Q' && q == kQuote && config_.q_quoted_strings && pos_ + 1 < size_) {
    // q'[it's]': the character after the quote opens the body and its mirror, or itself, closes
    // it; quotes inside stand for themselves.
    const unsigned char open = byte_at(pos_ + 1);
    const unsigned char close = open == '['   ? ']'
                                : open == '{' ? '}'
                                : open == '<' ? '>'
                                : open == '(' ? ')'
                                              : open;
    const size_t from = pos_ + 2;
    size_t to = from;
    while (to + 1 < size_ && !(bytes_[to] == close && bytes_[to + 1] == kQuote)) ++to;
    if (to + 1 >= size_) return fail("Unterminated string");
    advance_to(to + 2);
    add_token(TokenType::String, source_text(from, to));
    return {};
  }
  if (letter == 'U' && q == '&' && byte_at(pos_ + 1) == kQuote) {
    pos_ += 2;
    if (auto status = scan_single_quoted_body(string_forms().backslash_escapes, body); !status)
      return status;
    add_token(TokenType::UnicodeString, std::move(body));
    return {};
  }
  handled = false;
  return {};
}

Status Scanner::scan_single_quoted_body(bool escapes, std::string& body) {
  size_t run = pos_;
  while (!at_end()) {
    const unsigned char c = bytes_[pos_];
    if (c == kQuote) {
      body.append(source_text(run, pos_));
      if (byte_at(pos_ + 1) == kQuote) {
        body.push_back('\'');
        pos_ += 2;
        run = pos_;
        continue;
      }
      ++pos_;
      return {};
    }
    // The escaped character is kept as written and never ends the body.
    advance();
    if (c == kBackslash && escapes && !at_end()) advance();
  }
  return fail("Unterminated string");
}

Status Scanner::scan_escaped_body(unsigned char quote, std::string& body, bool bytes) {
  const char* unterminated =
      quote == kQuote ? "Unterminated string" : "Unterminated double-quoted string";
  // A character written as itself: its UTF-8 bytes, each a character of a bytes body.
  const auto append_source = [&](size_t from, size_t to) {
    if (bytes) {
      unicode::append_bytes_as_chars(body, source_text(from, to));
    } else {
      body.append(source_text(from, to));
    }
  };
  size_t run = pos_;
  while (!at_end()) {
    const unsigned char c = bytes_[pos_];
    if (c == quote) {
      append_source(run, pos_);
      if (byte_at(pos_ + 1) == quote) {
        body.push_back(static_cast<char>(quote));
        pos_ += 2;
        run = pos_;
        continue;
      }
      ++pos_;
      return {};
    }
    if (c == kBackslash && string_forms().backslash_escapes) {
      append_source(run, pos_);
      ++pos_;
      if (at_end()) return fail(unterminated);
      const unsigned char x = bytes_[pos_];
      if (x == 'x') {
        ++pos_;
        char32_t code = 0;
        size_t digits = 0;
        while (digits < 2 && unicode::is_hex_digit(byte_at(pos_))) {
          const unsigned char h = bytes_[pos_];
          code = code * 16 + (unicode::is_ascii_digit(h) ? h - '0' : (h | 0x20) - 'a' + 10);
          ++pos_;
          ++digits;
        }
        if (digits > 0) {
          unicode::append_utf8(body, code);
        } else {
          body += "\\x";
        }
      } else if (x == '"' || x == '\'' || x == '0' || x == '\\' || x == 'n' || x == 'r' ||
                 x == 't') {
        ++pos_;
        unicode::append_utf8(body, *escaped_char(x));
      } else {
        body.push_back('\\');
        const size_t from = pos_;
        advance();
        append_source(from, pos_);
      }
      run = pos_;
      continue;
    }
    step();
  }
  return fail(unterminated);
}

Status Scanner::scan_raw_string(unsigned char quote) {
  ++pos_;
  if (byte_at(pos_) == quote && byte_at(pos_ + 1) == quote) {
    constexpr const char* kUnterminated = "Unterminated raw triple-quoted string";
    pos_ += 2;
    if (at_end()) return fail(kUnterminated);
    const size_t body_start = pos_;
    while (!at_end()) {
      if (bytes_[pos_] == quote && byte_at(pos_ + 1) == quote && byte_at(pos_ + 2) == quote) {
        const size_t body_end = pos_;
        pos_ += 3;
        add_token(TokenType::RawString, source_text(body_start, body_end));
        return {};
      }
      step();
    }
    return fail(kUnterminated);
  }
  std::string body;
  size_t run = pos_;
  while (!at_end()) {
    const unsigned char c = bytes_[pos_];
    const bool escaped_quote =
        c == kBackslash && config_.raw_string_escapes_quote && byte_at(pos_ + 1) == quote;
    if ((c == quote && byte_at(pos_ + 1) == quote) || escaped_quote) {
      body.append(source_text(run, pos_));
      body.push_back(static_cast<char>(quote));
      pos_ += 2;
      run = pos_;
    } else if (c == quote) {
      const size_t end = pos_++;
      add_body_token(TokenType::RawString, body, run, end);
      return {};
    } else {
      step();
    }
  }
  return fail("Unterminated raw string");
}

}  // namespace tokens
std::optional<char32_t> backslash_escape(char32_t c) { return tokens::escaped_char(c); }

}  // namespace tessoran
