// The token cursor, expectation errors, token tests and keyword classes of `Parser`.
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

#include "parser/parser.h"
#include "parser/text_case.h"
#include "parser/token_set.h"
#include "parser/token_text.h"
#include "tessoran/big_stack.h"
#include "tessoran/excerpt.h"

namespace tessoran {
namespace {

using T = TokenType;

// Keywords that begin or join clauses: never taken as names where a safe keyword is asked for.
constexpr TokenSet kClauseKeywords{
    T::Alter,  T::Create,  T::Cross,  T::Delete,    T::Drop,  T::Except, T::From,    T::GroupBy,
    T::Having, T::Inner,   T::Insert, T::Intersect, T::Into,  T::Join,   T::Lateral, T::Natural,
    T::On,     T::OrderBy, T::Select, T::Set,       T::Union, T::Where,  T::With};

// Membership is what check_name_part_keyword tests. The three keyword sets in this file are
// independent and overlap: Delete, Natural and Set are also clause keywords, so they fail
// check_safe_keyword yet pass here. Adding a keyword to one set leaves the other tests unchanged.
constexpr TokenSet kNamePartKeywords{
    T::Database, T::Column,  T::Schema,    T::Table,      T::All,       T::Anti,      T::Apply,
    T::Asc,      T::Begin,   T::Cache,     T::Cluster,    T::Comment,   T::Commit,    T::Constraint,
    T::Copy,     T::Cube,    T::Delete,    T::Desc,       T::Describe,  T::End,       T::Execute,
    T::Filter,   T::First,   T::Format,    T::Full,       T::Function,  T::Index,     T::Keep,
    T::Left,     T::Limit,   T::Load,      T::Match,      T::Merge,     T::Natural,   T::Next,
    T::Offset,   T::Over,    T::Partition, T::Pivot,      T::Procedure, T::Range,     T::Recursive,
    T::Refresh,  T::Rename,  T::Replace,   T::References, T::Right,     T::Rollup,    T::Row,
    T::Rows,     T::Semi,    T::Sequence,  T::Set,        T::Show,      T::Temporary, T::Top,
    T::Truncate, T::Unpivot, T::Update,    T::Use,        T::View,      T::Volatile,  T::Window,
    T::Unique,   T::Analyze, T::Last,      T::Type};

// Read only through check_reserved_keyword. Being listed here does not stop a keyword from being a
// name part: Table, Left and Limit are in both sets.
constexpr TokenSet kReservedKeywords{
    T::Not,  T::And,        T::Or,     T::Table,  T::Alter,      T::All,    T::Between,
    T::Case, T::Constraint, T::Create, T::Cross,  T::Default,    T::Delete, T::Distinct,
    T::Drop, T::Else,       T::End,    T::Except, T::Exists,     T::False,  T::From,
    T::Full, T::Having,     T::In,     T::Index,  T::Inner,      T::Insert, T::Intersect,
    T::Into, T::Is,         T::Join,   T::Key,    T::Left,       T::Like,   T::Limit,
    T::Null, T::Offset,     T::On,     T::Outer,  T::References, T::Right,  T::Select,
    T::Set,  T::Then,       T::True,   T::Union,  T::Update,     T::Values, T::View,
    T::When, T::Where,      T::Unique, T::As,     T::By,         T::Group,  T::Order,
    T::Check};

const Token& empty_list_token() {
  // Allocated on the first call and kept for the life of the process, so the reference handed out
  // cannot dangle, even during static destruction.
  static const Token& token = *new Token{};  // kind Eof, empty text
  return token;
}

}  // namespace

// token_count_ is taken from the member after the move, so the class must declare tokens before
// it. It is a copy of the size, not a live view: code that adds or erases tokens has to refresh
// it, as parse_each does after each scan.
Parser::Parser(TokenList tokens_in, std::optional<std::string_view> sql,
               std::optional<DialectType> dialect_in)
    : tokens(std::move(tokens_in)),
      dialect(dialect_in),
      token_count_(tokens.size()),
      source_(sql ? SourceText(*sql) : SourceText()) {}

// ---- Cursor ------------------------------------------------------------------------------------

const Token& Parser::token_past_end() const {
  // With a non-empty list this is the last real token, so its kind does not show that input
  // remains.
  return tokens.empty() ? empty_list_token() : tokens.back();
}

std::vector<std::string> Parser::copy_trailing_comments(const Token& token) const {
  return tokens.trailing_comments(token);
}

std::string_view Parser::current_kind_name() const {
  return at_end() ? std::string_view("end of input") : token_type_name(tokens[current].token_type);
}

// Builds the message from the cursor's present position and does not move it, so a caller that
// wants another spot reported must set current first.
SqlError Parser::expected_error(TokenType type) const {
  // The excerpt reaches three tokens back and three ahead: with current at 10 the bounds are 7 and
  // 14. Near the start, subtracting 3 would wrap the unsigned index, so it falls back to 0.
  std::size_t from = current >= 3 ? current - 3 : 0;
  std::size_t to = std::min(current + 4, token_count_);
  std::string context = join_token_texts_with_layout(tokens, from, to);
  std::replace(context.begin(), context.end(), '\n', ' ');
  // A token can be as long as the text (a string literal): both quotes are excerpts.
  bound_excerpt(context);
  const std::string got_text =
      at_end() ? std::string() : excerpt(std::string_view(tokens[current].text));
  return SqlError::parse(fmt::format("Expected {}, got {} ('{}') near [{}]", token_type_name(type),
                                     current_kind_name(), got_text, context));
}

SqlError Parser::expected_identifier_error() const {
  return SqlError::parse(fmt::format("Expected identifier, got {}", current_kind_name()));
}

// The cursor moves only on success; on failure it still stands on the token the error describes.
Result<void> Parser::expect(TokenType type) {
  if (!check(type)) return std::unexpected(expected_error(type));
  ++current;
  return {};
}

// Consumes one closing ">" even when two were read as a single token. For ">>", the first call
// rewrites the token and leaves the cursor on it; the second call sees Gt and steps past. The
// rewrite stays in the list, so moving current back does not restore the ">>".
Result<void> Parser::expect_gt() {
  if (check(T::GtGt)) {
    // Split ">>" in place: the remaining ">" closes the enclosing parameter list.
    Token& tok = tokens[current];
    // Kind and text change together, because check looks at the kind while error excerpts print
    // the text.
    tok.token_type = T::Gt;
    tok.text = TokenText::view_of(">");
    TokenList::drop_comments(tok);
    // The token now begins at the second ">": a start of 20 becomes 21, while its end stays as it
    // was.
    tok.start += 1;
    tok.column += 1;
    return {};
  }
  if (check(T::Gt)) {
    ++current;
    return {};
  }
  return std::unexpected(SqlError::parse(fmt::format("Expected Gt, got {}", current_kind_name())));
}

SqlError Parser::nesting_error() { return SqlError::parse("Nesting too deep to parse"); }

// ---- Token tests -------------------------------------------------------------------------------

bool Parser::check_keyword() const { return !at_end() && is_keyword(tokens[current].token_type); }

bool Parser::check_safe_keyword() const {
  return check_keyword() && !kClauseKeywords.contains(tokens[current].token_type);
}

bool Parser::check_name_part_keyword() const {
  return !at_end() && kNamePartKeywords.contains(tokens[current].token_type);
}

bool Parser::check_column_keyword() const { return check_safe_keyword(); }

bool Parser::check_reserved_keyword() const {
  return !at_end() && kReservedKeywords.contains(tokens[current].token_type);
}

// Compares text alone, whatever the token's kind, and steps past the token only on a match. The
// word must be passed in upper case.
bool Parser::match_text(std::string_view upper_word) {
  if (at_end() || initials_differ(tokens[current].text, upper_word) ||
      !upper_equals(tokens[current].text, upper_word))
    return false;
  ++current;
  return true;
}

bool Parser::check_text(std::string_view word) const {
  return !at_end() && !initials_differ(tokens[current].text, word) &&
         equals_ignoring_case(tokens[current].text, word);
}

// Takes at most one token, whichever word it equals, and does not tell the caller which one
// matched.
bool Parser::match_texts(std::initializer_list<std::string_view> words) {
  if (at_end()) return false;
  for (std::string_view w : words) {
    if (!initials_differ(tokens[current].text, w) &&
        equals_ignoring_case(tokens[current].text, w)) {
      ++current;
      return true;
    }
  }
  return false;
}

// Looks ahead without moving the cursor. The end is tested at each step, so a sequence cut short
// by the end of the tokens gives false; an empty list of words gives true.
bool Parser::texts_follow(std::initializer_list<std::string_view> upper_words) const {
  std::size_t i = current;
  for (std::string_view w : upper_words) {
    if (past_end(i) || initials_differ(tokens[i].text, w) || !upper_equals(tokens[i].text, w))
      return false;
    ++i;
  }
  return true;
}

bool Parser::match_text_seq(std::initializer_list<std::string_view> upper_words) {
  if (!check_text_seq(upper_words)) return false;
  // The cursor jumps only after the whole sequence has matched, so a partial match consumes
  // nothing: three words at 5 lead to 8.
  current += upper_words.size();
  return true;
}

// Tests the token after the current one, and only as a Var or Identifier: a word read as a keyword
// fails even if its text is equal.
bool Parser::check_next_identifier(std::string_view word) const {
  const Token* next = peek_at(1);
  return next != nullptr && (next->token_type == T::Var || next->token_type == T::Identifier) &&
         equals_ignoring_case(next->text, word);
}

bool Parser::check_dash_name() const {
  if (!check(T::Dash)) return false;
  const Token* next = peek_at(1);
  if (next == nullptr) return false;
  TokenType k = next->token_type;
  bool namey = k == T::Number || k == T::Identifier || k == T::Var || is_keyword(k);
  const Token& dash = tokens[current];
  // Positions decide whether the dash belongs to a name: with dash.end at 7, a next token starting
  // at 7 or 8 is accepted and one starting at 9 is not.
  return namey && (next->start == dash.end || next->start == dash.end + 1);
}

}  // namespace tessoran
