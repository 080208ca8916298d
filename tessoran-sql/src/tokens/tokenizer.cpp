// The scanning loop: white space, comments, hints, numbers, words, parameters, variables and
// operators. Quoted text is scanned in strings.cpp.
#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "huge_pages.h"
#include "scanner.h"

namespace tessoran {

Result<std::vector<Token>> Tokenizer::tokenize(std::string_view sql) const {
  return tokens::Scanner(config_, sql).run();
}

namespace tokens {
namespace {

using unicode::is_alphanumeric;
using unicode::is_ascii_digit;

bool contains(const std::vector<char32_t>& list, char32_t c) {
  return std::find(list.begin(), list.end(), c) != list.end();
}

// Operators, longest first; the first that matches wins.
struct Operator {
  std::u32string_view text;
  TokenType type;
};
constexpr std::array kOperators = {
    Operator{U"!~~*", TokenType::NotILike},
    Operator{U"-|-", TokenType::Adjacent},   Operator{U"||/", TokenType::DPipeSlash},
    Operator{U"#>>", TokenType::DHashArrow}, Operator{U"->>", TokenType::DArrow},
    Operator{U"<=>", TokenType::NullsafeEq}, Operator{U"<->", TokenType::LrArrow},
    Operator{U"~~~", TokenType::Glob},       Operator{U"~~*", TokenType::ILike},
    Operator{U"!~~", TokenType::NotLike},    Operator{U"!~*", TokenType::NotIRLike},
    Operator{U"!:>", TokenType::NColonGt},   Operator{U"?::", TokenType::QDColon},
    Operator{U"::$", TokenType::DColonDollar}, Operator{U"::%", TokenType::DColonPercent},
    Operator{U"::?", TokenType::DColonQMark},
    Operator{U"<@", TokenType::LtAt},   Operator{U"@>", TokenType::AtGt},
    Operator{U"!~", TokenType::NotRLike}, Operator{U"~~", TokenType::Like},
    Operator{U"~*", TokenType::IRLike}, Operator{U"!=", TokenType::Neq},
    Operator{U"#-", TokenType::HashDash}, Operator{U"#>", TokenType::HashArrow},
    Operator{U"&&", TokenType::DAmp},   Operator{U"&<", TokenType::AmpLt},
    Operator{U"&>", TokenType::AmpGt},  Operator{U"**", TokenType::DStar},
    Operator{U"->", TokenType::Arrow},  Operator{U".:", TokenType::DotColon},
    Operator{U"::", TokenType::DColon}, Operator{U":=", TokenType::ColonEq},
    Operator{U":>", TokenType::ColonGt}, Operator{U"<<", TokenType::LtLt},
    Operator{U"<=", TokenType::Lte},    Operator{U"<>", TokenType::Neq},
    Operator{U"==", TokenType::Eq},     Operator{U"=>", TokenType::FArrow},
    Operator{U">=", TokenType::Gte},    Operator{U">>", TokenType::GtGt},
    Operator{U"?&", TokenType::QMarkAmp}, Operator{U"??", TokenType::DQMark},
    Operator{U"?|", TokenType::QMarkPipe}, Operator{U"@@", TokenType::AtAt},
    Operator{U"^=", TokenType::Neq},    Operator{U"^@", TokenType::CaretAt},
    Operator{U"|/", TokenType::PipeSlash}, Operator{U"|>", TokenType::PipeGt},
    Operator{U"||", TokenType::DPipe},
};

constexpr std::array<bool, 128> operator_starts() {
  std::array<bool, 128> starts{};
  for (const auto& op : kOperators) starts[op.text[0]] = true;
  return starts;
}
constexpr std::array<bool, 128> kOperatorStarts = operator_starts();

// ASCII characters that continue a word ("#" is decided by what follows it).
constexpr std::array<bool, 128> word_chars() {
  std::array<bool, 128> table{};
  for (char32_t c = 0; c < 128; ++c) {
    table[c] = unicode::is_ascii_alnum(c) || c == U'_' || c == U'$' || c == U'@';
  }
  return table;
}
constexpr std::array<bool, 128> kWordChars = word_chars();

// Characters whose upper-case form is plain ASCII, so that a word spelled with them can still
// be a keyword.
std::u32string_view ascii_upper_expansion(char32_t c) {
  switch (c) {
    case 0x0131: return U"I";    // dotless i
    case 0x017F: return U"S";    // long s
    case 0xFB00: return U"FF";
    case 0xFB01: return U"FI";
    case 0xFB02: return U"FL";
    case 0xFB03: return U"FFI";
    case 0xFB04: return U"FFL";
    case 0xFB05:
    case 0xFB06: return U"ST";
    default: return {};
  }
}

// The word upper-cased for keyword lookup.
std::u32string upper_word(std::u32string_view word) {
  std::u32string upper;
  upper.reserve(word.size());
  for (char32_t c : word) {
    auto expansion = ascii_upper_expansion(c);
    if (expansion.empty()) {
      upper.push_back(unicode::ascii_upper(c));
    } else {
      upper.append(expansion);
    }
  }
  return upper;
}

}  // namespace

Scanner::Scanner(const TokenizerConfig& config, std::string_view sql) : config_(config) {
  unicode::Decoded decoded = unicode::decode(sql);
  chars_ = std::move(decoded.chars);
  size_ = chars_.size();
  source_ = sql;
  if (!decoded.valid) {
    // Token texts are cut from well-formed text, so invalid bytes come out as U+FFFD.
    repaired_.reserve(sql.size() + 16);
    for (char32_t c : chars_) unicode::append_utf8(repaired_, c);
    source_ = repaired_;
  }
  if (!decoded.ascii) {
    byte_offsets_.resize(size_ + 1);
    size_t offset = 0;
    for (size_t i = 0; i < size_; ++i) {
      byte_offsets_[i] = offset;
      offset += unicode::utf8_length(chars_[i]);
    }
    byte_offsets_[size_] = offset;
  }
  backslash_escapes_ = contains(config.string_escapes, U'\\');
  has_escape_sequence_chars_ = !config.escape_sequence_chars.empty();
  double_quote_is_string_ = quote_key("\"");
  triple_double_quotes_ = quote_key("\"\"\"");
  triple_single_quotes_ = quote_key("'''");
}

std::string Scanner::chars_to_string(size_t from, size_t to) const {
  std::string out;
  append_chars(out, from, to);
  return out;
}

void Scanner::append_chars(std::string& out, size_t from, size_t to) const {
  out.append(source_text(from, to));
}

void Scanner::add_source_token(TokenType type) {
  new_token(type).text.assign(source_text(start_, current_));
}

void Scanner::add_token(TokenType type, std::string text) { new_token(type).text = std::move(text); }

Token& Scanner::new_token(TokenType type) {
  Token& token = tokens_.emplace_back();
  if (!pending_comments_.empty()) {
    token.comments = std::move(pending_comments_);
    pending_comments_.clear();
  }
  token.start = start_;
  token.end = current_;
  token.line = line_;
  token.column = column_;
  token.token_type = type;
  return token;
}

void Scanner::attach_comment(std::string text) {
  if (tokens_.empty()) {
    pending_comments_.push_back(std::move(text));
  } else {
    tokens_.back().trailing_comments.push_back(std::move(text));
  }
}

std::unexpected<SqlError> Scanner::fail(std::string message) const {
  return std::unexpected(SqlError::tokenize(std::move(message), line_, column_));
}

Result<std::vector<Token>> Scanner::run() {
  // Dense expressions average under three characters per token; reserving a little more than
  // that spares the copies of a growing list. The memory past the last token is never touched,
  // so over-estimating costs address space only; the cap bounds even that for huge inputs, which
  // grow the list as they go.
  tokens_.reserve(std::min<size_t>(size_ / 2 + 16, size_t{1} << 23));
  advise_huge_pages(tokens_.data(), tokens_.capacity() * sizeof(Token));
  while (current_ < size_) {
    const char32_t c = chars_[current_];
    if (c == U' ' || c == U'\t' || c == U'\r') {
      ++current_;
      ++column_;
    } else if (c == U'\n') {
      advance();
    } else if (c == U'-' && peek(1) == U'-') {
      scan_line_comment();
    } else if (c == U'/' && peek(1) == U'*' && peek(2) != U'+') {
      if (auto status = scan_block_comment(); !status) return std::unexpected(status.error());
    } else {
      start_ = current_;
      if (auto status = scan_token(); !status) return std::unexpected(status.error());
    }
  }
  return std::move(tokens_);
}

void Scanner::scan_line_comment() {
  advance(2);
  size_t from = current_;
  while (current_ < size_ && chars_[current_] != U'\n') advance();
  size_t to = current_;
  while (from < to && unicode::is_whitespace(chars_[from])) ++from;
  while (to > from && unicode::is_whitespace(chars_[to - 1])) --to;
  attach_comment(chars_to_string(from, to));
}

Status Scanner::scan_block_comment() {
  advance(2);
  if (at_end()) return fail("Unterminated block comment");
  const size_t body_start = current_;
  size_t depth = 1;
  while (current_ < size_) {
    const char32_t c = chars_[current_];
    if (c == U'*' && peek(1) == U'/') {
      if (depth == 1) {
        const size_t body_end = current_;
        advance(2);
        std::string text = "/*";
        append_chars(text, body_start, body_end);
        text += "*/";
        attach_comment(std::move(text));
        return {};
      }
      --depth;
      advance(2);
    } else if (c == U'/' && peek(1) == U'*' && config_.nested_comments) {
      ++depth;
      advance(2);
    } else {
      advance();
    }
  }
  return fail("Unterminated block comment");
}

Status Scanner::scan_token() {
  const char32_t c = chars_[current_];
  // Most tokens are words; a letter or "_" that no quote or one-character rule claims can only
  // begin one.
  if ((unicode::is_ascii_alpha(c) || c == U'_') && !config_.identifiers.contains(c) &&
      !config_.single_tokens.contains(c)) {
    return scan_word();
  }
  const char32_t next = peek(1);
  if (c == U'"') {
    bool handled = false;
    if (auto status = scan_double_quote(handled); !status || handled) return status;
  }
  if (c == U'\'') return scan_single_quote();
  if (auto close = config_.identifiers.find(c)) return scan_quoted_identifier(*close);
  if (is_ascii_digit(c)) {
    scan_number();
    return {};
  }
  if (c == U'.' && is_ascii_digit(next)) {
    const char32_t before = start_ == 0 ? U' ' : chars_[start_ - 1];
    const bool joined = is_alphanumeric(before) || before == U'"' || before == U')' ||
                        before == U'.' || before == U']' || before == U'_' || before == U'`';
    if (!joined) {
      scan_point_number();
      return {};
    }
  }
  if (c == U'/' && next == U'*' && peek(2) == U'+') return scan_hint();
  if (c < 128 && kOperatorStarts[c] && scan_operator()) return {};
  if ((c == U'#' || c == U'@') && (is_alphanumeric(next) || next == U'#' || next == U'_')) {
    scan_variable();
    return {};
  }
  if (c == U'$') {
    if ((next < 128 && (unicode::is_ascii_alnum(next) || next == U'_')) ||
        (next >= 128 && next != kEnd)) {
      if (try_tagged_dollar_string()) return {};
    }
    if (next == U'$') {
      scan_dollar_string();
      return {};
    }
    if (is_ascii_digit(next)) {
      advance();
      const size_t digits = current_;
      while (is_ascii_digit(peek())) advance();
      add_token(TokenType::Parameter, chars_to_string(digits, current_));
      return {};
    }
  }
  if (auto type = config_.single_tokens.find(c)) {
    advance();
    add_source_token(*type);
    return {};
  }
  return scan_word();
}

Status Scanner::scan_hint() {
  advance(3);
  const size_t body_start = current_;
  while (current_ < size_ && !(chars_[current_] == U'*' && peek(1) == U'/')) advance();
  if (at_end()) return fail("Unterminated hint comment");
  size_t from = body_start;
  size_t to = current_;
  advance(2);
  while (from < to && unicode::is_whitespace(chars_[from])) ++from;
  while (to > from && unicode::is_whitespace(chars_[to - 1])) --to;
  add_token(TokenType::Hint, chars_to_string(from, to));
  return {};
}

// Digits, with an underscore kept where a digit follows it.
void Scanner::scan_digits() {
  while (true) {
    const char32_t c = peek();
    if (is_ascii_digit(c) || (c == U'_' && is_ascii_digit(peek(1)))) {
      advance();
    } else {
      return;
    }
  }
}

void Scanner::scan_number() {
  if (config_.hex_number_literals && chars_[current_] == U'0' &&
      (peek(1) == U'x' || peek(1) == U'X')) {
    const Mark after_zero{current_ + 1, line_, column_ + 1};
    advance(2);
    const size_t digits = current_;
    while (unicode::is_hex_digit(peek())) advance();
    if (current_ > digits) {
      add_token(config_.hex_literals_are_numbers ? TokenType::HexNumber : TokenType::HexString,
                chars_to_string(digits, current_));
      return;
    }
    reset(after_zero);
  }
  scan_digits();
  if (peek() == U'.' && peek(1) != U'.') {
    advance();
    scan_digits();
  }
  if (peek() == U'e' || peek() == U'E') {
    advance();
    if (peek() == U'+' || peek() == U'-') advance();
    scan_digits();
  }
  const size_t number_end = current_;

  if (!config_.numeric_suffixes.empty() && !at_end()) {
    auto suffix_key = [&](size_t length) {
      std::string key;
      for (size_t i = 0; i < length; ++i) {
        unicode::append_utf8(key, unicode::ascii_upper(chars_[current_ + i]));
      }
      return key;
    };
    const std::string* type_name = nullptr;
    size_t length = 0;
    if (current_ + 2 <= size_) {
      if (auto it = config_.numeric_suffixes.find(suffix_key(2)); it != config_.numeric_suffixes.end()) {
        type_name = &it->second, length = 2;
      }
    }
    if (!type_name) {
      if (auto it = config_.numeric_suffixes.find(suffix_key(1)); it != config_.numeric_suffixes.end()) {
        type_name = &it->second, length = 1;
      }
    }
    if (type_name) {
      const char32_t after = peek(length);
      if (!(after != kEnd && (is_alphanumeric(after) || after == U'_'))) {
        advance(length);
        add_token(TokenType::Number,
                  fmt::format("{}::{}", chars_to_string(start_, number_end), *type_name));
        return;
      }
    }
  }

  if (config_.identifiers_can_start_with_digit &&
      (unicode::is_alphabetic(peek()) || peek() == U'_')) {
    while (!at_end() && (is_alphanumeric(peek()) || peek() == U'_')) advance();
    add_source_token(TokenType::Identifier);
    return;
  }
  add_source_token(TokenType::Number);
}

void Scanner::scan_point_number() {
  advance();
  scan_digits();
  if (peek() == U'e' || peek() == U'E') {
    advance();
    if (peek() == U'+' || peek() == U'-') advance();
    scan_digits();
  }
  add_source_token(TokenType::Number);
}

bool Scanner::scan_operator() {
  const char32_t first = chars_[current_];
  const char32_t second = peek(1);
  for (const auto& op : kOperators) {
    if (op.text[0] != first || op.text[1] != second || current_ + op.text.size() > size_) continue;
    if (std::equal(op.text.begin() + 2, op.text.end(), chars_.begin() + current_ + 2)) {
      advance(op.text.size());
      add_source_token(op.type);
      return true;
    }
  }
  return false;
}

void Scanner::scan_variable() {
  const char32_t prefix = chars_[current_];
  advance();
  if (prefix == U'#' && peek() == U'#') advance();
  while (!at_end()) {
    const char32_t c = peek();
    if (!(is_alphanumeric(c) || c == U'#' || c == U'$' || c == U'@' || c == U'_')) break;
    advance();
  }
  add_source_token(TokenType::Var);
}

Status Scanner::scan_word() {
  const char32_t c = chars_[current_];
  if (!(is_alphanumeric(c) || c == U'_')) {
    advance();
    std::string shown;
    unicode::append_utf8(shown, c);
    return fail(fmt::format("Unexpected character: '{}'", shown));
  }
  bool ascii = true;
  while (current_ < size_) {
    const char32_t ch = chars_[current_];
    bool word_char;
    if (ch < 128) {
      word_char = kWordChars[ch] || (ch == U'#' && peek(1) != U'-' && peek(1) != U'>');
    } else {
      word_char = is_alphanumeric(ch);
      ascii = false;
    }
    if (!word_char) break;
    ++current_;
    ++column_;
  }
  const std::u32string_view word(chars_.data() + start_, current_ - start_);
  std::u32string upper;
  if (!ascii) upper = upper_word(word);
  const std::u32string_view lookup = ascii ? word : std::u32string_view(upper);

  const bool is_not = lookup.size() == 3 && unicode::ascii_upper(lookup[0]) == U'N' &&
                      unicode::ascii_upper(lookup[1]) == U'O' &&
                      unicode::ascii_upper(lookup[2]) == U'T';
  if (is_not && peek() == U'=') {
    advance();
    add_source_token(TokenType::Neq);
    return {};
  }
  if (word.size() == 1 && lookup.size() == 1) {
    bool handled = false;
    if (auto status = try_prefixed_literal(unicode::ascii_upper(word[0]), handled);
        !status || handled) {
      return status;
    }
  }
  const auto keyword = config_.keywords.find_upper(lookup);
  add_source_token(keyword.value_or(TokenType::Var));
  return {};
}

}  // namespace tokens
}  // namespace tessoran
