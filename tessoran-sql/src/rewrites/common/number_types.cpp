#include "rewrites/common/number_types.h"

#include <string_view>
#include <utility>
#include <vector>

#include "ast/all.h"
#include "rewrites/common/shared_rewrites.h"

namespace tessoran::rewrites {
namespace {

using ast::DataType;
using ast::Expression;
using ast::Kind;
using dialects::Division;

// Deeper expressions are left unknown: the answer only decides whether to add a cast.
constexpr int kMaxDepth = 64;

// What the dialect's types depend on.
struct Reading {
  Division division;
  bool fractional_extract_and_sign;
  bool typed_by_value;
  // NULLIF(a, b) gives a as the comparison a = b has it: of b's type where that is wider
  // (PostgreSQL's NULLIF(1, 2.5) is a NUMERIC), where elsewhere it is of a's type.
  bool nullif_of_common_type;
};

constexpr bool nullif_of_common_type(DialectType dialect) {
  return dialect == DialectType::Postgres || dialect == DialectType::Materialize;
}

NumberType literal_type(const ast::Literal& literal) {
  if (literal.kind != ast::LiteralKind::Number) return NumberType::Unknown;
  const std::string& text = literal.text;
  if (text.find_first_not_of("0123456789") == std::string::npos) return NumberType::Integer;
  // `1.5` is a fraction everywhere; `1e3` is an integer in some dialects and a float in others.
  if (text.find('.') != std::string::npos && text.find_first_of("eE") == std::string::npos)
    return NumberType::NonInteger;
  return NumberType::Unknown;
}

NumberType custom_type(std::string_view name) {
  static constexpr std::string_view kIntegers[] = {
      "INT64", "INTEGER",        "SIGNED",          "UNSIGNED", "INT2",
      "INT4",  "INT8",           "HUGEINT",         "UBIGINT",  "UINTEGER",
      "LONG",  "SIGNED INTEGER", "UNSIGNED INTEGER"};
  static constexpr std::string_view kFractions[] = {
      "FLOAT64", "REAL",   "DOUBLE",     "NUMERIC", "DECIMAL",
      "FLOAT4",  "FLOAT8", "BIGNUMERIC", "MONEY",   "DOUBLE PRECISION"};
  const std::string upper = upper_name(name);
  for (std::string_view n : kIntegers)
    if (upper == n) return NumberType::Integer;
  for (std::string_view n : kFractions)
    if (upper == n) return NumberType::NonInteger;
  return NumberType::Unknown;
}

}  // namespace

NumberType data_type_number(const DataType& type) {
  if (type.is<DataType::TinyInt>() || type.is<DataType::SmallInt>() || type.is<DataType::Int>() ||
      type.is<DataType::BigInt>())
    return NumberType::Integer;
  if (type.is<DataType::Float>() || type.is<DataType::Double>()) return NumberType::NonInteger;
  // DECIMAL(p, 0) holds whole numbers but divides like any decimal: into a fraction.
  if (type.is<DataType::Decimal>()) return NumberType::NonInteger;
  if (const auto* custom = type.if_<DataType::Custom>()) return custom_type(custom->name);
  return NumberType::Unknown;
}

namespace {

// The type of an arithmetic result from its operands': a fraction wins, then an unknown.
NumberType combined(NumberType a, NumberType b) {
  if (a == NumberType::NonInteger || b == NumberType::NonInteger) return NumberType::NonInteger;
  if (a == NumberType::Unknown || b == NumberType::Unknown) return NumberType::Unknown;
  return NumberType::Integer;
}

NumberType type_of(const Expression& node, const Reading& reading, int depth);

// The type all of the values share, else unknown.
NumberType common_type(const std::vector<const Expression*>& values, const Reading& reading,
                       int depth) {
  if (values.empty()) return NumberType::Unknown;
  const NumberType out = type_of(*values.front(), reading, depth + 1);
  bool same = true;
  bool fraction = out == NumberType::NonInteger;
  for (const Expression* value : values) {
    const NumberType type = type_of(*value, reading, depth + 1);
    same = same && type == out;
    fraction = fraction || type == NumberType::NonInteger;
  }
  // A typed reader's choice of an integer and a fraction is of the fraction's type.
  if (fraction && !reading.typed_by_value) return NumberType::NonInteger;
  return same ? out : NumberType::Unknown;
}

// NULLIF(a, b), of a's type or of the two's.
NumberType nullif_type(const Expression& a, const Expression& b, const Reading& reading,
                       int depth) {
  if (!reading.nullif_of_common_type) return type_of(a, reading, depth + 1);
  return common_type({&a, &b}, reading, depth);
}

NumberType case_type(const ast::Case& c, const Reading& reading, int depth) {
  if (!c.else_) return NumberType::Unknown;  // the missing ELSE is a NULL of no known type
  std::vector<const Expression*> results;
  for (const auto& [when, then] : c.whens) results.push_back(&then);
  results.push_back(&*c.else_);
  return common_type(results, reading, depth);
}

// A call by name: SIGN and TRUNC, and the choices among the arguments.
NumberType call_type(const ast::Function& call, const Reading& reading, int depth) {
  const std::string name = upper_name(call.name);
  if (name == "SIGN" || name == "TRUNC")
    return reading.fractional_extract_and_sign ? NumberType::NonInteger : NumberType::Unknown;
  if (name == "NULLIF" && call.args.size() == 2)
    return nullif_type(call.args[0], call.args[1], reading, depth);
  if (name != "COALESCE" && name != "GREATEST" && name != "LEAST") return NumberType::Unknown;
  std::vector<const Expression*> values;
  for (const Expression& value : call.args) values.push_back(&value);
  return common_type(values, reading, depth);
}

NumberType type_of(const Expression& node, const Reading& reading, int depth) {
  if (depth > kMaxDepth || node.empty()) return NumberType::Unknown;
  switch (node.kind()) {
    case Kind::Literal: return literal_type(node.get<Kind::Literal>());
    case Kind::Cast:
    case Kind::TryCast:
    case Kind::SafeCast: return data_type_number(node.as<ast::Cast>().to);
    case Kind::Paren: return type_of(node.get<Kind::Paren>().this_, reading, depth + 1);
    case Kind::Neg: return type_of(node.get<Kind::Neg>().this_, reading, depth + 1);
    case Kind::Abs: return type_of(node.get<Kind::Abs>().this_, reading, depth + 1);
    case Kind::Count:
    case Kind::RowNumber:
    case Kind::Rank:
    case Kind::DenseRank:
    case Kind::NTile:
    case Kind::Length:
    case Kind::IntDiv:
    case Kind::BitwiseAnd:
    case Kind::BitwiseOr:
    case Kind::BitwiseXor:
    case Kind::BitwiseNot:
    case Kind::BitwiseLeftShift:
    case Kind::BitwiseRightShift: return NumberType::Integer;
    case Kind::Avg:
    case Kind::Stddev:
    case Kind::StddevPop:
    case Kind::StddevSamp:
    case Kind::Variance:
    case Kind::Sqrt:
    case Kind::Ln:
    case Kind::Exp:
    case Kind::PercentRank:
    case Kind::CumeDist: return NumberType::NonInteger;
    case Kind::Extract:
    case Kind::Sign:
    case Kind::Ceil:
    case Kind::Floor:
    case Kind::Round:
    case Kind::TruncFunc:
      return reading.fractional_extract_and_sign ? NumberType::NonInteger : NumberType::Unknown;
    case Kind::Function: return call_type(node.get<Kind::Function>(), reading, depth);
    case Kind::Sum:
    case Kind::Min:
    case Kind::Max: return type_of(node.as<ast::AggFunc>().this_, reading, depth + 1);
    case Kind::WindowFunction:
      return type_of(node.get<Kind::WindowFunction>().this_, reading, depth + 1);
    case Kind::Add:
    case Kind::Sub:
    case Kind::Mul:
    case Kind::Mod: {
      const auto& op = node.as<ast::BinaryOp>();
      return combined(type_of(op.left, reading, depth + 1), type_of(op.right, reading, depth + 1));
    }
    case Kind::ModFunc: {
      // MOD of a fraction is one; of integers a floating-point number in some dialects (SQLite).
      const auto& f = node.get<Kind::ModFunc>();
      const NumberType t =
          combined(type_of(f.this_, reading, depth + 1), type_of(f.expression, reading, depth + 1));
      return t == NumberType::NonInteger ? t : NumberType::Unknown;
    }
    case Kind::Div: {
      // Where `/` never truncates, every quotient is a fraction.
      if (reading.division == Division::Real) return NumberType::NonInteger;
      const auto& op = node.as<ast::BinaryOp>();
      const NumberType t =
          combined(type_of(op.left, reading, depth + 1), type_of(op.right, reading, depth + 1));
      return t == NumberType::Integer && reading.division == Division::Unknown ? NumberType::Unknown
                                                                               : t;
    }
    case Kind::Coalesce: {
      std::vector<const Expression*> values;
      for (const Expression& value : node.get<Kind::Coalesce>().expressions)
        values.push_back(&value);
      return common_type(values, reading, depth);
    }
    case Kind::Case: return case_type(node.get<Kind::Case>(), reading, depth);
    case Kind::Greatest:
    case Kind::Least: {
      std::vector<const Expression*> values;
      for (const Expression& value : node.as<ast::VarArgFunc>().expressions)
        values.push_back(&value);
      return common_type(values, reading, depth);
    }
    case Kind::NullIf: {
      const auto& n = node.get<Kind::NullIf>();
      return nullif_type(n.this_, n.expression, reading, depth);
    }
    default: return NumberType::Unknown;
  }
}

}  // namespace

NumberType number_type(const Expression& node, DialectType dialect) {
  const Reading reading{dialects::dialect_semantics(dialect).division,
                        dialects::fractional_extract_and_sign(dialect),
                        dialects::typed_by_value(dialect), nullif_of_common_type(dialect)};
  return type_of(node, reading, 0);
}

DataType quotient_type(const dialects::DialectSemantics& source,
                       const dialects::DialectSemantics& target) {
  if (target.decimal_quotients && !source.double_quotients) return DataType::Decimal{};
  return DataType::Double{};
}

Expression exact_dividend(Expression dividend, const dialects::DialectSemantics& target,
                          const dialects::DialectSemantics& source) {
  return make_cast(std::move(dividend), quotient_type(source, target));
}

}  // namespace tessoran::rewrites
