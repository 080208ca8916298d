#pragma once
// The state of one tokenizer call and its scanners. Indices count decoded characters.
#include <cstddef>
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
  Scanner(const TokenizerConfig& config, std::string_view sql);

  Result<std::vector<Token>> run();

 private:
  // Position bookkeeping.
  char32_t peek(size_t ahead = 0) const {
    return current_ + ahead < size_ ? chars_[current_ + ahead] : kEnd;
  }
  bool at_end() const { return current_ >= size_; }
  void advance() {
    if (chars_[current_++] == U'\n') {
      ++line_;
      column_ = 1;
    } else {
      ++column_;
    }
  }
  void advance(size_t count) {
    for (size_t i = 0; i < count; ++i) advance();
  }
  struct Mark {
    size_t current, line, column;
  };
  Mark mark() const { return {current_, line_, column_}; }
  void reset(Mark m) { current_ = m.current, line_ = m.line, column_ = m.column; }

  // The UTF-8 text of the characters from `from` up to `to`.
  std::string_view source_text(size_t from, size_t to) const {
    if (from >= to) return {};
    if (byte_offsets_.empty()) return source_.substr(from, to - from);
    return source_.substr(byte_offsets_[from], byte_offsets_[to] - byte_offsets_[from]);
  }
  std::string chars_to_string(size_t from, size_t to) const;
  void append_chars(std::string& out, size_t from, size_t to) const;
  void add_token(TokenType type, std::string text);
  // A token whose text is its own source characters.
  void add_source_token(TokenType type);
  // Appends a token spanning start_ to current_, text left empty, taking the pending comments.
  Token& new_token(TokenType type);
  void attach_comment(std::string text);
  std::unexpected<SqlError> fail(std::string message) const;

  // The scanning loop's pieces.
  Status scan_block_comment();
  void scan_line_comment();
  Status scan_token();
  Status scan_hint();
  void scan_number();
  void scan_point_number();
  void scan_digits();
  bool scan_operator();
  void scan_variable();
  Status scan_word();

  // Quoted text.
  Status scan_double_quote(bool& handled);
  Status scan_single_quote();
  Status scan_quoted_string(char32_t quote);
  Status scan_triple_quoted(char32_t quote);
  Status scan_quoted_identifier(char32_t close);
  void scan_dollar_string();
  bool try_tagged_dollar_string();
  Status try_prefixed_literal(char32_t letter, bool& handled);
  Status scan_single_quoted_body(bool escapes, std::string& body);
  Status scan_double_quoted_body(std::string& body);
  Status scan_raw_string(char32_t quote);

  bool quote_key(std::string_view key) const { return config_.quotes.contains(std::string(key)); }

  const TokenizerConfig& config_;
  std::string_view source_;                 // well-formed UTF-8 text the characters came from
  std::string repaired_;                    // owns source_ when the input was not valid UTF-8
  std::vector<size_t> byte_offsets_;        // byte offset of each character; empty for ASCII
  std::u32string chars_;
  std::vector<Token> tokens_;
  std::vector<std::string> pending_comments_;
  size_t size_ = 0;
  size_t start_ = 0;
  size_t current_ = 0;
  size_t line_ = 1;
  size_t column_ = 1;

  // Settings consulted per token, looked up once per call.
  bool backslash_escapes_ = false;
  bool has_escape_sequence_chars_ = false;
  bool double_quote_is_string_ = false;
  bool triple_double_quotes_ = false;
  bool triple_single_quotes_ = false;

  // Positions of every "$tag$" delimiter by tag, built on the first tagged dollar string.
  std::unordered_map<std::u32string, std::vector<size_t>> dollar_delimiters_;
  bool dollar_delimiters_built_ = false;
};

}  // namespace tessoran::tokens
