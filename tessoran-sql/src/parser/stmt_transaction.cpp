// Transaction control (BEGIN, START TRANSACTION, COMMIT, ROLLBACK, END), USE, and the statements
// kept as text rebuilt from their tokens.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ast/names.h"
#include "ast/ops.h"
#include "ast/util.h"
#include "parser/build.h"
#include "parser/query_internal.h"
#include "parser/stmt.h"
#include "parser/token_text.h"
#include "tessoran/tokenizer.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using namespace query_detail;

namespace {

// A string token as a single-quoted literal with its quotes doubled.
std::string quoted_string(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

std::string kept_token_text(const Parser& p, const Token& t) {
  std::string out;
  switch (t.token_type) {
    case TT::String:
    case TT::TripleSingleQuotedString:
    case TT::TripleDoubleQuotedString: return quoted_string(t.text);
    case TT::NationalString:
      out = "N";
      out += quoted_string(t.text);
      return out;
    case TT::HexString:
      if (p.is_dialect_any({DialectType::TSql, DialectType::Fabric}) && !t.text.empty() &&
          std::all_of(t.text.begin(), t.text.end(),
                      [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; })) {
        out = "0x";
        out += t.text;
        return out;
      }
      out = "X";
      out += quoted_string(t.text);
      return out;
    case TT::RawString:
      out = "R";
      out += quoted_string(t.text);
      return out;
    case TT::BitString:
    case TT::ByteString:
      out = "B";
      out += quoted_string(t.text);
      return out;
    case TT::QuotedIdentifier: append_kept_quoted_name(out, t.text); return out;
    // Bodies keep their delimiters: bare, they would read back as other tokens or not at all.
    case TT::DollarString: {
      const DollarStringParts parts = split_dollar_string(t.text);
      std::string tag(1, '$');
      if (parts.tag) tag += *parts.tag;
      tag += '$';
      out = tag;
      out += parts.body;
      out += tag;
      return out;
    }
    default: return t.text;
  }
}

namespace {

bool name_like(const Parser& p) { return p.is_identifier_token() || p.check_safe_keyword(); }

// A word of a mode: never a quoted name, as the modes are written back as plain words.
bool mode_word(const Parser& p) { return name_like(p) && !p.check(TT::QuotedIdentifier); }

// The name at the cursor, quoted as it was read.
Expression name_read(Parser& p) {
  const Token& t = p.advance();
  return build::identifier_expr(t.text, t.token_type == TT::QuotedIdentifier);
}

// TRANSACTION, TRAN or WORK.
bool match_transaction_word(Parser& p) {
  return p.match_token(TT::Transaction) || p.match_identifier("TRAN") || p.match_identifier("WORK");
}

// Modes such as ISOLATION LEVEL SERIALIZABLE, READ ONLY: words joined by blanks, modes by ", ".
OptExpr parse_transaction_modes(Parser& p) {
  std::string modes;
  while (mode_word(p)) {
    std::string mode;
    while (!p.at_end() && !p.check(TT::Comma) && mode_word(p)) {
      if (!mode.empty()) mode += ' ';
      mode += p.advance().text;
    }
    if (!mode.empty()) {
      if (!modes.empty()) modes += ", ";
      modes += mode;
    }
    if (!p.match_token(TT::Comma)) break;
  }
  if (modes.empty()) return OptExpr();
  return Expression::make<Kind::Var>(ast::Var{.this_ = std::move(modes)});
}

// After T-SQL's BEGIN [TRY|CATCH]: the block's statements up to its END [TRY|CATCH]; false
// (the cursor anywhere) when one does not read or the block does not close.
bool read_tsql_block(Parser& p) {
  const Parser::NestingScope depth(p);
  if (depth.too_deep()) return false;
  (void)(p.match_identifier("TRY") || p.match_identifier("CATCH"));
  for (;;) {
    while (p.match_token(TT::Semicolon)) {
    }
    if (p.at_end()) return false;
    if (p.match_token(TT::End)) {
      (void)(p.match_identifier("TRY") || p.match_identifier("CATCH"));
      return true;
    }
    if (!p.parse_statement()) return false;
  }
}

Result<Expression> parse_begin(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(TT::Begin));
  // A T-SQL block ends at its END, so that a script without semicolons goes on after it; one
  // whose statements do not read is kept as text to the next semicolon, as elsewhere.
  if (p.is_dialect_any({DialectType::TSql, DialectType::Fabric}) && !p.check(TT::Transaction) &&
      !p.check_identifier_text("TRAN") && !p.check_identifier_text("DISTRIBUTED") &&
      !p.check_identifier_text("DIALOG") && !p.check_identifier_text("CONVERSATION") &&
      !p.at_end() && !p.check(TT::Semicolon)) {
    const std::size_t start = p.current - 1;
    if (read_tsql_block(p)) return command_of_tokens(p, start, p.current);
    p.current = start + 1;
  }
  bool transaction_form = p.at_end() || p.check(TT::Semicolon) || p.check(TT::Transaction) ||
                          p.check_identifier_text("TRAN") || p.check_identifier_text("WORK") ||
                          p.check_identifier_text("DEFERRED") ||
                          p.check_identifier_text("IMMEDIATE") ||
                          p.check_identifier_text("EXCLUSIVE");
  if (!transaction_form) return parse_command_text(p);
  std::optional<std::string> mode;
  if (p.check_identifier_text("DEFERRED") || p.check_identifier_text("IMMEDIATE") ||
      p.check_identifier_text("EXCLUSIVE")) {
    mode = p.advance().text;
  }
  bool keyword = match_transaction_word(p);
  ast::Transaction transaction;
  if (keyword && !p.check(TT::With) && name_like(p)) {
    transaction.this_ = name_read(p);
  } else if (mode) {
    transaction.this_ = build::identifier_expr(std::move(*mode));
  }
  bool marked = false;
  if (p.match_token(TT::With) && p.match_identifier("MARK")) {
    std::string text = p.check(TT::String) ? p.advance().text : std::string();
    transaction.mark = build::string_literal(std::move(text));
    marked = true;
  }
  if (!marked && keyword) transaction.mark = build::identifier_expr("TRANSACTION");
  transaction.modes = parse_transaction_modes(p);
  return Expression::make<Kind::Transaction>(std::move(transaction));
}

Result<Expression> parse_start_transaction(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(TT::Start));
  TESSORAN_TRY_VOID(p.expect(TT::Transaction));
  ast::Transaction transaction;
  transaction.modes = parse_transaction_modes(p);
  transaction.mark = build::identifier_expr("START");
  return Expression::make<Kind::Transaction>(std::move(transaction));
}

Result<Expression> parse_rollback(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(TT::Rollback));
  bool keyword = match_transaction_word(p);
  ast::Rollback rollback;
  if (p.match_token(TT::To)) {
    p.match_token(TT::Savepoint);
    if (name_like(p)) rollback.savepoint = name_read(p);
  } else if (keyword) {
    rollback.this_ = name_like(p) ? name_read(p) : build::identifier_expr("TRANSACTION");
  }
  return Expression::make<Kind::Rollback>(std::move(rollback));
}

// AND [NO] [CHAIN] after COMMIT or END.
OptExpr parse_chain(Parser& p) {
  if (!p.match_token(TT::And)) return OptExpr();
  bool no = p.match_token(TT::No);
  p.match_identifier("CHAIN");
  return build::boolean(!no);
}

Result<Expression> parse_commit(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(TT::Commit));
  ast::Commit commit;
  if (match_transaction_word(p)) {
    bool named = p.is_identifier_token() ||
                 (p.check_safe_keyword() && !p.check(TT::And) && !p.check(TT::With));
    commit.this_ = build::identifier_expr(named ? p.advance().text.str() : "TRANSACTION");
  }
  if (p.match_token(TT::With) && p.match_token(TT::LParen)) {
    if (p.match_identifier("DELAYED_DURABILITY") && p.match_token(TT::Eq)) {
      bool on = p.match_token(TT::On) || p.match_identifier("ON");
      if (!on) p.match_identifier("OFF");
      TESSORAN_TRY_VOID(p.expect(TT::RParen));
      commit.durability = build::boolean(on);
    } else {
      while (!p.at_end() && !p.match_token(TT::RParen)) p.advance();
    }
  }
  commit.chain = parse_chain(p);
  return Expression::make<Kind::Commit>(std::move(commit));
}

Result<Expression> parse_end_as_commit(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(TT::End));
  (void)(p.match_identifier("WORK") || p.match_token(TT::Transaction));
  ast::Commit commit;
  commit.chain = parse_chain(p);
  return Expression::make<Kind::Commit>(std::move(commit));
}

}  // namespace

namespace {

// Whether a token's text is kept in the one form the writer re-quotes for its target.
bool requoted(TokenType type) {
  return type == TT::String || type == TT::TripleSingleQuotedString ||
         type == TT::TripleDoubleQuotedString || type == TT::QuotedIdentifier;
}

// The source from offset `from` through the tokens [first, end) as written, strings and quoted
// names in their kept form; nothing without the source.
std::optional<std::string> kept_source(const Parser& p, std::uint32_t from, std::size_t first,
                                       std::size_t end) {
  std::string out;
  for (std::size_t i = first; i < end; ++i) {
    const Token& t = p.tokens[i];
    const auto gap = p.source_text(from, t.start);
    const auto text = p.source_text(t.start, t.end);
    if (!gap || !text) return std::nullopt;
    out += *gap;
    if (requoted(t.token_type))
      out += kept_token_text(p, t);
    else
      out += *text;
    from = t.end;
  }
  return out;
}

}  // namespace

// The statement's first word upper-cased and the rest as written, but for its strings and quoted
// names. Only without the source are the rest's tokens joined again, which can give a text that
// reads back as other tokens (two tokens glued into one, a body whose quoting the dialect reads
// otherwise).
Expression command_of_tokens(const Parser& p, std::size_t first, std::size_t end) {
  std::string word = upper_text(p.tokens[first].text);
  if (auto rest = kept_source(p, p.tokens[first].end, first + 1, end)) {
    word += *rest;
    return Expression::make<Kind::Command>(ast::Command{.this_ = std::move(word)});
  }
  std::vector<std::pair<std::string, TokenType>> pieces;
  pieces.emplace_back(std::move(word), TT::Var);
  for (std::size_t i = first + 1; i < end; ++i) {
    const Token& t = p.tokens[i];
    pieces.emplace_back(kept_token_text(p, t), t.token_type);
  }
  return Expression::make<Kind::Command>(ast::Command{.this_ = join_token_texts(pieces)});
}

Expression parse_command_text(Parser& p) {
  const std::size_t first = p.current - 1;
  while (!p.at_end() && !p.check(TT::Semicolon)) p.advance();
  return command_of_tokens(p, first, p.current);
}

Expression parse_using_command(Parser& p) {
  const std::size_t first = p.current;
  p.advance();
  while (!p.at_end() && !p.check(TT::Semicolon)) p.advance();
  if (auto text = kept_source(p, p.tokens[first].start, first, p.current))
    return Expression::make<Kind::Command>(ast::Command{.this_ = std::move(*text)});
  return command_of_tokens(p, first, p.current);
}

Expression parse_reset_text(Parser& p) {
  std::string text = p.previous().text;
  bool glued = true;  // no blank after the word when nothing follows it
  TokenType before = TT::Var;
  while (!p.at_end() && !p.check(TT::Semicolon)) {
    const Token& t = p.advance();
    auto tight = [](TokenType k) { return k == TT::Dot || k == TT::Colon || k == TT::DColon; };
    if (glued || !(tight(before) || tight(t.token_type))) text += ' ';
    glued = false;
    text += kept_token_text(p, t);
    before = t.token_type;
  }
  return Expression::make<Kind::Command>(ast::Command{.this_ = std::move(text)});
}

Expression parse_deallocate_text(Parser& p) {
  std::string text = "DEALLOCATE";
  if (p.match_identifier("PREPARE")) {
    text += " PREPARE";
    if (!p.at_end() && !p.check(TT::Semicolon)) {
      const std::string name = kept_token_text(p, p.advance());
      if (!name.empty()) {
        text += ' ';
        text += name;
      }
    }
  } else {
    while (!p.at_end() && !p.check(TT::Semicolon)) {
      text += ' ';
      text += kept_token_text(p, p.advance());
    }
  }
  return Expression::make<Kind::Command>(ast::Command{.this_ = std::move(text)});
}

Result<Expression> parse_transaction_statement(Parser& p) {
  switch (p.peek().token_type) {
    case TT::Begin: return parse_begin(p);
    case TT::Start: return parse_start_transaction(p);
    case TT::Rollback: return parse_rollback(p);
    case TT::Commit: return parse_commit(p);
    default: return parse_end_as_commit(p);
  }
}

Result<Expression> parse_use(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(TT::Use));
  if (p.check(TT::Var) && upper_equals(p.peek().text, "SECONDARY")) {
    p.advance();
    if (p.check(TT::Var) && upper_equals(p.peek().text, "ROLES")) {
      p.advance();
      std::string roles;
      while (check_any(p, {TT::Identifier, TT::Var, TT::All})) {
        if (!roles.empty()) roles += ", ";
        roles += p.advance().text;
        if (!p.match_token(TT::Comma)) break;
      }
      return Expression::make<Kind::Use>(ast::Use{
          .kind = ast::UseKind::SecondaryRoles,
          .this_ = build::identifier(roles.empty() ? std::string("ALL") : std::move(roles))});
    }
  }
  std::optional<ast::UseKind> kind;
  if (p.match_token(TT::Database))
    kind = ast::UseKind::Database;
  else if (p.match_token(TT::Schema))
    kind = ast::UseKind::Schema;
  else if (p.match_token(TT::Warehouse))
    kind = ast::UseKind::Warehouse;
  else if (p.check(TT::Var) && upper_equals(p.peek().text, "ROLE")) {
    p.advance();
    kind = ast::UseKind::Role;
  } else if (p.check(TT::Var) && upper_equals(p.peek().text, "CATALOG")) {
    p.advance();
    kind = ast::UseKind::Catalog;
  }
  TESSORAN_TRY(std::string name, p.expect_identifier());
  if (p.match_token(TT::Dot)) {
    TESSORAN_TRY(std::string second, p.expect_identifier());
    name += "." + second;
  }
  return Expression::make<Kind::Use>(
      ast::Use{.kind = kind, .this_ = build::identifier(std::move(name))});
}

}  // namespace tessoran
