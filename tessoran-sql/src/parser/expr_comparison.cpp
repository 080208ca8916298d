// The comparison level: comparison operators, quantified comparisons and the predicates (LIKE,
// SIMILAR TO, BETWEEN, IN, IS, regular expressions, JSON and array operators). Predicates chain
// to the left: each one found becomes the left operand of the next.
#include "ast/func2_a.h"
#include "ast/func2_c.h"
#include "parser/build.h"
#include "parser/parser.h"
#include "parser/query.h"
#include "parser/token_set.h"
#include "parser/try.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using T = TokenType;
using D = DialectType;

namespace {

// One row of the table below. parse_predicates searches it only after its own branches have passed
// on the token, so a token handled earlier in that loop never reaches its row. The search runs to
// the end without stopping, so each token should have a single row: with two, the later one would
// win.
struct SimpleOperator {
  TokenType token;
  Kind kind;
};

// Operators that read one right operand at the bitwise-OR level and build a `BinaryOp` node.
constexpr SimpleOperator kBinaryPredicates[] = {
    {T::AtAt, Kind::TsMatch},
    {T::AtGt, Kind::ArrayContainsAll},
    {T::LtAt, Kind::ArrayContainedBy},
    {T::DAmp, Kind::ArrayOverlaps},
    {T::QMarkAmp, Kind::JSONBContainsAllTopKeys},
    {T::QMarkPipe, Kind::JSONBContainsAnyTopKeys},
    {T::HashDash, Kind::JSONBDeleteAtPath},
    {T::AmpLt, Kind::ExtendsLeft},
    {T::AmpGt, Kind::ExtendsRight},
};

// Tokens before which OVERLAPS is a name (an alias, or the end of a projection item).
constexpr TokenSet kOverlapsStops{
    T::RParen,  T::Comma, T::Semicolon, T::As, T::From,  T::Where,     T::GroupBy, T::Having,
    T::OrderBy, T::Limit, T::Join,      T::On, T::Union, T::Intersect, T::Except,  T::Eof};

// Gives both spellings of an operator at once, because the caller knows only after the next token
// which one it needs: the node kind for `a < b`, or the QuantifiedOp stored inside the node for `a
// < ALL (...)`. The empty result is how parse_predicates learns that the token is no comparison.
std::optional<std::pair<Kind, ast::QuantifiedOp>> comparison_of(TokenType t) {
  switch (t) {
    case T::Lt: return std::pair{Kind::Lt, ast::QuantifiedOp::Lt};
    case T::Lte: return std::pair{Kind::Lte, ast::QuantifiedOp::Lte};
    case T::Gt: return std::pair{Kind::Gt, ast::QuantifiedOp::Gt};
    case T::Gte: return std::pair{Kind::Gte, ast::QuantifiedOp::Gte};
    case T::Eq: return std::pair{Kind::Eq, ast::QuantifiedOp::Eq};
    case T::Neq: return std::pair{Kind::Neq, ast::QuantifiedOp::Neq};
    default: return std::nullopt;
  }
}

// Both LIKE and ILIKE carry an ast::LikeOp, so the node is built as Like and then retagged. The
// kind passed in must therefore be one whose payload is LikeOp.
Expression like(Kind kind, Expression left, Expression right, OptExpr escape,
                std::optional<std::string> quantifier) {
  Expression e = Expression::make<Kind::Like>(ast::LikeOp{.left = std::move(left),
                                                          .right = std::move(right),
                                                          .escape = std::move(escape),
                                                          .quantifier = std::move(quantifier)});
  e.retag(kind);
  return e;
}

// NOT LIKE: a plain one is NOT over the match; a quantified one keeps its NOT on the match, since
// `a NOT LIKE ALL (p, q)` (no pattern matches) is not `NOT a LIKE ALL (p, q)` (one fails).
Expression not_like(Kind kind, Expression left, Expression right, OptExpr escape,
                    std::optional<std::string> quantifier) {
  // Noted before the quantifier is moved into the node, so the choice below does not depend on a
  // moved-from value.
  const bool quantified = quantifier.has_value();
  Expression e =
      like(kind, std::move(left), std::move(right), std::move(escape), std::move(quantifier));
  if (!quantified) return build::unary(Kind::Not, std::move(e));
  e.as<ast::LikeOp>().negated = true;
  return e;
}

// Wraps one side of SOUNDS LIKE: `a SOUNDS LIKE b` is built as SOUNDEX(a) = SOUNDEX(b), so no node
// of its own exists for it.
Expression soundex(Expression operand) {
  std::vector<Expression> args;
  args.push_back(std::move(operand));
  return build::function("SOUNDEX", std::move(args));
}

// ALL, SOME or ANY after LIKE / ILIKE, kept as written.
std::optional<std::string> match_like_quantifier(Parser& p) {
  // Only the word is consumed. What follows it is read by the caller as an ordinary operand at the
  // bitwise level, and no parenthesis is demanded here.
  if (p.match_token(T::All)) return "ALL";
  if (p.match_token(T::Some)) return "SOME";
  if (p.match_token(T::Any)) return "ANY";
  return std::nullopt;
}

Expression regexp_like(Expression left, Expression right) {
  return Expression::make<Kind::RegexpLike>(
      ast::RegexpFunc{.this_ = std::move(left), .pattern = std::move(right)});
}

// Snowflake's RLIKE and REGEXP match the whole text, as if the pattern were anchored.
Expression regexp_match(const Parser& p, Expression left, Expression right) {
  if (!p.is_dialect(DialectType::Snowflake)) return regexp_like(std::move(left), std::move(right));
  return Expression::make<Kind::RegexpFullMatch>(
      ast::RegexpFullMatch{.this_ = std::move(left), .expression = std::move(right)});
}

Expression regexp_ilike(Expression left, Expression right) {
  return Expression::make<Kind::RegexpILike>(
      ast::RegexpILike{.this_ = std::move(left), .expression = std::move(right)});
}

}  // namespace

// Stricter than the escape_operand helpers of the predicate routines, which take any primary: here
// only a string literal, or UNKNOWN or NULL, both giving a Null node. It raises no error of its
// own. An empty result means that there was no ESCAPE, or that its operand was none of these, in
// which case the word itself has been consumed.
Result<OptExpr> Parser::parse_escape() {
  if (!match_token(T::Escape)) return OptExpr();
  if (OptExpr literal = parse_string_literal()) return literal;
  if (match_token(T::Unknown) || match_token(T::Null))
    return Expression::make<Kind::Null>(ast::Null{});
  return OptExpr();
}

Result<Expression> Parser::parse_comparison() { return parse_chain_up_to(ChainLevel::Comparison); }

// Takes an operand already read and wraps it in one predicate per turn of the loop. Right operands
// are read at the bitwise level, which stops before the next comparison, and this is what makes
// the chain fold to the left: in `a < b + 1 = c` the first turn reads `b + 1` and gives `a < b +
// 1`, and the second makes that the left side of `= c`. AND, OR and XOR are left unread for the
// logical levels.
Result<Expression> Parser::parse_predicates(Expression left) {
  // An optional ESCAPE operand of LIKE forms, read at the primary level.
  auto escape_operand = [this]() -> Result<OptExpr> {
    if (!match_token(T::Escape)) return OptExpr();
    TESSORAN_TRY(Expression escape, parse_primary());
    return OptExpr(std::move(escape));
  };
  for (;;) {
    // Reset on each turn, so the flag belongs to one predicate only. The word is consumed only
    // when IN or NOT comes next, and otherwise stays available as a name. Only the IN forms store
    // the flag.
    bool global = false;
    if (is_dialect(D::ClickHouse) && check_identifier_text("GLOBAL") &&
        (check_next(T::In) || check_next(T::Not))) {
      advance();
      global = true;
    }
    if (at_operand_end()) return left;
    TokenType kind = peek().token_type;

    if (auto comparison = comparison_of(kind)) {
      advance();
      // The quantifier has to be tested before the ordinary right operand is read. A statement is
      // required inside the parentheses, and the comparison itself is kept in the node's `op`
      // field.
      if (check(T::All) || check(T::Some) || check(T::Any)) {
        // SOME is folded into ANY: `a = SOME (SELECT 1)` gives an Any node whose op is Eq, and the
        // original word is not kept.
        Kind quantified = advance().token_type == T::All ? Kind::All : Kind::Any;
        TESSORAN_TRY_VOID(expect(T::LParen));
        TESSORAN_TRY(Expression subquery, parse_statement());
        TESSORAN_TRY_VOID(expect(T::RParen));
        Expression node = Expression::make<Kind::Any>(ast::QuantifiedExpr{
            .this_ = std::move(left), .subquery = std::move(subquery), .op = comparison->second});
        node.retag(quantified);
        left = std::move(node);
        continue;
      }
      TESSORAN_TRY(Expression right, parse_bitwise_or());
      left = build::binary(comparison->first, std::move(left), std::move(right));
      continue;
    }
    if (kind == T::NullsafeEq) {
      advance();
      TESSORAN_TRY(Expression right, parse_bitwise_or());
      left = build::binary(Kind::NullSafeEq, std::move(left), std::move(right));
      continue;
    }
    // Both words must be present before either is consumed, so SOUNDS alone can still be a name
    // after the operand. SIMILAR TO below is guarded in the same way.
    if (check_identifier_text("SOUNDS") && check_next(T::Like)) {
      current += 2;
      TESSORAN_TRY(Expression right, parse_bitwise_or());
      left = build::binary(Kind::Eq, soundex(std::move(left)), soundex(std::move(right)));
      continue;
    }
    if (kind == T::Like || kind == T::ILike) {
      advance();
      // The parts are read in the order they are written: quantifier, pattern, ESCAPE. The escape
      // is read at the primary level, so an operator after it applies to the whole match and not
      // to the escape.
      std::optional<std::string> quantifier = match_like_quantifier(*this);
      TESSORAN_TRY(Expression right, parse_bitwise_or());
      TESSORAN_TRY(OptExpr escape, escape_operand());
      left = like(kind == T::Like ? Kind::Like : Kind::ILike, std::move(left), std::move(right),
                  std::move(escape), std::move(quantifier));
      continue;
    }
    if (check_identifier_text("SIMILAR") && check_next(T::To)) {
      current += 2;
      TESSORAN_TRY(Expression pattern, parse_bitwise_or());
      TESSORAN_TRY(OptExpr escape, escape_operand());
      left = Expression::make<Kind::SimilarTo>(ast::SimilarToExpr{
          .this_ = std::move(left), .pattern = std::move(pattern), .escape = std::move(escape)});
      continue;
    }
    switch (kind) {
      case T::Not: {
        advance();
        // `left` goes by reference, not by move, because parse_not_forms may recognise nothing. It
        // moves from `left` only once a form has matched, so the return on the next line still
        // holds the whole operand.
        TESSORAN_TRY(OptExpr negated, parse_not_forms(left, global));
        if (!negated) return left;  // a NOT that no negated predicate follows is dropped
        left = std::move(*negated);
        continue;
      }
      // Between two operands `~` is a regular expression match. As a prefix it never gets here,
      // since parse_unary reads it as a bitwise NOT.
      case T::Tilde:
      case T::RLike:
      case T::NotRLike: {
        advance();
        TESSORAN_TRY(Expression right, parse_bitwise_or());
        left = regexp_match(*this, std::move(left), std::move(right));
        // `kind` was copied before the advance, so it still names the operator and not the token
        // now current.
        if (kind == T::NotRLike) left = build::unary(Kind::Not, std::move(left));
        continue;
      }
      case T::IRLike:
      case T::NotIRLike: {
        advance();
        TESSORAN_TRY(Expression right, parse_bitwise_or());
        left = regexp_ilike(std::move(left), std::move(right));
        if (kind == T::NotIRLike) left = build::unary(Kind::Not, std::move(left));
        continue;
      }
      // NOT LIKE arriving as a single token. The two-token form goes through parse_not_forms; both
      // pass the positive kind to not_like, which decides where the negation is placed.
      case T::NotLike:
      case T::NotILike: {
        advance();
        std::optional<std::string> quantifier = match_like_quantifier(*this);
        TESSORAN_TRY(Expression right, parse_bitwise_or());
        TESSORAN_TRY(OptExpr escape, escape_operand());
        left = not_like(kind == T::NotLike ? Kind::Like : Kind::ILike, std::move(left),
                        std::move(right), std::move(escape), std::move(quantifier));
        continue;
      }
      case T::Adjacent:
      case T::Glob:
      case T::Match: {
        advance();
        TESSORAN_TRY(Expression right, parse_bitwise_or());
        Kind node = kind == T::Adjacent ? Kind::Adjacent
                    : kind == T::Glob   ? Kind::Glob
                                        : Kind::Match;
        left = build::binary(node, std::move(left), std::move(right));
        continue;
      }
      case T::Between: {
        advance();
        // Both bounds are read at the bitwise level so that neither takes an AND. In `x BETWEEN 1
        // AND 2 AND y`, low is 1, the first AND is consumed here, high is 2, and the second AND is
        // left for parse_logical_tail. Reading a bound as a full expression would swallow the
        // separator.
        TESSORAN_TRY(Expression low, parse_bitwise_or());
        TESSORAN_TRY_VOID(expect(T::And));
        TESSORAN_TRY(Expression high, parse_bitwise_or());
        left = Expression::make<Kind::Between>(
            ast::Between{.this_ = std::move(left), .low = std::move(low), .high = std::move(high)});
        continue;
      }
      case T::In: {
        advance();
        TESSORAN_TRY(left, parse_in_forms(std::move(left), false, global));
        continue;
      }
      case T::Is: {
        advance();
        TESSORAN_TRY(left, parse_is_forms(std::move(left)));
        continue;
      }
      case T::Overlaps: {
        const Token* next = peek_at(1);
        // This break leaves the switch, not the loop. None of the tests below accept the token, so
        // the function returns with OVERLAPS still unread, and the caller can take it as a name.
        if (next == nullptr || kOverlapsStops.contains(next->token_type)) break;
        advance();
        TESSORAN_TRY(Expression right, parse_bitwise_or());
        left = Expression::make<Kind::Overlaps>(
            ast::OverlapsExpr{.this_ = std::move(left), .expression = std::move(right)});
        continue;
      }
      default: break;
    }

    if (match_token(T::IsNull) || match_token(T::NotNull)) {
      // The match has already consumed the token, so the one just passed tells which of the two it
      // was. `postfix_form` records the one-word spelling, as opposed to IS NULL, which
      // parse_is_forms builds with false.
      bool negated = previous().token_type == T::NotNull;
      left = Expression::make<Kind::IsNull>(
          ast::IsNull{.this_ = std::move(left), .not_ = negated, .postfix_form = true});
      continue;
    }
    const SimpleOperator* simple = nullptr;
    for (const SimpleOperator& op : kBinaryPredicates)
      if (kind == op.token) simple = &op;
    if (simple != nullptr) {
      advance();
      TESSORAN_TRY(Expression right, parse_bitwise_or());
      left = build::binary(simple->kind, std::move(left), std::move(right));
      continue;
    }
    // User-defined operators (`@@@`, `<<|`) and `@?` (jsonpath exists, which comes as `@` and
    // a `?` placeholder written together) are kept as bare operators, which the writer puts
    // back without OPERATOR(...).
    const bool jsonpath_exists = kind == T::DAt && check_next(T::Parameter) &&
                                 peek_at(1)->start == peek().end && peek_at(1)->text == "?";
    // In dialects with PostgreSQL operators a bare `@` between operands is kept as an operator by
    // its own text. `@?` is tested first when the symbol is chosen, since it spans two tokens and
    // must not be cut down to `@`.
    const bool at_operator =
        kind == T::DAt && dialect && Dialect::get(*dialect).tokenizer_config.postgres_operators;
    if (jsonpath_exists || at_operator || kind == T::UserOperator) {
      // The text is copied before `current` moves, because peek() would then name another token.
      // The step must match the symbol: two tokens for `@?`, one for the others.
      std::string symbol = jsonpath_exists ? std::string("@?") : std::string(peek().text);
      current += jsonpath_exists ? 2 : 1;
      TESSORAN_TRY(Expression right, parse_bitwise_or());
      left = Expression::make<Kind::Operator>(ast::Operator{
          .this_ = std::move(left),
          .operator_ = Expression::make<Kind::Var>(ast::Var{.this_ = std::move(symbol)}),
          .expression = std::move(right)});
      continue;
    }
    // ClickHouse is left out because there `?` opens the conditional `a ? b : c`. The loop must
    // stop in front of it so that parse_expression or parse_assignment can read it once the
    // condition is complete.
    if (kind == T::Parameter && !is_dialect(D::ClickHouse)) {
      advance();
      TESSORAN_TRY(Expression right, parse_bitwise_or());
      left = Expression::make<Kind::JSONBContains>(ast::BinaryFunc{
          .this_ = std::move(left), .expression = std::move(right), .original_name = "?"});
      continue;
    }
    if (match_identifier("MEMBER")) {
      TESSORAN_TRY_VOID(expect(T::Of));
      TESSORAN_TRY_VOID(expect(T::LParen));
      // The parentheses mark the end of the operand, so a full expression can be read here,
      // logical operators included, where the other predicates stop at the bitwise level.
      TESSORAN_TRY(Expression right, parse_expression());
      TESSORAN_TRY_VOID(expect(T::RParen));
      left = build::binary(Kind::MemberOf, std::move(left), std::move(right));
      continue;
    }
    if (kind == T::CaretAt) {
      advance();
      TESSORAN_TRY(Expression right, parse_bitwise_or());
      left = Expression::make<Kind::StartsWith>(ast::BinaryFunc{
          .this_ = std::move(left), .expression = std::move(right), .original_name = "^@"});
      continue;
    }
    if (kind == T::LrArrow) {
      advance();
      TESSORAN_TRY(Expression right, parse_bitwise_or());
      left = Expression::make<Kind::EuclideanDistance>(
          ast::EuclideanDistance{.this_ = std::move(left), .expression = std::move(right)});
      continue;
    }
    if (kind == T::Operator) {
      advance();
      TESSORAN_TRY(std::string op_text, parse_operator_name());
      TESSORAN_TRY(Expression right, parse_bitwise_or());
      // The name is stored as an identifier node, while the bare operators above store a Var. Both
      // build the same Operator node, so this difference is what separates `a OPERATOR(s.-) b`
      // from a bare symbol; changing either one would blur the two spellings. The prefix form in
      // parse_unary is different again: it puts the symbol in `this_` and leaves `operator_`
      // unset.
      left = Expression::make<Kind::Operator>(
          ast::Operator{.this_ = std::move(left),
                        .operator_ = build::identifier_expr(std::move(op_text)),
                        .expression = std::move(right)});
      continue;
    }
    // No branch took the token, so it stays current for the caller.
    return left;
  }
}

// Called with OPERATOR already consumed, by the prefix form in parse_unary as well as the infix
// form above. The tokens are joined without the blanks between them, so `OPERATOR(s . -)` gives
// `s.-`. Stopping at a semicolon makes a missing parenthesis fail at once, instead of running on
// into the next statement.
Result<std::string> Parser::parse_operator_name() {
  TESSORAN_TRY_VOID(expect(T::LParen));
  std::string name;
  // Kept as written, quotes and all: the name is written back as read, and only where the reader
  // is of the same family.
  while (!at_end() && !check(T::RParen) && !check(T::Semicolon)) {
    const Token& t = advance();
    // The source slice keeps the quotes that a token's text may lack; the token text is used only
    // when no slice is available.
    name += source_text(t.start, t.end).value_or(std::string_view(t.text));
  }
  TESSORAN_TRY_VOID(expect(T::RParen));
  if (name.empty()) return std::unexpected(SqlError::parse("Expected an operator in OPERATOR()"));
  return name;
}

// Called with NOT already consumed. An empty result promises two things that parse_predicates
// relies on: `left` has not been moved from, and no further token was consumed. A new form must
// therefore be fully recognised before it touches `left`.
Result<OptExpr> Parser::parse_not_forms(Expression& left, bool global) {
  auto escape_operand = [this]() -> Result<OptExpr> {
    if (!match_token(T::Escape)) return OptExpr();
    TESSORAN_TRY(Expression escape, parse_primary());
    return OptExpr(std::move(escape));
  };
  if (match_token(T::Between)) {
    TESSORAN_TRY(Expression low, parse_bitwise_or());
    TESSORAN_TRY_VOID(expect(T::And));
    TESSORAN_TRY(Expression high, parse_bitwise_or());
    // Negation is recorded in one of two ways. BETWEEN, IN and SIMILAR TO have a `not_` field,
    // which is set here, while SOUNDS LIKE, RLIKE and NULL are wrapped in a NOT node.
    return OptExpr(Expression::make<Kind::Between>(ast::Between{
        .this_ = std::move(left), .low = std::move(low), .high = std::move(high), .not_ = true}));
  }
  if (match_token(T::In)) {
    TESSORAN_TRY(Expression in, parse_in_forms(std::move(left), true, global));
    return OptExpr(std::move(in));
  }
  if (check_identifier_text("SOUNDS") && check_next(T::Like)) {
    current += 2;
    TESSORAN_TRY(Expression right, parse_bitwise_or());
    return OptExpr(build::unary(
        Kind::Not, build::binary(Kind::Eq, soundex(std::move(left)), soundex(std::move(right)))));
  }
  if (check(T::Like) || check(T::ILike)) {
    Kind kind = advance().token_type == T::Like ? Kind::Like : Kind::ILike;
    std::optional<std::string> quantifier = match_like_quantifier(*this);
    TESSORAN_TRY(Expression right, parse_bitwise_or());
    TESSORAN_TRY(OptExpr escape, escape_operand());
    return OptExpr(not_like(kind, std::move(left), std::move(right), std::move(escape),
                            std::move(quantifier)));
  }
  if (check_identifier_text("SIMILAR") && check_next(T::To)) {
    current += 2;
    TESSORAN_TRY(Expression pattern, parse_bitwise_or());
    TESSORAN_TRY(OptExpr escape, escape_operand());
    return OptExpr(
        Expression::make<Kind::SimilarTo>(ast::SimilarToExpr{.this_ = std::move(left),
                                                             .pattern = std::move(pattern),
                                                             .escape = std::move(escape),
                                                             .not_ = true}));
  }
  if (match_token(T::RLike)) {
    TESSORAN_TRY(Expression right, parse_bitwise_or());
    return OptExpr(build::unary(Kind::Not, regexp_match(*this, std::move(left), std::move(right))));
  }
  // `a NOT NULL` written as two tokens becomes NOT over an Is node with a Null operand. The single
  // NotNull token gives an IsNull node with `not_` set instead, so code looking for null tests can
  // meet both shapes.
  if (match_token(T::Null)) {
    return OptExpr(build::unary(
        Kind::Not,
        build::binary(Kind::Is, std::move(left), Expression::make<Kind::Null>(ast::Null{}))));
  }
  return OptExpr();
}

// Called with IN already consumed. Of `expressions`, `query` and `unnest`, each path fills just
// the one that matches the form read.
Result<Expression> Parser::parse_in_forms(Expression left, bool negated, bool global) {
  // This captures by reference and moves `left` out, so it may run only once per call. Each path
  // below returns its result directly.
  auto in = [&](std::vector<Expression> expressions, OptExpr query, OptExpr unnest) {
    return Expression::make<Kind::In>(ast::In{.this_ = std::move(left),
                                              .expressions = std::move(expressions),
                                              .query = std::move(query),
                                              .not_ = negated,
                                              .global = global,
                                              .unnest = std::move(unnest)});
  };
  // Tested before the other forms because no parenthesis precedes UNNEST: `x NOT IN UNNEST(a)`
  // would otherwise fail at the expected parenthesis, and without NOT the word would be read as an
  // ordinary operand.
  if (check_identifier_text("UNNEST")) {
    advance();
    TESSORAN_TRY_VOID(expect(T::LParen));
    TESSORAN_TRY(Expression array, parse_expression());
    TESSORAN_TRY_VOID(expect(T::RParen));
    return in({}, OptExpr(), std::move(array));
  }
  // `x IN arr` without parentheses is stored as a list of one item, so the missing parentheses are
  // not recorded. After NOT this form is not accepted, and a parenthesis is required.
  if (!negated && !check(T::LParen)) {
    TESSORAN_TRY(Expression operand, parse_bitwise_or());
    std::vector<Expression> single;
    single.push_back(std::move(operand));
    return in(std::move(single), OptExpr(), OptExpr());
  }
  TESSORAN_TRY_VOID(expect(T::LParen));
  // Only a leading SELECT or WITH marks a subquery. Anything else, a further opening parenthesis
  // included, is read as a list of expressions.
  if (check(T::Select) || check(T::With)) {
    TESSORAN_TRY(Expression query, parse_statement());
    TESSORAN_TRY_VOID(expect(T::RParen));
    return in({}, std::move(query), OptExpr());
  }
  TESSORAN_TRY(std::vector<Expression> list, parse_expression_list());
  TESSORAN_TRY_VOID(expect(T::RParen));
  return in(std::move(list), OptExpr(), OptExpr());
}

// Called with IS already consumed. The optional NOT is read once, ahead of all the forms, and each
// form then records it in its own way: as a field, as the opposite operator, or as a NOT node
// around the result.
Result<Expression> Parser::parse_is_forms(Expression left) {
  bool negated = match_token(T::Not);
  if (match_token(T::Of)) {
    // TYPE is optional and leaves no trace: `IS OF (t)` and `IS OF TYPE (t)` give the same node.
    match_token(T::Type);
    TESSORAN_TRY_VOID(expect(T::LParen));
    ast::IsOfType test{.this_ = std::move(left), .not_ = negated};
    // At least one type is required. ONLY applies to the single entry it precedes: `(ONLY a, b)`
    // gives two entries, and only the first has `only` set.
    do {
      ast::TypeTestEntry entry{.only = match_token(T::Only)};
      TESSORAN_TRY(entry.type, parse_column_data_type());
      test.types.push_back(std::move(entry));
    } while (match_token(T::Comma));
    TESSORAN_TRY_VOID(expect(T::RParen));
    return Expression::make<Kind::IsOfType>(std::move(test));
  }
  if (match_token(T::Distinct)) {
    TESSORAN_TRY_VOID(expect(T::From));
    TESSORAN_TRY(Expression right, parse_bitwise_or());
    // The mapping looks inverted, but DISTINCT is itself the negative word: `a IS DISTINCT FROM b`
    // is a null-safe "not equal", so adding NOT gives NullSafeEq, the same node the NullsafeEq
    // token builds.
    return build::binary(negated ? Kind::NullSafeEq : Kind::NullSafeNeq, std::move(left),
                         std::move(right));
  }
  if (check(T::True) || check(T::False)) {
    Kind kind = advance().token_type == T::True ? Kind::IsTrue : Kind::IsFalse;
    Expression node =
        Expression::make<Kind::IsTrue>(ast::IsTrueFalse{.this_ = std::move(left), .not_ = negated});
    node.retag(kind);
    return node;
  }
  // UNKNOWN is treated as NULL: `a IS UNKNOWN` gives the same IsNull node as `a IS NULL`, and the
  // word is not kept.
  if (match_token(T::Null) || match_identifier("UNKNOWN")) {
    return Expression::make<Kind::IsNull>(
        ast::IsNull{.this_ = std::move(left), .not_ = negated, .postfix_form = false});
  }
  if (match_texts({"JSON"})) {
    std::optional<std::string> json_type;
    // At most one of these words is taken, and it is stored in the spelling listed here. With none
    // of them, json_type stays empty, which stands for a plain `IS JSON`.
    for (std::string_view word : {"VALUE", "SCALAR", "OBJECT", "ARRAY"}) {
      if (match_texts({word})) {
        json_type = std::string(word);
        break;
      }
    }
    std::optional<ast::JsonUniqueKeys> unique_keys;
    // The three spellings stay distinct, and none at all leaves the field empty. `IS JSON OBJECT
    // WITH UNIQUE KEYS` gives the type OBJECT and With, while a bare `UNIQUE KEYS` gives
    // Shorthand.
    if (match_text_seq({"WITH", "UNIQUE", "KEYS"}))
      unique_keys = ast::JsonUniqueKeys::With;
    else if (match_text_seq({"WITHOUT", "UNIQUE", "KEYS"}))
      unique_keys = ast::JsonUniqueKeys::Without;
    else if (match_text_seq({"UNIQUE", "KEYS"}))
      unique_keys = ast::JsonUniqueKeys::Shorthand;
    return Expression::make<Kind::IsJson>(ast::IsJson{.this_ = std::move(left),
                                                      .json_type = std::move(json_type),
                                                      .unique_keys = unique_keys,
                                                      .negated = negated});
  }
  // Any other operand is read at the primary level, tighter than the bitwise level of the
  // comparisons. In `a IS b = c` it takes only `b`, and the loop in parse_predicates then compares
  // the whole IS test with `c`.
  TESSORAN_TRY(Expression right, parse_primary());
  Expression is = build::binary(Kind::Is, std::move(left), std::move(right));
  return negated ? build::unary(Kind::Not, std::move(is)) : std::move(is);
}

}  // namespace tessoran
