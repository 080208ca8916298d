// DuckDB rewrites of number, bit, conditional and object calls: rounding up or down to digits,
// bit shifts on wide integers and blobs, normally distributed values, DECODE as a CASE, GET as a
// subscript or JSON extraction, STRUCT_PACK as a struct.
#include <charconv>
#include <utility>

#include "rewrites/common/shared_rewrites.h"
#include "rewrites/duckdb/duckdb_rules.h"
#include "rewrites/duckdb/duckdb_transform.h"

namespace tessoran::rewrites {

using ast::DataType;
using ast::Expression;
using ast::Kind;

namespace duckdb_values {

DataType custom(std::string name) { return DataType::Custom{.name = std::move(name)}; }

// CEIL(x, d) and FLOOR(x, d): ROUND(CEIL(x * POWER(10, d)) / POWER(10, d), d).
Expression round_to_digits(std::string_view name, Expression value, Expression digits) {
  if (is_fractional_number(digits))
    digits = make_cast(std::move(digits), DataType(DataType::Int{}));
  value = paren_if_arithmetic(std::move(value));
  Expression scale = make_call("POWER", make_number("10"), digits.clone());
  Expression scaled = make_call(name, make_binary(Kind::Mul, std::move(value), scale.clone()));
  return make_call("ROUND", make_binary(Kind::Div, std::move(scaled), std::move(scale)),
                   std::move(digits));
}

bool is_binary_cast(const Expression& e) {
  const auto* cast = e.try_get<Kind::Cast>();
  if (!cast) return false;
  const DataType& to = cast->to;
  const auto* named = to.if_<DataType::Custom>();
  return to.is<DataType::Binary>() || to.is<DataType::VarBinary>() || to.is<DataType::Blob>() ||
         (named && named->name == "BLOB");
}

// BITSHIFTLEFT/RIGHT(x, n): blobs shift as BIT strings, numbers as 128-bit integers.
Expression bit_shift(Kind shift, Expression value, Expression count) {
  if (is_binary_cast(value))
    return make_cast(
        make_binary(shift, make_cast(std::move(value), custom("BIT")), std::move(count)),
        custom("BLOB"));
  return make_binary(shift, make_cast(std::move(value), custom("INT128")), std::move(count));
}

// NORMAL(mean, stddev, gen) by the Box-Muller method: two uniform values, random or derived
// from the seed gen (and gen + 1) so a seeded call stays repeatable.
Expression normal(Expression mean, Expression stddev, Expression gen) {
  const auto* rand = gen.try_get<Kind::Rand>();
  Expression u1, u2;
  if (gen.is(Kind::Random) || (rand && !rand->seed)) {
    u1 = make_call("RANDOM", std::vector<Expression>{});
    u2 = make_call("RANDOM", std::vector<Expression>{});
  } else {
    Expression seed;
    if (rand) {
      seed = std::move(*gen.get<Kind::Rand>().seed);
    } else if (auto* call = gen.try_get<Kind::Function>();
               call && upper_name(call->name) == "RANDOM") {
      seed = call->args.size() == 1 ? std::move(call->args[0]) : make_number("0");
    } else {
      seed = std::move(gen);
    }
    u1 = duckdb_hash_scale(seed.clone());
    u2 = duckdb_hash_scale(make_binary(Kind::Add, std::move(seed), make_number("1")));
  }
  std::vector<Expression> floor;
  floor.push_back(std::move(u1));
  floor.push_back(make_number("1e-10"));
  Expression ln = make_call(
      "LN", Expression::make<Kind::Greatest>(ast::VarArgFunc{.expressions = std::move(floor)}));
  Expression minus_two = Expression::make<Kind::Neg>(ast::UnaryOp{.this_ = make_number("2")});
  Expression radius =
      make_call("SQRT", make_binary(Kind::Mul, std::move(minus_two), std::move(ln)));
  Expression two_pi =
      make_binary(Kind::Mul, make_number("2"), make_call("PI", std::vector<Expression>{}));
  Expression angle = make_call("COS", make_binary(Kind::Mul, std::move(two_pi), std::move(u2)));
  Expression spread = make_binary(
      Kind::Mul, make_binary(Kind::Mul, std::move(stddev), std::move(radius)), std::move(angle));
  return make_binary(Kind::Add, std::move(mean), make_paren(std::move(spread)));
}

bool needs_paren_in_comparison(const Expression& e) {
  switch (e.kind()) {
    case Kind::And:
    case Kind::Or:
    case Kind::Eq:
    case Kind::Neq:
    case Kind::Lt:
    case Kind::Lte:
    case Kind::Gt:
    case Kind::Gte: return true;
    default: return false;
  }
}

Expression operand_copy(const Expression& e) {
  return needs_paren_in_comparison(e) ? make_paren(e.clone()) : e.clone();
}

// DECODE(e, s1, r1, ... [, default]): a CASE whose tests also match NULL with NULL.
Expression decode(std::vector<Expression>& a) {
  const Expression& value = a[0];
  ast::Case c;
  std::size_t i = 1;
  for (; i + 1 < a.size(); i += 2) {
    Expression equal = make_binary(Kind::Eq, operand_copy(value), operand_copy(a[i]));
    Expression both_null = make_paren(
        make_binary(Kind::And, duckdb_is_null(operand_copy(value)), duckdb_is_null(operand_copy(a[i]))));
    c.whens.emplace_back(make_binary(Kind::Or, std::move(equal), std::move(both_null)),
                         std::move(a[i + 1]));
  }
  if (i < a.size()) c.else_ = std::move(a[i]);
  return Expression::make<Kind::Case>(std::move(c));
}

// GET(v, i): a subscript for a number (1-based, except over a MAP), a JSON extraction otherwise.
Expression get(Expression object, Expression key) {
  if (const auto* literal = key.try_get<Kind::Literal>();
      literal && literal->kind == ast::LiteralKind::Number) {
    std::int64_t index = 0;
    std::from_chars(literal->text.data(), literal->text.data() + literal->text.size(), index);
    const auto* cast = object.try_get<Kind::Cast>();
    if (!(cast && cast->to.is<DataType::Map>())) ++index;
    return Expression::make<Kind::Subscript>(
        ast::Subscript{.this_ = std::move(object), .index = make_number(std::to_string(index))});
  }
  // A key computed at run time is given as it is: DuckDB reads a text without `$` as one key.
  const std::string* text = string_literal_text(key);
  Expression path = text ? make_string("$." + *text) : std::move(key);
  return Expression::make<Kind::JsonExtract>(ast::JsonExtractFunc{
      .this_ = std::move(object), .path = std::move(path), .arrow_syntax = true});
}

// STRUCT_PACK(name := value, ...): named arguments become named fields, others unnamed ones.
Expression struct_pack(std::vector<Expression>& a) {
  ast::Struct s;
  for (Expression& arg : a) {
    if (auto* named = arg.try_get<Kind::NamedArgument>())
      s.fields.emplace_back(named->name.name, std::move(named->value));
    else
      s.fields.emplace_back(std::nullopt, std::move(arg));
  }
  return Expression::make<Kind::Struct>(std::move(s));
}

using OptExpr = ast::OptExpr;
constexpr std::size_t N = kAnyCount;

// FLOOR, CEIL and CEILING with a number of digits; the one-argument forms are DuckDB's own.
Result<OptExpr> round_to_digits_rule(std::string_view name, ast::Function& call) {
  return round_to_digits(name == "FLOOR" ? "FLOOR" : "CEIL", std::move(call.args[0]),
                         std::move(call.args[1]));
}

Result<OptExpr> ceiling(std::string_view name, ast::Function& call) {
  if (call.args.size() == 2) return round_to_digits_rule(name, call);
  return Expression::make<Kind::Ceil>(ast::CeilFunc{.this_ = std::move(call.args[0])});
}

Result<OptExpr> bit_shift_rule(std::string_view name, ast::Function& call) {
  return bit_shift(name == "BITSHIFTLEFT" ? Kind::BitwiseLeftShift : Kind::BitwiseRightShift,
                   std::move(call.args[0]), std::move(call.args[1]));
}

Result<OptExpr> normal_rule(std::string_view, ast::Function& call) {
  auto& a = call.args;
  return normal(std::move(a[0]), std::move(a[1]), std::move(a[2]));
}

Result<OptExpr> decode_rule(std::string_view, ast::Function& call) { return decode(call.args); }

Result<OptExpr> get_rule(std::string_view, ast::Function& call) {
  return get(std::move(call.args[0]), std::move(call.args[1]));
}

Result<OptExpr> struct_pack_rule(std::string_view, ast::Function& call) {
  return struct_pack(call.args);
}

constexpr CallRow kRules[] = {
    {"FLOOR", 2, 2, {}, {}, round_to_digits_rule},
    {"CEIL", 2, 2, {}, {}, round_to_digits_rule},
    {"CEILING", 1, 2, {}, {}, ceiling},
    {"BITSHIFTLEFT", 2, 2, {}, {}, bit_shift_rule},
    {"BITSHIFTRIGHT", 2, 2, {}, {}, bit_shift_rule},
    {"NORMAL", 3, 3, {}, {}, normal_rule},
    {"DECODE", 3, N, {}, {}, decode_rule},
    {"GET", 2, 2, {}, {}, get_rule},
    {"STRUCT_PACK", 0, N, {}, {}, struct_pack_rule},
};

}  // namespace duckdb_values

std::span<const CallRow> duckdb_value_rules() { return duckdb_values::kRules; }

}  // namespace tessoran::rewrites
