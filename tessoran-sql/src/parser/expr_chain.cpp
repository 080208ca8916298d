// The operator precedence chain, loosest first: assignment, OR, XOR, AND, NOT, comparison
// (expr_comparison.cpp), bitwise OR, XOR, AND and shifts (one routine), additive, multiplicative
// with AT TIME ZONE, exponent, prefix operators. Every binary level folds to the left.
#include "ast/func2_a.h"
#include "ast/func2_b.h"
#include "ast/query.h"
#include "parser/build.h"
#include "parser/parser.h"
#include "parser/text_case.h"
#include "parser/token_set.h"
#include "parser/try.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using T = TokenType;
using D = DialectType;

namespace {

Expression if_func(Expression condition, Expression true_value, Expression false_value) {
  return Expression::make<Kind::IfFunc>(ast::IfFunc{.condition = std::move(condition),
                                                    .true_value = std::move(true_value),
                                                    .false_value = std::move(false_value)});
}

Expression binary_func(Kind kind, Expression left, Expression right,
                       std::optional<std::string> original_name = std::nullopt) {
  Expression e =
      Expression::make<Kind::Power>(ast::BinaryFunc{.this_ = std::move(left),
                                                    .expression = std::move(right),
                                                    .original_name = std::move(original_name)});
  e.retag(kind);
  return e;
}

Expression unary_func(Kind kind, Expression operand,
                      std::optional<std::string> original_name = std::nullopt) {
  Expression e = Expression::make<Kind::Abs>(
      ast::UnaryFunc{.this_ = std::move(operand), .original_name = std::move(original_name)});
  e.retag(kind);
  return e;
}

// An operand that makes T-SQL's `+` a string concatenation: a concatenation (in parentheses or
// not), or a string literal that does not read as a number or a date or time ('' and '12:00'
// convert; '-' or 'x' do not).
bool is_text_operand(const Expression& e) {
  if (e.is(Kind::Concat)) return true;
  if (const auto* paren = e.try_get<Kind::Paren>()) return paren->this_.is(Kind::Concat);
  const auto* literal = e.try_get<Kind::Literal>();
  if (!literal || (literal->kind != ast::LiteralKind::String &&
                   literal->kind != ast::LiteralKind::NationalString))
    return false;
  bool digit = false, other = false, blank = true;
  for (unsigned char c : literal->text) {
    digit |= c >= '0' && c <= '9';
    blank &= c == ' ' || c == '\t';
    other |=
        !(c >= '0' && c <= '9') && std::string_view(" \t+-.:/eE").find(c) == std::string_view::npos;
  }
  return !blank && (!digit || other);
}

// True when the current token may start an operator of a level between an operand and the
// comparisons: exponent, multiplicative (MOD and AT TIME ZONE included), additive, bitwise. Any
// other token is read by none of those levels, so an operand followed by it goes straight to the
// comparisons. A superset over all dialects; words count when their initial may start MOD or AT.
bool may_continue_arithmetic(const Parser& p) {
  static constexpr TokenSet kOperators{T::DStar, T::Caret, T::Percent, T::Slash, T::Star,
                                       T::Div,   T::Mod,   T::Dash,    T::DPipe, T::Plus,
                                       T::Pipe,  T::Hash,  T::Amp,     T::LtLt,  T::GtGt};
  const Token& token = p.peek();
  if (kOperators.contains(token.token_type)) return true;
  if (!p.is_identifier_token()) return false;
  const std::string_view text = token.text;
  return !initials_differ(text, "MOD") || !initials_differ(text, "AT");
}

// The operand of the logical levels: a NOT form, or else the comparison level read directly (the
// same as parse_not, one call less for nearly every operand).
Result<Expression> logical_operand(Parser& p) {
  if (p.check(T::Not)) return p.parse_not();
  return p.parse_chain_up_to(Parser::ChainLevel::Comparison);
}

bool at_logical_operator(const Parser& p) {
  return p.check(T::Or) || p.check(T::Xor) || p.check(T::And);
}

// True when the current token starts a prefix operator that parse_unary reads itself (or may, as
// DuckDB's @ words and PRIOR): any other operand is a typed literal or a primary.
bool at_prefix_operator(const Parser& p) {
  static constexpr TokenSet kPrefixes{T::Dash,  T::Plus,    T::PipeSlash, T::DPipeSlash,
                                      T::Tilde, T::DAt,     T::Prior,     T::UserOperator,
                                      T::Hash,  T::Operator};
  if (p.at_end()) return false;
  const TokenType kind = p.peek().token_type;
  return kPrefixes.contains(kind) || (kind == T::Var && p.is_dialect(D::DuckDb));
}

// An operand without a prefix operator: a typed literal (a word followed by a string, DATE
// '2024-01-01') or a primary, then the postfix forms.
[[gnu::always_inline]] inline Result<Expression> plain_operand(Parser& p) {
  // A typed literal is a word followed by a string (DATE '2024-01-01'), or two words.
  if (p.check_next(T::String) || p.check_at(2, T::String)) {
    if (OptExpr typed = p.parse_typed_literal()) {
      // The postfix forms of a primary too: jsonb '{"a": 1}' -> 'a'.
      TESSORAN_TRY(Expression operand, p.parse_cast_postfix(std::move(*typed)));
      return p.parse_operand_postfix(std::move(operand));
    }
  }
  Result<Expression> operand = p.parse_primary();
  if (!operand || p.at_operand_end()) return operand;  // no postfix can follow
  return p.parse_operand_postfix(std::move(*operand));
}

}  // namespace

Result<Expression> Parser::parse_expression() {
  TESSORAN_ENTER_NESTED(*this);
  // The OR level (parse_or) climbed here without its own call; nearly every expression ends after
  // it, and its result is returned as read, not unwrapped and wrapped again.
  Result<Expression> read = logical_operand(*this);
  if (read && at_logical_operator(*this)) read = parse_logical_tail(1, std::move(*read));
  if (!read || (!check(T::ColonEq) && !is_dialect(D::ClickHouse))) return read;
  Expression left = std::move(*read);
  while (match_token(T::ColonEq)) {
    TESSORAN_TRY(Expression right, parse_or());
    left = build::binary(Kind::PropertyEQ, std::move(left), std::move(right));
  }
  if (!is_dialect(D::ClickHouse)) return left;
  if (match_token(T::Parameter)) {
    TESSORAN_TRY(Expression when_true, parse_or());
    Expression when_false = Expression::make<Kind::Null>(ast::Null{});
    if (match_token(T::Colon)) {
      TESSORAN_TRY(when_false, parse_or());
    }
    left = if_func(std::move(left), std::move(when_true), std::move(when_false));
  }
  while (check(T::Apply) && check_next(T::LParen)) {
    current += 2;
    TESSORAN_TRY(std::string name, expect_identifier_or_keyword());
    TESSORAN_TRY_VOID(expect(T::RParen));
    left = Expression::make<Kind::Apply>(ast::Apply{
        .this_ = std::move(left), .expression = build::column(build::identifier(std::move(name)))});
  }
  return left;
}

Result<OptExpr> Parser::parse_assignment() {
  TESSORAN_ENTER_NESTED(*this);
  OptExpr left;
  if (auto first = parse_or()) left = std::move(*first);
  while (match_token(T::ColonEq)) {
    if (!left) return OptExpr();
    TESSORAN_TRY(OptExpr right, parse_assignment());
    if (right) left = build::binary(Kind::PropertyEQ, std::move(*left), std::move(*right));
  }
  if (is_dialect(D::ClickHouse) && left && match_token(T::Parameter)) {
    auto null_or = [](OptExpr e) {
      return e ? std::move(*e) : Expression::make<Kind::Null>(ast::Null{});
    };
    TESSORAN_TRY(OptExpr when_true, parse_assignment());
    OptExpr when_false;
    if (match_token(T::Colon)) {
      TESSORAN_TRY(when_false, parse_assignment());
    }
    left = if_func(std::move(*left), null_or(std::move(when_true)), null_or(std::move(when_false)));
  }
  return left;
}

Result<Expression> Parser::parse_or() { return parse_logical_from(1); }

// The logical levels, loosest first: OR (1), XOR (2), AND (3), each folding to the left, climbed
// by precedence in one routine as the bitwise levels are.
Result<Expression> Parser::parse_logical_from(int min_level) {
  Result<Expression> left = logical_operand(*this);
  if (!left || !at_logical_operator(*this)) return left;
  return parse_logical_tail(min_level, std::move(*left));
}

Result<Expression> Parser::parse_logical_tail(int min_level, Expression left) {
  while (!at_end()) {
    const TokenType type = peek().token_type;
    const int level = type == T::Or ? 1 : type == T::Xor ? 2 : type == T::And ? 3 : 0;
    if (level == 0 || level < min_level) break;
    advance();
    TESSORAN_TRY(Expression right, parse_logical_from(level + 1));
    if (level == 2) {
      left = Expression::make<Kind::Xor>(
          ast::Xor{.this_ = std::move(left), .expression = std::move(right)});
    } else {
      left = build::binary(level == 1 ? Kind::Or : Kind::And, std::move(left), std::move(right));
    }
  }
  return left;
}

Result<Expression> Parser::parse_not() {
  if (!check(T::Not)) return parse_chain_up_to(ChainLevel::Comparison);
  // Each prefix NOT wraps what follows; counted iteratively so long NOT runs need no stack.
  std::size_t nots = 0;
  while (match_token(T::Not)) ++nots;
  TESSORAN_TRY(Expression operand, parse_comparison());
  for (; nots > 0; --nots) operand = build::unary(Kind::Not, std::move(operand));
  return operand;
}

// Nearly every operand is followed by a token no level reads (at_operand_end): the operand is then
// complete, and the levels above need no call.
// Reads an operand at the unary level and applies the operators of each level up to `top`,
// tightest first: the same as calling that level's routine, whose operand is read by the level
// below, and so on down to the unary level.
Result<Expression> Parser::parse_chain_up_to(ChainLevel top) {
  // Most operands end here: their result is returned as read, not unwrapped and wrapped again.
  // An operand without a prefix operator is read here, at parse_unary's nesting, without its call.
  Result<Expression> operand = [this]() -> Result<Expression> {
    if (at_prefix_operator(*this)) return parse_unary();
    TESSORAN_ENTER_NESTED(*this);
    return plain_operand(*this);
  }();
  if (!operand || at_operand_end()) return operand;
  if (!may_continue_arithmetic(*this)) {
    if (top != ChainLevel::Comparison) return operand;
    return parse_predicates(std::move(*operand));
  }
  Expression left = std::move(*operand);
  TESSORAN_TRY(left, parse_power_tail(std::move(left)));
  if (top == ChainLevel::Power) return left;
  TESSORAN_TRY(left, parse_multiplicative_tail(std::move(left)));
  if (top == ChainLevel::Multiplicative) return left;
  TESSORAN_TRY(left, parse_additive_from(std::move(left)));
  if (top == ChainLevel::Additive) return left;
  TESSORAN_TRY(left, parse_bitwise_tail(1, std::move(left)));
  if (top == ChainLevel::Bitwise) return left;
  return parse_predicates(std::move(left));
}

Result<Expression> Parser::parse_bitwise_or() { return parse_chain_up_to(ChainLevel::Bitwise); }

// The bitwise levels, loosest first: OR (1), XOR (2), AND (3), shifts (4), each folding to the
// left. One routine climbs them by precedence instead of one call per level, since nearly every
// operand passes through here with none of these operators after it.
Result<Expression> Parser::parse_bitwise_from(int min_level) {
  TESSORAN_TRY(Expression left, parse_additive());
  return parse_bitwise_tail(min_level, std::move(left));
}

Result<Expression> Parser::parse_bitwise_tail(int min_level, Expression left) {
  const TokenType xor_operator = is_dialect_any({D::Postgres, D::Redshift}) ? T::Hash : T::Caret;
  while (!at_end()) {
    const TokenType type = peek().token_type;
    int level;
    Kind kind;
    if (type == T::Pipe)
      level = 1, kind = Kind::BitwiseOr;
    else if (type == xor_operator)
      level = 2, kind = Kind::BitwiseXor;
    else if (type == T::Amp)
      level = 3, kind = Kind::BitwiseAnd;
    else if (type == T::LtLt || type == T::GtGt)
      level = 4, kind = type == T::LtLt ? Kind::BitwiseLeftShift : Kind::BitwiseRightShift;
    else
      break;
    if (level < min_level) break;
    advance();
    TESSORAN_TRY(Expression right, parse_bitwise_from(level + 1));
    left = build::binary(kind, std::move(left), std::move(right));
  }
  return left;
}

Result<Expression> Parser::parse_additive() { return parse_chain_up_to(ChainLevel::Additive); }

// The additive operators after a left operand already read.
Result<Expression> Parser::parse_additive_from(Expression left) {
  for (;;) {
    Kind kind;
    if (check(T::Dash))
      kind = Kind::Sub;
    else if (check(T::DPipe))
      kind = Kind::Concat;
    else if (check(T::Plus))
      kind = Kind::Add;
    else
      break;
    std::vector<std::string> left_comments = previous_trailing_comments();
    advance();
    std::vector<std::string> operator_comments = previous_trailing_comments();
    TESSORAN_TRY(Expression right, parse_multiplicative());
    if (kind == Kind::Add && is_dialect_any({D::TSql, D::Fabric}) &&
        (is_text_operand(left) || is_text_operand(right)))
      kind = Kind::Concat;
    left = build::binary(kind, std::move(left), std::move(right), std::move(left_comments),
                         std::move(operator_comments), previous_trailing_comments());
  }
  return left;
}

// DuckDB's integer division `//` comes as two slashes written together.
bool Parser::at_double_slash() const {
  return is_dialect(D::DuckDb) && check(T::Slash) && check_next(T::Slash) &&
         peek_at(1)->start == peek().end;
}

Result<Expression> Parser::parse_multiplicative() {
  return parse_chain_up_to(ChainLevel::Multiplicative);
}

Result<Expression> Parser::parse_multiplicative_tail(Expression left) {
  for (;;) {
    std::optional<Kind> kind;
    if (match_token(T::Percent))
      kind = Kind::Mod;
    else if (at_double_slash()) {
      current += 2;
      kind = Kind::IntDiv;
    } else if (match_token(T::Slash))
      kind = Kind::Div;
    else if (match_token(T::Star))
      kind = Kind::Mul;
    else if (match_identifier("MOD"))
      kind = Kind::Mod;
    else if (match_token(T::Div))
      kind = Kind::IntDiv;
    else if (match_token(T::Mod))
      kind = Kind::Mod;
    if (!kind) break;
    TESSORAN_TRY(Expression right, parse_power());
    if (*kind == Kind::IntDiv)
      left = binary_func(Kind::IntDiv, std::move(left), std::move(right));
    else
      left = build::binary(*kind, std::move(left), std::move(right));
  }
  while (check(T::Var) && upper_equals(peek().text, "AT")) {
    advance();
    if (!match_token(T::Time)) return std::unexpected(SqlError::parse("Expected TIME after AT"));
    if (!(check(T::Var) && upper_equals(peek().text, "ZONE")))
      return std::unexpected(SqlError::parse("Expected ZONE after AT TIME"));
    advance();
    TESSORAN_TRY(Expression zone, parse_unary());
    left = Expression::make<Kind::AtTimeZone>(
        ast::AtTimeZone{.this_ = std::move(left), .zone = std::move(zone)});
  }
  return left;
}

Result<Expression> Parser::parse_power() { return parse_chain_up_to(ChainLevel::Power); }

Result<Expression> Parser::parse_power_tail(Expression left) {
  bool caret_is_power = is_dialect_any({D::Postgres, D::DuckDb, D::Redshift});
  for (;;) {
    std::optional<std::string> original_name;
    if (match_token(T::DStar))
      original_name = "**";
    else if (!(caret_is_power && match_token(T::Caret)))
      break;
    TESSORAN_TRY(Expression right, parse_unary());
    left = binary_func(Kind::Power, std::move(left), std::move(right), std::move(original_name));
  }
  return left;
}

Result<Expression> Parser::parse_unary() {
  TESSORAN_ENTER_NESTED(*this);
  if (!at_end()) {
    TokenType kind = peek().token_type;
    switch (kind) {
      case T::Dash: {
        advance();
        TESSORAN_TRY(Expression operand, parse_unary());
        return build::unary(Kind::Neg, std::move(operand));
      }
      case T::Plus: {
        // A leading plus leaves its operand's value as it is: the operand alone is kept. Only
        // before a number, a name or a parenthesis, so that what is kept reads alone (a keyword
        // used as a name, as in LIMIT +LIMIT, would not).
        static constexpr TokenSet kOperandStarts{T::Number, T::Var, T::QuotedIdentifier, T::LParen};
        const Token* next = peek_at(1);
        if (next == nullptr || !kOperandStarts.contains(next->token_type)) break;
        advance();
        return parse_unary();
      }
      case T::PipeSlash:
      case T::DPipeSlash: {
        advance();
        TESSORAN_TRY(Expression operand, parse_unary());
        return kind == T::PipeSlash ? unary_func(Kind::Sqrt, std::move(operand), "|/")
                                    : unary_func(Kind::Cbrt, std::move(operand), "||/");
      }
      case T::Tilde: {
        advance();
        TESSORAN_TRY(Expression operand, parse_unary());
        return build::unary(Kind::BitwiseNot, std::move(operand));
      }
      default: break;
    }
    // Where `@` is an operator (PostgreSQL, DuckDB), `@a` is the absolute value of a.
    if (kind == T::DAt && dialect && Dialect::get(*dialect).tokenizer_config.at_sign_is_operator) {
      advance();
      TESSORAN_TRY(Expression operand, parse_bitwise_or());
      return unary_func(Kind::Abs, std::move(operand));
    }
    // A user-defined prefix operator (`@-@ path`, `## a`, `# polygon`, `OPERATOR(s.-) a`): the
    // operator, then its operand.
    const bool postgres_operators =
        dialect && Dialect::get(*dialect).tokenizer_config.postgres_operators;
    const bool named_operator = kind == T::Operator && check_next(T::LParen) && postgres_operators;
    if (kind == T::UserOperator || named_operator || (kind == T::Hash && postgres_operators)) {
      std::string symbol(advance().text);
      if (named_operator) {
        TESSORAN_TRY(std::string name, parse_operator_name());
        symbol = "OPERATOR(" + name + ")";
      }
      TESSORAN_TRY(Expression operand, parse_bitwise_or());
      return Expression::make<Kind::Operator>(
          ast::Operator{.this_ = Expression::make<Kind::Var>(ast::Var{.this_ = std::move(symbol)}),
                        .expression = std::move(operand)});
    }
    if (kind == T::Prior && peek_at(1) != nullptr) {
      TokenType next = peek_at(1)->token_type;
      if (next != T::RParen && next != T::Comma && next != T::Semicolon && next != T::As) {
        advance();
        TESSORAN_TRY(Expression operand, parse_bitwise_or());
        return Expression::make<Kind::Prior>(ast::Prior{.this_ = std::move(operand)});
      }
    }
    if (kind == T::DAt && (check_next(T::LParen) || check_next(T::Dash))) {
      advance();
      TESSORAN_TRY(Expression operand, parse_bitwise_or());
      return unary_func(Kind::Abs, std::move(operand));
    }
  }
  return plain_operand(*this);
}

OptExpr Parser::parse_bitwise() {
  auto operand = parse_bitwise_or();
  if (!operand) return OptExpr();
  return std::move(*operand);
}

Result<Expression> Parser::parse_binary_tail(Expression operand) {
  for (;;) {
    Kind kind;
    if (check(T::Star))
      kind = Kind::Mul;
    else if (at_double_slash()) {
      advance();
      kind = Kind::IntDiv;
    } else if (check(T::Slash))
      kind = Kind::Div;
    else if (check(T::Div))
      kind = Kind::IntDiv;
    else if (check(T::Percent))
      kind = Kind::Mod;
    else
      break;
    advance();
    TESSORAN_TRY(Expression right, parse_power());
    operand = kind == Kind::IntDiv ? binary_func(kind, std::move(operand), std::move(right))
                                   : build::binary(kind, std::move(operand), std::move(right));
  }
  TESSORAN_TRY(operand, parse_additive_from(std::move(operand)));
  while (match_token(T::Pipe)) {
    TESSORAN_TRY(Expression right, parse_bitwise_from(2));
    operand = build::binary(Kind::BitwiseOr, std::move(operand), std::move(right));
  }
  return operand;
}

}  // namespace tessoran
