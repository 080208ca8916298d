// INTERVAL value [unit | unit TO unit | expression], with further value-unit pairs chained into
// a sum (INTERVAL '1' DAY '2' HOUR).
#include "parser/build.h"
#include "parser/expressions.h"
#include "parser/parser.h"
#include "parser/text_case.h"
#include "parser/token_set.h"
#include "parser/try.h"
#include "tessoran/keywords.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using T = TokenType;

namespace {

// Tokens after INTERVAL that show the word is a name, not the start of an interval.
constexpr TokenSet kNotAfterKeyword{
    T::RParen,  T::Comma, T::Lt,  T::Lte,   T::Gt, T::Gte, T::Eq,   T::Neq,  T::And, T::Or,
    T::Between, T::Else,  T::End, T::ILike, T::In, T::Is,  T::Like, T::Then, T::When};

// Tokens that cannot begin an interval value.
constexpr TokenSet kNotAValue{T::RParen,    T::RBracket, T::Comma,       T::Semicolon, T::Else,
                              T::End,       T::Except,   T::From,        T::GroupBy,   T::Having,
                              T::Intersect, T::Limit,    T::OrderBy,     T::Then,      T::Union,
                              T::When,      T::Where,    T::TableSample, T::Sample};

// plural records which spelling was used, so that DAY and DAYS share one unit but can still be
// told apart.
struct UnitWord {
  std::string_view word;
  ast::IntervalUnit unit;
  bool plural;
};

// Words are compared in upper case, so entries must be upper case too. Each unit needs a row for
// both its singular and its plural.
constexpr UnitWord kUnitWords[] = {{"YEAR", ast::IntervalUnit::Year, false},
                                   {"YEARS", ast::IntervalUnit::Year, true},
                                   {"QUARTER", ast::IntervalUnit::Quarter, false},
                                   {"QUARTERS", ast::IntervalUnit::Quarter, true},
                                   {"MONTH", ast::IntervalUnit::Month, false},
                                   {"MONTHS", ast::IntervalUnit::Month, true},
                                   {"WEEK", ast::IntervalUnit::Week, false},
                                   {"WEEKS", ast::IntervalUnit::Week, true},
                                   {"DAY", ast::IntervalUnit::Day, false},
                                   {"DAYS", ast::IntervalUnit::Day, true},
                                   {"HOUR", ast::IntervalUnit::Hour, false},
                                   {"HOURS", ast::IntervalUnit::Hour, true},
                                   {"MINUTE", ast::IntervalUnit::Minute, false},
                                   {"MINUTES", ast::IntervalUnit::Minute, true},
                                   {"SECOND", ast::IntervalUnit::Second, false},
                                   {"SECONDS", ast::IntervalUnit::Second, true},
                                   {"MILLISECOND", ast::IntervalUnit::Millisecond, false},
                                   {"MILLISECONDS", ast::IntervalUnit::Millisecond, true},
                                   {"MICROSECOND", ast::IntervalUnit::Microsecond, false},
                                   {"MICROSECONDS", ast::IntervalUnit::Microsecond, true}};

// Returns the table row for the current token without consuming it, or null at the end of input or
// for another word. The pointer refers to the constant table, so it stays valid after the parser
// advances.
const UnitWord* unit_word(const Parser& p) {
  if (p.at_end()) return nullptr;
  std::string upper = upper_text(p.peek().text);
  for (const UnitWord& u : kUnitWords)
    if (u.word == upper) return &u;
  return nullptr;
}

}  // namespace

bool Parser::is_interval_unit_word() const { return unit_word(*this) != nullptr; }

// An empty result means no interval was found, and the position is put back to where it was on
// entry. With keyword_required false the INTERVAL word is not looked for, which is how chained
// parts such as '2' HOUR are read.
Result<OptExpr> Parser::parse_interval(bool keyword_required) {
  TESSORAN_ENTER_NESTED(*this);  // chained parts recurse
  std::size_t start = current;
  if (keyword_required) {
    if (!match_token(T::Interval)) return OptExpr();
    if (!at_end() && kNotAfterKeyword.contains(peek().token_type)) {
      // Goes back before the keyword so that the caller can read INTERVAL as an ordinary name, as
      // in interval = 1.
      current = start;
      return OptExpr();
    }
  }
  if (at_end() || kNotAValue.contains(peek().token_type)) {
    current = start;
    return OptExpr();
  }
  Expression value;
  // A string is taken alone and not as part of a sum, which leaves a following unit or plus sign
  // to the steps below. Other values may be sums, so INTERVAL 1 + 2 DAY has the value 1 + 2.
  if (check(T::String)) {
    value = build::string_literal(advance().text);
  } else {
    TESSORAN_TRY(value, parse_additive());
    bool bare_name = false;
    if (auto* col = value.try_get<Kind::Column>()) bare_name = !col->name.quoted && !col->table;
    if (auto* id = value.try_get<Kind::Identifier>()) bare_name = !id->quoted;
    // An unquoted, unqualified name with no unit word after it is too weak a sign of an interval,
    // so everything is undone. INTERVAL x DAY passes this test, and so does INTERVAL x AS y, which
    // ends up without a unit.
    if (bare_name && !is_interval_unit_word() && !check(T::As)) {
      current = start;
      return OptExpr();
    }
  }

  // The unit: a function-like expression, a unit word, or a unit range. Read into the node
  // itself: a separate optional moved into it draws a false maybe-uninitialized warning.
  Expression interval = Expression::make<Kind::Interval>(ast::Interval{.this_ = std::move(value)});
  ast::Interval& read = interval.get<Kind::Interval>();
  // Refers into the interval node, so it must not be used once interval has been moved from at the
  // end.
  ast::Optional<ast::IntervalUnitSpec>& unit = read.unit;
  if (!at_end()) {
    const Token& tok = peek();
    // In ClickHouse, CURRENT_TIMESTAMP is not taken as a unit expression by either the token test
    // or the text test below.
    bool clickhouse_now = is_dialect(DialectType::ClickHouse);
    bool expression_unit = (no_paren_function_tokens().contains(tok.token_type) &&
                            !(clickhouse_now && tok.token_type == T::CurrentTimestamp)) ||
                           tok.token_type == T::Cast || tok.token_type == T::TryCast ||
                           tok.token_type == T::SafeCast;
    // The function tests come before the unit table, so an identifier followed by a parenthesis is
    // read as a call even if its name is also a unit word.
    if (!expression_unit) {
      std::string upper = upper_text(tok.text);
      expression_unit =
          (is_no_paren_function(upper) && !(clickhouse_now && upper == "CURRENT_TIMESTAMP")) ||
          (is_identifier_token() && check_next(T::LParen));
    }
    if (expression_unit) {
      TESSORAN_TRY(Expression e, parse_primary());
      unit = ast::IntervalUnitSpec{ast::IntervalUnitSpec::Expr{std::move(e)}};
    } else if (const UnitWord* first = unit_word(*this)) {
      advance();
      unit = ast::IntervalUnitSpec{
          ast::IntervalUnitSpec::Simple{.unit = first->unit, .use_plural = first->plural}};
      // A range replaces the simple unit set just above: YEAR TO MONTH becomes a span from Year to
      // Month, and the plural flags are dropped.
      if (check_text("TO")) {
        std::size_t before_to = current;
        advance();
        if (const UnitWord* second = unit_word(*this)) {
          advance();
          unit = ast::IntervalUnitSpec{ast::IntervalUnitSpec::Span{
              ast::IntervalSpan{.this_ = first->unit, .expression = second->unit}}};
        } else {
          // TO was not followed by a unit, so it is given back and the simple unit stays.
          current = before_to;
        }
      }
    }
  }
  // Gives INTERVAL 5 DAY and INTERVAL '5' DAY the same value, the string '5'. Without a unit the
  // number keeps its kind.
  if (unit) {
    if (auto* lit = read.this_->try_get<Kind::Literal>();
        lit != nullptr && lit->kind == ast::LiteralKind::Number)
      lit->kind = ast::LiteralKind::String;
  }

  // The plus between parts is optional, so it is consumed on trial. If no string or number
  // follows, the position is restored and the plus is left for the caller's own addition.
  std::size_t before_chain = current;
  match_token(T::Plus);
  if (check(T::String) || check(T::Number)) {
    // The rest of the chain is read by recursion, so sums nest to the right: '1' DAY '2' HOUR '3'
    // MINUTE becomes 1 day + (2 hours + 3 minutes).
    TESSORAN_TRY(OptExpr next, parse_interval(false));
    if (next) return OptExpr(build::binary(Kind::Add, std::move(interval), next.take()));
  }
  current = before_chain;
  return OptExpr(std::move(interval));
}

}  // namespace tessoran
