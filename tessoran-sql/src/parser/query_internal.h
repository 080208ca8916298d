// Small helpers shared by the query and function-call readers (not part of the parser's API).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/core.h>

#include "ast/expression.h"
#include "parser/parser.h"
#include "parser/text_case.h"
#include "parser/token_set.h"
#include "parser/try.h"
#include "tessoran/error.h"
#include "tessoran/token.h"

namespace tessoran::query_detail {

using TT = TokenType;

[[gnu::cold]] inline std::unexpected<SqlError> parse_error(std::string message) {
  return std::unexpected(SqlError::parse(std::move(message)));
}

// The current token exists and its kind is one of `kinds`.
inline bool check_any(const Parser& p, std::initializer_list<TT> kinds) {
  if (p.at_end()) return false;
  for (TT k : kinds)
    if (p.peek().token_type == k) return true;
  return false;
}

// False at the end and at the clauses that usually follow the FROM items, which begin no join in
// any dialect.
inline bool may_start_join(const Parser& p) {
  static constexpr TokenSet kNoJoinStarts{TT::Where,   TT::Semicolon, TT::RParen,
                                          TT::Group,   TT::GroupBy,   TT::Order,
                                          TT::OrderBy, TT::Limit,     TT::Having};
  return !p.at_end() && !kNoJoinStarts.contains(p.peek().token_type);
}

// The word PERCENT; `%`, a token of the same kind, is the modulo operator.
inline bool check_percent_word(const Parser& p) {
  return p.check(TT::Percent) && upper_equals(p.peek().text, "PERCENT");
}

// The token `offset` places ahead exists and its kind is one of `kinds`.
inline bool check_any_at(const Parser& p, std::size_t offset, std::initializer_list<TT> kinds) {
  for (TT k : kinds)
    if (p.check_at(offset, k)) return true;
  return false;
}

// Consumes the run of tokens whose upper-cased texts are `upper_words`, or nothing.
inline bool match_word_run(Parser& p, std::span<const std::string_view> upper_words) {
  for (std::size_t i = 0; i < upper_words.size(); ++i) {
    const Token* t = p.peek_at(i);
    if (t == nullptr || !upper_equals(t->text, upper_words[i])) return false;
  }
  p.current += upper_words.size();
  return true;
}

inline bool is_set_operator(const Parser& p, std::size_t offset = 0) {
  return check_any_at(p, offset, {TT::Union, TT::Intersect, TT::Except});
}

// In clickhouse, the word GLOBAL or ARRAY that opens a join (GLOBAL ANY LEFT JOIN, ARRAY JOIN).
// Neither is a keyword token, so they are told from an alias by what follows them.
inline bool starts_clickhouse_join_prefix(const Parser& p) {
  if (p.check_identifier_text("ARRAY")) return p.check_next(TT::Join);
  if (!p.check_identifier_text("GLOBAL")) return false;
  return check_any_at(p, 1,
                      {TT::Join, TT::Any, TT::Anti, TT::AsOf, TT::Semi, TT::Full, TT::Inner,
                       TT::Left, TT::Right}) ||
         (p.peek_at(1) != nullptr && upper_equals(p.peek_at(1)->text, "ARRAY"));
}

// Snowflake's DIRECTED JOIN, which keeps the join order as written. DIRECTED is no keyword token,
// so it is told from an alias by the JOIN after it.
inline bool starts_directed_join(const Parser& p) {
  return p.is_dialect(DialectType::Snowflake) && p.check_identifier_text("DIRECTED") &&
         p.check_next(TT::Join);
}

}  // namespace tessoran::query_detail
