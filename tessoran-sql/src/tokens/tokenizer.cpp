// The scanning loop: white space, comments, hints, numbers, words, parameters, variables and
// operators. Quoted text is scanned in strings.cpp.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

#include <fmt/format.h>

#include "huge_pages.h"
#include "scanner.h"
#include "tokenize_viewing.h"

namespace tessoran {
namespace tokens {
namespace {

Result<TokenList> scan(const TokenizerConfig& config, std::string_view sql,
                       Scanner::Source source) {
  if (auto checked = check_tokenizable(sql); !checked) return std::unexpected(checked.error());
  return Scanner(config, sql, source).run();
}

}  // namespace

Result<void> check_tokenizable(std::string_view sql) {
  if (sql.size() <= kMaxTokenizedBytes) return {};
  return std::unexpected(
      SqlError::tokenize(fmt::format("Text too long: {} bytes; at most {} can be read", sql.size(),
                                     kMaxTokenizedBytes),
                         1, 1));
}

Result<TokenList> tokenize_viewing(const TokenizerConfig& config, std::string_view sql) {
  return scan(config, sql, Scanner::Source::kViewed);
}

}  // namespace tokens

Result<TokenList> Tokenizer::tokenize(std::string_view sql) const {
  return tokens::scan(config_, sql, tokens::Scanner::Source::kCopied);
}

namespace tokens {
namespace {

using unicode::is_alphanumeric;
using unicode::is_ascii_digit;

bool contains(const std::vector<char32_t>& list, char32_t c) {
  return std::find(list.begin(), list.end(), c) != list.end();
}

// Operators, longest first among those sharing a first character; the first that matches wins.
struct Operator {
  std::string_view text;
  TokenType type;
};
constexpr std::array kOperators = {
    Operator{"!~~*", TokenType::NotILike},
    Operator{"-|-", TokenType::Adjacent},
    Operator{"||/", TokenType::DPipeSlash},
    Operator{"#>>", TokenType::DHashArrow},
    Operator{"->>", TokenType::DArrow},
    Operator{"<=>", TokenType::NullsafeEq},
    Operator{"<->", TokenType::LrArrow},
    Operator{"~~~", TokenType::Glob},
    Operator{"~~*", TokenType::ILike},
    Operator{"!~~", TokenType::NotLike},
    Operator{"!~*", TokenType::NotIRLike},
    Operator{"!:>", TokenType::NColonGt},
    Operator{"?::", TokenType::QDColon},
    Operator{"::$", TokenType::DColonDollar},
    Operator{"::%", TokenType::DColonPercent},
    Operator{"::?", TokenType::DColonQMark},
    Operator{"<@", TokenType::LtAt},
    Operator{"@>", TokenType::AtGt},
    Operator{"!~", TokenType::NotRLike},
    Operator{"~~", TokenType::Like},
    Operator{"~*", TokenType::IRLike},
    Operator{"!=", TokenType::Neq},
    Operator{"#-", TokenType::HashDash},
    Operator{"#>", TokenType::HashArrow},
    Operator{"&&", TokenType::DAmp},
    Operator{"&<", TokenType::AmpLt},
    Operator{"&>", TokenType::AmpGt},
    Operator{"**", TokenType::DStar},
    Operator{"->", TokenType::Arrow},
    Operator{".:", TokenType::DotColon},
    Operator{"::", TokenType::DColon},
    Operator{":=", TokenType::ColonEq},
    Operator{":>", TokenType::ColonGt},
    Operator{"<<", TokenType::LtLt},
    Operator{"<=", TokenType::Lte},
    Operator{"<>", TokenType::Neq},
    Operator{"==", TokenType::Eq},
    Operator{"=>", TokenType::FArrow},
    Operator{">=", TokenType::Gte},
    Operator{">>", TokenType::GtGt},
    Operator{"?&", TokenType::QMarkAmp},
    Operator{"??", TokenType::DQMark},
    Operator{"?|", TokenType::QMarkPipe},
    Operator{"@@", TokenType::AtAt},
    Operator{"^=", TokenType::Neq},
    Operator{"^@", TokenType::CaretAt},
    Operator{"|/", TokenType::PipeSlash},
    Operator{"|>", TokenType::PipeGt},
    Operator{"||", TokenType::DPipe},
};

// The operators grouped by first character, keeping their order (so longest first within a
// group), and where each character's group lies; a character that begins none has an empty one.
struct OperatorIndex {
  std::array<Operator, kOperators.size()> sorted{};
  std::array<uint8_t, 129> group_start{};
};
constexpr OperatorIndex operator_index() {
  OperatorIndex index;
  size_t next = 0;
  for (unsigned c = 0; c < 128; ++c) {
    index.group_start[c] = static_cast<uint8_t>(next);
    for (const auto& op : kOperators) {
      if (static_cast<unsigned char>(op.text[0]) == c) index.sorted[next++] = op;
    }
  }
  index.group_start[128] = static_cast<uint8_t>(next);
  return index;
}
constexpr OperatorIndex kOperatorIndex = operator_index();

// For each ASCII character, the set of characters that follow it as the second of an operator
// above (128 bits per character).
using CharSet = std::array<uint64_t, 2>;
constexpr std::array<CharSet, 128> operator_seconds() {
  std::array<CharSet, 128> table{};
  for (const auto& op : kOperators) {
    const auto second = static_cast<unsigned char>(op.text[1]);
    table[static_cast<unsigned char>(op.text[0])][second >> 6] |= uint64_t{1} << (second & 63);
  }
  return table;
}
constexpr std::array<CharSet, 128> kOperatorSeconds = operator_seconds();

bool continues_operator(unsigned char first, unsigned char second) {
  return second < 128 && ((kOperatorSeconds[first][second >> 6] >> (second & 63)) & 1) != 0;
}

// ASCII characters that continue a word ("#" is decided by what follows it).
constexpr std::array<bool, 128> word_chars() {
  std::array<bool, 128> table{};
  for (char32_t c = 0; c < 128; ++c) {
    table[c] = unicode::is_ascii_alnum(c) || c == U'_' || c == U'$' || c == U'@';
  }
  return table;
}
constexpr std::array<bool, 128> kWordChars = word_chars();

// The same as bytes: a byte of a character outside ASCII continues no plain word. Where "@" is
// an operator, a plain word ends before it.
constexpr std::array<bool, 256> word_bytes(bool at_sign_is_operator) {
  std::array<bool, 256> table{};
  for (size_t c = 0; c < 128; ++c) table[c] = kWordChars[c];
  if (at_sign_is_operator) table['@'] = false;
  return table;
}
constexpr std::array<bool, 256> kWordBytes = word_bytes(false);
constexpr std::array<bool, 256> kWordBytesAtOperator = word_bytes(true);

// The white space between tokens: blank, tab, carriage return and line feed.
constexpr std::array<bool, 256> blanks() {
  std::array<bool, 256> table{};
  for (unsigned char c : std::string_view(" \t\r\n")) table[c] = true;
  return table;
}
constexpr std::array<bool, 256> kBlanks = blanks();

// Past the run of blanks (" ") at `p`, eight bytes at a time: the indentation of long queries.
inline const unsigned char* skip_spaces(const unsigned char* p, const unsigned char* end) {
  constexpr uint64_t kSpaces = 0x2020202020202020ull;
  while (end - p >= 8) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if (const uint64_t differ = word ^ kSpaces) {
      const int first_bit = std::endian::native == std::endian::little ? std::countr_zero(differ)
                                                                       : std::countl_zero(differ);
      return p + first_bit / 8;
    }
    p += 8;
  }
  while (p < end && *p == ' ') ++p;
  return p;
}

// Bytes that end a plain number whatever the settings: ASCII that is no letter, digit, "_" or
// ".". A letter may begin an exponent, a hex digit, a suffix or a name that begins with digits.
constexpr std::array<bool, 256> number_ends() {
  std::array<bool, 256> table{};
  for (char32_t c = 0; c < 128; ++c) {
    table[c] = !unicode::is_ascii_alnum(c) && c != U'_' && c != U'.';
  }
  return table;
}
constexpr std::array<bool, 256> kNumberEnds = number_ends();

// ASCII characters that may begin a string, number, operator, variable, parameter, hint, comment
// or MySQL's \N; any other begins a quoted name, a one-character token or a word, whatever the
// settings.
constexpr std::array<bool, 128> special_starts() {
  std::array<bool, 128> table{};
  for (const auto& op : kOperators) table[static_cast<unsigned char>(op.text[0])] = true;
  for (unsigned char c : std::string_view("\"'./#@$\\")) table[c] = true;
  for (unsigned char c = '0'; c <= '9'; ++c) table[c] = true;
  return table;
}
constexpr std::array<bool, 128> kSpecialStarts = special_starts();

// Of those, the characters that begin operators only: no string, number, variable, parameter,
// hint, comment or MySQL's \N.
constexpr std::array<bool, 128> operator_only_starts() {
  std::array<bool, 128> table = kSpecialStarts;
  for (unsigned char c : std::string_view("\"'#@$\\")) table[c] = false;
  for (unsigned char c = '0'; c <= '9'; ++c) table[c] = false;
  return table;
}
constexpr std::array<bool, 128> kOperatorOnlyStarts = operator_only_starts();

// What a token's first byte tells, whatever the settings: white space; a word, a name or a
// one-character token (no string, number, operator, variable, parameter, hint or comment begins
// with it); a single quote; a digit; or anything else, bytes outside ASCII included.
enum class ByteClass : uint8_t { kOther, kBlank, kPlain, kQuote, kDigit };
constexpr std::array<ByteClass, 256> byte_classes() {
  std::array<ByteClass, 256> table{};
  for (unsigned c = 0; c < 128; ++c) {
    if (!kSpecialStarts[c]) table[c] = ByteClass::kPlain;
  }
  for (unsigned char c : std::string_view(" \t\r\n")) table[c] = ByteClass::kBlank;
  table['\''] = ByteClass::kQuote;
  for (unsigned char c = '0'; c <= '9'; ++c) table[c] = ByteClass::kDigit;
  return table;
}
constexpr std::array<ByteClass, 256> kByteClasses = byte_classes();

// Characters whose upper-case form is plain ASCII, so that a word spelled with them can still
// be a keyword.
std::string_view ascii_upper_expansion(char32_t c) {
  switch (c) {
    case 0x0131: return "I";  // dotless i
    case 0x017F: return "S";  // long s
    case 0xFB00: return "FF";
    case 0xFB01: return "FI";
    case 0xFB02: return "FL";
    case 0xFB03: return "FFI";
    case 0xFB04: return "FFL";
    case 0xFB05:
    case 0xFB06: return "ST";
    default: return {};
  }
}

// PostgreSQL's operator characters, and those among them that keep a trailing + or - in the
// operator. The backtick, an operator character there, opens a quoted name in these settings.
constexpr std::string_view kPostgresOperatorChars = "~!@#^&|?+-*/%<>=";
constexpr std::string_view kKeepsTrailingSign = "~!@#%^&|?";

constexpr std::array<bool, 256> postgres_operator_bytes() {
  std::array<bool, 256> table{};
  for (unsigned char c : kPostgresOperatorChars) table[c] = true;
  return table;
}
constexpr std::array<bool, 256> kPostgresOperatorBytes = postgres_operator_bytes();

constexpr std::array<bool, 256> keeps_trailing_sign_bytes() {
  std::array<bool, 256> table{};
  for (unsigned char c : kKeepsTrailingSign) table[c] = true;
  return table;
}
constexpr std::array<bool, 256> kKeepsTrailingSignBytes = keeps_trailing_sign_bytes();

// The length of the operator PostgreSQL reads at `at`: the longest run of operator characters
// that opens no comment, less any trailing + and - unless the run holds a character of
// kKeepsTrailingSign (so "a=-1" is "a = -1" but "a !=- b" and "a @@@ b" are one operator each).
size_t postgres_operator_length(std::string_view text, size_t at) {
  size_t end = at;
  bool keeps_sign = false;
  while (end < text.size() && kPostgresOperatorBytes[static_cast<unsigned char>(text[end])]) {
    const char next = end + 1 < text.size() ? text[end + 1] : '\0';
    if (end > at && ((text[end] == '-' && next == '-') || (text[end] == '/' && next == '*'))) break;
    keeps_sign |= kKeepsTrailingSignBytes[static_cast<unsigned char>(text[end])];
    ++end;
  }
  if (!keeps_sign) {
    while (end > at + 1 && (text[end - 1] == '+' || text[end - 1] == '-')) --end;
  }
  return end - at;
}

bool is_not_word(std::string_view word) {
  return word.size() == 3 && (word[0] | 0x20) == 'n' && (word[1] | 0x20) == 'o' &&
         (word[2] | 0x20) == 't';
}

}  // namespace

Scanner::Scanner(const TokenizerConfig& config, std::string_view sql, Source source)
    : config_(config) {
  if (!unicode::is_ascii(sql)) [[unlikely]] {
    ascii_ = false;
    plain_tokens_ = false;
    if (!unicode::is_valid_utf8(sql)) {
      // Token texts are cut from well-formed text, so invalid bytes come out as U+FFFD; the
      // repaired text is always a copy of the scanner's own.
      keep_copy(unicode::repaired_utf8(sql));
    }
  }
  if (!owned_source_) {
    if (source == Source::kCopied) {
      keep_copy(sql);
    } else {
      source_ = sql;
    }
  }
  word_bytes_ = config.at_sign_is_operator ? kWordBytesAtOperator.data() : kWordBytes.data();
  bytes_ = reinterpret_cast<const unsigned char*>(source_.data());
  size_ = source_.size();
}

void Scanner::keep_copy(std::string_view text) {
  owned_source_ = std::make_unique_for_overwrite<char[]>(text.size());
  if (!text.empty()) std::memcpy(owned_source_.get(), text.data(), text.size());
  source_ = std::string_view(owned_source_.get(), text.size());
}

Scanner::StringForms Scanner::read_string_forms() const {
  // A few keys at most: one pass over them costs less than hashing the three looked for.
  StringForms forms;
  for (const auto& entry : config_.quotes) {
    const std::string_view open = entry.first;
    forms.double_quote_is_string |= open == "\"";
    forms.triple_double_quotes |= open == "\"\"\"";
    forms.triple_single_quotes |= open == "'''";
  }
  forms.backslash_escapes = contains(config_.string_escapes, U'\\');
  forms.escape_sequence_chars = !config_.escape_sequence_chars.empty();
  return forms;
}

void Scanner::advance_to(size_t to) {
  while (pos_ < to) {
    const void* newline = std::memchr(bytes_ + pos_, '\n', to - pos_);
    if (newline == nullptr) {
      pos_ = to;
      return;
    }
    pos_ = static_cast<size_t>(static_cast<const unsigned char*>(newline) - bytes_) + 1;
    new_line(pos_);
  }
}

size_t Scanner::count_chars(size_t i) {
  // Offsets are asked for in nearly ascending order, so counting on from the last one asked
  // keeps the whole scan linear.
  auto is_lead = [&](size_t k) { return (bytes_[k] & 0xC0) != 0x80 ? 1u : 0u; };
  for (; counted_bytes_ < i; ++counted_bytes_) counted_chars_ += is_lead(counted_bytes_);
  for (; counted_bytes_ > i; --counted_bytes_) counted_chars_ -= is_lead(counted_bytes_ - 1);
  return counted_chars_;
}

size_t Scanner::count_column() {
  if (line_start_counted_ != line_start_) {
    line_start_chars_ = char_index(line_start_);
    line_start_counted_ = line_start_;
  }
  return char_index(pos_) - line_start_chars_ + 1;
}

void Scanner::add_any_token(TokenType type, TokenText&& text) {
  Token& token = append(type, std::move(text));
  if (!pending_comments_.empty()) take_pending_comments(token);
}

void Scanner::take_pending_comments(Token& token) {
  tokens_.edit_comments(token) = std::move(pending_comments_);
  pending_comments_.clear();
  plain_tokens_ = ascii_;
}

void Scanner::attach_comment(std::string text) {
  if (tokens_.empty()) {
    pending_comments_.push_back(std::move(text));
    plain_tokens_ = false;
  } else {
    tokens_.edit_trailing_comments(tokens_.back()).push_back(std::move(text));
  }
}

std::unexpected<SqlError> Scanner::fail(std::string message) {
  return std::unexpected(SqlError::tokenize(std::move(message), line_, column()));
}

void Scanner::trim(size_t& from, size_t& to) const {
  while (from < to && unicode::is_whitespace(char_at(from))) from += char_length(bytes_[from]);
  while (to > from && unicode::is_whitespace(char_before(to))) {
    do --to;
    while ((bytes_[to] & 0xC0) == 0x80);
  }
}

void Scanner::take_char(std::string& out) {
  const size_t from = pos_;
  advance();
  out.append(source_text(from, pos_));
}

Result<TokenList> Scanner::run() {
  // Dense expressions average under three characters per token; reserving a little more than
  // that spares the copies of a growing list. The memory past the last token is never touched,
  // so over-estimating costs address space only; the cap bounds even that for huge inputs, which
  // grow the list as they go.
  tokens_.reserve(std::min<size_t>(size_ / 2 + 16, size_t{1} << 23));
  advise_huge_pages(tokens_.data(), tokens_.capacity() * sizeof(Token));
  if (auto status = scan_tokens<false>(); !status) [[unlikely]]
    return std::unexpected(std::move(status.error()));
  tokens_.keep_source(std::move(owned_source_));
  return std::move(tokens_);
}

Status Scanner::scan_into(TokenList& tokens, bool rest) {
  std::swap(tokens_, tokens);
  // A statement's tokens, unless the statement is long: the list keeps its room for the next.
  tokens_.reserve(std::min<size_t>(size_ / 2 + 16, size_t{1} << 12));
  Status status = rest ? scan_tokens<false>() : scan_tokens<true>();
  std::swap(tokens_, tokens);
  return status;
}

Scanner::Mark Scanner::mark(const TokenList& tokens) const {
  return {pos_,
          line_,
          line_start_,
          counted_bytes_,
          counted_chars_,
          line_start_chars_,
          line_start_counted_,
          tokens.size(),
          plain_tokens_,
          pending_comments_};
}

void Scanner::rewind(const Mark& mark, TokenList& tokens) {
  pos_ = mark.pos;
  line_ = mark.line;
  line_start_ = mark.line_start;
  counted_bytes_ = mark.counted_bytes;
  counted_chars_ = mark.counted_chars;
  line_start_chars_ = mark.line_start_chars;
  line_start_counted_ = mark.line_start_counted;
  plain_tokens_ = mark.plain_tokens;
  pending_comments_ = mark.pending_comments;
  tokens.erase(tokens.begin() + mark.token_count, tokens.end());
}

template <bool kOneStatement>
Status Scanner::scan_tokens() {
  // The scan stops before the token that follows the look-ahead ones, with the state it had
  // before reading it, so that every token in the list has its comments.
  constexpr size_t kNone = static_cast<size_t>(-1);
  size_t lookahead_from = kNone;  // the index after the `;`
  std::optional<Mark> before_next;
  const size_t first_new = tokens_.size();
  while (pos_ < size_) {
    if constexpr (kOneStatement) {
      const size_t count = tokens_.size();
      if (lookahead_from == kNone && count > first_new &&
          tokens_.back().token_type == TokenType::Semicolon) {
        lookahead_from = count;
      }
      if (lookahead_from != kNone) {
        if (count > lookahead_from + kLookahead) {
          rewind(*before_next, tokens_);
          return {};
        }
        before_next = mark(tokens_);
        if (count == lookahead_from) statement_end_ = before_next;
      }
    }
    // Most tokens are followed by one blank, passed here without a turn of the dispatch.
    if (bytes_[pos_] == ' ' && ++pos_ == size_) break;
    // The commonest tokens are read here, each by one short path that gives up having read
    // nothing; `scan_dispatched` reads the rest, and every token a short path gives up on.
    const unsigned char c = bytes_[pos_];
    start_ = pos_;
    switch (kByteClasses[c]) {
      case ByteClass::kBlank: {
        // Runs of white space, such as the indentation of long queries, in one go.
        const unsigned char* p = bytes_ + pos_;
        const unsigned char* const end = bytes_ + size_;
        do {
          if (*p == '\n') new_line(static_cast<size_t>(p + 1 - bytes_));
          ++p;
          p = skip_spaces(p, end);
        } while (p < end && kBlanks[*p]);
        pos_ = static_cast<size_t>(p - bytes_);
        continue;
      }
      case ByteClass::kPlain:
        // A word, a name or a one-character token, by the settings.
        if (!config_.identifiers.find(c)) {
          if (auto type = config_.single_tokens.find(c)) {
            ++pos_;  // never a line break: that is white space
            add_source_token(*type);
            continue;
          }
          if (scan_plain_word()) continue;
        }
        break;
      case ByteClass::kQuote:
        if (scan_plain_quoted('\'')) continue;
        break;
      case ByteClass::kDigit:
        if (!config_.identifiers.find(c) && scan_plain_number()) continue;
        break;
      case ByteClass::kOther:
        if (scan_one_character_operator()) continue;
        break;
    }
    if (auto status = scan_dispatched(); !status) [[unlikely]] {
      return std::unexpected(std::move(status.error()));
    }
  }
  if constexpr (kOneStatement) {
    if (lookahead_from != kNone && tokens_.size() > lookahead_from + kLookahead)
      rewind(*before_next, tokens_);
  }
  return {};
}

Status Scanner::scan_dispatched() {
  const unsigned char c = bytes_[pos_];
  switch (kByteClasses[c]) {
    case ByteClass::kBlank: break;  // read by `run`
    case ByteClass::kPlain:
      if (auto close = config_.identifiers.find(c)) return scan_quoted_identifier(*close);
      return scan_any_word();
    case ByteClass::kQuote: return scan_single_quote();
    case ByteClass::kDigit:
      if (config_.identifiers.find(c)) break;
      scan_number();
      return {};
    case ByteClass::kOther:
      if (c == '-' && byte_at(pos_ + 1) == '-') {
        scan_line_comment();
        return {};
      }
      if (c == '/' && byte_at(pos_ + 1) == '*' && byte_at(pos_ + 2) != '+') {
        return scan_block_comment();
      }
      break;
  }
  return scan_token();
}

void Scanner::scan_line_comment() {
  pos_ += 2;
  size_t from = pos_;
  const void* newline = std::memchr(bytes_ + pos_, '\n', size_ - pos_);
  pos_ = newline ? static_cast<size_t>(static_cast<const unsigned char*>(newline) - bytes_) : size_;
  size_t to = pos_;
  trim(from, to);
  attach_comment(text(from, to));
}

Status Scanner::scan_block_comment() {
  pos_ += 2;
  if (at_end()) return fail("Unterminated block comment");
  const size_t body_start = pos_;
  size_t depth = 1;
  while (pos_ < size_) {
    const unsigned char c = bytes_[pos_];
    if (c == '*' && byte_at(pos_ + 1) == '/') {
      if (depth == 1) {
        const size_t body_end = pos_;
        pos_ += 2;
        std::string comment = "/*";
        comment.append(source_text(body_start, body_end));
        comment += "*/";
        attach_comment(std::move(comment));
        return {};
      }
      --depth;
      pos_ += 2;
    } else if (c == '/' && byte_at(pos_ + 1) == '*' && config_.nested_comments) {
      ++depth;
      pos_ += 2;
    } else {
      ++pos_;
      if (c == '\n') new_line(pos_);
    }
  }
  return fail("Unterminated block comment");
}

// A token that begins with a character outside ASCII or one that may begin a string, number,
// operator, variable or parameter; `run` takes the others.
Status Scanner::scan_token() {
  const unsigned char c = bytes_[pos_];
  if (c >= 0x80) return scan_other(unicode::decode_valid(bytes_ + pos_));
  if (c == '"') {
    bool handled = false;
    if (auto status = scan_double_quote(handled); !status || handled) return status;
  }
  if (c == '\'') return scan_single_quote();
  if (auto close = config_.identifiers.find(c)) return scan_quoted_identifier(*close);
  if (is_ascii_digit(c)) {
    if (!scan_plain_number()) scan_number();
    return {};
  }
  const unsigned char next = byte_at(pos_ + 1);
  if (c == '.' && is_ascii_digit(next)) {
    const char32_t before = start_ == 0 ? U' ' : char_before(start_);
    const bool joined = is_alphanumeric(before) || before == U'"' || before == U')' ||
                        before == U'.' || before == U']' || before == U'_' || before == U'`';
    if (!joined) {
      scan_point_number();
      return {};
    }
  }
  if (c == '/' && next == '*' && byte_at(pos_ + 2) == '+') return scan_hint();
  if (scan_operator()) return {};
  if (c == '#' || (c == '@' && !config_.at_sign_is_operator)) {
    const char32_t after = peek(1);
    if (is_alphanumeric(after) || after == U'#' || after == U'_') {
      scan_variable();
      return {};
    }
  }
  if (c == '$') {
    // Every byte of a character outside ASCII is 0x80 or above.
    if (next >= 0x80 || unicode::is_ascii_alnum(next) || next == '_') {
      if (try_tagged_dollar_string()) return {};
    }
    if (next == '$') {
      scan_dollar_string();
      return {};
    }
    if (is_ascii_digit(next)) {
      ++pos_;
      const size_t digits = pos_;
      while (is_ascii_digit(byte_at(pos_))) ++pos_;
      add_token(TokenType::Parameter, source_text(digits, pos_));
      return {};
    }
  }
  if (c == '\\' && next == 'N' && config_.backslash_n_is_null) {
    const char32_t after = peek(2);
    if (!(is_alphanumeric(after) || after == U'_')) {
      pos_ += 2;
      add_source_token(TokenType::Null);
      return {};
    }
  }
  return scan_other(c);
}

// A character that opens no string, number, operator, variable or parameter: a quoted name
// (for a delimiter outside ASCII), a one-character token or the start of a word.
Status Scanner::scan_other(char32_t c) {
  if (c >= 0x80) {
    if (auto close = config_.identifiers.find(c)) return scan_quoted_identifier(*close);
  }
  if (auto type = config_.single_tokens.find(c)) {
    advance();
    add_source_token(*type);
    return {};
  }
  return scan_word();
}

Status Scanner::scan_hint() {
  pos_ += 3;
  const size_t body_start = pos_;
  while (pos_ < size_ && !(bytes_[pos_] == '*' && byte_at(pos_ + 1) == '/')) {
    if (bytes_[pos_++] == '\n') new_line(pos_);
  }
  if (at_end()) return fail("Unterminated hint comment");
  size_t from = body_start;
  size_t to = pos_;
  pos_ += 2;
  trim(from, to);
  add_token(TokenType::Hint, source_text(from, to));
  return {};
}

// Digits, with an underscore kept where a digit follows it.
void Scanner::scan_digits() {
  while (true) {
    const unsigned char c = byte_at(pos_);
    if (is_ascii_digit(c) || (c == '_' && is_ascii_digit(byte_at(pos_ + 1)))) {
      ++pos_;
    } else {
      return;
    }
  }
}

inline bool Scanner::scan_plain_number() {
  if (!config_.numeric_suffixes.empty()) return false;
  const unsigned char* p = bytes_ + pos_;
  const unsigned char* const end = bytes_ + size_;
  do ++p;
  while (p < end && is_ascii_digit(*p));
  if (p + 1 < end && *p == '.' && is_ascii_digit(p[1])) {
    p += 2;
    while (p < end && is_ascii_digit(*p)) ++p;
  }
  if (p < end && !kNumberEnds[*p]) return false;
  pos_ = static_cast<size_t>(p - bytes_);
  add_source_token(TokenType::Number);
  return true;
}

void Scanner::scan_number() {
  if (config_.hex_number_literals && bytes_[pos_] == '0' &&
      (byte_at(pos_ + 1) == 'x' || byte_at(pos_ + 1) == 'X')) {
    const size_t digits = pos_ + 2;
    size_t end = digits;
    while (unicode::is_hex_digit(byte_at(end))) ++end;
    // Where names may begin with a digit, `0x1g` is one.
    const bool name = config_.identifiers_can_start_with_digit &&
                      (is_alphanumeric(byte_at(end)) || byte_at(end) == '_');
    if (end > digits && !name) {
      pos_ = end;
      add_token(config_.hex_literals_are_numbers ? TokenType::HexNumber : TokenType::HexString,
                source_text(digits, end));
      return;
    }
    ++pos_;  // the number goes on after its "0"
  }
  scan_digits();
  if (byte_at(pos_) == '.' && byte_at(pos_ + 1) != '.') {
    ++pos_;
    scan_digits();
  }
  if (byte_at(pos_) == 'e' || byte_at(pos_) == 'E') {
    ++pos_;
    if (byte_at(pos_) == '+' || byte_at(pos_) == '-') ++pos_;
    scan_digits();
  }
  const size_t number_end = pos_;

  if (!config_.numeric_suffixes.empty() && !at_end()) {
    // The next `length` characters upper-cased, and where they end; nothing when the text ends
    // first.
    auto suffix_key = [&](size_t length, size_t& end) -> std::optional<std::string> {
      std::string key;
      end = pos_;
      for (size_t i = 0; i < length; ++i) {
        if (end >= size_) return std::nullopt;
        unicode::append_utf8(key, unicode::ascii_upper(char_at(end)));
        end += char_length(bytes_[end]);
      }
      return key;
    };
    const std::string* type_name = nullptr;
    size_t suffix_end = 0;
    for (size_t length : {2, 1}) {
      size_t end = 0;
      const auto key = suffix_key(length, end);
      if (!key) continue;
      if (auto it = config_.numeric_suffixes.find(*key); it != config_.numeric_suffixes.end()) {
        type_name = &it->second, suffix_end = end;
        break;
      }
    }
    if (type_name) {
      const char32_t after = char_at(suffix_end);
      if (!(after != kEnd && (is_alphanumeric(after) || after == U'_'))) {
        pos_ = suffix_end;
        add_token(TokenType::Number,
                  fmt::format("{}::{}", source_text(start_, number_end), *type_name));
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
  ++pos_;
  scan_digits();
  if (byte_at(pos_) == 'e' || byte_at(pos_) == 'E') {
    ++pos_;
    if (byte_at(pos_) == '+' || byte_at(pos_) == '-') ++pos_;
    scan_digits();
  }
  add_source_token(TokenType::Number);
}

inline bool Scanner::scan_one_character_operator() {
  const unsigned char c = bytes_[pos_];
  if (c >= 128 || !kOperatorOnlyStarts[c]) return false;
  const unsigned char next = byte_at(pos_ + 1);
  // What `scan_dispatched` reads otherwise: a point number, a comment, a hint, a longer operator,
  // or a quoted name where the settings open one with this character.
  if ((c == '.' && is_ascii_digit(next)) || (c == '/' && next == '*') ||
      (c == '-' && next == '-') || continues_operator(c, next) ||
      (config_.postgres_operators && kPostgresOperatorBytes[next]) || config_.identifiers.find(c)) {
    return false;
  }
  const auto type = config_.single_tokens.find(c);
  if (!type) return false;
  ++pos_;  // never a line break: that is white space
  add_source_token(*type);
  return true;
}

namespace {

// What "||" and "&&" stand for where they are the logical operators.
TokenType logical_meaning(TokenType type) {
  if (type == TokenType::DPipe) return TokenType::Or;
  if (type == TokenType::DAmp) return TokenType::And;
  return type;
}

}  // namespace

bool Scanner::scan_operator() {
  const unsigned char first = bytes_[pos_];
  if (first >= 128) return false;
  const unsigned char second = byte_at(pos_ + 1);
  // Nearly every operator is one character: with a second character that continues no operator
  // above and no PostgreSQL run, nothing longer begins here.
  if (!continues_operator(first, second) &&
      !(config_.postgres_operators && kPostgresOperatorBytes[second])) {
    return false;
  }
  // Under PostgreSQL's rule a run of two or more characters that is no known operator is a
  // user-defined one, kept whole.
  const size_t run = config_.postgres_operators ? postgres_operator_length(source_, pos_) : 0;
  for (size_t i = kOperatorIndex.group_start[first]; i < kOperatorIndex.group_start[first + 1];
       ++i) {
    const Operator& op = kOperatorIndex.sorted[i];
    if (static_cast<unsigned char>(op.text[1]) != second || pos_ + op.text.size() > size_) continue;
    if (std::equal(op.text.begin() + 2, op.text.end(), source_.begin() + pos_ + 2)) {
      if (run > 1 && run != op.text.size()) break;
      pos_ += op.text.size();
      add_source_token(config_.symbolic_logical_operators ? logical_meaning(op.type) : op.type);
      return true;
    }
  }
  if (run < 2) return false;
  pos_ += run;
  add_source_token(TokenType::UserOperator);
  return true;
}

namespace {

// Where "@" is an operator, a word ends before it.
const unsigned char* end_at_at_sign(const unsigned char* begin, const unsigned char* end) {
  const void* at = std::memchr(begin, '@', static_cast<size_t>(end - begin));
  return at == nullptr ? end : static_cast<const unsigned char*>(at);
}

}  // namespace

void Scanner::scan_variable() {
  const unsigned char prefix = bytes_[pos_];
  ++pos_;
  if (prefix == '#' && byte_at(pos_) == '#') ++pos_;
  while (!at_end()) {
    const char32_t c = peek();
    if (!(is_alphanumeric(c) || c == U'#' || c == U'$' || c == U'@' || c == U'_')) break;
    advance();
  }
  add_source_token(TokenType::Var);
}

Status Scanner::scan_word() {
  if (scan_plain_word()) return {};
  return scan_any_word();
}

inline bool Scanner::scan_plain_word() {
  // Nearly every word is ASCII letters, digits and "_" ended by a byte that neither continues it
  // nor joins it to a longer token; any other word is read by `scan_any_word`.
  const unsigned char* const begin = bytes_ + pos_;
  const unsigned char* const end = bytes_ + size_;
  if (!(unicode::is_ascii_alnum(*begin) || *begin == '_')) return false;
  const unsigned char* p = begin + 1;
  while (p < end && word_bytes_[*p]) ++p;
  const auto size = static_cast<size_t>(p - begin);
  if (p < end) {
    // Bytes outside ASCII and "#" may continue the word; a quote or "&" after one letter may
    // open a prefixed literal; "=" after three letters may make NOT=.
    const unsigned char next = *p;
    if (next >= 0x80 || next == '#' ||
        (size == 1 && (next == '\'' || next == '"' || next == '&')) || (size == 3 && next == '=')) {
      return false;
    }
  }
  pos_ = static_cast<size_t>(p - bytes_);
  const std::string_view word(reinterpret_cast<const char*>(begin), size);
  add_token(config_.keywords.find_upper(word).value_or(TokenType::Var), word);
  return true;
}

Status Scanner::scan_any_word() {
  const unsigned char* const begin = bytes_ + pos_;
  const unsigned char* const end = bytes_ + size_;
  const unsigned char* p = begin;
  bool ascii = true;
  if (*p < 0x80) {
    if (!(unicode::is_ascii_alnum(*p) || *p == '_')) return fail_unexpected_character();
    ++p;
  } else if (!is_alphanumeric(unicode::decode_valid(p))) {
    return fail_unexpected_character();
  }
  while (p < end) {
    // Runs of ASCII word characters, the whole of nearly every word.
    while (p < end && *p < 128 && kWordChars[*p]) ++p;
    if (p == end) break;
    if (*p < 128) {
      // "#" continues the word unless an operator ("#-", "#>") begins there.
      const unsigned char after = p + 1 < end ? p[1] : 0;
      if (*p != '#' || after == '-' || after == '>') break;
      ++p;
    } else {
      if (!is_alphanumeric(unicode::decode_valid(p))) break;
      ascii = false;
      p += char_length(*p);
    }
  }
  if (config_.at_sign_is_operator) p = end_at_at_sign(begin, p);
  pos_ = static_cast<size_t>(p - bytes_);
  const std::string_view word(reinterpret_cast<const char*>(begin), static_cast<size_t>(p - begin));
  const unsigned char next = p < end ? *p : 0;

  if (word.size() == 1 && (next == '\'' || next == '"' || next == '&')) {
    bool handled = false;
    const auto letter = static_cast<unsigned char>(unicode::ascii_upper(*begin));
    if (auto status = try_prefixed_literal(letter, handled); !status || handled) return status;
  }
  if (next == '=' && is_not_word(word)) {
    ++pos_;
    add_source_token(TokenType::Neq);
    return {};
  }
  // A word with characters outside ASCII can still spell a keyword through the few characters
  // whose upper-case form is ASCII; any other such character matches no keyword.
  const auto keyword = ascii ? config_.keywords.find_upper(word)
                             : config_.keywords.find_upper(keyword_spelling(word));
  add_token(keyword.value_or(TokenType::Var), word);
  return {};
}

Status Scanner::fail_unexpected_character() {
  const char32_t c = peek();
  advance();
  std::string shown;
  unicode::append_utf8(shown, c);
  return fail(fmt::format("Unexpected character: '{}'", shown));
}

std::string Scanner::keyword_spelling(std::string_view word) const {
  std::string spelled;
  for (size_t i = 0; i < word.size();) {
    const auto lead = static_cast<unsigned char>(word[i]);
    const size_t length = char_length(lead);
    const auto expansion = lead < 0x80 ? std::string_view()
                                       : ascii_upper_expansion(unicode::decode_valid(
                                             reinterpret_cast<const unsigned char*>(&word[i])));
    spelled.append(expansion.empty() ? word.substr(i, length) : expansion);
    i += length;
  }
  return spelled;
}

}  // namespace tokens
}  // namespace tessoran
