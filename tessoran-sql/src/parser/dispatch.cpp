// The statement dispatcher: decides which statement begins at the current token and hands it to
// its parser; builds hinted, parenthesised and expression statements itself.
#include <string_view>

#include "ast/ddl.h"
#include "ast/dml.h"
#include "ast/query.h"
#include "ast/util.h"
#include "parser/build.h"
#include "parser/ddl_readers.h"
#include "parser/parser.h"
#include "parser/query.h"
#include "parser/statements.h"
#include "parser/stmt.h"
#include "parser/text_case.h"
#include "parser/try.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using T = TokenType;
using D = DialectType;

namespace {

// Keeps the comments found before the alias apart from those after it. Most callers name a single
// alias and leave the column list empty.
Expression alias(Expression e, ast::Identifier name, std::vector<std::string> pre_comments,
                 std::vector<std::string> trailing, std::vector<ast::Identifier> columns = {}) {
  return Expression::make<Kind::Alias>(ast::Alias{.this_ = std::move(e),
                                                  .alias = std::move(name),
                                                  .column_aliases = std::move(columns),
                                                  .pre_alias_comments = std::move(pre_comments),
                                                  .trailing_comments = std::move(trailing)});
}

// Puts the optimizer-hint comment in front of the statement's leading comments.
template <Kind K>
bool prepend_hint(Expression& statement, const std::string& comment) {
  auto* record = statement.try_get<K>();
  // Returns false for another kind of statement, so calls for several kinds can be chained until
  // one succeeds.
  if (record == nullptr) return false;
  record->leading_comments.insert(record->leading_comments.begin(), comment);
  return true;
}

// Returns an owned copy, so the result does not depend on the token text it was cut from. Text
// made only of whitespace becomes an empty string.
std::string trim(std::string_view s) {
  auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return std::string(s);
}

}  // namespace

// Routed readers get the first chance, then the switch picks a parser by the first token, and
// whatever is left is read as an expression statement. Hinted and parenthesised statements come
// back through this method.
Result<Expression> Parser::parse_statement() {
  TESSORAN_ENTER_NESTED(*this);
  while (match_token(T::Semicolon)) continue;
  // Leading semicolons are already skipped, so input holding nothing else also ends here.
  if (at_end()) return std::unexpected(SqlError::parse("Unexpected end of input"));
  TokenType kind = peek().token_type;
  // Queries and VALUES, the common cases, start with a token that no routed reader takes.
  if (kind != T::Select && kind != T::With && kind != T::From && kind != T::Values &&
      kind != T::LParen) {
    TESSORAN_TRY(OptExpr routed, parse_routed_statement(*this));
    // An empty result means that no routed reader took the statement, and the switch below goes on
    // with it.
    if (routed) return std::move(*routed);
  }

  // Null when no second token exists, so each use tests it first.
  const Token* next = peek_at(1);
  switch (kind) {
    case T::Create: return parse_create(*this);
    case T::Drop: return parse_drop(*this);
    case T::Alter: return parse_alter(*this);
    case T::Select: return parse_select(*this);
    case T::With:
    case T::From: return parse_select_or_query(*this);
    case T::Values:
      // VALUES opens a statement only before a parenthesis, string or number. Otherwise, as in
      // VALUES + 1, it is read as part of an expression.
      if (next != nullptr && (next->token_type == T::LParen || next->token_type == T::String ||
                              next->token_type == T::Number))
        return parse_values(*this);
      // Has to be recorded before parsing, while current still points at the expression's first
      // token.
      expression_statement_at_ = current;
      return parse_expression();
    case T::Database:
      // Only Teradata reads DATABASE name as a Use node; in other dialects the word falls through
      // to the expression statement.
      if (is_dialect(D::Teradata)) {
        advance();
        TESSORAN_TRY(std::string name, expect_identifier_or_keyword());
        return Expression::make<Kind::Use>(ast::Use{.this_ = build::identifier(std::move(name))});
      }
      break;
    case T::Lock:
      if (is_dialect(D::Teradata)) return parse_locking_statement(*this);
      break;
    case T::Hint: {
      std::string comment = "/* + " + trim(advance().text) + " */";
      TESSORAN_TRY(Expression statement, parse_statement());
      (void)(prepend_hint<Kind::Select>(statement, comment) ||
             prepend_hint<Kind::Insert>(statement, comment) ||
             prepend_hint<Kind::Update>(statement, comment) ||
             prepend_hint<Kind::Delete>(statement, comment) ||
             prepend_hint<Kind::CreateTable>(statement, comment));
      return statement;
    }
    case T::LParen: {
      // One token of lookahead separates a parenthesised query from an expression. A doubled
      // parenthesis, as in ((SELECT 1)), takes the expression path below.
      if (next != nullptr && (next->token_type == T::Select || next->token_type == T::With ||
                              next->token_type == T::From || next->token_type == T::Pivot ||
                              next->token_type == T::Unpivot)) {
        advance();
        TESSORAN_TRY(Expression inner, parse_statement());
        TESSORAN_TRY_VOID(expect(T::RParen));
        // The parenthesised query becomes the left operand of a following set operation. Modifiers
        // are read afterwards, so they apply to the combined result.
        TESSORAN_TRY(Expression combined,
                     parse_set_operations(*this, Expression::make<Kind::Subquery>(
                                                     ast::Subquery{.this_ = std::move(inner)})));
        return apply_paren_query_modifiers(*this, std::move(combined));
      }
      expression_statement_at_ = current;
      TESSORAN_TRY(Expression e, parse_expression());
      // Taken before AS is consumed, because these comments belong to the last token read.
      std::vector<std::string> pre = previous_trailing_comments();
      // Uses the token saved on entry, so it still describes the start of the statement although
      // parsing has moved on.
      bool doubled = next != nullptr && next->token_type == T::LParen;
      if (!check(T::As)) {
        if (doubled) return apply_paren_query_modifiers(*this, std::move(e));
        return e;
      }
      advance();
      // After a doubled parenthesis only a single alias name is read; the other path also accepts
      // a column list.
      if (doubled) {
        TESSORAN_TRY(ast::Identifier name, parse_identifier_or_keyword());
        return alias(std::move(e), std::move(name), std::move(pre), previous_trailing_comments());
      }
      return parse_statement_alias(std::move(e), std::move(pre));
    }
    default: break;
  }
  return parse_expression_statement();
}

Result<Expression> Parser::parse_expression_statement() {
  expression_statement_at_ = current;
  // Fetched before parsing, while the first token is still the current one.
  std::vector<std::string> leading = tokens.comments(peek());
  TESSORAN_TRY(Expression e, parse_expression());
  std::vector<std::string> trailing = previous_trailing_comments();
  if (match_token(T::As)) return parse_statement_alias(std::move(e), std::move(trailing));
  // Accepts an alias without AS, as in 1 x.
  if (check(T::Var) || check_implicit_alias_keyword(*this)) {
    std::string name = advance().text;
    return alias(std::move(e), build::identifier(std::move(name)), std::move(trailing),
                 previous_trailing_comments());
  }
  bool literal = e.is(Kind::Literal) || e.is(Kind::Boolean) || e.is(Kind::Null);
  std::vector<std::string>* kept = !trailing.empty()  ? (literal ? &trailing : nullptr)
                                   : !leading.empty() ? &leading
                                                      : nullptr;
  if (kept == nullptr) return e;
  return Expression::make<Kind::Annotated>(
      ast::Annotated{.this_ = std::move(e), .trailing_comments = std::move(*kept)});
}

// Both callers have already consumed AS. A parenthesis starts a list of column names, so AS (a, b)
// yields two column aliases and an empty alias name, while AS a yields just the name.
Result<Expression> Parser::parse_statement_alias(Expression e,
                                                 std::vector<std::string> pre_comments) {
  if (match_token(T::LParen)) {
    std::vector<ast::Identifier> columns;
    do {
      TESSORAN_TRY(ast::Identifier name, parse_identifier_or_keyword());
      columns.push_back(std::move(name));
    } while (match_token(T::Comma));
    TESSORAN_TRY_VOID(expect(T::RParen));
    return alias(std::move(e), build::identifier(""), std::move(pre_comments),
                 previous_trailing_comments(), std::move(columns));
  }
  TESSORAN_TRY(ast::Identifier name, parse_identifier_or_keyword());
  return alias(std::move(e), std::move(name), std::move(pre_comments),
               previous_trailing_comments());
}

}  // namespace tessoran
