#pragma once
// The state of one tokenizer call and its scanners. The scanner walks the UTF-8 bytes of the
// text; positions are byte offsets, turned into the character offsets and columns tokens carry
// only when a token or an error is made.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tessoran/tokenizer.h"
#include "unicode.h"

namespace tessoran::tokens {

using Status = Result<void>;

inline constexpr char32_t kEnd = 0x110000;  // what peeking past the end yields

class Scanner {
 public:
  // Whether the tokens' texts view a copy of the text that their list keeps, or the caller's text.
  enum class Source { kCopied, kViewed };

  Scanner(const TokenizerConfig& config, std::string_view sql, Source source);

  Result<TokenList> run();

  // Statement by statement, for a parse that holds one statement's tokens at a time: appends to
  // `tokens` the tokens up to and including the next `;` with the comments that follow it and
  // `kLookahead` tokens after those (the forms a statement ends with may peek at what follows),
  // or, when `rest`, every token left. The tokens and their comments are those `run` makes.
  static constexpr size_t kLookahead = 4;
  Status scan_into(TokenList& tokens, bool rest);
  bool finished() const { return pos_ >= size_; }
  // Where the scan stands, to go back to with the list as it was then: the tokens after it are
  // read again.
  struct Mark {
    size_t pos, line, line_start, counted_bytes, counted_chars, line_start_chars,
        line_start_counted, token_count;
    bool plain_tokens;
    std::vector<std::string> pending_comments;
  };
  Mark mark(const TokenList& tokens) const;
  void rewind(const Mark& mark, TokenList& tokens);
  // Where the last statement-by-statement scan found its `;` and the comments after it ended,
  // before the look-ahead tokens.
  const std::optional<Mark>& statement_end() const { return statement_end_; }

 private:
  // The scanning loop; with `kOneStatement`, it stops before the first token after a `;`.
  template <bool kOneStatement>
  Status scan_tokens();
  // Makes the text the tokens view a copy of `text`, which the list keeps.
  void keep_copy(std::string_view text);

  // ---- Bytes and characters. The text is well-formed UTF-8, so a lead byte tells the length
  // of its character and every byte of a multi-byte character is at least 0x80.
  unsigned char byte_at(size_t i) const { return i < size_ ? bytes_[i] : 0; }
  static size_t char_length(unsigned char lead) {
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  }
  char32_t char_at(size_t i) const {
    if (i >= size_) return kEnd;
    return bytes_[i] < 0x80 ? bytes_[i] : unicode::decode_valid(bytes_ + i);
  }
  // The character `ahead` characters after the current one.
  char32_t peek(size_t ahead = 0) const {
    size_t i = pos_;
    for (; ahead > 0 && i < size_; --ahead) i += char_length(bytes_[i]);
    return char_at(i);
  }
  // The character before byte offset `i` (which must be above 0).
  char32_t char_before(size_t i) const {
    do --i;
    while ((bytes_[i] & 0xC0) == 0x80);
    return char_at(i);
  }
  bool at_end() const { return pos_ >= size_; }

  // Moves past one character, counting lines.
  void advance() {
    const unsigned char b = bytes_[pos_];
    if (b == '\n') new_line(pos_ + 1);
    pos_ += char_length(b);
  }
  // Moves past one byte, counting lines; for scans that stop only at ASCII characters, which
  // no byte of a multi-byte character can be mistaken for.
  void step() {
    if (bytes_[pos_++] == '\n') new_line(pos_);
  }
  void advance(size_t count) {
    for (size_t i = 0; i < count && pos_ < size_; ++i) advance();
  }
  // Moves to byte offset `to`, counting the lines passed.
  void advance_to(size_t to);
  void new_line(size_t start) {
    ++line_;
    line_start_ = start;
  }

  // Character offset of byte offset `i`, and the column just past the current position; both
  // fit 32 bits, as the text is shorter than `kMaxTokenizedBytes`.
  uint32_t char_index(size_t i) { return static_cast<uint32_t>(ascii_ ? i : count_chars(i)); }
  uint32_t column() {
    return static_cast<uint32_t>(ascii_ ? pos_ - line_start_ + 1 : count_column());
  }
  size_t count_chars(size_t i);
  size_t count_column();

  std::string_view source_text(size_t from, size_t to) const {
    return from < to ? source_.substr(from, to - from) : std::string_view();
  }
  std::string text(size_t from, size_t to) const { return std::string(source_text(from, to)); }
  // Adds a token spanning start_ to pos_, taking the pending comments: with its own `text`, or
  // with `text` viewing the source.
  void add_token(TokenType type, std::string text) { add_any_token(type, TokenText(text)); }
  void add_token(TokenType type, std::string_view text) {
    // Inline for what nearly every token is: ASCII text and no comments waiting, where offsets
    // are byte offsets; the rest is `add_any_token`.
    if (plain_tokens_) [[likely]] {
      tokens_.emplace_back(TokenText::view_of(text), static_cast<uint32_t>(start_),
                           static_cast<uint32_t>(pos_), static_cast<uint32_t>(line_),
                           static_cast<uint32_t>(pos_ - line_start_ + 1), type);
    } else {
      add_any_token(type, TokenText::view_of(text));
    }
  }
  void add_any_token(TokenType type, TokenText&& text);
  // Appends the token with its kind and its positions (start_ to pos_).
  Token& append(TokenType type, TokenText&& text) {
    return tokens_.emplace_back(std::move(text), char_index(start_), char_index(pos_),
                                static_cast<uint32_t>(line_), column(), type);
  }
  // A token whose text is its own source bytes.
  void add_source_token(TokenType type) {
    add_token(type, std::string_view(source_.data() + start_, pos_ - start_));
  }
  // The comments before the token just added are its own.
  void take_pending_comments(Token& token);
  void attach_comment(std::string text);
  std::unexpected<SqlError> fail(std::string message);
  // The range [from, to) without white space at either end.
  void trim(size_t& from, size_t& to) const;

  // The scanning loop's pieces.
  Status scan_block_comment();
  void scan_line_comment();
  // The token or comment at the current position, by the whole dispatch.
  Status scan_dispatched();
  Status scan_token();
  Status scan_hint();
  void scan_number();
  // Digits, with at most a "." and digits after them, that no other form of number continues;
  // false, having read nothing, for anything else.
  bool scan_plain_number();
  void scan_point_number();
  void scan_digits();
  bool scan_operator();
  // A one-character operator or punctuation token that `scan_token` would read through its whole
  // dispatch; false, having read nothing, for any other. Inline in the scanning loop.
  bool scan_one_character_operator();
  void scan_variable();
  Status scan_word();
  // The plain words `scan_word` reads without `scan_any_word`; false, having read nothing, for
  // any other. Inline in the scanning loop, which most tokens leave through it.
  [[gnu::always_inline]] bool scan_plain_word();
  Status scan_any_word();
  Status fail_unexpected_character();
  // The word's spelling for the keyword lookup when it holds characters outside ASCII.
  std::string keyword_spelling(std::string_view word) const;
  Status scan_other(char32_t c);

  // Quoted text.
  // Most strings hold no escape, doubled quote or line break: at the opening `quote`, such a
  // string's text is the source bytes up to the closing quote, read here without the general
  // loop. False, having read nothing, for any other string.
  bool scan_plain_quoted(unsigned char quote) {
    const unsigned char* p = bytes_ + pos_ + 1;
    const unsigned char* const end = bytes_ + size_;
    while (p < end && *p != quote && *p != '\\' && *p != '\n') ++p;
    if (p == end || *p != quote || (p + 1 < end && p[1] == quote)) return false;
    const size_t from = pos_ + 1;
    pos_ = static_cast<size_t>(p - bytes_) + 1;
    add_token(TokenType::String, source_text(from, pos_ - 1));
    return true;
  }
  Status scan_double_quote(bool& handled);
  Status scan_single_quote();
  Status scan_quoted_string(unsigned char quote);
  Status scan_triple_quoted(unsigned char quote);
  Status scan_quoted_identifier(char32_t close);
  void scan_dollar_string();
  bool try_tagged_dollar_string();
  Status try_prefixed_literal(unsigned char letter, bool& handled);
  Status scan_single_quoted_body(bool escapes, std::string& body);
  // A body closed by `quote`, a doubled one standing for itself, its backslash escapes decoded
  // where the dialect reads them; the body of a bytes literal (`bytes`) as one character per byte.
  Status scan_escaped_body(unsigned char quote, std::string& body, bool bytes = false);
  Status scan_raw_string(unsigned char quote);
  // Appends the character at the current position to `out` and moves past it.
  void take_char(std::string& out);
  // Adds a string token: the source bytes [from, to) when `body` is empty (nothing was
  // unescaped), else `body` followed by those bytes.
  void add_body_token(TokenType type, std::string& body, size_t from, size_t to);

  const TokenizerConfig& config_;
  std::unique_ptr<char[]> owned_source_;  // the copy of the input the tokens keep, if any
  std::string_view source_;               // the text the tokens view, well-formed UTF-8
  const unsigned char* bytes_ = nullptr;
  const bool* word_bytes_ = nullptr;  // which bytes continue a plain word, by the settings
  size_t size_ = 0;
  bool ascii_ = true;         // every character is one byte
  bool plain_tokens_ = true;  // ascii_, and no comment waits for the next token
  TokenList tokens_;
  std::vector<std::string> pending_comments_;
  size_t start_ = 0;  // byte offset where the token being scanned began
  size_t pos_ = 0;    // byte offset of the current character
  size_t line_ = 1;
  size_t line_start_ = 0;  // byte offset where the current line begins

  // Byte-to-character bookkeeping for texts that are not ASCII: the last offset converted and
  // its character offset, and the character offset of the current line's start.
  size_t counted_bytes_ = 0;
  size_t counted_chars_ = 0;
  size_t line_start_chars_ = 0;
  size_t line_start_counted_ = 0;  // the line start that line_start_chars_ belongs to

  // The settings that strings other than plain ones consult. Read at the first such string or
  // double quote, so texts without one (most short statements) never look them up.
  struct StringForms {
    bool double_quote_is_string = false;
    bool triple_double_quotes = false;
    bool triple_single_quotes = false;
    bool backslash_escapes = false;      // a backslash escapes inside quoted strings
    bool escape_sequence_chars = false;  // the dialect names the characters it escapes
  };
  const StringForms& string_forms() {
    if (!string_forms_) [[unlikely]]
      string_forms_ = read_string_forms();
    return *string_forms_;
  }
  StringForms read_string_forms() const;
  std::optional<StringForms> string_forms_;

  // Byte offsets of every "$tag$" delimiter by tag, built on the first tagged dollar string.
  using DollarDelimiters = std::unordered_map<std::string, std::vector<size_t>>;
  std::unique_ptr<DollarDelimiters> dollar_delimiters_;
  std::optional<Mark> statement_end_;
};

}  // namespace tessoran::tokens
