// SHOW (one generic node for every dialect's object kinds) and the privilege statements GRANT
// and REVOKE.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ast/clauses.h"
#include "ast/names.h"
#include "ast/ops.h"
#include "ast/util.h"
#include "parser/build.h"
#include "parser/query.h"
#include "parser/query_internal.h"
#include "parser/stmt.h"
#include "parser/token_text.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using namespace query_detail;

namespace {

// A word here is a plain word or a keyword token. MATERIALIZED passes neither test, which is why
// parse_show_kind admits it separately.
bool is_word_token(const Parser& p) {
  return !p.at_end() && (p.check(TT::Var) || is_keyword(p.peek().token_type));
}

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) {
    if (!out.empty()) out += ' ';
    out += w;
  }
  return out;
}

// Object kinds whose SHOW CREATE names the object next.
bool is_object_kind(std::string_view kind) {
  // The comparison is exact, so the caller must pass upper-case words joined by single blanks, as
  // parse_show_kind does.
  static constexpr std::string_view kKinds[] = {
      "TABLE",     "VIEW",  "MATERIALIZED VIEW", "DATABASE", "SCHEMA",    "FUNCTION",
      "PROCEDURE", "EVENT", "TRIGGER",           "SEQUENCE", "DICTIONARY"};
  return std::ranges::find(kKinds, kind) != std::end(kKinds);
}

// The kind words after SHOW [TERSE], with the object some kinds name right among them.
Result<void> parse_show_kind(Parser& p, ast::Show& show) {
  // The words are collected in upper case and joined into show.this_ after the loop. Each pass
  // looks at one token together with the words already taken, so the order of the tests matters:
  // those that accept a number or a quoted name must come before the test for a word.
  std::vector<std::string> words;
  auto number = [&p] { return build::number_literal(p.advance().text); };
  while (!p.at_end()) {
    if (p.check(TT::Comma)) {
      // The comma is glued to the word before it, so `PROFILE CPU, IO` gives the kind "PROFILE
      // CPU, IO". A comma before the first word is dropped.
      if (!words.empty()) words.back() += ",";
      p.advance();
      continue;
    }
    // These tokens end the kind and are not consumed, so that parse_show can read the clauses they
    // begin.
    if (check_any(p, {TT::Semicolon, TT::For, TT::From, TT::In, TT::Like, TT::Limit, TT::Offset,
                      TT::Where, TT::Eof}))
      break;
    const std::string upper = upper_text(p.peek().text);
    const std::string so_far = joined(words);
    // HISTORY ends the kind only after another word, since as the first word it is the kind
    // itself. Both words are left for parse_show, which matches them later.
    if ((!words.empty() && upper == "HISTORY") || upper == "STARTS") break;
    // `SHOW PLAN 7` has the kind "PLAN" and the target 7. A number is not a word, so the word test
    // below would end the loop before it was read.
    if (so_far == "PLAN" && p.check(TT::Number)) {
      show.target = number();
      break;
    }
    // "CREATE " is 7 characters long, so "CREATE TABLE" leaves "TABLE" to look up. The test
    // succeeds one pass after the kind word was added, when the cursor is on the object's name.
    // "CREATE MATERIALIZED" is not a kind yet, so the loop goes on to take VIEW.
    if (so_far.starts_with("CREATE ") && is_object_kind(so_far.substr(7))) {
      // SHOW CREATE TABLE db.t: the object is a name, kept in its case and quotes.
      auto name = parse_table_name(p);
      if (!name) return std::unexpected(std::move(name).error());
      show.target = Expression::make<Kind::Table>(std::move(*name));
      break;
    }
    // MATERIALIZED has a token of its own, which is not counted among the keywords.
    if (!is_word_token(p) && !(so_far == "CREATE" && upper == "MATERIALIZED")) break;
    // These kinds take a single word as the target, kept in its case, and not a qualified name.
    if (so_far == "CREATE PIPELINE" || so_far == "CREATE AGGREGATE" ||
        so_far == "CREATE PROJECTION") {
      show.target = build::identifier_expr(p.advance().text);
      break;
    }
    // ON and an optional TABLE stay part of the kind, and the next word is the target: `SHOW
    // GRANTS ON TABLE t` gives "GRANTS ON TABLE" with the target t.
    if (upper == "ON" && !words.empty()) {
      words.push_back("ON");
      p.advance();
      if (!p.at_end() && upper_equals(p.peek().text, "TABLE")) {
        words.push_back("TABLE");
        p.advance();
      }
      if (is_word_token(p)) show.target = build::identifier_expr(p.advance().text);
      break;
    }
    // INTO is accepted only directly after REPRODUCTION. INTO and OUTFILE join the kind, and the
    // string after them becomes the target.
    if (upper == "INTO" && so_far == "REPRODUCTION") {
      words.push_back("INTO");
      p.advance();
      if (!p.at_end() && upper_equals(p.peek().text, "OUTFILE")) {
        words.push_back("OUTFILE");
        p.advance();
        if (p.check(TT::String)) show.target = build::string_literal(p.advance().text);
      }
      break;
    }
    if (so_far == "PLAN" && upper == "JSON") {
      words.push_back("JSON");
      p.advance();
      // The number is optional: `PLAN JSON 3` gives the kind "PLAN JSON" with the target 3, and
      // `PLAN JSON` alone has no target.
      if (p.check(TT::Number)) show.target = number();
      break;
    }
    words.push_back(upper);
    p.advance();
    // Only ENGINE as the first word gets past this line; other words go round the loop again.
    if (joined(words) != "ENGINE") continue;
    if (is_word_token(p)) show.target = build::identifier_expr(p.advance().text);
    // mutex is set only if one of the two words follows. `SHOW ENGINE x STATUS` sets it to false,
    // and with neither word it is not touched.
    if (p.match_text("MUTEX"))
      show.mutex = true;
    else if (p.match_text("STATUS"))
      show.mutex = false;
    break;
  }
  // Later steps of parse_show compare this_ with upper-case kinds such as "GRANTS" and "INDEX", so
  // it must be filled before they run.
  show.this_ = joined(words);
  return {};
}

// Called once IN has been consumed. It reads show.this_ to choose a default kind, so
// parse_show_kind must have run before it.
Result<void> parse_show_scope(Parser& p, ast::Show& show) {
  auto table = [&p]() -> Result<Expression> {
    TESSORAN_TRY(ast::TableRef ref, parse_table_name(p));
    return Expression::make<Kind::Table>(std::move(ref));
  };
  if (p.match_text("ACCOUNT")) {
    show.scope_kind = "ACCOUNT";
  } else if (check_any(p, {TT::Database, TT::Schema, TT::Table, TT::View})) {
    show.scope_kind = upper_text(p.advance().text);
    // The name may be left out after the kind word. Without these tests the first word of the next
    // clause, as in `IN DATABASE LIMIT 5`, would be read as a name.
    if (!p.at_end() && !check_any(p, {TT::Semicolon, TT::Like, TT::Limit}) &&
        !p.check_text("STARTS")) {
      TESSORAN_TRY(show.scope, table());
    }
  } else if (p.match_text("CLASS") || p.match_text("APPLICATION")) {
    // Either word may have matched, and the token just consumed tells which. PACKAGE is looked for
    // only after APPLICATION.
    const bool application = upper_equals(p.previous().text, "APPLICATION");
    show.scope_kind = !application              ? "CLASS"
                      : p.match_text("PACKAGE") ? "APPLICATION PACKAGE"
                                                : "APPLICATION";
    if (!p.at_end()) {
      TESSORAN_TRY(show.scope, table());
    }
  } else {
    TESSORAN_TRY(show.scope, table());
    // A bare name carries no kind, so one is inferred: `SHOW PRIMARY KEYS IN t` gives TABLE, and
    // other kinds give SCHEMA.
    show.scope_kind = show.this_ == "PRIMARY KEYS" ? "TABLE" : "SCHEMA";
  }
  return {};
}

// SHOW INDEX / COLUMNS FROM db.t: the qualifier becomes the database.
void split_show_from(ast::Show& show) {
  // Requires show.from to be set, which parse_show checks. The source may have been parsed as a
  // table, a column or a single identifier, and each form keeps its qualifier in a different
  // place. Without a qualifier nothing changes.
  Expression& from = *show.from;
  if (auto* t = from.try_get<Kind::Table>()) {
    ast::Optional<ast::Identifier>& qualifier = t->schema ? t->schema : t->catalog;
    if (!qualifier) return;
    show.db = Expression::make<Kind::Identifier>(std::move(*qualifier));
    // The name is moved out first because t points into the node that from holds, and the
    // assignment below replaces that node. The column branch does the same.
    ast::Identifier name = std::move(t->name);
    from = Expression::make<Kind::Identifier>(std::move(name));
  } else if (auto* c = from.try_get<Kind::Column>(); c && c->table) {
    // Read as a column, `db.t` has db in the place of the table and t as the column name.
    show.db = Expression::make<Kind::Identifier>(std::move(*c->table));
    ast::Identifier name = std::move(c->name);
    from = Expression::make<Kind::Identifier>(std::move(name));
  } else if (auto* id = from.try_get<Kind::Identifier>()) {
    // The identifier's text is split at its first dot: for "db.t" the dot is at 2, which gives
    // "db" and "t". The quoted flag goes to the name only.
    const std::size_t dot = id->name.find('.');
    if (dot == std::string::npos) return;
    show.db = build::identifier_expr(id->name.substr(0, dot));
    from = build::identifier_expr(id->name.substr(dot + 1), id->quoted);
  }
}

Result<std::vector<ast::Privilege>> parse_grant_privileges(Parser& p) {
  std::vector<ast::Privilege> privileges;
  auto is_word = [&p] {
    // ON is excluded because it would otherwise count as a keyword and be drawn into the
    // privilege's name. The parenthesis and the comma end a name too.
    return !p.at_end() && (p.is_identifier_token() || p.check_keyword()) &&
           !check_any(p, {TT::On, TT::LParen, TT::Comma});
  };
  for (;;) {
    std::vector<std::string> words;
    while (is_word()) words.push_back(upper_text(p.advance().text));
    // No word is not an error here. The list so far, possibly empty, is returned, and the caller
    // then insists on ON.
    if (words.empty()) return privileges;
    // A privilege may be several words: `CREATE VIEW, SELECT (a, b)` gives "CREATE VIEW" without
    // columns and "SELECT" with a and b. Names are in upper case, while columns keep the case they
    // were written in.
    ast::Privilege privilege{.name = joined(words)};
    if (p.match_token(TT::LParen)) {
      while (!p.at_end() && (p.is_identifier_token() || p.check_keyword())) {
        privilege.columns.push_back(p.advance().text);
        if (!p.match_token(TT::Comma)) break;
      }
      TESSORAN_TRY_VOID(p.expect(TT::RParen));
    }
    privileges.push_back(std::move(privilege));
    if (!p.match_token(TT::Comma) || p.at_end()) return privileges;
  }
}

std::optional<std::string> parse_grant_kind(Parser& p) {
  // Nothing is consumed when no kind word is present, so `ON t` leaves t for
  // parse_grant_securable.
  if (!check_any(p, {TT::Database, TT::Schema, TT::Table, TT::Function, TT::Procedure, TT::Sequence,
                     TT::View}))
    return std::nullopt;
  return upper_text(p.advance().text);
}

Result<ast::DottedName> parse_grant_securable(Parser& p) {
  // MySQL names every table of a database, or everything, with stars: db.*, *.*, *.
  auto part = [&p]() -> Result<ast::Identifier> {
    if (p.match_token(TT::Star)) return build::identifier("*");
    if (!(p.is_identifier_token() || p.check_keyword()))
      return std::unexpected(p.expected_identifier_error());
    const Token& token = p.advance();
    return build::identifier(token.text, token.token_type == TT::QuotedIdentifier);
  };
  ast::DottedName name;
  // Each part is a name, a keyword or a star, so `db.*` gives two parts. The quoted flag is kept
  // for each part on its own.
  do {
    TESSORAN_TRY(ast::Identifier next, part());
    name.parts.push_back(std::move(next));
  } while (p.match_token(TT::Dot));
  return name;
}

Result<std::vector<std::string>> parse_grant_function_params(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(TT::LParen));
  std::vector<std::string> params;
  if (!p.check(TT::RParen)) {
    do {
      // Keywords are accepted because parameter types may be keywords. Each parameter is one word,
      // and "()" gives an empty list.
      TESSORAN_TRY(std::string param, p.expect_identifier_or_keyword());
      params.push_back(std::move(param));
    } while (p.match_token(TT::Comma));
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return params;
}

// True when no character lies between the previous token and this one. This is how
// `'app'@localhost` is told from a name followed by a separate word. A token must already have
// been consumed.
bool touches_previous(const Parser& p) { return !p.at_end() && p.peek().start == p.previous().end; }

// The host of an account after its "@": a string, a name or a number such as an address.
Result<std::string> parse_account_host(Parser& p) {
  if (!touches_previous(p) ||
      !check_any(p, {TT::String, TT::Var, TT::Identifier, TT::QuotedIdentifier, TT::Number}))
    return std::unexpected(SqlError::parse("Expected a host name after @"));
  return std::string(p.advance().text);
}

// A grantee or MySQL account: name, 'name', `name`, with @host, @'host' or @`host` written
// against it ("app@localhost" is one word, "'app'@localhost" a string and a variable). The
// user name of an account with a host is taken as written, so it is marked quoted.
Result<void> parse_account(Parser& p, ast::GrantPrincipal& principal) {
  const Token& first = p.peek();
  const std::size_t at = first.text.find('@');
  // An "@" at position 0 is excluded, since such a word has no user name before it.
  if (first.token_type == TT::Var && at != std::string::npos && at > 0) {
    p.advance();
    const std::string_view word = first.text;
    principal.name = ast::Identifier{.name = std::string(word.substr(0, at)), .quoted = true};
    // For "app@localhost" the "@" is at 3, so the name is "app" and the host is "localhost". In
    // "app@" nothing follows within the word, and the host must be the next token, written against
    // it.
    if (at + 1 < word.size()) {
      principal.host = std::string(word.substr(at + 1));
    } else {
      TESSORAN_TRY(principal.host, parse_account_host(p));
    }
    return {};
  }
  if (p.check(TT::String)) {
    principal.name = ast::Identifier{.name = std::string(p.advance().text), .quoted = true};
  } else {
    TESSORAN_TRY(principal.name, p.parse_identifier_or_keyword());
  }
  // After a string or a name the host comes in one of two shapes: a lone "@" token followed by the
  // host, or one word that begins with "@", whose first character is cut off below.
  if (touches_previous(p) && p.check(TT::DAt)) {
    p.advance();
    TESSORAN_TRY(principal.host, parse_account_host(p));
  } else if (touches_previous(p) && p.check(TT::Var) && p.peek().text.starts_with('@')) {
    principal.host = std::string(p.advance().text.substr(1));
  }
  // Also covers an unquoted user name read by parse_identifier_or_keyword, so that each account
  // with a host is marked the same way.
  if (principal.host) principal.name.quoted = true;
  return {};
}

Result<std::vector<ast::GrantPrincipal>> parse_grant_principals(Parser& p) {
  std::vector<ast::GrantPrincipal> principals;
  do {
    ast::GrantPrincipal principal;
    // ROLE is compared by text because it arrives as a plain word, whereas GROUP has a token of
    // its own. Either one is a prefix, and the account is still read after it.
    if (p.check(TT::Var) && upper_equals(p.peek().text, "ROLE")) {
      p.advance();
      principal.is_role = true;
    } else if (p.match_token(TT::Group)) {
      principal.is_group = true;
    }
    TESSORAN_TRY_VOID(parse_account(p, principal));
    principals.push_back(std::move(principal));
  } while (p.match_token(TT::Comma));
  return principals;
}

// SHOW GRANTS FOR a MySQL account: kept as its text, each part a string ('app'@'localhost').
Result<OptExpr> parse_show_account(Parser& p) {
  // CURRENT_USER and CURRENT_USER() name the session's account; as a name they would be quoted.
  if (p.match_text_seq({"CURRENT_USER"})) {
    std::string text = "CURRENT_USER";
    // The parentheses are kept only if they were written, and nothing may stand between them.
    if (p.match_token(TT::LParen)) {
      TESSORAN_TRY_VOID(p.expect(TT::RParen));
      text += "()";
    }
    return OptExpr(Expression::make<Kind::Var>(ast::Var{.this_ = std::move(text)}));
  }
  // In the third form check_next has already shown that the next token exists, so peek_at(1) can
  // be dereferenced. The "@" must also touch the name.
  const bool account = p.check(TT::String) ||
                       (p.check(TT::Var) && p.peek().text.find('@') != std::string::npos) ||
                       (p.check_next(TT::DAt) && p.peek_at(1)->start == p.peek().end);
  // Nothing has been consumed at this point, so parse_show can read the same tokens as ordinary
  // words after FOR.
  if (!account) return OptExpr{};
  ast::GrantPrincipal principal;
  TESSORAN_TRY_VOID(parse_account(p, principal));
  std::string text;
  // Both parts are written as strings however they were spelled, so `app@localhost` becomes
  // 'app'@'localhost'.
  append_quoted_string(text, principal.name.name);
  if (principal.host) {
    text += '@';
    append_quoted_string(text, *principal.host);
  }
  return OptExpr(Expression::make<Kind::Var>(ast::Var{.this_ = std::move(text)}));
}

// privileges ON [kind] securable [(params)], shared by GRANT and REVOKE.
template <class Record>
Result<void> parse_grant_object(Parser& p, Record& record) {
  // A template because Grant and Revoke are separate types that share these field names. What
  // follows, TO or FROM, is left to the caller.
  TESSORAN_TRY(record.privileges, parse_grant_privileges(p));
  TESSORAN_TRY_VOID(p.expect(TT::On));
  record.kind = parse_grant_kind(p);
  TESSORAN_TRY(record.securable, parse_grant_securable(p));
  if (p.check(TT::LParen)) {
    TESSORAN_TRY(record.function_params, parse_grant_function_params(p));
  }
  return {};
}

}  // namespace

Result<Expression> parse_show(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(TT::Show));
  ast::Show show;
  show.terse = p.match_identifier("TERSE");
  TESSORAN_TRY_VOID(parse_show_kind(p, show));
  show.history = p.match_identifier("HISTORY");
  // FOR is matched first in this condition, so it is consumed for each kind and dialect, even when
  // the rest is false.
  if (p.match_token(TT::For) && show.this_ == "GRANTS" &&
      p.is_dialect_any({DialectType::MySql, DialectType::TiDb, DialectType::SingleStore,
                        DialectType::Doris, DialectType::StarRocks})) {
    TESSORAN_TRY(show.for_target, parse_show_account(p));
  }
  // Looking at the previous token tells whether FOR was consumed with nothing read after it. That
  // holds for other kinds and dialects, and when parse_show_account declined.
  if (!show.for_target && p.previous().token_type == TT::For) {
    std::vector<std::string> words;
    while (check_any(p, {TT::Var, TT::Number, TT::String}) ||
           (!p.at_end() && is_keyword(p.peek().token_type) &&
            !check_any(
                p, {TT::Semicolon, TT::From, TT::In, TT::Like, TT::Limit, TT::Where, TT::Eof}))) {
      const Token& t = p.advance();
      // Strings get their quotes back because the words are joined into one text: `FOR QUERY 5` is
      // stored as "QUERY 5". A single string is stored below as a string literal from its token's
      // own text.
      words.push_back(t.token_type == TT::String ? "'" + t.text + "'" : t.text);
    }
    if (words.size() == 1 && p.previous().token_type == TT::String)
      show.for_target = build::string_literal(p.previous().text);
    else if (!words.empty())
      show.for_target = build::identifier_expr(joined(words));
  }
  // LIKE is accepted here or after FROM. The later test skips it once a pattern is set, so the
  // first pattern is not overwritten.
  if (p.match_token(TT::Like)) {
    TESSORAN_TRY(show.like, p.parse_primary());
  }
  if (p.match_token(TT::In)) {
    TESSORAN_TRY_VOID(parse_show_scope(p, show));
  }
  if (p.match_text("STARTS")) {
    p.match_token(TT::With);
    TESSORAN_TRY(show.starts_with, p.parse_primary());
  }
  if (p.match_token(TT::Limit)) {
    TESSORAN_TRY(Expression limit, p.parse_expression());
    show.limit = ast::Limit{.this_ = std::move(limit)};
  }
  bool second_from = false;
  if (p.match_token(TT::From)) {
    TESSORAN_TRY(show.from, p.parse_primary());
    if (p.match_token(TT::From)) {
      TESSORAN_TRY(show.db, p.parse_primary());
      // `FROM t FROM db` names the database itself, so from must not be split afterwards.
      second_from = true;
    }
  }
  // Makes `SHOW COLUMNS FROM db.t` give the same fields as `SHOW COLUMNS FROM t FROM db`. Other
  // kinds keep the source as it was parsed.
  if ((show.this_ == "INDEX" || show.this_ == "COLUMNS") && show.from && !second_from)
    split_show_from(show);
  if (!show.like && p.match_token(TT::Like)) {
    TESSORAN_TRY(show.like, p.parse_primary());
  }
  if (p.match_token(TT::Where)) {
    TESSORAN_TRY(show.where_clause, p.parse_expression());
  }
  if (p.match_token(TT::With) && p.match_text("PRIVILEGES")) {
    while (is_word_token(p)) {
      show.privileges.push_back(upper_text(p.advance().text));
      if (!p.match_token(TT::Comma)) break;
    }
  }
  return Expression::make<Kind::Show>(std::move(show));
}

Result<Expression> parse_grant(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(TT::Grant));
  ast::Grant grant;
  TESSORAN_TRY_VOID(parse_grant_object(p, grant));
  TESSORAN_TRY_VOID(p.expect(TT::To));
  TESSORAN_TRY(grant.principals, parse_grant_principals(p));
  // The flag is set only when WITH, GRANT and OPTION all follow; OPTION is compared by text
  // because it arrives as a plain word.
  if (p.match_token(TT::With) && p.match_token(TT::Grant) && p.check(TT::Var) &&
      upper_equals(p.peek().text, "OPTION")) {
    p.advance();
    grant.grant_option = true;
  }
  if (p.match_token(TT::As)) {
    TESSORAN_TRY(std::string name, p.expect_identifier_or_keyword());
    grant.as_principal = build::identifier(std::move(name));
  }
  return Expression::make<Kind::Grant>(std::move(grant));
}

Result<Expression> parse_revoke(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(TT::Revoke));
  ast::Revoke revoke;
  // GRANT OPTION FOR must be taken before the privileges, because parse_grant_privileges would
  // otherwise read GRANT as the first word of a privilege's name.
  if (p.match_token(TT::Grant)) {
    if (!p.check(TT::Var) || !upper_equals(p.peek().text, "OPTION"))
      return parse_error("Expected OPTION after GRANT in REVOKE");
    p.advance();
    TESSORAN_TRY_VOID(p.expect(TT::For));
    revoke.grant_option = true;
  }
  TESSORAN_TRY_VOID(parse_grant_object(p, revoke));
  TESSORAN_TRY_VOID(p.expect(TT::From));
  TESSORAN_TRY(revoke.principals, parse_grant_principals(p));
  revoke.cascade = p.match_token(TT::Cascade);
  // RESTRICT is looked for only without CASCADE, so at most one of the two flags is true, and
  // neither is when both words are absent.
  if (!revoke.cascade) revoke.restrict = p.match_token(TT::Restrict);
  return Expression::make<Kind::Revoke>(std::move(revoke));
}

}  // namespace tessoran
