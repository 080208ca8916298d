#include "rewrites/common/number_meanings.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ast/all.h"
#include "dialects/semantics.h"
#include "rewrites/common/number_types.h"
#include "rewrites/common/shared_rewrites.h"

namespace tessoran::rewrites {

using ast::DataType;
using ast::Expression;
using ast::Kind;

namespace number_meanings {
using D = DialectType;

// What ROUND(x, d) makes of digits below zero: rounds to tens, hundreds ... (Tens), or reads
// them as 0 (Ignored).
enum class NegativeDigits : std::uint8_t { Unknown, Tens, Ignored };

// What the bitwise operators give: the two's complement of the operands' signed type, or an
// unsigned 64-bit value (~0 is 18446744073709551615).
enum class Bitwise : std::uint8_t { Unknown, Signed, Unsigned };

// What a quotient or remainder by zero gives: an error, NULL, or IEEE's infinities (NaN for 0 / 0).
enum class ByZero : std::uint8_t { Unknown, Error, Null, Infinite };

// How each dialect computes these numbers; Unknown where its engines differ or it has no such
// form, which leaves the form as it is.
struct NumberMeanings {
  NegativeDigits round_digits = NegativeDigits::Unknown;
  Bitwise bitwise = Bitwise::Unknown;
  // Exact DECIMAL(38, 0) arithmetic, which holds every unsigned 64-bit value.
  bool wide_decimals = false;
  ByZero quotient_by_zero = ByZero::Unknown;   // `/`
  ByZero remainder_by_zero = ByZero::Unknown;  // `%`, MOD and integer division
  // CAST('Infinity' AS type) is an infinity of its quotients' type.
  bool infinity_text = false;
  // Integer division (DIV) truncates a quotient of fractions too; DuckDB's // truncates only a
  // quotient of integers and gives others exactly. (PostgreSQL's DIV truncates too, but its
  // integer division node also stands for its `/` of integers, which // writes rightly.)
  bool int_division_truncates_fractions = false;
  bool int_division_exact_for_fractions = false;
};

constexpr NumberMeanings meanings_of(D dialect) {
  constexpr auto kTens = NegativeDigits::Tens;
  constexpr auto kError = ByZero::Error;
  constexpr auto kNull = ByZero::Null;
  switch (dialect) {
    case D::Postgres:
    case D::Materialize: return {kTens, Bitwise::Signed, true, kError, kError, true};
    case D::Redshift:
    case D::TSql:
    case D::Fabric:
    case D::BigQuery: return {kTens, Bitwise::Signed, true, kError, kError};
    case D::DuckDb:
      return {kTens, Bitwise::Signed, true, ByZero::Infinite, kNull, true, false, true};
    // With ANSI mode off, Spark's default: NULL.
    case D::Spark: return {kTens, Bitwise::Signed, true, kNull, kNull, false, true};
    case D::Databricks: return {kTens, Bitwise::Signed, true};
    case D::MySql: return {kTens, Bitwise::Unsigned, true, kNull, kNull, false, true};
    case D::SingleStore:
    case D::TiDb: return {kTens, Bitwise::Unsigned, true};
    case D::Snowflake:
    case D::Trino:
    case D::Presto:
    case D::Athena: return {kTens, Bitwise::Unknown, false, kError, kError};
    // Oracle's MOD(m, 0) is m.
    case D::Oracle: return {kTens, Bitwise::Unknown, false, kError};
    case D::ClickHouse: return {kTens, Bitwise::Unknown, false, ByZero::Infinite, kError};
    case D::Sqlite: return {NegativeDigits::Ignored, Bitwise::Signed, false, kNull, kNull};
    default: return {};
  }
}

std::unexpected<SqlError> unsupported(std::string_view feature, D write) {
  return std::unexpected(
      SqlError::unsupported(std::string(feature), std::string(dialect_name(write))));
}

// A whole number written as a literal, signed (`-3` is read as a negation of 3).
std::optional<long long> signed_whole(const Expression& e) {
  if (const auto* neg = e.try_get<Kind::Neg>()) {
    const std::optional<long long> value = whole_number_literal(neg->this_);
    return value ? std::optional<long long>(-*value) : std::nullopt;
  }
  if (const auto* paren = e.try_get<Kind::Paren>()) return signed_whole(paren->this_);
  return whole_number_literal(e);
}

bool non_negative_literal(const Expression& e) {
  const std::optional<long long> value = signed_whole(e);
  return value && *value >= 0;
}

bool is_bitwise(Kind kind) {
  switch (kind) {
    case Kind::BitwiseAnd:
    case Kind::BitwiseOr:
    case Kind::BitwiseXor:
    case Kind::BitwiseNot:
    case Kind::BitwiseLeftShift:
    case Kind::BitwiseRightShift: return true;
    default: return false;
  }
}

// Whether a bitwise result is never negative whatever the operands: an AND with a mask written
// as a non-negative number, an OR or XOR of two, a right shift of one.
bool never_negative(const Expression& node) {
  if (node.is(Kind::BitwiseAnd) || node.is(Kind::BitwiseOr) || node.is(Kind::BitwiseXor)) {
    const auto& op = node.as<ast::BinaryOp>();
    const bool left = non_negative_literal(op.left);
    const bool right = non_negative_literal(op.right);
    return node.is(Kind::BitwiseAnd) ? left || right : left && right;
  }
  if (node.is(Kind::BitwiseRightShift))
    return non_negative_literal(node.get<Kind::BitwiseRightShift>().left);
  return false;
}

Expression power_of_ten(long long digits, bool fraction) {
  std::string text = "1";
  text.append(static_cast<std::size_t>(digits), '0');
  if (fraction) text += ".0";
  return make_number(std::move(text));
}

class PairRules final : public NumberRules {
 public:
  PairRules(D read, D write)
      : read_(read), write_(write), from_(meanings_of(read)), to_(meanings_of(write)) {}

  Result<void> rewrite(Expression& node) override {
    if (const auto* f = node.try_get<Kind::Function>(); f && upper_name(f->name) == "ROUND")
      return round(node);
    if (is_bitwise(node.kind())) return bitwise(node);
    switch (node.kind()) {
      case Kind::Div: {
        auto& op = node.get<Kind::Div>();
        return by_zero(node, op.left, op.right, from_.quotient_by_zero, to_.quotient_by_zero);
      }
      case Kind::Mod: {
        auto& op = node.get<Kind::Mod>();
        return by_zero(node, op.left, op.right, from_.remainder_by_zero, to_.remainder_by_zero);
      }
      case Kind::IntDiv:
        if (truncated_quotient(node)) return {};
        [[fallthrough]];
      case Kind::ModFunc: {
        auto& f = node.as<ast::BinaryFunc>();
        return by_zero(node, f.this_, f.expression, from_.remainder_by_zero, to_.remainder_by_zero);
      }
      default: return {};
    }
  }

 private:
  // ROUND(x, d) with the reader's reading of digits below zero.
  Result<void> round(Expression& node) {
    const NegativeDigits from = from_.round_digits;
    const NegativeDigits to = to_.round_digits;
    if (from == to || from == NegativeDigits::Unknown || to == NegativeDigits::Unknown) return {};
    auto& f = node.get<Kind::Function>();
    if (f.args.size() != 2) return {};
    const std::optional<long long> digits = signed_whole(f.args[1]);
    if (!digits) return unsupported("ROUND with computed digits", write_);
    if (*digits >= 0) return {};
    if (from == NegativeDigits::Ignored) {
      f.args[1] = make_number("0");
      return {};
    }
    if (*digits < -30) return unsupported("ROUND to this many digits", write_);
    // ROUND(x / 10^k) * 10^k, divided as fractions so that an integer x keeps its halves.
    Expression scaled =
        make_binary(Kind::Div, make_paren(std::move(f.args[0])), power_of_ten(-*digits, true));
    node = make_paren(make_binary(Kind::Mul, make_call("ROUND", std::move(scaled)),
                                  power_of_ten(-*digits, false)));
    return {};
  }

  // A quotient or remainder with the reader's answer for a zero divisor: NULL where the writer
  // fails or gives an infinity, the infinities where the writer has them as text. Where the
  // writer has no infinity, the reader's is left to the writer's answer.
  Result<void> by_zero(Expression& node, Expression& dividend, Expression& divisor, ByZero from,
                       ByZero to) {
    if (from == to || from == ByZero::Unknown || to == ByZero::Unknown || from == ByZero::Error)
      return {};
    const std::optional<long long> literal = signed_whole(divisor);
    if (literal && *literal != 0) return {};
    if (from == ByZero::Null) {
      divisor = Expression::make<Kind::NullIf>(
          ast::BinaryFunc{.this_ = std::move(divisor), .expression = make_number("0")});
      return {};
    }
    if (!to_.infinity_text) return {};
    // SIGN(a) * infinity: +/- infinity, and NaN for a zero dividend, as IEEE divides; of the type
    // the writer's other quotients have, which its ROUND and casts treat alike.
    const DataType type = dialects::dialect_semantics(write_).decimal_quotients
                              ? DataType(DataType::Decimal{})
                              : DataType(DataType::Double{});
    Expression infinite =
        make_binary(Kind::Mul, make_cast(make_call("SIGN", dividend.clone()), type),
                    make_cast(make_string("Infinity"), type));
    if (literal) {  // a zero written out: the division would fail as the writer plans it
      node = make_paren(std::move(infinite));
      return {};
    }
    ast::Case c;
    c.whens.emplace_back(make_binary(Kind::Eq, divisor.clone(), make_number("0")),
                         std::move(infinite));
    c.else_ = std::move(node);
    node = Expression::make<Kind::Case>(std::move(c));
    return {};
  }

  // DIV of fractions, truncated as the reader truncates it, for a writer whose integer division
  // gives such quotients exactly: TRUNC(a / b) as a BIGINT, as the reader's DIV gives it; a zero
  // divisor NULL as the reader's DIV has it.
  // Operands both known to be integers keep the operator.
  bool truncated_quotient(Expression& node) {
    auto& f = node.get<Kind::IntDiv>();
    if (!from_.int_division_truncates_fractions || !to_.int_division_exact_for_fractions)
      return false;
    if (number_type(f.this_, read_) == NumberType::Integer &&
        number_type(f.expression, read_) == NumberType::Integer)
      return false;
    Expression divisor = Expression::make<Kind::NullIf>(
        ast::BinaryFunc{.this_ = std::move(f.expression), .expression = make_number("0")});
    node = make_cast(make_call("TRUNC", make_binary(Kind::Div, make_paren(std::move(f.this_)),
                                                    make_paren(std::move(divisor)))),
                     DataType::BigInt{});
    return true;
  }

  Result<void> bitwise(Expression& node) {
    const Bitwise from = from_.bitwise;
    const Bitwise to = to_.bitwise;
    if (from == to || from == Bitwise::Unknown || to == Bitwise::Unknown || never_negative(node))
      return {};
    return from == Bitwise::Unsigned ? as_unsigned(node) : as_signed(node);
  }

  // A signed reader's result for a writer whose results are unsigned: the bits read back as a
  // signed 64-bit number. A right shift of a negative number shifts its complement, so that the
  // sign bits come in from the left as the reader's arithmetic shift has them.
  Result<void> as_signed(Expression& node) {
    if (node.is(Kind::BitwiseRightShift)) {
      auto& op = node.get<Kind::BitwiseRightShift>();
      auto complement = [](Expression e) {
        return Expression::make<Kind::BitwiseNot>(ast::UnaryOp{.this_ = make_paren(std::move(e))});
      };
      Expression negative = complement(make_paren(
          make_binary(Kind::BitwiseRightShift, complement(op.left.clone()), op.right.clone())));
      ast::Case c;
      c.whens.emplace_back(make_binary(Kind::Lt, make_paren(op.left.clone()), make_number("0")),
                           std::move(negative));
      c.else_ = std::move(node);
      node = Expression::make<Kind::Case>(std::move(c));
    }
    node = make_cast(make_paren(std::move(node)), DataType::BigInt{});
    return {};
  }

  // An unsigned reader's result for a writer whose results are signed: the writer's signed
  // result, 2^64 added where it is negative, in a DECIMAL wide enough. The operands of a bitwise
  // operator are the signed results of the bitwise nodes below, which have the same bits.
  // Shifts depend on the width of the operands' type, which the tree does not tell.
  Result<void> as_unsigned(Expression& node) {
    if (node.is(Kind::BitwiseLeftShift) || node.is(Kind::BitwiseRightShift))
      return unsupported("a bit shift of an unsigned 64-bit integer", write_);
    if (!to_.wide_decimals)
      return unsupported("bitwise results as unsigned 64-bit integers", write_);
    if (node.is(Kind::BitwiseNot)) {
      unwrap(node.get<Kind::BitwiseNot>().this_);
    } else {
      auto& op = node.as<ast::BinaryOp>();
      unwrap(op.left);
      unwrap(op.right);
    }
    Expression wide = make_binary(
        Kind::Add, make_cast(node.clone(), DataType::Decimal{.precision = 38, .scale = 0}),
        make_number("18446744073709551616"));
    ast::Case c;
    c.whens.emplace_back(make_binary(Kind::Lt, make_paren(node.clone()), make_number("0")),
                         std::move(wide));
    c.else_ = make_paren(std::move(node));
    node = Expression::make<Kind::Case>(std::move(c));
    unsigned_.push_back(&node.get<Kind::Case>());
    return {};
  }

  // A bitwise operand made unsigned above, as its signed result again (in its parentheses).
  void unwrap(Expression& operand) {
    Expression* inner = &operand;
    while (inner->is(Kind::Paren)) inner = &inner->get<Kind::Paren>().this_;
    auto* c = inner->try_get<Kind::Case>();
    if (!c || std::find(unsigned_.begin(), unsigned_.end(), c) == unsigned_.end()) return;
    Expression signed_result = std::move(c->else_->get<Kind::Paren>().this_);
    *inner = std::move(signed_result);
  }

  D read_;
  D write_;
  NumberMeanings from_;
  NumberMeanings to_;
  std::vector<const ast::Case*> unsigned_;  // records, whose addresses survive moves
};

}  // namespace number_meanings

std::unique_ptr<NumberRules> NumberRules::between(number_meanings::D read,
                                                  number_meanings::D write) {
  if (read == write) return nullptr;
  return std::make_unique<number_meanings::PairRules>(read, write);
}

}  // namespace tessoran::rewrites
