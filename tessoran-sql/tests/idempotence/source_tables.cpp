/*
 * Finds SQL test rows in C++ source text without a full parser. A single cursor moves left to
 * right, passing over comments and character literals so that quotes inside them do not open
 * strings. Each run of string literals is decoded to its value, and becomes one row per dialect
 * named after the comma that follows it.
 */
#include "source_tables.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace tessoran::idempotence {
namespace {

// Holds a view, so the source text must outlive the scanner. The cursor is not reset, so one
// scanner serves one call of rows.
class SourceScanner {
 public:
  explicit SourceScanner(std::string_view text) : text_(text) {}

  std::vector<TableInput> rows() {
    std::vector<TableInput> out;
    while (pos_ < text_.size()) {
      if (skip_comment()) continue;
      // Taken before the literals are read, so a row whose SQL spans several lines reports the
      // line of its first literal.
      const std::size_t start = pos_;
      if (auto sql = string_group()) {
        // With no dialect after the comma nothing is added and scanning resumes there: in {"name",
        // "SELECT 1", D::X} the first string is dropped and the second becomes the row.
        for (DialectType dialect : dialects_after_comma())
          out.push_back({*sql, dialect, line_of(start)});
        continue;
      }
      // An apostrophe after a letter or digit, as in 1'000, is not an opening quote; taking it as
      // one would skip source up to the next apostrophe.
      if (text_[pos_] == '\'' && !(pos_ > 0 && std::isalnum(uc(text_[pos_ - 1])))) {
        skip_char_literal();
        continue;
      }
      ++pos_;
    }
    return out;
  }

 private:
  // The cctype functions are undefined for negative values, which a plain char may hold for
  // non-ASCII bytes.
  static unsigned char uc(char c) { return static_cast<unsigned char>(c); }

  bool at(std::string_view s) const { return text_.substr(pos_).starts_with(s); }

  int line_of(std::size_t offset) const {
    return 1 + static_cast<int>(std::count(text_.begin(), text_.begin() + offset, '\n'));
  }

  // Returns whether it moved the cursor; an unterminated comment runs to the end of the text.
  bool skip_comment() {
    if (at("//")) {
      const std::size_t end = text_.find('\n', pos_);
      pos_ = end == std::string_view::npos ? text_.size() : end + 1;
      return true;
    }
    if (at("/*")) {
      const std::size_t end = text_.find("*/", pos_ + 2);
      pos_ = end == std::string_view::npos ? text_.size() : end + 2;
      return true;
    }
    return false;
  }

  void skip_blanks() {
    while (pos_ < text_.size()) {
      if (std::isspace(uc(text_[pos_]))) {
        ++pos_;
      } else if (!skip_comment()) {
        return;
      }
    }
  }

  void skip_char_literal() {
    ++pos_;
    while (pos_ < text_.size() && text_[pos_] != '\'') pos_ += text_[pos_] == '\\' ? 2 : 1;
    ++pos_;
  }

  // One literal at `pos_` (plain, raw, with an encoding prefix), or nothing.
  std::optional<std::string> string_literal() {
    std::size_t p = pos_;
    // A prefix counts only when a quote or a raw string opening follows it, so ordinary words
    // starting with u or L are left alone.
    for (std::string_view prefix : {"u8", "u", "U", "L"})
      if (text_.substr(p).starts_with(prefix) && p + prefix.size() < text_.size() &&
          (text_[p + prefix.size()] == '"' || text_.substr(p + prefix.size()).starts_with("R\""))) {
        p += prefix.size();
        break;
      }
    // Here the cursor stands inside a longer word, whose final R must not open a raw string.
    if (p > 0 && p == pos_ && (std::isalnum(uc(text_[p - 1])) || text_[p - 1] == '_'))
      return std::nullopt;
    if (text_.substr(p).starts_with("R\"")) {
      const std::size_t open = text_.find('(', p + 2);
      if (open == std::string_view::npos) return std::nullopt;
      // The closing mark repeats the delimiter: R"sql(f(")"))sql" ends at )sql" and not at the
      // earlier )". The text between is taken as it stands, without unescaping.
      std::string close(1, ')');  // built by appends: GCC 12 warns falsely on ")" + string
      close += text_.substr(p + 2, open - p - 2);
      close += '"';
      const std::size_t end = text_.find(close, open + 1);
      if (end == std::string_view::npos) return std::nullopt;
      pos_ = end + close.size();
      skip_suffix();
      return std::string(text_.substr(open + 1, end - open - 1));
    }
    if (p >= text_.size() || text_[p] != '"') return std::nullopt;
    std::string out;
    for (++p; p < text_.size() && text_[p] != '"'; ++p) {
      if (text_[p] != '\\') {
        out += text_[p];
        continue;
      }
      // The loop's own increment then steps past the escape's last character.
      p = unescape(p + 1, out);
    }
    pos_ = p + 1;
    skip_suffix();
    return out;
  }

  // Appends the escape at `p` (after the backslash); returns the offset of its last character.
  std::size_t unescape(std::size_t p, std::string& out) const {
    const char c = text_[p];
    switch (c) {
      case 'n': out += '\n'; return p;
      case 't': out += '\t'; return p;
      case 'r': out += '\r'; return p;
      case 'x': {
        // Hex digits are taken for as long as they last, and the value is cut to one char: \x41
        // gives 4 * 16 + 1 = 65, the letter A.
        std::size_t q = p + 1;
        unsigned value = 0;
        for (; q < text_.size() && std::isxdigit(uc(text_[q])); ++q) {
          const char d = static_cast<char>(std::tolower(uc(text_[q])));
          value = value * 16 + static_cast<unsigned>(d <= '9' ? d - '0' : d - 'a' + 10);
        }
        out += static_cast<char>(value);
        return q - 1;
      }
      default:
        if (c >= '0' && c <= '7') {
          // At most three octal digits belong to the escape, so \1012 is the letter A (64 + 1)
          // followed by a plain 2.
          std::size_t q = p;
          unsigned value = 0;
          while (q < text_.size() && q < p + 3 && text_[q] >= '0' && text_[q] <= '7')
            value = value * 8 + static_cast<unsigned>(text_[q++] - '0');
          out += static_cast<char>(value);
          return q - 1;
        }
        out += c;  // \\ \" \' \?
        return p;
    }
  }

  // Passes a literal suffix such as sv, which would otherwise hide the comma that follows.
  void skip_suffix() {
    while (pos_ < text_.size() && (std::isalnum(uc(text_[pos_])) || text_[pos_] == '_')) ++pos_;
  }

  // Adjacent literals, joined as the compiler joins them.
  std::optional<std::string> string_group() {
    auto first = string_literal();
    if (!first) return std::nullopt;
    std::string out = std::move(*first);
    for (;;) {
      // Blanks and comments between literals are consumed only if another literal follows;
      // otherwise the cursor returns to just after the last one.
      const std::size_t before = pos_;
      skip_blanks();
      auto next = string_literal();
      if (!next) {
        pos_ = before;
        return out;
      }
      out += *next;
    }
  }

  std::optional<DialectType> dialect_name_at() {
    for (std::string_view qualifier : {"D::", "DialectType::"}) {
      if (!at(qualifier)) continue;
      std::size_t end = pos_ + qualifier.size();
      while (end < text_.size() && (std::isalnum(uc(text_[end])) || text_[end] == '_')) ++end;
      std::string name(text_.substr(pos_ + qualifier.size(), end - pos_ - qualifier.size()));
      std::transform(name.begin(), name.end(), name.begin(),
                     [](char c) { return static_cast<char>(std::tolower(uc(c))); });
      auto dialect = parse_dialect_name(name);
      // The cursor moves only for a name the library knows, so a failed lookup leaves it at the
      // qualifier.
      if (dialect) pos_ = end;
      return dialect;
    }
    return std::nullopt;
  }

  // `, D::X` or `, {D::X, D::Y}` after a literal: the dialects the literal is read in.
  std::vector<DialectType> dialects_after_comma() {
    const std::size_t before = pos_;
    skip_blanks();
    if (pos_ >= text_.size() || text_[pos_] != ',') {
      pos_ = before;
      return {};
    }
    ++pos_;
    skip_blanks();
    if (auto one = dialect_name_at()) return {*one};
    std::vector<DialectType> list;
    if (pos_ < text_.size() && text_[pos_] == '{') {
      ++pos_;
      for (;;) {
        skip_blanks();
        auto dialect = dialect_name_at();
        // Also ends the list at a closing brace after a trailing comma, keeping the dialects read
        // so far.
        if (!dialect) break;
        list.push_back(*dialect);
        skip_blanks();
        if (pos_ >= text_.size() || text_[pos_] != ',') break;
        ++pos_;
      }
    }
    return list;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::vector<TableInput> table_inputs(std::string_view source) {
  return SourceScanner(source).rows();
}

}  // namespace tessoran::idempotence
