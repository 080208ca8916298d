// Operands led by a keyword or a fixed word: CASE, EXISTS, DATE/TIME/TIMESTAMP literals and the
// TIMESTAMP WITH TIME ZONE type, APPROXIMATE COUNT(DISTINCT ...), CONNECT_BY_ROOT, character-set
// introducers, IF ... THEN ... END, NEXT VALUE FOR and INTERVAL used as a name.
#include <algorithm>
#include <array>

#include "ast/ddl.h"
#include "ast/query.h"
#include "parser/build.h"
#include "parser/parser.h"
#include "parser/query.h"
#include "parser/statements.h"
#include "parser/text_case.h"
#include "parser/try.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using T = TokenType;
using D = DialectType;

namespace {

// Character sets that may introduce a string literal (_utf8mb4'abc'), sorted.
constexpr std::array<std::string_view, 42> kCharsetIntroducers = {
    "_ARMSCII8", "_ASCII",   "_BIG5",     "_BINARY", "_CP1250",  "_CP1251",  "_CP1256",
    "_CP1257",   "_CP850",   "_CP852",    "_CP866",  "_CP932",   "_DEC8",    "_EUCJPMS",
    "_EUCKR",    "_GB18030", "_GB2312",   "_GBK",    "_GEOSTD8", "_GREEK",   "_HEBREW",
    "_HP8",      "_KEYBCS2", "_KOI8R",    "_KOI8U",  "_LATIN1",  "_LATIN2",  "_LATIN5",
    "_LATIN7",   "_MACCE",   "_MACROMAN", "_SJIS",   "_SWE7",    "_TIS620",  "_UCS2",
    "_UJIS",     "_UTF16",   "_UTF16LE",  "_UTF32",  "_UTF8",    "_UTF8MB3", "_UTF8MB4"};

// Compares exact spellings, so the caller has to pass the word in upper case: `_utf8` as typed is
// not found, `_UTF8` is.
bool is_charset_introducer(std::string_view upper) {
  return std::find(kCharsetIntroducers.begin(), kCharsetIntroducers.end(), upper) !=
         kCharsetIntroducers.end();
}

}  // namespace

// Reads both forms of CASE into one node. `CASE x WHEN 1 THEN 'a' END` sets the operand to x,
// while `CASE WHEN x = 1 THEN 'a' END` leaves it empty, and that empty operand is what tells the
// two apart later.
Result<Expression> Parser::parse_case() {
  TESSORAN_TRY_VOID(expect(T::Case));
  OptExpr operand;
  // WHEN straight after CASE marks the form without an operand. Trying an expression there would
  // take WHEN for the start of a value.
  if (!check(T::When)) {
    TESSORAN_TRY(operand, parse_expression());
  }
  std::vector<std::pair<Expression, Expression>> whens;
  while (match_token(T::When)) {
    TESSORAN_TRY(Expression condition, parse_expression());
    TESSORAN_TRY_VOID(expect(T::Then));
    TESSORAN_TRY(Expression result, parse_expression());
    whens.emplace_back(std::move(condition), std::move(result));
  }
  OptExpr otherwise;
  // Without ELSE the field stays empty, so a CASE with no ELSE remains distinct from one that
  // spells out ELSE NULL.
  if (match_token(T::Else)) {
    TESSORAN_TRY(otherwise, parse_expression());
  }
  TESSORAN_TRY_VOID(expect(T::End));
  return Expression::make<Kind::Case>(ast::Case{
      .operand = std::move(operand), .whens = std::move(whens), .else_ = std::move(otherwise)});
}

// Covers two unrelated constructs that share the word: the predicate over a query, and the array
// function `EXISTS(list, x -> ...)`. The token after the parenthesis decides first; if it does not
// begin a query, the kind of the first parsed argument does. The position must be on EXISTS at
// entry, since the word is skipped unchecked.
Result<Expression> Parser::parse_exists() {
  advance();  // EXISTS
  TESSORAN_TRY_VOID(expect(T::LParen));
  if (check(T::From) || check(T::Select) || check(T::With)) {
    TESSORAN_TRY(Expression query, parse_statement());
    TESSORAN_TRY_VOID(expect(T::RParen));
    return Expression::make<Kind::Exists>(ast::Exists{.this_ = std::move(query), .not_ = false});
  }
  std::vector<Expression> args;
  TESSORAN_TRY(Expression list, parse_expression());
  // Both tests are needed. A subquery followed by a comma is the array form with a query as its
  // list, so it falls through to the argument reading below.
  if (list.kind() == Kind::Subquery && match_token(T::RParen)) {
    // EXISTS ((SELECT ...)): the query in extra parentheses, not the array form.
    return Expression::make<Kind::Exists>(ast::Exists{.this_ = std::move(list), .not_ = false});
  }
  // The array form takes exactly two arguments: a missing comma or a third argument ends in a
  // parse error.
  TESSORAN_TRY_VOID(expect(T::Comma));
  TESSORAN_TRY(Expression lambda, parse_expression());
  TESSORAN_TRY_VOID(expect(T::RParen));
  args.push_back(std::move(list));
  args.push_back(std::move(lambda));
  return build::function("EXISTS", std::move(args));
}

// A type spelled with its time-zone words is a type, or a typed literal when a string follows
// (`timestamp without time zone '2020-01-01'`).
Expression Parser::type_or_typed_literal(ast::DataType type) {
  if (!check(T::String)) return Expression::make<Kind::DataType>(std::move(type));
  Expression text = build::string_literal(advance().text);
  // The typed literal is kept as a cast of the string, so `time with time zone '10:00'` becomes a
  // Cast of '10:00' to Time with timezone set.
  return Expression::make<Kind::Cast>(ast::Cast{.this_ = std::move(text), .to = std::move(type)});
}

// Tries the readings of the word from most to least specific: a type with zone words and a string,
// a typed literal, a call, the Teradata current value, and last a plain name. The token kind is
// saved before advancing because peek() then shows the following token.
Result<Expression> Parser::parse_date_time_word() {
  TokenType kind = peek().token_type;
  std::string word = advance().text;
  // Offsets count from the token after the word. In `TIME WITH TIME ZONE '10:00'` they are WITH 0,
  // TIME 1, ZONE 2 and the string 3.
  const Token* after_zone = peek_at(3);
  // The string is required here, so the zone words without one are not consumed. Testing the token
  // at offset 3 for null first also covers the dereference at offset 2, which lies before it.
  if (kind == T::Time && (check(T::With) || check_text("WITHOUT")) && check_at(1, T::Time) &&
      after_zone != nullptr && after_zone->token_type == T::String &&
      upper_equals(peek_at(2)->text, "ZONE")) {
    // Read before the position moves, because check() looks at the current token. Skipping three
    // tokens then lands on the string, which type_or_typed_literal takes as the literal's text.
    bool tz = check(T::With);
    current += 3;
    return type_or_typed_literal(ast::DataType{ast::DataType::Time{.timezone = tz}});
  }
  if (check(T::String)) {
    ast::LiteralKind literal = kind == T::Date   ? ast::LiteralKind::Date
                               : kind == T::Time ? ast::LiteralKind::Time
                                                 : ast::LiteralKind::Datetime;
    return build::literal(literal, advance().text);
  }
  if (match_token(T::LParen)) {
    // The handoff gets the word as it was typed along with a fixed upper-case name: `date(x)`
    // passes "date" and "DATE". The opening parenthesis has already been consumed by then.
    std::string_view upper = kind == T::Date ? "DATE" : kind == T::Time ? "TIME" : "DATETIME";
    return parse_call_handoff(std::move(word), upper, false);
  }
  // Teradata reserves both words: alone they are the current date and time.
  if (is_dialect(D::Teradata) && kind != T::DateTime)
    return build::function(kind == T::Date ? "CURRENT_DATE" : "CURRENT_TIME", {}, true);
  // With no string or parenthesis after it, the word is an ordinary name, such as a column called
  // date.
  return build::identifier_expr(std::move(word));
}

// Separates the type, the typed literal, the function call and the plain name. `TIMESTAMP(3)` may
// open either a type with a precision or a call, so tokens past the parenthesis are inspected
// before anything after the word is consumed.
Result<Expression> Parser::parse_timestamp_word() {
  std::string word = advance().text;
  // Accepts a null pointer and answers false, so results of peek_at can be passed straight in near
  // the end of the input.
  auto with_or_without = [this](const Token* t) {
    return t != nullptr && (t->token_type == T::With || upper_equals(t->text, "WITHOUT"));
  };
  // WITH or WITHOUT, then the optional words TIME and ZONE; true when WITH was read.
  auto time_zone_words = [this]() {
    bool with = match_token(T::With);
    if (!with) match_text("WITHOUT");
    match_text("TIME");
    match_text("ZONE");
    return with;
  };
  if (check(T::LParen)) {
    const Token* after = peek_at(2);
    // For `TIMESTAMP(3) WITH TIME ZONE` the offsets are parenthesis 0, number 1, closing
    // parenthesis 2 and WITH 3. A number with no WITH or WITHOUT behind it, as in `TIMESTAMP(3)`,
    // is left to the call reading.
    if (check_at(1, T::Number) && after != nullptr &&
        (with_or_without(after) ||
         (after->token_type == T::RParen && with_or_without(peek_at(3))))) {
      advance();
      TESSORAN_TRY(std::int64_t precision, expect_number());
      TESSORAN_TRY_VOID(expect(T::RParen));
      bool tz = time_zone_words();
      return type_or_typed_literal(ast::DataType{ast::DataType::Timestamp{
          .precision = static_cast<std::uint32_t>(precision), .timezone = tz}});
    }
    // The parenthesis is consumed first because parse_call_handoff starts after it, as in
    // parse_date_time_word.
    advance();
    return parse_call_handoff(std::move(word), "TIMESTAMP", false);
  }
  if (check(T::String)) return build::literal(ast::LiteralKind::Timestamp, advance().text);
  // peek() needs a current token, so the end of input is turned into a null pointer, which the
  // lambda treats as no match.
  if (with_or_without(at_end() ? nullptr : &peek())) {
    bool tz = time_zone_words();
    return type_or_typed_literal(ast::DataType{ast::DataType::Timestamp{.timezone = tz}});
  }
  return build::identifier_expr(std::move(word));
}

// Parses the operand speculatively and keeps the result only if it is a COUNT with DISTINCT.
// `APPROXIMATE COUNT(DISTINCT x)` becomes an APPROX_DISTINCT aggregate over x. Other operands give
// an empty result with the position restored, but an error inside the operand is returned as an
// error.
Result<OptExpr> Parser::parse_approximate() {
  std::size_t start = current;
  advance();
  TESSORAN_TRY(Expression operand, parse_primary());
  if (auto* count = operand.try_get<Kind::Count>(); count != nullptr && count->distinct) {
    // A distinct count that holds no argument expression is given a star, so the aggregate is
    // never built without an argument.
    Expression argument =
        count->this_ ? count->this_->clone() : Expression::make<Kind::Star>(ast::Star{});
    return OptExpr(Expression::make<Kind::ApproxDistinct>(
        ast::AggFunc{.this_ = std::move(argument), .name = "APPROX_DISTINCT"}));
  }
  // Goes back to the word APPROXIMATE itself, not past it, so the caller can read it again in
  // another way.
  current = start;
  return OptExpr();
}

Result<Expression> Parser::parse_connect_by_root_word() {
  advance();
  // Two outcomes have to be told apart: a failed parse is passed on by the macro, while an empty
  // result means no value was there and gets its own message below.
  TESSORAN_TRY(OptExpr operand, parse_value_with_postfix(*this));
  if (!operand) return std::unexpected(SqlError::parse("Expected column after CONNECT_BY_ROOT"));
  return Expression::make<Kind::ConnectByRoot>(ast::ConnectByRoot{.this_ = operand.take()});
}

// Nothing is consumed until the word, the literal after it and the character-set name have all
// been checked, so the empty returns need no rewind.
Result<OptExpr> Parser::parse_introducer() {
  if (!(check(T::Identifier) || check(T::Var))) return OptExpr();
  const Token* next = peek_at(1);
  if (next == nullptr || (next->token_type != T::String && next->token_type != T::BitString &&
                          next->token_type != T::HexString))
    return OptExpr();
  // The lookup is made on an upper-case copy, so `_utf8mb4'abc'` matches. The node built below
  // keeps the name as it was typed.
  if (!is_charset_introducer(upper_text(peek().text))) return OptExpr();
  std::string name = advance().text;
  TESSORAN_TRY(Expression literal, parse_primary());
  Expression charset =
      Expression::make<Kind::Column>(ast::Column{.name = build::identifier(std::move(name))});
  return OptExpr(Expression::make<Kind::Introducer>(
      ast::Introducer{.this_ = std::move(charset), .expression = std::move(literal)}));
}

// The name reading depends on parse_interval leaving the position on INTERVAL when it returns
// empty, since advance() then takes that very word as the name.
Result<Expression> Parser::parse_interval_word() {
  TESSORAN_TRY(OptExpr interval, parse_interval(true));
  if (interval) return interval.take();
  return build::identifier_expr(advance().text);
}

// Expects IF to have been consumed already. An empty result means this is not an IF ... THEN form,
// and the position is not restored then: a caller that wants to try another reading must rewind by
// itself.
Result<OptExpr> Parser::parse_if() {
  std::size_t after_if = current;
  // `IF OBJECT_ID('t') IS NOT NULL DROP TABLE t` is folded into a DROP TABLE node with if_exists
  // set.
  if (is_dialect_any({D::TSql, D::Fabric}) && match_text_seq({"OBJECT_ID"})) {
    // The arguments are read only to get past them. They are neither kept nor compared with the
    // tables being dropped.
    if (match_token(T::LParen)) {
      (void)parse_expression_list();
      match_token(T::RParen);
    }
    if (match_text_seq({"IS", "NOT", "NULL"}) && match_token(T::Drop) && match_token(T::Table)) {
      std::vector<ast::TableRef> names;
      do {
        TESSORAN_TRY(ast::TableRef table, parse_table_name(*this));
        names.push_back(std::move(table));
      } while (match_token(T::Comma));
      return OptExpr(Expression::make<Kind::DropTable>(
          ast::DropTable{.names = std::move(names), .if_exists = true}));
    }
    // The guard may have matched in part, so everything since IF is given back and OBJECT_ID(...)
    // is read again as part of an ordinary condition.
    current = after_if;
  }
  auto condition = parse_or();
  // A condition that does not parse counts as "not this form", so its error is dropped. Once THEN
  // has been matched the form is certain, and failures are reported from there on.
  if (!condition) return OptExpr();
  // Without THEN there is no IF form (returning the condition would drop the IF unseen).
  if (!match_token(T::Then)) return OptExpr();
  auto when_true = parse_or();
  if (!when_true) return std::unexpected(SqlError::parse("Expected expression after THEN"));
  OptExpr when_false;
  if (match_token(T::Else)) {
    auto value = parse_or();
    if (!value) return std::unexpected(SqlError::parse("Expected expression after ELSE"));
    when_false = std::move(*value);
  }
  // END is optional: the result of the match is ignored, so `IF a THEN b` is accepted as well.
  match_token(T::End);
  return OptExpr(Expression::make<Kind::IfFunc>(ast::IfFunc{.condition = std::move(*condition),
                                                            .true_value = std::move(*when_true),
                                                            .false_value = std::move(when_false)}));
}

// Entered with NEXT already consumed. The step back by one token is right only because a failed
// match_text_seq is expected to leave the position alone; if it kept a matched VALUE, the step
// would end on the wrong token.
Result<OptExpr> Parser::parse_next_value_for() {
  if (!match_text_seq({"VALUE", "FOR"})) {
    --current;  // back onto NEXT
    return OptExpr();
  }
  OptExpr first = parse_identifier_like();
  if (!first)
    return std::unexpected(SqlError::parse("Expected sequence name after NEXT VALUE FOR"));
  std::vector<ast::Identifier> parts;
  if (auto* id = first->try_get<Kind::Identifier>())
    parts.push_back(std::move(*id));
  else
    parts.push_back(build::identifier(""));
  // After a dot a keyword may serve as a name. The quoted flag is taken from each token, so
  // `dbo."Seq"` keeps the quoting of its second part.
  while (match_token(T::Dot)) {
    if (!(is_identifier_token() || check_keyword())) break;
    const Token& tok = advance();
    parts.push_back(build::identifier(tok.text, tok.token_type == T::QuotedIdentifier));
  }
  Expression reference;
  // The node depends on the number of parts. `seq` is a column, `dbo.seq` is column seq with table
  // dbo, hence the swapped arguments, and `db.dbo.seq` nests from the left as Dot(Dot(db, dbo),
  // seq).
  if (parts.size() == 1) {
    reference = build::column(std::move(parts[0]));
  } else if (parts.size() == 2) {
    reference = build::column(std::move(parts[1]), std::move(parts[0]));
  } else {
    reference = Expression::make<Kind::Identifier>(std::move(parts[0]));
    for (std::size_t i = 1; i < parts.size(); ++i)
      reference = Expression::make<Kind::Dot>(
          ast::DotAccess{.this_ = std::move(reference), .field = std::move(parts[i])});
  }
  OptExpr order;
  if (match_token(T::Over) && match_token(T::LParen)) {
    TESSORAN_TRY(order, parse_order_by_clause(*this));
    TESSORAN_TRY_VOID(expect(T::RParen));
  }
  return OptExpr(Expression::make<Kind::NextValueFor>(
      ast::NextValueFor{.this_ = std::move(reference), .order = std::move(order)}));
}

}  // namespace tessoran
