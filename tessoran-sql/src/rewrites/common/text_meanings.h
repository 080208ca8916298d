// How each dialect reads text, in one row per dialect: which letters UPPER and LOWER fold, what
// LIKE and a regular expression match make of case, whether LENGTH counts characters or bytes,
// where SUBSTRING starts for a zero or negative position and what it takes for a negative length,
// what LEFT, RIGHT, LPAD and RPAD make of a negative length or an empty fill, what REPLACE and `||`
// make of NULL, and whether a text of no characters is NULL. `TextMeaning` writes the reader's
// meaning in the writer's form, or gives the unsupported error where no form has it for every text.
#pragma once

#include <cstdint>
#include <string_view>

#include "ast/expression.h"
#include "tessoran/dialect_type.h"
#include "tessoran/error.h"

namespace tessoran::ast {
struct SubstringFunc;
}  // namespace tessoran::ast

namespace tessoran::rewrites {

// The letters UPPER and LOWER change: ASCII ones only, or every letter with a case.
enum class CaseFolding : std::uint8_t { Unknown, Ascii, Full };

// What `a LIKE b` makes of case: told apart; ASCII letters alike, others apart (SQLite); alike
// for every letter under the default collation, accents told apart (T-SQL) or alike too (MySQL).
enum class LikeCase : std::uint8_t {
  Unknown,
  Sensitive,
  AsciiInsensitive,
  Insensitive,
  InsensitiveNoAccents
};

// What SUBSTRING(s, -k ...) starts at: k characters from the end, giving '' or NULL when s is
// shorter than k, counting the positions before the first character then (Clamped) or starting
// at the first character (First), or the position -k before the first character. `FromEnd`
// counts from the end where s holds k characters; what a shorter s gives is not known.
enum class NegativeStart : std::uint8_t {
  Unknown,
  FromEnd,
  FromEndElseEmpty,
  FromEndElseNull,
  FromEndClamped,
  FromEndElseFirst,
  Position
};

// What SUBSTRING(s, 0 ...) starts at: the position before the first character, nothing (''), or
// the first character.
enum class ZeroStart : std::uint8_t { Unknown, Position, Empty, First };

// What SUBSTRING(s, k, -n) takes: the n characters before position k, or nothing. `BeforeWithin`
// takes them where s reaches position k - 1 or is ''; what it takes where s holds characters but
// falls short of k - 1 is not known. `Null` gives NULL for every length below 1 (0 too); `Error`
// refuses a negative length, so that no value is given for one.
enum class NegativeLength : std::uint8_t { Unknown, Before, BeforeWithin, Empty, Null, Error };

// What LEFT(s, -n) and RIGHT(s, -n) give: all but n characters, or ''.
enum class NegativeCut : std::uint8_t { Unknown, AllBut, Empty };

// What LPAD(s, n, fill) gives for a negative n: '' or NULL.
enum class NegativePad : std::uint8_t { Unknown, Empty, Null };

// What LPAD(s, n, '') gives where s is shorter than n: s, or NULL (cut to n where longer).
enum class EmptyFill : std::uint8_t { Unknown, Keeps, Null };

// Where a search for a text from position k starts when k is below 1: at the first character,
// nowhere (0), or (a negative k) backwards from the end.
enum class SearchStart : std::uint8_t { Unknown, First, Nowhere, Backwards };

// What REPLACE(s, f, NULL) gives: NULL; s where f is '' (SQLite); s where f is '' or not in s,
// the replacement read only once f is found (MySQL); s without f, and s for a NULL f (Oracle).
enum class ReplaceNull : std::uint8_t { Unknown, Null, EmptyKeeps, UnfoundKeeps, Removes };

// What a cast between text and bytes reads: the text's UTF-8 bytes and back, or a notation of
// the bytes (PostgreSQL's `\x..` hexadecimal, DuckDB's `\xHH` escapes), which the writer's
// calls `utf8_bytes` and `utf8_text` (with `utf8_name`, the encoding's name, as a second
// argument where they take one) read and write as UTF-8.
enum class BytesCast : std::uint8_t { Unknown, Utf8, Notation };

struct TextSemantics {
  CaseFolding folding = CaseFolding::Unknown;
  LikeCase like = LikeCase::Unknown;
  LikeCase regex = LikeCase::Unknown;  // what `s REGEXP p` (`~`, REGEXP_LIKE) makes of case
  NegativeStart negative_start = NegativeStart::Unknown;
  // Where s is shorter than k, what SUBSTRING(s, -k, n) gives depends on the plan: DuckDB counts
  // the positions before the first character for a constant, and starts at the first one
  // otherwise.
  bool shorter_with_length_unsteady = false;
  ZeroStart zero_start = ZeroStart::Unknown;
  NegativeLength negative_length = NegativeLength::Unknown;
  NegativeCut negative_cut = NegativeCut::Unknown;
  NegativePad negative_pad = NegativePad::Unknown;
  EmptyFill empty_fill = EmptyFill::Unknown;
  ReplaceNull replace_null = ReplaceNull::Unknown;
  // The same where every argument is the same on every row (MariaDB computes such a call once,
  // before any row, and reads the replacement first); Unknown where it reads no otherwise.
  ReplaceNull constant_replace_null = ReplaceNull::Unknown;
  SearchStart search_start = SearchStart::Unknown;
  bool translate = false;  // TRANSLATE(s, from, to) maps characters one to one
  // A text of no characters is NULL, written out or given by a call, and `a || NULL` is a
  // (Oracle); elsewhere '' is a text and `a || NULL` NULL.
  bool pipe_skips_null = false;
  bool glob = false;  // `s GLOB pattern` matches with case told apart
  // like(s, p), ilike(s, p) and notLike(s, p) are the operators as calls (ClickHouse).
  bool like_calls = false;
  // Where UPPER and LOWER fold ASCII letters only, the calls that fold every letter.
  std::string_view full_upper;
  std::string_view full_lower;
  // The call counting characters where LENGTH counts bytes; empty where LENGTH counts characters.
  std::string_view char_length;
  // LENGTH counts the bytes of a text's UTF-8 form, whatever the column (ClickHouse), and the call
  // that counts them where LENGTH counts characters.
  bool length_utf8_bytes = false;
  std::string_view utf8_byte_length;
  bool blob_length = false;  // LENGTH of a BLOB counts its bytes (SQLite)
  // A collation under which LIKE tells case and accents apart, and whether the pattern is first
  // cast to the character set the collation belongs to (MySQL: utf8mb4).
  std::string_view exact_collation;
  std::string_view collation_charset;
  BytesCast bytes_cast = BytesCast::Unknown;
  std::string_view utf8_bytes;
  std::string_view utf8_text;
  std::string_view utf8_name;
};

TextSemantics text_semantics(DialectType dialect);

// The text rules of one pair of dialects, applied to one node after the nodes below it.
class TextMeaning {
 public:
  TextMeaning(DialectType read, DialectType write)
      : write_(write), from_(text_semantics(read)), to_(text_semantics(write)) {}

  // The node with the reader's meaning spelt out for the writer (UPPER, LOWER, LENGTH, `||`,
  // LIKE, ILIKE, SUBSTRING, REPLACE, LEFT, RIGHT, LPAD, RPAD, casts between text and bytes; other
  // nodes are left as they are),
  // or the unsupported error.
  Result<void> rewrite(ast::Expression& node) const;

  // Where the reader reads a text of no characters as NULL and the writer does not, '' written
  // out is NULL (`rewrite`), and a call that makes a text (a piece of one, trimmed, padded or
  // with parts replaced) gives NULL in place of '' (`empty_as_null` once the call is rewritten:
  // NULLIF(call, '')), so that LENGTH, IS NULL, COALESCE and the rest read it as the reader does.
  bool may_make_empty_text(const ast::Expression& node) const;
  void empty_as_null(ast::Expression& node) const;

  // The reader's like(s, p) and its kin as the operators they are, read as such from then on;
  // false where the node is not one.
  bool call_as_operator(ast::Expression& node) const;

  // Whether the reader's LIKE ignores the case of every letter under its default collation.
  bool reader_like_ignores_case() const {
    return from_.like == LikeCase::Insensitive || from_.like == LikeCase::InsensitiveNoAccents;
  }

 private:
  bool reads_empty_as_null() const;
  Result<void> fold_case(ast::Expression& node, CaseFolding from) const;
  Result<void> full_case_call(ast::Expression& node) const;
  Result<void> regex_case(ast::Expression& node) const;
  Result<void> length(ast::Expression& node) const;
  void bytes_cast(ast::Cast& cast) const;
  void pipe(ast::Expression& node) const;
  Result<void> like(ast::Expression& node) const;
  Result<void> substring(ast::Expression& node) const;
  Result<void> substring_start(ast::Expression& node) const;
  Result<void> computed_start(ast::SubstringFunc& f) const;
  Result<void> length_from_first_or_after(ast::SubstringFunc& f) const;
  Result<void> length_from_other_start(ast::SubstringFunc& f) const;
  Result<void> search_start(ast::Expression& node) const;
  void replace(ast::Expression& node, const ast::Expression& text, ast::Expression& old,
               ast::Expression& replacement) const;
  Result<void> cut(ast::Expression& text, ast::Expression& length) const;
  Result<void> pad(ast::Expression& node, ast::Expression& text, ast::Expression& length,
                   ast::Expression* fill) const;

  DialectType write_;
  TextSemantics from_;
  TextSemantics to_;
};

}  // namespace tessoran::rewrites
