// Small utility statements: KILL, CACHE / UNCACHE, PRAGMA, COMMENT ON, REFRESH, INSTALL, ATTACH
// and DETACH.
#include <string>
#include <utility>
#include <vector>

#include "ast/names.h"
#include "ast/ops.h"
#include "ast/util.h"
#include "parser/build.h"
#include "parser/query.h"
#include "parser/query_internal.h"
#include "parser/stmt.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using namespace query_detail;

namespace {

// Only tests the token, so callers advance past the word themselves. The token must have type Var,
// so a quoted name of the same spelling does not match.
bool at_var(const Parser& p, std::string_view upper_word) {
  return p.check(TT::Var) && upper_equals(p.peek().text, upper_word);
}

// KILL 5 leaves kind unset, while KILL QUERY 5 sets it to QUERY. The target is a single primary,
// not a full expression.
Result<Expression> parse_kill(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(TT::Kill));
  ast::Kill kill;
  if (p.match_identifier("CONNECTION"))
    kill.kind = "CONNECTION";
  else if (p.match_identifier("QUERY"))
    kill.kind = "QUERY";
  TESSORAN_TRY(kill.this_, p.parse_primary());
  return Expression::make<Kind::Kill>(std::move(kill));
}

Result<Expression> parse_cache(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(TT::Cache));
  ast::Cache cache;
  if (at_var(p, "LAZY")) {
    p.advance();
    cache.lazy = true;
  }
  TESSORAN_TRY_VOID(p.expect(TT::Table));
  TESSORAN_TRY(std::string name, p.expect_identifier());
  cache.table = build::identifier(std::move(name));
  if (at_var(p, "OPTIONS")) {
    p.advance();
    TESSORAN_TRY_VOID(p.expect(TT::LParen));
    do {
      // A key may be a string, a national string or a bare word, and its node records which one it
      // was.
      Expression key;
      if (p.check(TT::String)) {
        key = build::string_literal(p.advance().text);
      } else if (p.check(TT::NationalString)) {
        key = build::literal(ast::LiteralKind::NationalString, p.advance().text);
      } else {
        TESSORAN_TRY(std::string word, p.expect_identifier());
        key = build::identifier_expr(std::move(word));
      }
      // The equals sign is optional: 'a' = 'b' and 'a' 'b' give the same pair.
      p.match_token(TT::Eq);
      TESSORAN_TRY(Expression value, p.parse_expression());
      cache.options.emplace_back(std::move(key), std::move(value));
    } while (p.match_token(TT::Comma));
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
  }
  // SELECT and WITH are only checked, because parse_statement has to read them as the start of the
  // query. AS is consumed, as it is no part of it. With none of the three, query stays unset.
  if (p.check(TT::Select) || p.check(TT::With) || p.match_token(TT::As)) {
    TESSORAN_TRY(cache.query, p.parse_statement());
  }
  return Expression::make<Kind::Cache>(std::move(cache));
}

Result<Expression> parse_uncache(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(TT::Uncache));
  TESSORAN_TRY_VOID(p.expect(TT::Table));
  ast::Uncache uncache;
  uncache.if_exists = p.match_pair(TT::If, TT::Exists);
  TESSORAN_TRY(std::string name, p.expect_identifier());
  uncache.table = build::identifier(std::move(name));
  return Expression::make<Kind::Uncache>(std::move(uncache));
}

Result<Expression> parse_pragma(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(TT::Pragma));
  ast::Pragma pragma;
  TESSORAN_TRY(std::string first, p.expect_identifier_or_keyword());
  // The first word can be placed only once the next token is known: main.cache_size gives schema
  // main and name cache_size, while plain cache_size is the name itself.
  if (p.match_token(TT::Dot)) {
    TESSORAN_TRY(std::string second, p.expect_identifier_or_keyword());
    pragma.schema = build::identifier(std::move(first));
    pragma.name = build::identifier(std::move(second));
  } else {
    pragma.name = build::identifier(std::move(first));
  }
  if (p.match_token(TT::Eq)) {
    TESSORAN_TRY(pragma.value, p.parse_expression());
  } else if (p.match_token(TT::LParen)) {
    if (!p.check(TT::RParen)) {
      TESSORAN_TRY(pragma.args, p.parse_expression_list());
    }
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
  }
  return Expression::make<Kind::Pragma>(std::move(pragma));
}

// The object of COMMENT ON FUNCTION | PROCEDURE: name and parameter words as one text kept as
// its tokens.
Result<std::string> parse_routine_signature(Parser& p) {
  // Takes the token whatever its type, so the caller must first make sure that input is left.
  std::string name = kept_token_text(p, p.advance());
  while (p.match_token(TT::Dot)) {
    name += '.';
    name += kept_token_text(p, p.advance());
  }
  // A name without parentheses is returned bare, which keeps f apart from f().
  if (!p.match_token(TT::LParen)) return name;
  name += "(";
  bool first = true;
  // Written commas are skipped and ", " is put before every token but the first, so f(int,text)
  // becomes f(int, text). The at_end test stops an unclosed list, which then fails at the expect
  // below.
  while (!p.at_end() && !p.check(TT::RParen)) {
    if (!first) name += ", ";
    name += kept_token_text(p, p.advance());
    first = false;
    p.match_token(TT::Comma);
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return name + ")";
}

Result<Expression> parse_comment_on(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(TT::Comment));
  ast::Comment comment;
  comment.exists = p.match_pair(TT::If, TT::Exists);
  TESSORAN_TRY_VOID(p.expect(TT::On));
  // The word is accepted both as its own token type and as an identifier. It goes into a flag, so
  // for MATERIALIZED VIEW the kind read next is just VIEW.
  if (p.match_token(TT::Materialized) || p.match_identifier("MATERIALIZED"))
    comment.materialized = true;
  TESSORAN_TRY(std::string kind, p.expect_identifier_or_keyword());
  // Upper-cased so that the comparisons below hold for any spelling of the word.
  comment.kind = upper_text(kind);
  // parse_routine_signature advances without looking, so the end of input has to be caught before
  // it is called.
  if (p.at_end()) return std::unexpected(SqlError::parse("Unexpected end of input"));
  if (comment.kind == "FUNCTION" || comment.kind == "PROCEDURE") {
    TESSORAN_TRY(std::string name, parse_routine_signature(p));
    comment.this_ = build::identifier_expr(std::move(name));
  } else {
    std::vector<std::string> parts;
    do {
      TESSORAN_TRY(std::string part, p.expect_identifier_or_keyword());
      parts.push_back(std::move(part));
    } while (p.match_token(TT::Dot));
    if (parts.size() == 1) {
      comment.this_ = build::identifier_expr(std::move(parts.front()));
    } else {
      std::string table = parts.front();
      // The last part becomes the column and the ones before it are joined as its table: a.b.c
      // gives column c of table "a.b". With two parts the loop does not run and the table is the
      // first part alone.
      for (std::size_t i = 1; i + 1 < parts.size(); ++i) table += "." + parts[i];
      comment.this_ = build::column(build::identifier(std::move(parts.back())),
                                    build::identifier(std::move(table)));
    }
  }
  if (!p.match_token(TT::Is)) return parse_error("Expected IS in COMMENT ON statement");
  TESSORAN_TRY(comment.expression, p.parse_primary());
  return Expression::make<Kind::Comment>(std::move(comment));
}

Result<Expression> parse_refresh(Parser& p) {
  // The keyword is not checked here, since parse_small_statement calls this only on a Refresh
  // token.
  p.advance();
  ast::Refresh refresh;
  if (p.match_token(TT::Table))
    refresh.kind = "TABLE";
  else if (p.match_text_seq({"MATERIALIZED", "VIEW"}))
    refresh.kind = "MATERIALIZED VIEW";
  // A string literal is tried first and kept as the target itself; anything else must read as a
  // table name.
  if (OptExpr path = p.parse_string_literal()) {
    refresh.this_ = path.take();
  } else {
    TESSORAN_TRY(ast::TableRef table, parse_table_name(p));
    refresh.this_ = Expression::make<Kind::Table>(std::move(table));
  }
  return Expression::make<Kind::Refresh>(std::move(refresh));
}

// After INSTALL (or FORCE INSTALL).
Result<Expression> parse_install(Parser& p, bool force) {
  TESSORAN_TRY(std::string name, p.expect_identifier_or_keyword());
  ast::Install install{.this_ = build::identifier_expr(std::move(name))};
  if (p.match_token(TT::From)) {
    TESSORAN_TRY(install.from_, p.parse_primary());
  }
  // Left unset rather than false for a plain INSTALL.
  if (force) install.force = build::boolean(true);
  return Expression::make<Kind::Install>(std::move(install));
}

// After ATTACH or DETACH.
Result<Expression> parse_attach_detach(Parser& p, bool attach) {
  (void)(p.match_identifier("DATABASE") || p.match_token(TT::Database));
  // One flag serves both forms: IF NOT EXISTS for ATTACH, IF EXISTS for DETACH.
  const bool exists =
      attach ? p.match_text_seq({"IF", "NOT", "EXISTS"}) : p.match_text_seq({"IF", "EXISTS"});
  TESSORAN_TRY(Expression target, p.parse_expression());
  if (p.match_token(TT::As)) {
    TESSORAN_TRY(ast::Identifier alias, p.parse_identifier_or_keyword());
    target = Expression::make<Kind::Alias>(
        ast::Alias{.this_ = std::move(target), .alias = std::move(alias)});
  }
  // DETACH takes no option list, so a parenthesis after its target stays unread at the cursor.
  if (!attach)
    return Expression::make<Kind::Detach>(
        ast::Detach{.this_ = std::move(target), .exists = exists});
  ast::Attach result{.this_ = std::move(target), .exists = exists};
  if (p.match_token(TT::LParen)) {
    for (;;) {
      ast::AttachOption option{.this_ = build::identifier_expr(upper_text(p.advance().text))};
      // An option may stand without a value: in (TYPE sqlite, READ_ONLY) the first gets the
      // identifier sqlite and the second keeps its expression unset. A value is exactly one token,
      // so a further one before the comma or parenthesis fails at the closing expect.
      if (!p.at_end() && !check_any(p, {TT::RParen, TT::Comma})) {
        const Token& value = p.advance();
        if (value.token_type == TT::True || value.token_type == TT::False) {
          option.expression = Expression::make<Kind::Boolean>(
              ast::BooleanLiteral{.value = value.token_type == TT::True});
        } else if (value.token_type == TT::String) {
          option.expression = build::string_literal(value.text);
        } else {
          option.expression = build::identifier_expr(value.text);
        }
      }
      result.expressions.push_back(Expression::make<Kind::AttachOption>(std::move(option)));
      if (!p.match_token(TT::Comma)) break;
    }
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
  }
  return Expression::make<Kind::Attach>(std::move(result));
}

}  // namespace

// Gives an error, a statement, or an empty OptExpr when the statement is none of these. In the
// empty case no token has been consumed, so the caller can go on to try other readings from the
// same position.
Result<OptExpr> parse_small_statement(Parser& p) {
  auto done = [](Result<Expression> r) -> Result<OptExpr> {
    if (!r) return std::unexpected(std::move(r).error());
    return OptExpr(std::move(*r));
  };
  // Chosen by peeking only, because each of these parsers consumes its own keyword. INSTALL,
  // ATTACH and DETACH arrive as Var tokens and are told apart by text further down, where the
  // keyword is skipped before the call.
  switch (p.peek().token_type) {
    case TT::Kill: return done(parse_kill(p));
    case TT::Cache: return done(parse_cache(p));
    case TT::Uncache: return done(parse_uncache(p));
    case TT::Pragma: return done(parse_pragma(p));
    case TT::Comment: return done(parse_comment_on(p));
    case TT::Refresh: return done(parse_refresh(p));
    default: break;
  }
  if (!p.check(TT::Var)) return OptExpr();
  const std::string_view word = p.peek().text;
  if (ascii_iequals(word, "INSTALL")) {
    p.advance();
    return done(parse_install(p, false));
  }
  // FORCE counts only with INSTALL right behind it; otherwise it is left in place. Both words are
  // then skipped in one step.
  if (ascii_iequals(word, "FORCE") && p.check_next_identifier("INSTALL")) {
    p.current += 2;
    return done(parse_install(p, true));
  }
  const bool attach = ascii_iequals(word, "ATTACH");
  // In ClickHouse, ATTACH falls through to the empty result, while DETACH is read here in every
  // dialect.
  if ((attach && !p.is_dialect(DialectType::ClickHouse)) || ascii_iequals(word, "DETACH")) {
    p.advance();
    return done(parse_attach_detach(p, attach));
  }
  return OptExpr();
}

}  // namespace tessoran
