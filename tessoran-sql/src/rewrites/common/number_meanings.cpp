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
#include "rewrites/common/visit_nodes.h"
#include "transforms/predicates.h"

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

// What a quotient or remainder by zero gives: an error, NULL, IEEE's infinities (NaN for 0 / 0),
// the dividend (Oracle's MOD(m, 0) is m), or NULL of exact numbers and NaN of floating-point
// ones (DuckDB's remainders; read as NULL, the common case).
enum class ByZero : std::uint8_t { Unknown, Error, Null, Infinite, Dividend, NullOrNaN };

// Where ROUND takes a half of a floating-point number (a DECIMAL's halves go away from zero in
// every dialect): to the even neighbour (the C library's rint) or away from zero.
enum class DoubleHalves : std::uint8_t { Unknown, Even, Away };

// How the writer makes any number an exact decimal without losing digits, for its ROUND to take
// halves away from zero: PostgreSQL's DECIMAL holds any, but its cast of a DOUBLE PRECISION keeps
// 15 digits (-0.49999999999999994 becomes the half -0.5), where the DOUBLE's text is the shortest
// that reads back as the same number: the DECIMAL of the text. MySQL's widest is DECIMAL(65, 30).
enum class ExactCast : std::uint8_t { None, DecimalOfText, Decimal65 };

// What a cast of a text with a fraction ('2.5') to an integer type gives: an error, the whole
// part, or the value rounded half away from zero.
enum class TextToWhole : std::uint8_t { Unknown, Error, Truncates, Rounds };

// How a writer gives a quotient truncated toward zero after a fixed number of digits: DIV of
// DECIMALs, which truncates exactly (DIV(a * 10^30, b) * 10^-30), integer division of 128-bit
// integers, for integers only (a * 10^18 // b as a DECIMAL(38, 18)), or not at all (None: its
// quotients are floating-point numbers only).
enum class TruncatedQuotient : std::uint8_t { Unknown, None, DecimalDiv, WideIntegerDiv };

// How a dialect's ROUND and casts to whole numbers take fractions, and the forms it has for
// another dialect's rule.
struct Rounding {
  DoubleHalves double_halves = DoubleHalves::Unknown;
  ExactCast exact_cast = ExactCast::None;
  bool round_even_call = false;  // ROUND_EVEN(x, d) takes every half to the even neighbour
  TextToWhole text_to_whole = TextToWhole::Unknown;
  bool div_call = false;  // DIV(a, b) is a / b with its fraction dropped, for any numbers
  bool digits_take_decimals_only = false;  // ROUND(x, d) takes no floating-point x
  // TO_NUMBER(x) without a precision is a NUMBER(38, 0): it rounds x to a whole number.
  bool to_number_whole = false;
  // A quotient of fractions is an exact DECIMAL, whose casts take halves away from zero.
  bool exact_quotients = false;
  // A quotient is a DOUBLE, whose casts to whole numbers take halves to the even neighbour.
  bool quotient_casts_to_even = false;
  // A cast of a floating-point number to a whole number takes halves to the even neighbour.
  bool doubles_cast_to_even = false;
  // A quotient of exact numbers keeps whole words of nine digits (as many as the operands' scales
  // and the server's div_precision_increment ask) and drops the rest: in further arithmetic it
  // lies toward zero of the exact quotient, where a product landing on a half or a whole number
  // shows it.
  bool truncated_quotients = false;
  TruncatedQuotient truncated_quotient = TruncatedQuotient::Unknown;
};

constexpr Rounding rounding_of(D dialect) {
  constexpr auto kEven = DoubleHalves::Even;
  constexpr auto kAway = DoubleHalves::Away;
  constexpr auto kError = TextToWhole::Error;
  constexpr auto kTruncates = TextToWhole::Truncates;
  switch (dialect) {
    case D::Postgres:
    case D::Materialize:
      return {.double_halves = kEven,
              .exact_cast = ExactCast::DecimalOfText,
              .text_to_whole = kError,
              .div_call = true,
              .digits_take_decimals_only = true,
              .exact_quotients = true,
              .doubles_cast_to_even = true,
              .truncated_quotient = TruncatedQuotient::DecimalDiv};
    // The leading number of the text, its fraction dropped.
    case D::MySql:
      return {.double_halves = kEven,
              .exact_cast = ExactCast::Decimal65,
              .text_to_whole = kTruncates,
              .exact_quotients = true,
              .doubles_cast_to_even = true,
              .truncated_quotients = true};
    // Oracle's halves to even are those of BINARY_DOUBLE; its INTEGER is a NUMBER, which rounds.
    case D::Oracle: return {.double_halves = kEven, .text_to_whole = TextToWhole::Rounds};
    // ClickHouse's banker's rounding of floats.
    case D::ClickHouse: return {.double_halves = kEven, .text_to_whole = kError};
    case D::DuckDb:
      return {.double_halves = kAway,
              .round_even_call = true,
              .text_to_whole = TextToWhole::Rounds,
              .quotient_casts_to_even = true,
              .doubles_cast_to_even = true,
              .truncated_quotient = TruncatedQuotient::WideIntegerDiv};
    case D::Snowflake:
      return {
          .double_halves = kAway, .text_to_whole = TextToWhole::Rounds, .to_number_whole = true};
    // With ANSI mode off, Spark's default.
    case D::Sqlite:
      return {.double_halves = kAway,
              .text_to_whole = kTruncates,
              .truncated_quotient = TruncatedQuotient::None};
    case D::Spark:
    case D::Databricks: return {.double_halves = kAway, .text_to_whole = kTruncates};
    case D::TSql:
    case D::Fabric:
    case D::BigQuery:
    case D::Trino:
    case D::Presto:
    case D::Athena: return {.double_halves = kAway, .text_to_whole = kError};
    case D::Redshift: return {.text_to_whole = kError};
    default: return {};
  }
}

// A truth value is the number 1 or 0 (SUM(a > b) counts), where elsewhere it is no number.
constexpr bool booleans_are_numbers(D dialect) {
  return dialect == D::MySql || dialect == D::SingleStore || dialect == D::TiDb ||
         dialect == D::Sqlite;
}

// SIGN(x) is an integer whatever x is, where PostgreSQL's is a DOUBLE PRECISION or a NUMERIC.
constexpr bool whole_sign(D dialect) {
  return dialect == D::MySql || dialect == D::DuckDb || dialect == D::Sqlite;
}

// A 128-bit integer type (HUGEINT) holds every unsigned 64-bit value and divides as an integer,
// where a DECIMAL(38, 0) divides into a fraction.
constexpr bool wide_integers(D dialect) { return dialect == D::DuckDb; }

// MOD(a, b) is a floating-point number even of integers (0.0), and `%` the remainder of the
// operands cut to integers.
constexpr bool real_mod_call(D dialect) { return dialect == D::Sqlite; }

// STDDEV and VARIANCE of a single value are 0, where a sample's spread is NULL elsewhere.
constexpr bool spread_of_one_is_zero(D dialect) { return dialect == D::Oracle; }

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
  // ROUND(x, d) of an infinity or NaN is 0 for digits below zero (DuckDB's DOUBLEs).
  bool tens_of_non_finite_are_zero = false;
  // A quotient's zero divisor may be a negative floating-point zero, which signs the infinity.
  bool signed_zeros = false;
  // `%` and MOD take no floating-point operand: a remainder of the reader's DOUBLE quotient is
  // taken of it as a DECIMAL.
  bool exact_remainders_only = false;
};

constexpr NumberMeanings meanings_of(D dialect) {
  constexpr auto kTens = NegativeDigits::Tens;
  constexpr auto kError = ByZero::Error;
  constexpr auto kNull = ByZero::Null;
  switch (dialect) {
    case D::Postgres:
    case D::Materialize:
      return {.round_digits = kTens,
              .bitwise = Bitwise::Signed,
              .wide_decimals = true,
              .quotient_by_zero = kError,
              .remainder_by_zero = kError,
              .infinity_text = true,
              .exact_remainders_only = true};
    case D::Redshift:
    case D::TSql:
    case D::Fabric:
    case D::BigQuery: return {kTens, Bitwise::Signed, true, kError, kError};
    case D::DuckDb:
      return {.round_digits = kTens,
              .bitwise = Bitwise::Signed,
              .wide_decimals = true,
              .quotient_by_zero = ByZero::Infinite,
              .remainder_by_zero = ByZero::NullOrNaN,
              .infinity_text = true,
              .int_division_exact_for_fractions = true,
              .tens_of_non_finite_are_zero = true,
              .signed_zeros = true};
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
    case D::Oracle: return {kTens, Bitwise::Unknown, false, kError, ByZero::Dividend};
    case D::ClickHouse: return {kTens, Bitwise::Unknown, false, ByZero::Infinite, kError};
    case D::Sqlite: return {NegativeDigits::Ignored, Bitwise::Signed, false, kNull, kNull};
    default: return {};
  }
}

// What `x << n` and `x >> n` compute: in the width of x's type with the sign copied in from the
// left (PostgreSQL, DuckDB), in 64 bits so (SQLite), in 64 bits with zeros shifted in from the
// left and 0 from 64 places on (BigQuery), or on the unsigned 64-bit value (MySQL).
enum class Shifts : std::uint8_t { Unknown, OperandWidth, Wide, Logical, Unsigned };

constexpr Shifts shifts_of(D dialect) {
  switch (dialect) {
    case D::Postgres:
    case D::DuckDb: return Shifts::OperandWidth;
    case D::Sqlite: return Shifts::Wide;
    case D::BigQuery: return Shifts::Logical;
    case D::MySql: return Shifts::Unsigned;
    default: return Shifts::Unknown;
  }
}

// What a number written with an exponent (`1e2`) is: a floating-point number, or an exact decimal
// of the digits written (PostgreSQL's NUMERIC, Oracle's NUMBER).
enum class Exponent : std::uint8_t { Unknown, Double, Decimal };

constexpr Exponent exponent_of(D dialect) {
  switch (dialect) {
    case D::Postgres:
    case D::Materialize:
    case D::Oracle: return Exponent::Decimal;
    case D::MySql:
    case D::Sqlite:
    case D::DuckDb:
    case D::BigQuery:
    case D::Spark:
    case D::Databricks:
    case D::TSql:
    case D::Fabric:
    case D::Trino:
    case D::Presto:
    case D::Athena:
    case D::ClickHouse: return Exponent::Double;
    default: return Exponent::Unknown;
  }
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

// Whether a value is a floating-point number, an exact one (an integer or a DECIMAL), or either.
enum class Precision : std::uint8_t { Exact, Approximate, Unknown };

Precision cast_precision(const DataType& type) {
  if (type.is<DataType::Float>() || type.is<DataType::Double>()) return Precision::Approximate;
  if (const auto* custom = type.if_<DataType::Custom>()) {
    const std::string name = upper_name(custom->name);
    if (name == "FLOAT64" || name == "FLOAT8" || name == "FLOAT4" || name == "REAL" ||
        name == "DOUBLE" || name == "DOUBLE PRECISION")
      return Precision::Approximate;
  }
  return data_type_number(type) == NumberType::Unknown ? Precision::Unknown : Precision::Exact;
}

Precision precision_of(const Expression& e, D read);

// The argument of SIGN, as a node or a call by name.
const Expression* sign_argument(const Expression& e) {
  if (const auto* sign = e.try_get<Kind::Sign>()) return &sign->this_;
  if (const auto* f = e.try_get<Kind::Function>();
      f && f->args.size() == 1 && upper_name_is(f->name, "SIGN"))
    return &f->args[0];
  return nullptr;
}

// SIGN(x) is an integer where the dialect's SIGN is whole. PostgreSQL's has its argument's type,
// an integer's read as a DOUBLE PRECISION (the form its integers convert to first).
Precision sign_precision(const Expression& argument, D read) {
  if (whole_sign(read)) return Precision::Exact;
  if (!dialects::fractional_extract_and_sign(read)) return Precision::Unknown;
  if (number_type(argument, read) == NumberType::Integer) return Precision::Approximate;
  return precision_of(argument, read);
}

// A literal, a cast and arithmetic over them tell: a number written with an exponent as the
// reader types it; a quotient of exact numbers where the reader divides them exactly. Quotients
// are DOUBLEs in DuckDB and SQLite: unknown.
Precision precision_of(const Expression& e, D read) {
  if (const Expression* argument = sign_argument(e)) return sign_precision(*argument, read);
  if (number_type(e, read) == NumberType::Integer) return Precision::Exact;
  switch (e.kind()) {
    // PostgreSQL's EXTRACT is a NUMERIC of any field.
    case Kind::Extract:
      return dialects::fractional_extract_and_sign(read) ? Precision::Exact : Precision::Unknown;
    case Kind::Literal: {
      const auto& literal = e.as<ast::Literal>();
      if (literal.kind != ast::LiteralKind::Number) return Precision::Unknown;
      if (literal.text.find_first_of("eE") == std::string::npos) return Precision::Exact;
      switch (exponent_of(read)) {
        case Exponent::Double: return Precision::Approximate;
        case Exponent::Decimal: return Precision::Exact;
        case Exponent::Unknown: return Precision::Unknown;
      }
      return Precision::Unknown;
    }
    case Kind::Cast: return cast_precision(e.as<ast::Cast>().to);
    case Kind::Paren: return precision_of(e.get<Kind::Paren>().this_, read);
    case Kind::Neg: return precision_of(e.get<Kind::Neg>().this_, read);
    case Kind::Add:
    case Kind::Sub:
    case Kind::Mul: {
      const auto& op = e.as<ast::BinaryOp>();
      const Precision left = precision_of(op.left, read);
      const Precision right = precision_of(op.right, read);
      if (left == Precision::Approximate || right == Precision::Approximate)
        return Precision::Approximate;
      return left == Precision::Exact && right == Precision::Exact ? Precision::Exact
                                                                   : Precision::Unknown;
    }
    case Kind::Div: {
      const auto& op = e.as<ast::BinaryOp>();
      const Precision left = precision_of(op.left, read);
      const Precision right = precision_of(op.right, read);
      if (left == Precision::Approximate || right == Precision::Approximate)
        return Precision::Approximate;
      return left == Precision::Exact && right == Precision::Exact &&
                     rounding_of(read).exact_quotients
                 ? Precision::Exact
                 : Precision::Unknown;
    }
    default: return Precision::Unknown;
  }
}

// The exact value of a number written with an exponent (`1.50e1`, `.5E-2`): its digits without
// leading zeros and how many of them follow the point (15 and 0, 5 and 3), the scale an exact
// reader gives it. Null for any other text.
struct ExactDigits {
  std::string digits;
  long long scale = 0;
};

std::optional<ExactDigits> exact_digits(std::string_view text) {
  const std::size_t e = text.find_first_of("eE");
  if (e == std::string_view::npos) return {};
  std::string_view mantissa = text.substr(0, e);
  std::string_view exponent = text.substr(e + 1);
  bool negative_exponent = false;
  if (!exponent.empty() && (exponent.front() == '+' || exponent.front() == '-')) {
    negative_exponent = exponent.front() == '-';
    exponent.remove_prefix(1);
  }
  if (exponent.empty() || exponent.size() > 4 ||
      exponent.find_first_not_of("0123456789") != std::string_view::npos)
    return {};
  const long long power = std::stoll(std::string(exponent));
  const std::size_t point = mantissa.find('.');
  ExactDigits out;
  out.digits = std::string(mantissa.substr(0, point));
  if (point != std::string_view::npos) {
    const std::string_view fraction = mantissa.substr(point + 1);
    out.digits += fraction;
    out.scale = static_cast<long long>(fraction.size());
  }
  if (out.digits.empty() || out.digits.find_first_not_of("0123456789") != std::string::npos)
    return {};
  out.scale += negative_exponent ? power : -power;
  if (out.scale < 0) {
    out.digits.append(static_cast<std::size_t>(-out.scale), '0');
    out.scale = 0;
  }
  // One digit before the point, no more leading zeros.
  out.digits.erase(0, std::min(out.digits.find_first_not_of('0'), out.digits.size()));
  const auto scale = static_cast<std::size_t>(out.scale);
  if (out.digits.size() <= scale) out.digits.insert(0, scale + 1 - out.digits.size(), '0');
  return out;
}

// The digits as a decimal number written out: `15.0`, `0.005`, `100`.
std::string written_out(const ExactDigits& exact) {
  if (exact.scale == 0) return exact.digits;
  const std::size_t whole = exact.digits.size() - static_cast<std::size_t>(exact.scale);
  return exact.digits.substr(0, whole) + '.' + exact.digits.substr(whole);
}

bool is_text_type(const DataType& type) {
  return type.is<DataType::VarChar>() || type.is<DataType::Char>() || type.is<DataType::String>() ||
         type.is<DataType::Text>();
}

// Whether a value is known to be a text: a cast to one or a concatenation.
bool is_known_text(const Expression& e) {
  if (const auto* paren = e.try_get<Kind::Paren>()) return is_known_text(paren->this_);
  if (e.is(Kind::Concat)) return true;
  if (const auto* cast = e.try_get<Kind::Cast>()) return is_text_type(cast->to);
  return false;
}

// A whole number (its digits, after a '-' where negative) written as a decimal text, with or
// without a fraction, blanks around it and a sign: the fraction dropped, or rounded half away
// from zero. Null for any other text.
std::optional<std::string> whole_part(std::string_view text, bool round) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const std::size_t point = text.find('.');
  std::string whole(text.substr(0, point));
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  const auto digits = [](std::string_view s) {
    return s.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if ((whole.empty() && fraction.empty()) || !digits(whole) || !digits(fraction)) return {};
  if (round && !fraction.empty() && fraction.front() >= '5') {
    std::size_t i = whole.size();
    while (i > 0 && whole[i - 1] == '9') whole[--i] = '0';
    if (i == 0)
      whole.insert(whole.begin(), '1');
    else
      ++whole[i - 1];
  }
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
  if (whole.empty()) return "0";
  return negative ? "-" + whole : whole;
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

// Whether a divisor may be zero: not a number written out other than 0, nor a NULLIF(x, 0).
bool may_be_zero(const Expression& divisor) {
  if (const auto* paren = divisor.try_get<Kind::Paren>()) return may_be_zero(paren->this_);
  if (const auto* neg = divisor.try_get<Kind::Neg>()) return may_be_zero(neg->this_);
  if (const auto* literal = divisor.try_get<Kind::Literal>();
      literal && literal->kind == ast::LiteralKind::Number)
    return literal->text.find_first_of("123456789") == std::string::npos ||
           literal->text.find_first_of("eE") != std::string::npos;
  if (const auto* nullif = divisor.try_get<Kind::NullIf>())
    return whole_number_literal(nullif->expression) != 0;
  if (const auto* call = divisor.try_get<Kind::Function>();
      call && call->args.size() == 2 && upper_name_is(call->name, "NULLIF"))
    return whole_number_literal(call->args[1]) != 0;
  return true;
}

Expression null_at_zero(Expression divisor) {
  return Expression::make<Kind::NullIf>(
      ast::BinaryFunc{.this_ = std::move(divisor), .expression = make_number("0")});
}

Expression power_of_ten(long long digits, bool fraction) {
  std::string text = "1";
  text.append(static_cast<std::size_t>(digits), '0');
  if (fraction) text += ".0";
  return make_number(std::move(text));
}

// 10^-digits written out as an exact decimal: 0.001 for 3.
Expression negative_power_of_ten(std::size_t digits) {
  return make_number("0." + std::string(digits - 1, '0') + "1");
}

// The expression inside any parentheses around it (an Expression or a const one).
template <class E>
E& unparenthesised(E& e) {
  E* inner = &e;
  while (inner->is(Kind::Paren)) inner = &inner->template get<Kind::Paren>().this_;
  return *inner;
}

class PairRules final : public NumberRules {
 public:
  PairRules(D read, D write)
      : read_(read),
        write_(write),
        from_(meanings_of(read)),
        to_(meanings_of(write)),
        rounds_(rounding_of(read)),
        writer_rounds_(rounding_of(write)) {}

  Result<void> rewrite(Expression& node) override {
    if (Result<void> step = untruncated_under_step(node); !step) return step;
    if (const auto* f = node.try_get<Kind::Function>(); f && upper_name(f->name) == "ROUND") {
      if (Result<void> halves = round_halves(node); !halves) return halves;
      if (Result<void> digits = round(node); !digits || !node.is(Kind::Function)) return digits;
      non_finite_tens(node);
      return {};
    }
    if (const auto* f = node.try_get<Kind::Function>();
        f && f->args.size() == 2 && upper_name(f->name) == "DIV")
      return div_call(node);
    if (is_bitwise(node.kind())) return bitwise(node);
    if (const auto* f = node.try_get<Kind::Function>(); f && upper_name(f->name) == "SIGN")
      sign_type_kept(node);
    switch (node.kind()) {
      case Kind::Literal: return exponent_literal(node);
      case Kind::Sign: sign_type_kept(node); return {};
      case Kind::ToNumber: whole_to_number(node.get<Kind::ToNumber>()); return {};
      case Kind::Stddev:
      case Kind::Variance: spread_of_one(node); return {};
      case Kind::WindowFunction: spread_of_one_in_window(node); return {};
      case Kind::Cast: return cast_to_whole(node.get<Kind::Cast>());
      case Kind::Sum:
      case Kind::Avg: return truth_values_counted(node.as<ast::AggFunc>().this_);
      case Kind::Div: {
        auto& op = node.get<Kind::Div>();
        if (Result<void> wide = unsigned_quotient(op); !wide) return wide;
        if (Result<void> kept = truncated_operands(op); !kept) return kept;
        return by_zero(node, op.left, op.right, from_.quotient_by_zero, to_.quotient_by_zero);
      }
      case Kind::Add:
      case Kind::Sub:
      case Kind::Mul: return truncated_operands(node.as<ast::BinaryOp>());
      case Kind::Eq:
      case Kind::Neq:
      case Kind::Lt:
      case Kind::Lte:
      case Kind::Gt:
      case Kind::Gte: compared_at_scale(node.as<ast::BinaryOp>()); return {};
      case Kind::Neg: return truncated_operand(node.get<Kind::Neg>().this_);
      case Kind::Mod: {
        auto& op = node.get<Kind::Mod>();
        exact_remainder_operand(op.left);
        exact_remainder_operand(op.right);
        return by_zero(node, op.left, op.right, from_.remainder_by_zero, to_.remainder_by_zero);
      }
      case Kind::IntDiv:
        if (truncated_quotient(node, from_.int_division_truncates_fractions)) return {};
        if (Result<void> exact = exact_quotient(node); !exact || !node.is(Kind::IntDiv))
          return exact;
        [[fallthrough]];
      case Kind::ModFunc: {
        auto& f = node.as<ast::BinaryFunc>();
        const bool call = node.is(Kind::ModFunc);
        if (call) {
          exact_remainder_operand(f.this_);
          exact_remainder_operand(f.expression);
        }
        Result<void> kept =
            by_zero(node, f.this_, f.expression, from_.remainder_by_zero, to_.remainder_by_zero);
        if (kept && call && node.is(Kind::ModFunc)) integer_remainder(node);
        return kept;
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

  // ROUND(x, d) of digits below zero of a quotient, which may be an infinity or NaN, as 0 where
  // the reader gives 0 and the writer the value itself. `x - x` is 0 for any finite x, NaN for
  // the others, and NULL for NULL (which the ROUND keeps).
  void non_finite_tens(Expression& node) {
    if (!from_.tens_of_non_finite_are_zero || to_.tens_of_non_finite_are_zero || !to_.infinity_text)
      return;
    auto& f = node.get<Kind::Function>();
    const std::optional<long long> digits =
        f.args.size() == 2 ? signed_whole(f.args[1]) : std::nullopt;
    if (!digits || *digits >= 0 || !may_be_non_finite(f.args[0])) return;
    Expression finite =
        make_binary(Kind::Sub, make_paren(f.args[0].clone()), make_paren(f.args[0].clone()));
    node = make_case(make_binary(Kind::Neq, std::move(finite), make_number("0")), make_number("0"),
                     std::move(node));
  }

  // ROUND(x [, d]) taking a floating-point half as the reader takes it. Away from zero: x as an
  // exact decimal, which any number is without losing digits. To even: the writer's ROUND_EVEN
  // for a value known to be a floating-point one. Elsewhere no form is right for every operand.
  Result<void> round_halves(Expression& node) {
    auto& f = node.get<Kind::Function>();
    if (f.args.empty() || f.args.size() > 2) return {};
    // Arguments by name are the reader's own notation, which no writer's ROUND reads.
    if (std::ranges::any_of(f.args, [](const Expression& a) { return a.is(Kind::NamedArgument); }))
      return {};
    Precision precision = f.args.size() == 2 && rounds_.digits_take_decimals_only
                              ? Precision::Exact
                              : precision_of(f.args[0], read_);
    // The reader's exact quotient is a DOUBLE where the writer divides so, its digits not all kept.
    if (precision == Precision::Exact && writer_rounds_.quotient_casts_to_even &&
        holds(f.args[0], [](const Expression& e) { return e.is(Kind::Div); }))
      precision = Precision::Unknown;
    if (precision == Precision::Exact) return {};
    if (holds_sign_of_unknown_type(f.args[0]))
      return unsupported("ROUND of a value computed with SIGN of a value of unknown type", write_);
    const DoubleHalves from = rounds_.double_halves;
    const DoubleHalves to = writer_rounds_.double_halves;
    if (from == to || from == DoubleHalves::Unknown || to == DoubleHalves::Unknown) return {};
    if (from == DoubleHalves::Away) {
      switch (writer_rounds_.exact_cast) {
        case ExactCast::DecimalOfText:
          f.args[0] =
              make_cast(make_cast(std::move(f.args[0]), DataType::Text{}), DataType::Decimal{});
          return {};
        case ExactCast::Decimal65:
          f.args[0] =
              make_cast(std::move(f.args[0]), DataType::Decimal{.precision = 65, .scale = 30});
          return {};
        case ExactCast::None: break;
      }
    } else if (precision == Precision::Approximate && writer_rounds_.round_even_call) {
      f.name = "ROUND_EVEN";
      if (f.args.size() == 1) f.args.push_back(make_number("0"));
      return {};
    }
    return unsupported(precision == Precision::Unknown
                           ? "ROUND of a value that may be a floating-point number"
                           : "ROUND of a floating-point number's halves",
                       write_);
  }

  // SIGN of the reader's type where the writer's has another, which takes halves and divides
  // otherwise downstream: the reader's integer where the writer's SIGN has its argument's
  // fractional type; the reader's DOUBLE PRECISION (SIGN of an integer or a floating-point
  // number) as a DOUBLE where the writer's SIGN is an integer.
  void sign_type_kept(Expression& node) {
    if (whole_sign(read_) && dialects::fractional_extract_and_sign(write_))
      node = make_cast(std::move(node), DataType::Int{});
    else if (whole_sign(write_) && dialects::fractional_extract_and_sign(read_) &&
             precision_of(node, read_) == Precision::Approximate)
      node = make_cast(std::move(node), DataType::Double{});
  }

  // Whether a value holds, outside casts, a SIGN that the reader types as its argument of
  // unknown type (a DOUBLE PRECISION or a NUMERIC, whose halves round apart) where the writer's
  // SIGN is an integer.
  bool holds_sign_of_unknown_type(Expression& value) const {
    if (!dialects::fractional_extract_and_sign(read_) || !whole_sign(write_)) return false;
    bool found = false;
    visit_nodes(value, [&](Expression& e) {
      if (found || e.is(Kind::Cast)) return false;
      if (const Expression* argument = sign_argument(e))
        found = sign_precision(*argument, read_) == Precision::Unknown;
      return !found;
    });
    return found;
  }

  // TO_NUMBER(x) of a reader whose bare call is a NUMBER(38, 0), with that precision and scale
  // written out for a writer whose bare call keeps the fraction. A number in the format's place
  // is the precision.
  void whole_to_number(ast::ToNumber& n) {
    if (!rounds_.to_number_whole || writer_rounds_.to_number_whole || n.precision) return;
    if (n.format && whole_number_literal(*n.format)) return;
    n.precision = make_number("38");
    n.scale = make_number("0");
  }

  // STDDEV(x) or VARIANCE(x) of a reader that gives 0 for a single value: 0 where x counts one
  // value (with the call's DISTINCT and FILTER), the writer's sample spread otherwise.
  void spread_of_one(Expression& node) {
    if (!spread_of_one_is_zero(read_) || spread_of_one_is_zero(write_)) return;
    const auto& spread = node.as<ast::AggFunc>();
    ast::CountFunc count{.this_ = spread.this_.clone(), .distinct = spread.distinct};
    if (spread.filter) count.filter = spread.filter->clone();
    ast::Case c;
    c.whens.emplace_back(
        make_binary(Kind::Eq, Expression::make<Kind::Count>(std::move(count)), make_number("1")),
        make_number("0"));
    c.else_ = std::move(node);
    node = Expression::make<Kind::Case>(std::move(c));
    spreads_.push_back(&node.get<Kind::Case>());
  }

  // The form above under OVER: its count and its spread each over the window.
  void spread_of_one_in_window(Expression& node) {
    auto& window = node.get<Kind::WindowFunction>();
    auto* c = window.this_.try_get<Kind::Case>();
    if (!c || std::find(spreads_.begin(), spreads_.end(), c) == spreads_.end()) return;
    const auto over = [&](Expression& call) {
      Expression windowed = node.clone();
      windowed.get<Kind::WindowFunction>().this_ = std::move(call);
      call = std::move(windowed);
    };
    over(c->whens.front().first.get<Kind::Eq>().left);
    over(*c->else_);
    Expression spread = std::move(window.this_);
    node = std::move(spread);
  }

  // A number written with an exponent, of the type the reader gives it: a floating-point reader's
  // cast to the writer's DOUBLE; an exact reader's written out, a whole one as a DECIMAL of its
  // digits, which divides as a fraction does.
  Result<void> exponent_literal(Expression& node) {
    const Exponent from = exponent_of(read_);
    const Exponent to = exponent_of(write_);
    if (from == to || from == Exponent::Unknown || to == Exponent::Unknown) return {};
    auto& literal = node.get<Kind::Literal>();
    if (literal.kind != ast::LiteralKind::Number) return {};
    if (from == Exponent::Double) {
      if (literal.text.find_first_of("eE") != std::string::npos)
        node = make_cast(std::move(node), DataType::Double{});
      return {};
    }
    const std::optional<ExactDigits> exact = exact_digits(literal.text);
    if (!exact) return {};
    if (exact->digits.size() > 38)
      return unsupported("an exact number of more than 38 digits written with an exponent", write_);
    if (exact->scale > 0) {
      literal.text = written_out(*exact);
      return {};
    }
    const auto digits = static_cast<std::uint32_t>(exact->digits.size());
    node =
        make_cast(make_number(exact->digits), DataType::Decimal{.precision = digits, .scale = 0});
    return {};
  }

  // MOD(a, b) of the reader, an integer of integers, for a writer whose MOD() is a floating-point
  // number: `%` of integers, chosen by the values' own types where the tree does not know them.
  void integer_remainder(Expression& node) {
    if (real_mod_call(read_) || !real_mod_call(write_)) return;
    auto& f = node.get<Kind::ModFunc>();
    const NumberType a = number_type(f.this_, read_);
    const NumberType b = number_type(f.expression, read_);
    if (a == NumberType::NonInteger || b == NumberType::NonInteger) return;
    Expression remainder = make_binary(Kind::Mod, f.this_.clone(), f.expression.clone());
    if (a == NumberType::Integer && b == NumberType::Integer) {
      node = std::move(remainder);
      return;
    }
    const auto integer = [](const Expression& e) {
      return make_binary(Kind::Eq, make_call("TYPEOF", e.clone()), make_string("integer"));
    };
    Expression test = a == NumberType::Integer ? integer(f.expression)
                      : b == NumberType::Integer
                          ? integer(f.this_)
                          : make_binary(Kind::And, integer(f.this_), integer(f.expression));
    ast::Case c;
    c.whens.emplace_back(std::move(test), std::move(remainder));
    c.else_ = std::move(node);
    node = Expression::make<Kind::Case>(std::move(c));
  }

  // The reader's truncated quotients among the operands of further arithmetic, truncated alike.
  Result<void> truncated_operands(ast::BinaryOp& op) {
    if (Result<void> left = truncated_operand(op.left); !left) return left;
    return truncated_operand(op.right);
  }

  // A quotient the reader truncates, as an operand of arithmetic: truncated toward zero after
  // more digits than the reader keeps by default, so that a result the exact quotient puts on a
  // half or a whole number stays on the reader's side of it. A divisor written as a product of
  // twos and fives gives a quotient with few digits, which no truncation changes. A writer that
  // truncates only integers leaves other quotients, and one without truncation all, to the steps
  // above that see their digits (`untruncated_under_step`).
  Result<void> truncated_operand(Expression& operand) {
    const TruncatedQuotient form = writer_rounds_.truncated_quotient;
    if (form != TruncatedQuotient::DecimalDiv && form != TruncatedQuotient::WideIntegerDiv)
      return {};
    Expression* inner = &unparenthesised(operand);
    if (!untruncated_quotient(*inner)) return {};
    auto& op = inner->get<Kind::Div>();
    if (form == TruncatedQuotient::DecimalDiv) {
      Expression scaled = make_binary(Kind::Mul, std::move(op.left), power_of_ten(30, false));
      *inner = parenthesised(
          inner != &operand,
          make_binary(Kind::Mul, make_call("DIV", std::move(scaled), std::move(op.right)),
                      negative_power_of_ten(30)));
      truncated_.push_back(&unparenthesised(*inner).get<Kind::Mul>());
      return {};
    }
    if (number_type(op.left, read_) != NumberType::Integer ||
        number_type(op.right, read_) != NumberType::Integer)
      return {};
    const DataType wide = DataType::Custom{.name = "HUGEINT"};
    Expression scaled =
        make_binary(Kind::Mul, make_cast(std::move(op.left), wide), power_of_ten(18, false));
    Expression whole = Expression::make<Kind::IntDiv>(
        ast::BinaryFunc{.this_ = std::move(scaled), .expression = std::move(op.right)});
    *inner = parenthesised(
        inner != &operand,
        make_binary(Kind::Mul,
                    make_cast(std::move(whole), DataType::Decimal{.precision = 38, .scale = 0}),
                    negative_power_of_ten(18)));
    truncated_.push_back(&unparenthesised(*inner).get<Kind::Mul>());
    return {};
  }

  // A comparison of a value computed with the reader's truncated quotient, which the reader makes
  // at the value rounded to its scale: a result the exact quotient puts on the other operand is
  // equal to it there. The writer's value is rounded to fewer places than its truncated quotient
  // keeps, which gives such a result the same way.
  void compared_at_scale(ast::BinaryOp& op) {
    if (truncated_.empty()) return;
    const int places = writer_rounds_.truncated_quotient == TruncatedQuotient::DecimalDiv ? 20 : 15;
    for (Expression* side : {&op.left, &op.right}) {
      const bool truncated = holds(*side, [&](const Expression& e) {
        return e.is(Kind::Mul) &&
               std::ranges::find(truncated_, &e.get<Kind::Mul>()) != truncated_.end();
      });
      if (truncated)
        *side = make_call("ROUND", std::move(*side), make_number(std::to_string(places)));
    }
  }

  // Whether a node is the reader's quotient that truncation would change, as the writer has it
  // (a writer without truncation has cast its dividend to a floating-point number already).
  bool untruncated_quotient(const Expression& e) const {
    if (!rounds_.truncated_quotients) return false;
    const auto* op = e.try_get<Kind::Div>();
    if (!op || terminating_divisor(op->right)) return false;
    return writer_rounds_.truncated_quotient == TruncatedQuotient::None ||
           precision_of(e, read_) != Precision::Approximate;
  }

  // A step that takes a number to a whole one or a remainder (a cast to a whole number, ROUND,
  // FLOOR, CEIL, TRUNCATE, SIGN, DIV, MOD), which sees the side of a half or a whole number the
  // reader's truncated quotient puts a result on, where the writer has left such a quotient in
  // arithmetic below it: refused. (A comparison takes the reader's result rounded to its scale,
  // which the writer's quotient gives as nearly.)
  Result<void> untruncated_under_step(Expression& node) {
    if (!rounds_.truncated_quotients ||
        writer_rounds_.truncated_quotient == TruncatedQuotient::Unknown || !whole_step(node))
      return {};
    const bool kept = holds(node, [&](const Expression& e) {
      // A divisor may stand in the NULLIF the rule of zero divisors put around it.
      const auto operand = [&](const Expression& o) {
        const Expression& inner = unparenthesised(o);
        const auto* nullif = inner.try_get<Kind::NullIf>();
        return untruncated_quotient(nullif ? unparenthesised(nullif->this_) : inner);
      };
      if (e.is(Kind::Neg)) return operand(e.get<Kind::Neg>().this_);
      if (!e.is(Kind::Add) && !e.is(Kind::Sub) && !e.is(Kind::Mul) && !e.is(Kind::Div))
        return false;
      const auto& op = e.as<ast::BinaryOp>();
      return operand(op.left) || operand(op.right);
    });
    if (!kept) return {};
    return unsupported(writer_rounds_.truncated_quotient == TruncatedQuotient::None
                           ? "a quotient of exact numbers in further arithmetic"
                           : "a quotient of values that may be fractions in further arithmetic",
                       write_);
  }

  // Whether a node is such a step.
  static bool whole_step(const Expression& node) {
    switch (node.kind()) {
      case Kind::Round:
      case Kind::Floor:
      case Kind::Ceil:
      case Kind::Truncate:
      case Kind::Sign:
      case Kind::Mod:
      case Kind::ModFunc:
      case Kind::IntDiv: return true;
      case Kind::Cast: return data_type_number(node.get<Kind::Cast>().to) == NumberType::Integer;
      case Kind::Function: {
        const std::string name = upper_name(node.get<Kind::Function>().name);
        return name == "ROUND" || name == "FLOOR" || name == "CEIL" || name == "CEILING" ||
               name == "TRUNCATE" || name == "TRUNC" || name == "SIGN" || name == "DIV" ||
               name == "MOD";
      }
      default: return false;
    }
  }

  // An operand in parentheses unless it already stands in some.
  static Expression parenthesised(bool already, Expression e) {
    return already ? std::move(e) : make_paren(std::move(e));
  }

  // A divisor written as a number whose digits, read as a whole number, have no prime factors but
  // 2 and 5 (8, 2.5, 0.125): a quotient by it ends after a few places. Other forms of a number
  // (an exponent, more digits than 64 bits hold) are not looked into.
  static bool terminating_divisor(const Expression& divisor) {
    const Expression* e = &divisor;
    while (e->is(Kind::Paren) || e->is(Kind::Neg))
      e = e->is(Kind::Paren) ? &e->get<Kind::Paren>().this_ : &e->get<Kind::Neg>().this_;
    const auto* literal = e->try_get<Kind::Literal>();
    if (!literal || literal->kind != ast::LiteralKind::Number) return false;
    std::uint64_t v = 0;
    int digits = 0;
    for (const char c : literal->text) {
      if (c == '.') continue;
      if (c < '0' || c > '9' || (v != 0 && ++digits > 19)) return false;
      v = v * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (v == 0) return false;
    while (v % 2 == 0) v /= 2;
    while (v % 5 == 0) v /= 5;
    return v == 1;
  }

  // A quotient of the reader's unsigned 64-bit bitwise results, for a writer whose quotient is a
  // DOUBLE: its 53 bits keep too few digits, and how many the reader keeps is a server setting.
  Result<void> unsigned_quotient(ast::BinaryOp& op) {
    if (unsigned_.empty() || !dialects::dialect_semantics(write_).double_quotients) return {};
    const auto is_unsigned = [&](const Expression& e) {
      const auto* c = unparenthesised(e).try_get<Kind::Case>();
      return c && std::find(unsigned_.begin(), unsigned_.end(), c) != unsigned_.end();
    };
    if (is_unsigned(op.left) || is_unsigned(op.right))
      return unsupported("a quotient of unsigned 64-bit integers", write_);
    return {};
  }

  // An operand of a remainder holding the reader's DOUBLE quotient, as a DECIMAL where the
  // writer's remainders take no floating-point number.
  void exact_remainder_operand(Expression& operand) const {
    if (!to_.exact_remainders_only || !dialects::dialect_semantics(read_).double_quotients ||
        !holds_quotient(operand))
      return;
    operand = make_cast(std::move(operand), DataType::Decimal{});
  }

  // A cast to a whole number with the reader's halves: those of a quotient, a text's fraction;
  // refused where the operand's type is not known.
  Result<void> cast_to_whole(ast::Cast& cast) {
    if (data_type_number(cast.to) == NumberType::Integer) {
      if (holds_sign_of_unknown_type(cast.this_))
        return unsupported("a cast to a whole number of SIGN of a value of unknown type", write_);
      if (double_halves_lost(cast.this_))
        return unsupported("a cast to a whole number of a floating-point number's halves", write_);
      quotient_to_whole(cast);
    }
    return text_to_whole(cast);
  }

  // Whether the reader casts a floating-point value (a DOUBLE quotient among them) to a whole
  // number with halves to the even neighbour, where the writer's casts take them away from zero
  // or drop the fraction, and it has no such ROUND either.
  bool double_halves_lost(Expression& value) const {
    if (!rounds_.doubles_cast_to_even || writer_rounds_.doubles_cast_to_even ||
        writer_rounds_.round_even_call || writer_rounds_.double_halves == DoubleHalves::Unknown)
      return false;
    if (precision_of(value, read_) == Precision::Approximate) return true;
    return rounds_.quotient_casts_to_even && holds_quotient(value);
  }

  // Whether a node of the value meets `test`.
  template <class Test>
  static bool holds(Expression& value, Test test) {
    bool found = false;
    visit_nodes(value, [&](Expression& e) {
      found = found || test(e);
      return !found;
    });
    return found;
  }

  // Whether a value is computed with a quotient (an integer division the writer's `//` gives a
  // quotient of fractions through among them).
  static bool holds_quotient(Expression& value) {
    return holds(value, [](const Expression& e) { return e.is(Kind::Div) || e.is(Kind::IntDiv); });
  }

  // Whether a value is computed with a quotient whose divisor may be zero, or holds the infinity
  // that a quotient by a written zero has already become (children are rewritten first).
  static bool may_be_non_finite(Expression& value) {
    return holds(value, [](const Expression& e) {
      if (const auto* op = e.try_get<Kind::Div>()) return may_be_zero(op->right);
      const auto* cast = e.try_get<Kind::Cast>();
      const std::string* text = cast ? string_literal_text(cast->this_) : nullptr;
      return text != nullptr && *text == "Infinity";
    });
  }

  // A cast to a whole number of a value computed with a quotient. The reader's exact quotient
  // takes a half away from zero where the writer's DOUBLE quotient's cast takes it to the even
  // neighbour: rounded first. The reader's DOUBLE quotient takes it to the even neighbour where
  // the writer's exact quotient's cast takes it away from zero: made a DOUBLE first, whose cast
  // takes halves to even in those writers. A floating-point value's halves go to even in both.
  void quotient_to_whole(ast::Cast& cast) {
    const bool exact_to_double = rounds_.exact_quotients && writer_rounds_.quotient_casts_to_even;
    const bool double_to_exact = rounds_.quotient_casts_to_even && writer_rounds_.exact_quotients;
    if ((!exact_to_double && !double_to_exact) ||
        precision_of(cast.this_, exact_to_double ? read_ : write_) == Precision::Approximate)
      return;
    if (!holds_quotient(cast.this_)) return;
    cast.this_ = exact_to_double ? make_call("ROUND", std::move(cast.this_))
                                 : make_cast(std::move(cast.this_), DataType::Double{});
  }

  // A cast of a text to a whole number as the reader casts it: a text written out as the whole
  // number the reader makes of it, which every writer reads alike. A text computed otherwise is
  // refused where the writer takes its fraction another way; a writer that fails on a fraction
  // says so.
  Result<void> text_to_whole(ast::Cast& cast) {
    const TextToWhole from = rounds_.text_to_whole;
    const TextToWhole to = writer_rounds_.text_to_whole;
    if (from == to || from == TextToWhole::Unknown || from == TextToWhole::Error ||
        to == TextToWhole::Unknown || data_type_number(cast.to) != NumberType::Integer)
      return {};
    if (const std::string* text = string_literal_text(cast.this_)) {
      if (std::optional<std::string> whole = whole_part(*text, from == TextToWhole::Rounds))
        cast.this_ = make_string(std::move(*whole));
      return {};
    }
    if (to != TextToWhole::Error && is_known_text(cast.this_))
      return unsupported("a cast of a text with a fraction to a whole number", write_);
    return {};
  }

  // SUM or AVG of a truth value as the reader's 1s and 0s.
  Result<void> truth_values_counted(Expression& value) {
    if (!booleans_are_numbers(read_) || booleans_are_numbers(write_)) return {};
    const Kind kind = value.is(Kind::Paren) ? value.get<Kind::Paren>().this_.kind() : value.kind();
    if (transforms::is_predicate(kind) || kind == Kind::And || kind == Kind::Or ||
        kind == Kind::Not || kind == Kind::Boolean)
      value = make_cast(std::move(value), DataType::Int{});
    return {};
  }

  // A quotient or remainder with the reader's answer for a zero divisor: NULL or the dividend
  // where the writer fails or gives an infinity, the infinities where the writer has them as text.
  // A writer without infinities that gives a value for a zero divisor has no form for the
  // reader's: refused unless the divisor is never zero.
  Result<void> by_zero(Expression& node, Expression& dividend, Expression& divisor, ByZero from,
                       ByZero to) {
    if (from == ByZero::NullOrNaN) from = ByZero::Null;
    if (from == to || from == ByZero::Unknown || to == ByZero::Unknown || from == ByZero::Error)
      return {};
    if (!may_be_zero(divisor)) return {};
    const std::optional<long long> literal = signed_whole(divisor);
    if (from == ByZero::Null) {
      divisor = null_at_zero(std::move(divisor));
      return {};
    }
    if (from == ByZero::Dividend) {
      if (literal) {
        node = make_paren(std::move(dividend));
        return {};
      }
      // The remainder itself never sees the zero: a writer that fails there may fold a constant.
      Expression kept = dividend.clone();
      Expression tested = divisor.clone();
      divisor = null_at_zero(std::move(divisor));
      ast::Case c;
      c.whens.emplace_back(make_binary(Kind::Eq, std::move(tested), make_number("0")),
                           std::move(kept));
      c.else_ = std::move(node);
      node = Expression::make<Kind::Case>(std::move(c));
      return {};
    }
    // A writer that fails on a zero divisor says so where the reader gives an infinity; one that
    // gives a value there has no form for it.
    if (!to_.infinity_text && to == ByZero::Error) return {};
    if (!to_.infinity_text) return unsupported("a quotient that may be an infinity", write_);
    // The writer's exact zero has no sign: a divisor computed in floating point may be -0.0.
    if (from_.signed_zeros && !to_.signed_zeros &&
        (holds_quotient(divisor) || precision_of(divisor, read_) == Precision::Approximate))
      return unsupported("a quotient by a floating-point value that may be a negative zero",
                         write_);
    // SIGN(a) * infinity: +/- infinity, and NaN for a zero dividend, as IEEE divides; of the type
    // the writer's other quotients have, which its ROUND and casts treat alike.
    const DataType type =
        quotient_type(dialects::dialect_semantics(read_), dialects::dialect_semantics(write_));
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
  bool truncated_quotient(Expression& node, bool truncates_fractions) {
    auto& f = node.get<Kind::IntDiv>();
    if (!truncates_fractions || !to_.int_division_exact_for_fractions) return false;
    if (number_type(f.this_, read_) == NumberType::Integer &&
        number_type(f.expression, read_) == NumberType::Integer)
      return false;
    Expression divisor = null_at_zero(std::move(f.expression));
    node = make_cast(make_call("TRUNC", make_binary(Kind::Div, make_paren(std::move(f.this_)),
                                                    make_paren(std::move(divisor)))),
                     DataType::BigInt{});
    return true;
  }

  // The reader's integer division that gives a quotient of fractions exactly (DuckDB's //), for a
  // writer whose truncates it: `/` where an operand is known to be a fraction, the operator where
  // both are integers; no form is right for both.
  Result<void> exact_quotient(Expression& node) {
    if (!from_.int_division_exact_for_fractions || to_.int_division_exact_for_fractions) return {};
    auto& f = node.get<Kind::IntDiv>();
    const NumberType left = number_type(f.this_, read_);
    const NumberType right = number_type(f.expression, read_);
    if (left == NumberType::Integer && right == NumberType::Integer) return {};
    if (left != NumberType::NonInteger && right != NumberType::NonInteger)
      return unsupported("integer division of values that may be fractions", write_);
    node = make_binary(Kind::Div, std::move(f.this_), std::move(f.expression));
    return by_zero(node, node.get<Kind::Div>().left, node.get<Kind::Div>().right,
                   from_.remainder_by_zero, to_.remainder_by_zero);
  }

  // The reader's DIV(a, b) call, for a writer without it: its integer division, which truncates
  // fractions as the call does, or the quotient truncated where the writer's gives fractions
  // exactly.
  Result<void> div_call(Expression& node) {
    if (!rounds_.div_call || writer_rounds_.div_call) return {};
    auto& f = node.get<Kind::Function>();
    node = Expression::make<Kind::IntDiv>(
        ast::BinaryFunc{.this_ = std::move(f.args[0]), .expression = std::move(f.args[1])});
    truncated_quotient(node, true);
    return {};
  }

  Result<void> bitwise(Expression& node) {
    if ((node.is(Kind::BitwiseLeftShift) || node.is(Kind::BitwiseRightShift)) &&
        shifts_of(read_) == Shifts::Logical)
      return logical_shift(node);
    const Bitwise from = from_.bitwise;
    const Bitwise to = to_.bitwise;
    if (from == to || from == Bitwise::Unknown || to == Bitwise::Unknown || never_negative(node))
      return {};
    return from == Bitwise::Unsigned ? as_unsigned(node) : as_signed(node);
  }

  // A shift of the reader's 64 bits, zeros shifted in from the left, 0 from 64 places on: the
  // operand made 64 bits wide where the writer shifts in its type's width, a right shift of a
  // value that may be negative masked to the bits that stay. A computed count is refused where
  // the writer takes counts past the width otherwise or the mask depends on it.
  Result<void> logical_shift(Expression& node) {
    const Shifts to = shifts_of(write_);
    if (to == Shifts::Unknown || to == Shifts::Logical) return {};
    const bool right = node.is(Kind::BitwiseRightShift);
    auto& op = node.as<ast::BinaryOp>();
    const std::optional<long long> count = signed_whole(op.right);
    if (count && *count < 0) return unsupported("a bit shift by a negative count", write_);
    if (to == Shifts::Unsigned) {  // the writer's own shifts, read back as signed
      node = make_cast(make_paren(std::move(node)), DataType::BigInt{});
      return {};
    }
    if (!count && (right || to == Shifts::OperandWidth))
      return unsupported("a bit shift by a computed count", write_);
    if (!count) return {};  // a 64-bit left shift as the reader's
    const bool masked = right && *count > 0 && !non_negative_literal(op.left);
    if (to == Shifts::OperandWidth) op.left = make_cast(std::move(op.left), DataType::BigInt{});
    if (*count >= 64) {
      node = make_paren(make_binary(Kind::BitwiseAnd, std::move(op.left), make_number("0")));
      return {};
    }
    if (!masked) return {};
    const std::uint64_t mask = 0x7FFFFFFFFFFFFFFFULL >> (*count - 1);
    node = make_paren(make_binary(Kind::BitwiseAnd, make_paren(std::move(node)),
                                  make_number(std::to_string(mask))));
    return {};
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
  // result, 2^64 added where it is negative, in a 128-bit integer where the writer has one (which
  // divides as the reader's integers do), else in a DECIMAL wide enough. The operands of a bitwise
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
    const DataType type = wide_integers(write_)
                              ? DataType(DataType::Custom{.name = "HUGEINT"})
                              : DataType(DataType::Decimal{.precision = 38, .scale = 0});
    Expression wide =
        make_binary(Kind::Add, make_cast(node.clone(), type), make_number("18446744073709551616"));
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
    Expression* inner = &unparenthesised(operand);
    auto* c = inner->try_get<Kind::Case>();
    if (!c || std::find(unsigned_.begin(), unsigned_.end(), c) == unsigned_.end()) return;
    Expression signed_result = std::move(c->else_->get<Kind::Paren>().this_);
    *inner = std::move(signed_result);
  }

  D read_;
  D write_;
  NumberMeanings from_;
  NumberMeanings to_;
  Rounding rounds_;
  Rounding writer_rounds_;
  std::vector<const ast::Case*> unsigned_;  // records, whose addresses survive moves
  std::vector<const ast::Case*> spreads_;
  std::vector<const ast::BinaryOp*> truncated_;  // the truncated quotients written, as unsigned_
};

}  // namespace number_meanings

std::unique_ptr<NumberRules> NumberRules::between(number_meanings::D read,
                                                  number_meanings::D write) {
  if (read == write) return nullptr;
  return std::make_unique<number_meanings::PairRules>(read, write);
}

}  // namespace tessoran::rewrites
