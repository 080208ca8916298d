#include <cstdio>
// The statement loop and the whole-text parse entries.
#include "parser/expressions.h"
#include "parser/parser.h"
#include "parser/try.h"
#include "tessoran/dialect.h"
#include "tessoran/tokenizer.h"
#include "tokens/scanner.h"
#include "tokens/tokenize_viewing.h"

namespace tessoran {

using ast::Expression;

namespace {

// Dialects whose scripts put statements one after another without `;` between them.
bool statements_run_together(std::optional<DialectType> dialect) {
  return dialect == DialectType::TSql || dialect == DialectType::Fabric;
}

}  // namespace

// A statement not followed by `;` must end the text, or (where statements run together) be
// followed by one that starts with a statement word; anything else is text the first statement
// could not read, reported where it stopped rather than read as further statements.
template <class Take>
Result<void> Parser::parse_statements(Take&& take) {
  bool separated = true;
  bool taking = true;
  while (!at_end()) {
    const std::size_t start = current;
    if (!separated && !statements_run_together(dialect)) [[unlikely]]
      return std::unexpected(with_position(expected_error(TokenType::Semicolon)));
    auto statement = parse_statement();
    if (!statement) [[unlikely]]
      return std::unexpected(with_position(std::move(statement).error()));
    if (!separated && expression_statement_at_ == start) [[unlikely]] {
      current = start;
      return std::unexpected(with_position(expected_error(TokenType::Semicolon)));
    }
    separated = match_token(TokenType::Semicolon);
    if (taking) taking = take(std::move(*statement), start, current);
  }
  return {};
}

Result<std::vector<Expression>> Parser::parse() {
  std::vector<Expression> statements;
  statements.reserve(1);  // most texts hold one statement: no growth on the first push
  TESSORAN_TRY_VOID(parse_statements([&](Expression statement, std::size_t, std::size_t) {
    statements.push_back(std::move(statement));
    return true;
  }));
  return statements;
}

Result<void> Parser::parse_each(const StatementVisitor& visit) {
  return parse_statements([&](Expression statement, std::size_t start, std::size_t end) {
    return visit(std::move(statement), tokens.comments_in(start, end));
  });
}

Result<void> Parser::parse_each(tokens::Scanner& scanner, const StatementVisitor& visit) {
  // The list holds the statement being read, the three tokens before it, which some forms and
  // the errors' excerpts look back at, and a few tokens after its `;`, which some forms peek at;
  // a statement that reads no further reads as it would with every token.
  constexpr std::size_t kLookBehind = 3;
  using Mark = tokens::Scanner::Mark;
  std::optional<Mark> restart;       // where the statements in the list begin
  std::optional<Mark> next_restart;  // where those after the list's last `;` begin
  auto read_next = [&]() -> Result<void> {
    std::size_t dropped = current - std::min(current, kLookBehind);
    if (next_restart) dropped = std::min(dropped, next_restart->token_count);
    tokens.erase(tokens.begin(), tokens.begin() + dropped);
    current -= dropped;
    expression_statement_at_ = static_cast<std::size_t>(-1);
    restart = next_restart ? std::move(next_restart) : scanner.mark(tokens);
    restart->token_count -= dropped;
    TESSORAN_TRY_VOID(scanner.scan_into(tokens, false));
    token_count_ = tokens.size();
    next_restart = scanner.statement_end();
    return {};
  };
  // Every token left, read again from where the list's statements begin (a failed read may have
  // split a token in place).
  auto read_rest = [&]() -> Result<void> {
    if (scanner.finished()) return {};
    scanner.rewind(*restart, tokens);
    TESSORAN_TRY_VOID(scanner.scan_into(tokens, true));
    token_count_ = tokens.size();
    return {};
  };
  bool separated = true;
  bool taking = true;
  while (true) {
    if (!scanner.finished() && token_count_ - current <= tokens::Scanner::kLookahead)
      TESSORAN_TRY_VOID(read_next());
    if (current >= token_count_) break;
    const std::size_t start = current;
    if (!separated && !statements_run_together(dialect)) [[unlikely]] {
      TESSORAN_TRY_VOID(read_rest());
      return std::unexpected(with_position(expected_error(TokenType::Semicolon)));
    }
    const std::size_t expression_statement_at = expression_statement_at_;
    looked_past_end_ = false;
    auto statement = parse_statement();
    if ((!statement || looked_past_end_) && !scanner.finished()) [[unlikely]] {
      TESSORAN_TRY_VOID(read_rest());
      current = start;
      expression_statement_at_ = expression_statement_at;
      statement = parse_statement();
    }
    if (!statement) [[unlikely]]
      return std::unexpected(with_position(std::move(statement).error()));
    if (!separated && expression_statement_at_ == start) [[unlikely]] {
      TESSORAN_TRY_VOID(read_rest());
      current = start;
      return std::unexpected(with_position(expected_error(TokenType::Semicolon)));
    }
    separated = match_token(TokenType::Semicolon);
    if (taking) taking = visit(std::move(*statement), tokens.comments_in(start, current));
  }
  return {};
}

SqlError Parser::with_position(SqlError error) const {
  if (error.kind != SqlError::Kind::Parse || error.line != 0 || tokens.empty()) return error;
  // The tokenizer's position just after the token where the parse stopped (the last token when
  // the text ended early).
  const Token& stopped = peek();
  error.line = stopped.line;
  error.column = stopped.column;
  return error;
}

namespace {

Result<std::vector<Expression>> tokenize_and_parse(const TokenizerConfig& config,
                                                   std::string_view sql,
                                                   std::optional<DialectType> dialect) {
  // The tokens view `sql`, which outlives them: the tree copies the texts it keeps. Moved from the
  // result straight into the parser.
  Result<TokenList> tokens = tokens::tokenize_viewing(config, sql);
  if (!tokens) [[unlikely]]
    return std::unexpected(std::move(tokens).error());
  Parser parser(std::move(*tokens), sql, dialect);
  return parser.parse();
}

}  // namespace

Result<std::vector<Expression>> parse_sql_generic(std::string_view sql) {
  return tokenize_and_parse(Dialect::get(DialectType::Generic).tokenizer_config, sql, std::nullopt);
}

Result<std::vector<Expression>> parse_sql_in_dialect(std::string_view sql, DialectType dialect) {
  return tokenize_and_parse(Dialect::get(dialect).tokenizer_config, sql, dialect);
}

}  // namespace tessoran
