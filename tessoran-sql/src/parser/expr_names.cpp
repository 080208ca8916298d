// The smallest readers: names in their permissive and strict forms (with the MySQL number-led
// and BigQuery dashed names), numbers, strings, placeholders, dotted names, and the text form
// of simple expressions.
#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "parser/build.h"
#include "parser/expressions.h"
#include "parser/parser.h"
#include "parser/statements.h"
#include "parser/token_set.h"
#include "parser/try.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using T = TokenType;
using D = DialectType;

namespace {

// The empty test matters because all_of is true for an empty range, which would make "" count as a
// number.
bool is_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Words the tokenizer gives a kind of their own for one clause but that no dialect reserves
// everywhere: names wherever a name is expected.
constexpr TokenSet kSoftWords{
    T::Apply,     T::Authorization, T::AutoIncrement, T::Before,     T::Bernoulli,    T::Body,
    T::Both,      T::Connect,       T::Cycle,         T::Declare,    T::Define,       T::Distribute,
    T::Domain,    T::Each,          T::Ignore,        T::Increment,  T::Inpath,       T::Instead,
    T::Keep,      T::Kill,          T::Language,      T::Leading,    T::Materialized, T::Maxvalue,
    T::Measures,  T::Minvalue,      T::Namespace,     T::New,        T::NoCycle,      T::Of,
    T::Old,       T::Others,        T::Output,        T::Owned,      T::Placing,      T::Pragma,
    T::Prewhere,  T::Qualify,       T::Referencing,   T::Respect,    T::Restart,      T::Returning,
    T::Rollback,  T::Running,       T::Savepoint,     T::Seed,       T::Separator,    T::Siblings,
    T::Statement, T::TableSample,   T::Trailing,      T::Transaction};

// Soft words that continue a statement after a table or an expression, or begin one in a
// script without semicolons: never an alias without AS.
constexpr TokenSet kClauseSoftWords{
    T::Authorization, T::AutoIncrement, T::Connect,   T::Cycle,       T::Declare,
    T::Distribute,    T::Increment,     T::Inpath,    T::Kill,        T::Maxvalue,
    T::Minvalue,      T::NoCycle,       T::Of,        T::Output,      T::Placing,
    T::Pragma,        T::Prewhere,      T::Qualify,   T::Referencing, T::Restart,
    T::Returning,     T::Rollback,      T::Savepoint, T::Separator,   T::TableSample};

// The name a token spells, its record built inside the result from a string constructed from
// the token's text: names are read by the thousand, and constructing a string costs less than
// assigning the text to an empty one.
Result<ast::Identifier> identifier_of(const Token& tok) {
  return Result<ast::Identifier>(std::in_place, std::string(tok.text.data(), tok.text.size()),
                                 tok.token_type == T::QuotedIdentifier);
}

}  // namespace

// ---- Text readers
// --------------------------------------------------------------------------------

bool Parser::check_soft_word() const {
  return !at_end() && kSoftWords.contains(tokens[current].token_type);
}

// Decides whether a soft word may stand as an alias written without AS. Words that begin a clause
// are refused outright; the rest depend on the token that follows, because the same word may open
// a construct of its own.
bool Parser::check_soft_alias_word() const {
  if (!check_soft_word()) return false;
  const TokenType kind = tokens[current].token_type;
  if (kClauseSoftWords.contains(kind)) return false;
  // KEEP (...), APPLY(f), BEFORE (...), SEED (n), IGNORE|RESPECT NULLS, IGNORE INDEX, OWNED BY.
  const Token* next = peek_at(1);
  // At the end of the input nothing can follow to make the word a construct, so it is a name.
  if (next == nullptr) return true;
  switch (next->token_type) {
    // A parenthesis rules out every soft word, while the cases below exclude just the words that
    // pair with the next token: `IGNORE NULLS` is refused, but another soft word before NULLS is
    // still an alias.
    case T::LParen: return false;
    case T::Nulls:
    case T::Index:
    case T::Key: return kind != T::Ignore && kind != T::Respect;
    case T::By: return kind != T::Owned;
    default: return true;
  }
}

// The widest of the three readers that return bare text: any keyword will do. The text does not
// say whether the name was quoted, so a caller that needs this must check the token beforehand, as
// parse_identifier_list does.
Result<std::string> Parser::expect_identifier_or_keyword() {
  if (!(is_identifier_token() || check_keyword()))
    return std::unexpected(expected_identifier_error());
  return advance().text;
}

// Narrower than expect_identifier_or_keyword: besides identifiers it takes safe keywords and the
// soft words, so other keywords remain available to end a list or start a clause.
Result<std::string> Parser::expect_identifier_or_safe_keyword() {
  if (!(is_identifier_token() || check_safe_keyword() || check_soft_word()))
    return std::unexpected(expected_identifier_error());
  return advance().text;
}

Result<std::string> Parser::expect_identifier() {
  if (!is_identifier_token()) return std::unexpected(expected_identifier_error());
  return advance().text;
}

// Reads a whole signed 64-bit integer. The token is consumed before its text is validated, so
// after an "Invalid number" error the position is already past it.
Result<std::int64_t> Parser::expect_number() {
  if (!check(T::Number)) return std::unexpected(SqlError::parse("Expected number"));
  const auto& text = advance().text;
  std::string_view digits = text;
  // std::from_chars does not accept a leading plus, so it is removed first: "+12" is read as 12.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The end check refuses text that is only partly an integer, such as "1.5", where reading stops
  // at the dot; ec catches values beyond 64 bits. The last test is for "+-5", which would pass as
  // -5 once its plus is gone.
  bool ok = !digits.empty() && ec == std::errc() && end == digits.data() + digits.size() &&
            !(text.size() > 1 && text[0] == '+' && text[1] == '-');
  if (!ok) return std::unexpected(SqlError::parse(fmt::format("Invalid number: {}", text)));
  return value;
}

Result<std::string> Parser::expect_string() {
  if (!(check(T::String) || check(T::DollarString)))
    return std::unexpected(
        SqlError::parse(fmt::format("Expected string, got {}", current_kind_name())));
  return advance().text;
}

// ---- Identifier readers
// --------------------------------------------------------------------------

bool Parser::at_number_led_identifier() const {
  // In MySQL a name may begin with digits, and `1abc` can arrive as a number token and a word
  // token. Comparing the end of one with the start of the next separates it from `1 abc`, where a
  // space makes them two items.
  if (!is_dialect(D::MySql) || !check(T::Number)) return false;
  const Token* next = peek_at(1);
  return next != nullptr && next->start == tokens[current].end &&
         (next->token_type == T::Identifier || next->token_type == T::Var);
}

// Call it only after at_number_led_identifier has returned true, as the first token is taken
// unchecked. The result is marked quoted.
ast::Identifier Parser::parse_number_led_identifier() {
  std::string name = advance().text;
  // The gap is measured against the token just consumed, so gluing stops at the first space: `1a
  // b` gives the name 1a and leaves b.
  while (!at_end() && peek().start == previous().end && (check(T::Identifier) || check(T::Var)))
    name += advance().text;
  return build::identifier(std::move(name), true);
}

Result<ast::Identifier> Parser::parse_identifier() {
  if (at_number_led_identifier()) return parse_number_led_identifier();
  if (!is_identifier_token()) return std::unexpected(expected_identifier_error());
  return identifier_of(advance());
}

// Judges a token by its spelling, so a word whose token kind is not a name can still be used as
// one. It complements check_keyword in parse_identifier_or_keyword.
bool Parser::check_word() const {
  if (at_end()) return false;
  const Token& tok = tokens[current];
  switch (tok.token_type) {
    // Literals and quoted names must be ruled out by kind first: the text of the string 'abc'
    // could pass the spelling test below and be mistaken for a bare word.
    case T::String:
    case T::DollarString:
    case T::TripleDoubleQuotedString:
    case T::TripleSingleQuotedString:
    case T::BitString:
    case T::HexString:
    case T::HexNumber:
    case T::ByteString:
    case T::NationalString:
    case T::EscapeString:
    case T::RawString:
    case T::HeredocString:
    case T::HeredocStringAlternative:
    case T::UnicodeString:
    case T::Number:
    case T::Parameter:
    case T::QuotedIdentifier: return false;
    default: break;
  }
  std::string_view text = tok.text;
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  // The first character must be a letter or underscore, while digits and `$` are allowed later:
  // `a$1` is a word, `1a` and `$a` are not.
  if (text.empty() || !letter(text.front())) return false;
  return std::all_of(text.begin(), text.end(),
                     [&](char c) { return letter(c) || (c >= '0' && c <= '9') || c == '$'; });
}

// The most permissive identifier reader: it takes names, parameter markers, keywords and word-like
// tokens. Use it only where a keyword cannot mean the end of the name, because it will consume the
// next clause's first word.
Result<ast::Identifier> Parser::parse_identifier_or_keyword() {
  if (at_number_led_identifier()) return parse_number_led_identifier();
  if (check(T::Identifier) || check(T::QuotedIdentifier) || check(T::Var)) {
    return identifier_of(advance());
  }
  // A marker in a name position is turned into a name: digits get their dollar sign back, so text
  // 1 becomes `$1`, and other text becomes `?`.
  if (check(T::Parameter)) {
    const auto& text = advance().text;
    return build::identifier(is_digits(text) ? "$" + text : std::string("?"));
  }
  if (check_keyword() || check_word()) return build::identifier(advance().text);
  return std::unexpected(expected_identifier_error());
}

// Used where a following keyword may belong to the next clause: only safe keywords and soft words
// are accepted beyond true identifiers.
Result<ast::Identifier> Parser::parse_identifier_or_safe_keyword() {
  if (at_number_led_identifier()) return parse_number_led_identifier();
  if (is_identifier_token() || check_safe_keyword() || check_soft_word()) {
    return identifier_of(advance());
  }
  return std::unexpected(expected_identifier_error());
}

Result<ast::Identifier> Parser::parse_identifier_or_string() {
  if (is_identifier_token() || check_safe_keyword() || check_soft_word()) {
    return identifier_of(advance());
  }
  // DuckDB accepts a string where a name is expected. It is marked quoted, which keeps it apart
  // from a bare word.
  if (is_dialect(D::DuckDb) && check(T::String)) return build::identifier(advance().text, true);
  return std::unexpected(expected_identifier_error());
}

// Reads one part of a table name, without its dots. Names that start with a number and BigQuery
// names with dashes come as several tokens and are joined here into one identifier.
Result<ast::Identifier> Parser::parse_table_part() {
  bool mysql = is_dialect(D::MySql);
  if ((mysql || is_dialect(D::BigQuery)) && check(T::Number)) {
    std::string name = advance().text;
    // Only tokens that touch the previous one are joined. For MySQL they must also be words, so
    // punctuation right after the number ends the name.
    while (!at_end() && peek().start == previous().end &&
           (!mysql || check(T::Var) || check(T::Identifier)))
      name += advance().text;
    return build::identifier(std::move(name), true);
  }
  TESSORAN_TRY(ast::Identifier name, parse_identifier_or_keyword());
  // Quoting already fixes where a name ends, so a dash after a quoted name is not made part of it.
  if (is_dialect(D::BigQuery) && !name.quoted) {
    // Each round adds one dash and the segment after it: `my-project-1` grows from my to
    // my-project to my-project-1. The inner loop picks up touching tokens when one segment was
    // split, and stops at a dot, dash or parenthesis so that the next part or segment is left
    // alone.
    while (check_dash_name()) {
      advance();
      name.name += "-" + advance().text;
      while (!at_end() && peek().start == previous().end && !check(T::LParen) &&
             !check(T::RParen) && !check(T::Dot) && !check(T::Dash))
        name.name += advance().text;
    }
  }
  return name;
}

OptExpr Parser::parse_string_as_identifier() {
  if (!check(T::String)) return OptExpr();
  std::string text = advance().text;
  // Removes one pair of matching quotes held within the text itself. The length test is needed
  // because a lone quote character is both first and last, and size() - 2 would then wrap around.
  if (text.size() >= 2 && ((text.front() == '"' && text.back() == '"') ||
                           (text.front() == '\'' && text.back() == '\'')))
    text = text.substr(1, text.size() - 2);
  return build::identifier_expr(std::move(text), true);
}

Result<OptExpr> Parser::parse_column() {
  TESSORAN_TRY(OptExpr value, parse_simple_value(*this));
  // Only a bare identifier is rewrapped as a column. An empty result, a literal or another kind of
  // value is returned unchanged.
  if (!value || !value->is(Kind::Identifier)) return value;
  return OptExpr(build::column(std::move(value.take().get<Kind::Identifier>())));
}

OptExpr Parser::parse_var_or_placeholder() {
  if (check(T::Var)) return Expression::make<Kind::Var>(ast::Var{.this_ = advance().text});
  return parse_placeholder();
}

// Reads `(a, b)` into a Tuple and is lenient about a trailing comma or an absent closing
// parenthesis. An empty result has two causes: no parenthesis, where nothing was consumed, or an
// empty list, where the parentheses were.
Result<OptExpr> Parser::parse_wrapped_id_vars() {
  if (!match_token(T::LParen)) return OptExpr();
  std::vector<Expression> items;
  for (;;) {
    OptExpr item = parse_identifier_like();
    if (!item) break;
    items.push_back(item.take());
    if (!match_token(T::Comma)) break;
  }
  match_token(T::RParen);
  if (items.empty()) return OptExpr();
  return OptExpr(Expression::make<Kind::Tuple>(ast::Tuple{.expressions = std::move(items)}));
}

Result<std::vector<ast::Identifier>> Parser::parse_identifier_list() {
  std::vector<ast::Identifier> names;
  do {
    // Must be noted before the name is read, since the reader returns plain text and moves past
    // the token.
    bool quoted = check(T::QuotedIdentifier);
    TESSORAN_TRY(std::string name, expect_identifier_or_safe_keyword());
    ast::Identifier id = build::identifier(std::move(name), quoted);
    // Comments are collected before the loop condition consumes the comma, while the name is still
    // the previous token.
    id.trailing_comments = previous_trailing_comments();
    names.push_back(std::move(id));
  } while (match_token(T::Comma));
  return names;
}

// ---- Literal readers
// -----------------------------------------------------------------------------

OptExpr Parser::parse_number_literal() {
  if (!check(T::Number)) return OptExpr();
  std::string text = advance().text;
  // A number token may carry its type after two colons. For "10::BIGINT" the colons are found at
  // 2, giving the number "10" and, from position 4, the type text "BIGINT". The result is a
  // TryCast rather than a plain literal.
  if (std::size_t colons = text.find("::"); colons != std::string::npos)
    return Expression::make<Kind::TryCast>(
        ast::Cast{.this_ = build::number_literal(text.substr(0, colons)),
                  .to = number_suffix_type(std::string_view(text).substr(colons + 2))});
  return build::number_literal(std::move(text));
}

// Maps the token kind to a literal kind; a heredoc becomes an ordinary string. String kinds
// without a case here, such as EscapeString, return empty with nothing consumed, so the caller can
// still handle them.
OptExpr Parser::parse_string_literal() {
  if (at_end()) return OptExpr();
  ast::LiteralKind kind;
  switch (peek().token_type) {
    case T::String:
    case T::HeredocString: kind = ast::LiteralKind::String; break;
    case T::BitString: kind = ast::LiteralKind::BitString; break;
    case T::HexString: kind = ast::LiteralKind::HexString; break;
    case T::ByteString: kind = ast::LiteralKind::ByteString; break;
    case T::NationalString: kind = ast::LiteralKind::NationalString; break;
    case T::RawString: kind = ast::LiteralKind::RawString; break;
    default: return OptExpr();
  }
  return build::literal(kind, advance().text);
}

OptExpr Parser::parse_optional_identifier() {
  if (!(check(T::Identifier) || check(T::QuotedIdentifier))) return OptExpr();
  const Token& tok = advance();
  return build::identifier_expr(tok.text, tok.token_type == T::QuotedIdentifier);
}

// Adds strings and Var tokens to what parse_optional_identifier accepts. A string becomes a quoted
// name, a Var an unquoted one.
OptExpr Parser::parse_identifier_like() {
  if (OptExpr id = parse_optional_identifier()) return id;
  if (check(T::String)) return build::identifier_expr(advance().text, true);
  if (check(T::Var)) return build::identifier_expr(advance().text);
  return OptExpr();
}

// Keywords come last, after identifiers and placeholders, and only those that
// check_name_part_keyword admits.
OptExpr Parser::parse_name_part() {
  if (OptExpr id = parse_identifier_like()) return id;
  if (OptExpr placeholder = parse_placeholder()) return placeholder;
  if (check_name_part_keyword()) return build::identifier_expr(advance().text);
  return OptExpr();
}

std::optional<ast::TableRef> Parser::parse_qualified_name() {
  OptExpr first = parse_name_part();
  if (!first) return std::nullopt;
  std::vector<ast::Identifier> parts;
  // A placeholder is a valid name part but holds no identifier, so it is recorded with an empty
  // name. That keeps the parts after it in their right places.
  auto as_identifier = [](OptExpr part) {
    if (auto* id = part->try_get<Kind::Identifier>()) return std::move(*id);
    return build::identifier("");
  };
  parts.push_back(as_identifier(std::move(first)));
  while (match_token(T::Dot)) {
    OptExpr part = parse_name_part();
    if (!part) break;
    parts.push_back(as_identifier(std::move(part)));
  }
  // Parts are assigned from the right, because the last one is always the table. For `c.s.t` the
  // name is t, the schema s and the catalog c; for `s.t` the catalog stays unset. Moving an
  // element out does not shrink the vector, so the later indexes still hold.
  ast::TableRef table{.name = std::move(parts.back())};
  if (parts.size() >= 2) table.schema = std::move(parts[parts.size() - 2]);
  if (parts.size() >= 3) table.catalog = std::move(parts[parts.size() - 3]);
  return table;
}

// Renders literals, names and calls as text and yields "?" for other kinds of expression instead
// of failing, so the result is not always SQL that can be parsed again.
std::string simple_expression_text(const Expression& e) {
  if (auto* lit = e.try_get<Kind::Literal>()) {
    if (lit->kind == ast::LiteralKind::String) return "'" + lit->text + "'";
    if (lit->kind == ast::LiteralKind::Number) return lit->text;
    return "?";
  }
  if (auto* b = e.try_get<Kind::Boolean>()) return b->value ? "TRUE" : "FALSE";
  if (e.is(Kind::Null)) return "NULL";
  // A lone Identifier gives its name without quotes, whereas the parts of a Column below keep
  // theirs.
  if (auto* id = e.try_get<Kind::Identifier>()) return id->name;
  auto name_text = [](const ast::Identifier& id) {
    return id.quoted ? "\"" + id.name + "\"" : id.name;
  };
  if (auto* col = e.try_get<Kind::Column>()) {
    if (col->table) return name_text(*col->table) + "." + name_text(col->name);
    return name_text(col->name);
  }
  // Arguments are rendered by the same function, so one that has no text form shows up in place:
  // `f(a, ?)`.
  if (auto* f = e.try_get<Kind::Function>()) {
    std::string out = f->name + "(";
    for (std::size_t i = 0; i < f->args.size(); ++i) {
      if (i > 0) out += ", ";
      out += simple_expression_text(f->args[i]);
    }
    return out + ")";
  }
  return "?";
}

}  // namespace tessoran
