// SET: session settings, variables, NAMES / CHARACTER SET, SET TRANSACTION and the teradata
// SET QUERY_BAND. Names and values are stored as written; nothing is checked against a list.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ast/names.h"
#include "ast/ops.h"
#include "ast/util.h"
#include "parser/build.h"
#include "parser/query_internal.h"
#include "parser/stmt.h"
#include "parser/token_set.h"
#include "parser/token_text.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using namespace query_detail;

namespace {

Expression empty_identifier() { return build::identifier_expr(""); }

bool at_off(const Parser& p) { return !p.at_end() && upper_equals(p.peek().text, "OFF"); }

// DEFAULT, or a primary expression (the value of NAMES and CHARACTER SET).
Result<Expression> parse_charset_value(Parser& p) {
  if (p.match_token(TT::Default)) return build::identifier_expr("DEFAULT");
  return p.parse_primary();
}

Result<Expression> parse_assigned_value(Parser& p) {
  if (p.check(TT::On) || at_off(p)) return build::identifier_expr(p.advance().text);
  if (p.match_token(TT::Default)) return build::identifier_expr("DEFAULT");
  return p.parse_expression();
}

std::optional<std::string> parse_scope(Parser& p) {
  if (p.match_identifier("GLOBAL")) return "GLOBAL";
  if (p.match_token(TT::Local)) return "LOCAL";
  if (p.match_identifier("SESSION")) return "SESSION";
  if (p.match_identifier("PERSIST")) return "PERSIST";
  if (p.match_identifier("PERSIST_ONLY")) return "PERSIST_ONLY";
  return std::nullopt;
}

// ISOLATION LEVEL READ COMMITTED, READ ONLY: words by blanks, characteristics by ", ".
std::string parse_transaction_characteristics(Parser& p) {
  std::string all;
  for (;;) {
    std::string words;
    while (!p.at_end() && !check_any(p, {TT::Comma, TT::Semicolon}) &&
           ((p.is_identifier_token() && !p.check(TT::QuotedIdentifier)) || p.check_safe_keyword() ||
            check_any(p, {TT::Only, TT::Repeatable}))) {
      if (!words.empty()) words += ' ';
      words += p.advance().text;
    }
    if (!words.empty()) {
      if (!all.empty()) all += ", ";
      all += words;
    }
    if (!p.match_token(TT::Comma)) return all;
  }
}

// Whether a token from `first` to the cursor is a quoted name that reads back only quoted.
bool quoted_part_needs_quotes(const Parser& p, std::size_t first) {
  for (std::size_t i = first; i < p.current; ++i) {
    const Token& t = p.tokens[i];
    if (t.token_type == TT::QuotedIdentifier && !plain_word(t.text)) return true;
  }
  return false;
}

// The next part of a setting name: a name's text, a string in its kept form, anything else (a
// number) as written, since the name is written back as read.
std::string setting_name_part(Parser& p) {
  const Token& t = p.advance();
  if (t.token_type == TT::QuotedIdentifier) return t.text;
  if (t.token_type == TT::String) return kept_token_text(p, t);
  return std::string(p.source_text(t.start, t.end).value_or(t.text));
}

// A part of a setting name: a word, a quoted name, a string or a number, not a symbol. A symbol
// would be written glued to the parts beside it and read back as another token (`: :c` as `::c`).
bool at_setting_name_part(const Parser& p, std::size_t offset) {
  static constexpr TokenSet kSymbols{
      TT::LParen,      TT::RParen,     TT::LBracket,    TT::RBracket,     TT::LBrace,
      TT::RBrace,      TT::Comma,      TT::Dot,         TT::Dash,         TT::Plus,
      TT::Colon,       TT::DotColon,   TT::DColon,      TT::DColonDollar, TT::DColonPercent,
      TT::DColonQMark, TT::DQMark,     TT::Semicolon,   TT::Star,         TT::Backslash,
      TT::Slash,       TT::Lt,         TT::Lte,         TT::Gt,           TT::Gte,
      TT::Eq,          TT::Neq,        TT::NullsafeEq,  TT::ColonEq,      TT::ColonGt,
      TT::NColonGt,    TT::Amp,        TT::DPipe,       TT::PipeGt,       TT::Pipe,
      TT::PipeSlash,   TT::DPipeSlash, TT::Caret,       TT::CaretAt,      TT::LtLt,
      TT::GtGt,        TT::Tilde,      TT::Arrow,       TT::DArrow,       TT::FArrow,
      TT::Hash,        TT::HashArrow,  TT::DHashArrow,  TT::LrArrow,      TT::DAt,
      TT::AtAt,        TT::LtAt,       TT::AtGt,        TT::Dollar,       TT::DAmp,
      TT::AmpLt,       TT::AmpGt,      TT::Adjacent,    TT::DStar,        TT::QMarkAmp,
      TT::QMarkPipe,   TT::HashDash,   TT::Exclamation, TT::UserOperator};
  const Token* part = p.peek_at(offset);
  return part != nullptr && !kSymbols.contains(part->token_type);
}

// Whether a number begins a name of several parts: written joined by dots it would read as
// another number (`5 . 5` as `5.5`, `5.` `.a` as `5..a`).
bool number_before_dot(const Parser& p) {
  return p.check(TT::Number) &&
         (p.peek().text.find('.') != std::string_view::npos || p.check_next(TT::Dot));
}

// Names are built by construction and appends: assigning or prepending a literal trips a false
// -Wrestrict in GCC 12's inlined string code.
Result<std::string> parse_setting_name(Parser& p) {
  const bool user_variable = p.match_token(TT::DAt);
  const bool system_variable = !user_variable && p.match_token(TT::AtAt);
  if (!at_setting_name_part(p, 0) || number_before_dot(p))
    return parse_error("Expected a setting name");
  std::string name(user_variable ? "@" : system_variable ? "@@" : "");
  name += setting_name_part(p);
  if (user_variable) return name;
  while (p.match_token(TT::Dot)) {
    if (!at_setting_name_part(p, 0) || p.check(TT::Number))
      return parse_error("Expected a setting name after \".\"");
    name += '.';
    name += setting_name_part(p);
  }
  if (system_variable) return name;
  while (p.check(TT::Colon) && at_setting_name_part(p, 1)) {
    p.advance();
    name += ':';
    name += setting_name_part(p);
  }
  return name;
}

// A setting named by parts of which one is quoted, before its "=": the parts as a name
// expression whose writer quotes each part on its own (`SET x."Order" = 1`).
OptExpr parse_quoted_setting_name(Parser& p) {
  bool quoted = false;
  std::size_t at = 0;
  for (;; at += 2) {
    const Token* part = p.peek_at(at);
    if (part == nullptr || (part->token_type != TT::Identifier && part->token_type != TT::Var &&
                            part->token_type != TT::QuotedIdentifier))
      return OptExpr{};
    quoted = quoted || part->token_type == TT::QuotedIdentifier;
    const Token* next = p.peek_at(at + 1);
    if (next == nullptr) return OptExpr{};
    if (next->token_type == TT::Dot) continue;
    if (!quoted || (next->token_type != TT::Eq && next->token_type != TT::ColonEq &&
                    next->token_type != TT::To))
      return OptExpr{};
    break;
  }
  auto part = [&p]() {
    const Token& token = p.advance();
    return build::identifier(token.text, token.token_type == TT::QuotedIdentifier);
  };
  ast::Identifier first = part();
  if (at == 0) return OptExpr(Expression::make<Kind::Identifier>(std::move(first)));
  p.advance();  // .
  Expression name = build::column(part(), std::move(first));
  while (p.match_token(TT::Dot))
    name = Expression::make<Kind::Dot>(ast::DotAccess{.this_ = std::move(name), .field = part()});
  return OptExpr(std::move(name));
}

Result<Expression> parse_query_band(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(TT::Eq));
  ast::QueryBand band;
  if (p.match_identifier("NONE")) {
    band.this_ = Expression::make<Kind::Var>(ast::Var{.this_ = "NONE"});
  } else if (p.check(TT::String)) {
    TESSORAN_TRY(std::string text, p.expect_string());
    band.this_ = build::string_literal(std::move(text));
  } else {
    TESSORAN_TRY(band.this_, p.parse_primary());
  }
  if (p.match_token(TT::Update) || p.match_identifier("UPDATE")) {
    band.update = build::boolean(true);
  }
  p.match_token(TT::For);
  std::optional<std::string> scope;
  if (p.match_token(TT::Session) || p.match_identifier("SESSION")) {
    scope = p.match_identifier("VOLATILE") ? "SESSION VOLATILE" : "SESSION";
  } else if (p.match_token(TT::Transaction) || p.match_identifier("TRANSACTION")) {
    scope = "TRANSACTION";
  } else if (p.match_identifier("VOLATILE")) {
    scope = "VOLATILE";
  }
  if (scope) band.scope = Expression::make<Kind::Var>(ast::Var{.this_ = std::move(*scope)});
  return Expression::make<Kind::QueryBand>(std::move(band));
}

Expression set_statement(std::vector<ast::SetItem> items) {
  return Expression::make<Kind::SetStatement>(ast::SetStatement{.items = std::move(items)});
}

}  // namespace

Result<Expression> parse_set_statement(Parser& p) {
  const std::size_t start = p.current;
  TESSORAN_TRY_VOID(p.expect(TT::Set));
  // SET PASSWORD FOR 'app'@'localhost' = ...: an account statement, kept as text like CREATE USER.
  if (p.check_text("PASSWORD") && p.check_next(TT::For)) {
    while (!p.at_end() && !p.check(TT::Semicolon)) p.advance();
    return command_of_tokens(p, start, p.current);
  }
  if (p.is_dialect(DialectType::Teradata) && p.match_identifier("QUERY_BAND"))
    return parse_query_band(p);
  std::vector<ast::SetItem> items;
  if (p.match_identifier("CHARACTER")) {
    TESSORAN_TRY_VOID(p.expect(TT::Set));
    TESSORAN_TRY(Expression value, parse_charset_value(p));
    items.push_back(
        ast::SetItem{.name = build::identifier_expr("CHARACTER SET"), .value = std::move(value)});
    return set_statement(std::move(items));
  }
  if (p.match_identifier("NAMES")) {
    TESSORAN_TRY(Expression value, parse_charset_value(p));
    items.push_back(
        ast::SetItem{.name = build::identifier_expr("NAMES"), .value = std::move(value)});
    if (p.match_identifier("COLLATE")) {
      TESSORAN_TRY(Expression collation, p.parse_primary());
      items.push_back(
          ast::SetItem{.name = build::identifier_expr("COLLATE"), .value = std::move(collation)});
    }
    return set_statement(std::move(items));
  }
  do {
    if (p.at_end()) return std::unexpected(SqlError::parse("Unexpected end of input"));
    ast::SetItem item{.kind = parse_scope(p)};
    bool variable = false;
    if (p.check(TT::Var) && upper_equals(p.peek().text, "VARIABLE") && p.peek_at(1) != nullptr &&
        !p.check_next(TT::Eq) && !p.check_next(TT::ColonEq) && !p.check_next(TT::To)) {
      p.advance();
      variable = true;
    }
    if (!variable && p.match_token(TT::Transaction)) {
      item.name = build::identifier_expr("TRANSACTION");
      item.value = build::identifier_expr(parse_transaction_characteristics(p));
      items.push_back(std::move(item));
      return set_statement(std::move(items));
    }
    if (p.at_end()) return std::unexpected(SqlError::parse("Unexpected end of input"));
    if (OptExpr quoted = variable ? OptExpr{} : parse_quoted_setting_name(p)) {
      item.name = quoted.take();
      p.advance();  // = := TO
      TESSORAN_TRY(item.value, parse_assigned_value(p));
      items.push_back(std::move(item));
      continue;
    }
    const std::size_t name_start = p.current;
    TESSORAN_TRY(std::string name, parse_setting_name(p));
    // A string (of any kind) is part of a setting name only before `=`, `:=`, TO or the end of
    // the item: written before a word or a value, its text would be taken for a name's parts.
    const bool string_in_name = name.find('\'') != std::string::npos;
    // A name of one quoted token is written quoted again; longer names are written as read,
    // without their quotes.
    const bool one_token = p.current == name_start + 1;
    bool quoted = !variable && one_token && p.tokens[name_start].token_type == TT::QuotedIdentifier;
    if (!one_token && quoted_part_needs_quotes(p, name_start))
      return parse_error("Unsupported: a quoted part in a setting name of several parts");
    if (variable) name.insert(0, "VARIABLE ");
    if (p.at_end() || check_any(p, {TT::Comma, TT::Semicolon})) {
      item.value = empty_identifier();
    } else if (p.match_token(TT::Eq) || p.match_token(TT::ColonEq) || p.match_token(TT::To)) {
      TESSORAN_TRY(item.value, parse_assigned_value(p));
    } else if (string_in_name) {
      return parse_error("Unsupported: a string as a setting name");
    } else if (p.check(TT::On) || at_off(p)) {
      // The name and the word are written as one: a quoted name keeps its quotes in it.
      if (quoted) name = kept_token_text(p, p.tokens[name_start]);
      name += " " + p.advance().text;
      quoted = false;
      item.value = empty_identifier();
    } else {
      TESSORAN_TRY(item.value, p.parse_expression());
      item.no_equals = true;
    }
    item.name = build::identifier_expr(std::move(name), quoted);
    items.push_back(std::move(item));
  } while (p.match_token(TT::Comma));
  return set_statement(std::move(items));
}

}  // namespace tessoran
