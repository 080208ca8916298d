// DuckDB rules of numeric, boolean and null-safe conditional calls: division that gives 0 or NULL
// for a zero divisor, zero and NULL substitution, boolean conversion with the words ON and OFF,
// rounding with a mode, and GREATEST and LEAST that skip NULLs.
#include <utility>

#include "rewrites/common/shared_rewrites.h"
#include "rewrites/duckdb/duckdb_rules.h"

namespace tessoran::rewrites {

using ast::DataType;
using ast::Expression;
using ast::Kind;
using ast::OptExpr;

namespace duckdb_numeric {
constexpr std::size_t N = kAnyCount;

Expression zero() { return make_number("0"); }

// DIV0(a, b): 0 for a zero divisor unless the dividend is NULL.
Result<OptExpr> div0(std::string_view, ast::Function& call) {
  auto& a = call.args;
  Expression zero_divisor = make_binary(Kind::Eq, a[1].clone(), zero());
  Expression dividend_known =
      Expression::make<Kind::Not>(ast::UnaryOp{.this_ = duckdb_is_null(a[0].clone())});
  return make_case(make_binary(Kind::And, std::move(zero_divisor), std::move(dividend_known)),
                   zero(), make_binary(Kind::Div, std::move(a[0]), std::move(a[1])));
}

// DIV0NULL(a, b): 0 for a zero or NULL divisor.
Result<OptExpr> div0null(std::string_view, ast::Function& call) {
  auto& a = call.args;
  Expression no_divisor = make_binary(Kind::Or, make_binary(Kind::Eq, a[1].clone(), zero()),
                                      duckdb_is_null(a[1].clone()));
  return make_case(std::move(no_divisor), zero(),
                   make_binary(Kind::Div, std::move(a[0]), std::move(a[1])));
}

Result<OptExpr> safe_divide(std::string_view, ast::Function& call) {
  auto& a = call.args;
  Expression nonzero = make_binary(Kind::Neq, a[1].clone(), zero());
  return make_case(std::move(nonzero), make_binary(Kind::Div, std::move(a[0]), std::move(a[1])),
                   Expression::make<Kind::Null>({}));
}

Result<OptExpr> zeroifnull(std::string_view, ast::Function& call) {
  Expression& x = call.args[0];
  Expression missing = duckdb_is_null(x.clone());
  return make_case(std::move(missing), zero(), std::move(x));
}

Result<OptExpr> nullifzero(std::string_view, ast::Function& call) {
  Expression& x = call.args[0];
  Expression is_zero = make_binary(Kind::Eq, x.clone(), zero());
  return make_case(std::move(is_zero), Expression::make<Kind::Null>({}), std::move(x));
}

Result<OptExpr> to_double(std::string_view, ast::Function& call) {
  return duckdb_cast(std::move(call.args[0]), DataType(DataType::Double{}));
}

Result<OptExpr> booland(std::string_view, ast::Function& call) {
  return make_paren(make_binary(Kind::And, make_paren(std::move(call.args[0])),
                                make_paren(std::move(call.args[1]))));
}

Result<OptExpr> ignore_nulls(std::string_view name, ast::Function& call) {
  ast::VarArgFunc f{.expressions = std::move(call.args)};
  if (name == "GREATEST_IGNORE_NULLS") return Expression::make<Kind::Greatest>(std::move(f));
  return Expression::make<Kind::Least>(std::move(f));
}

// TO_BOOLEAN and TRY_TO_BOOLEAN also take the words ON and OFF; TO_BOOLEAN fails on NaN and
// infinity, which a cast would take as true.
Result<OptExpr> to_boolean(std::string_view name, ast::Function& call) {
  Expression& x = call.args[0];
  const bool strict = name == "TO_BOOLEAN";
  Expression upper = Expression::make<Kind::Upper>(
      ast::UnaryFunc{.this_ = duckdb_cast(x.clone(), DataType(DataType::Text{}))});
  ast::Case c;
  c.whens.emplace_back(make_binary(Kind::Eq, upper.clone(), make_string("ON")), make_boolean(true));
  c.whens.emplace_back(make_binary(Kind::Eq, std::move(upper), make_string("OFF")),
                       make_boolean(false));
  if (strict) {
    auto as_real = [&] {
      return duckdb_try_cast(x.clone(), DataType(DataType::Custom{.name = "REAL"}));
    };
    Expression special =
        make_binary(Kind::Or, make_call("ISNAN", as_real()), make_call("ISINF", as_real()));
    c.whens.emplace_back(
        std::move(special),
        make_call("ERROR",
                  make_string("TO_BOOLEAN: Non-numeric values NaN and INF are not supported")));
  }
  c.else_ = strict ? duckdb_cast(std::move(x), DataType(DataType::Boolean{}))
                   : duckdb_try_cast(std::move(x), DataType(DataType::Boolean{}));
  return Expression::make<Kind::Case>(std::move(c));
}

// A scale written as a fractional number or a cast to another type than INT (a cast to INT is
// this rule's own output, which the walk shows it again).
bool needs_int_cast(const Expression& scale) {
  if (const auto* cast = scale.try_get<Kind::Cast>()) return !cast->to.is<DataType::Int>();
  return is_fractional_number(scale);
}

bool is_half_to_even(const OptExpr& mode) {
  const std::string* text = mode ? string_literal_text(*mode) : nullptr;
  return text && *text == "HALF_TO_EVEN";
}

// ROUND(x, scale [, mode]) and ROUND(EXPR => x, SCALE => s, ROUNDING_MODE => m): HALF_TO_EVEN is
// DuckDB's ROUND_EVEN; a scale that is a cast or a fractional number is cast to INT.
Result<OptExpr> round(std::string_view, ast::Function& call) {
  auto& a = call.args;
  OptExpr expr, scale, mode;
  bool named = false;
  for (Expression& arg : a) {
    auto* n = arg.try_get<Kind::NamedArgument>();
    if (!n) continue;
    named = true;
    const std::string key = upper_name(n->name.name);
    if (key == "EXPR") expr = n->value.clone();
    if (key == "SCALE") scale = n->value.clone();
    if (key == "ROUNDING_MODE") mode = n->value.clone();
  }
  if (!named) {
    if (a.size() < 2 || a.size() > 3) return OptExpr{};
    expr = std::move(a[0]);
    scale = std::move(a[1]);
    if (a.size() == 3)
      mode = std::move(a[2]);
    else if (needs_int_cast(*scale))
      scale = duckdb_cast(std::move(*scale), DataType(DataType::Int{}));
  }
  if (!expr) return OptExpr{};
  if (!scale) scale = zero();
  return make_call(is_half_to_even(mode) ? "ROUND_EVEN" : "ROUND", std::move(*expr),
                   std::move(*scale));
}

constexpr CallRow kRules[] = {
    {"DIV0", 2, 2, {}, {}, div0},
    {"DIV0NULL", 2, 2, {}, {}, div0null},
    {"SAFE_DIVIDE", 2, 2, {}, {}, safe_divide},
    {"ZEROIFNULL", 1, 1, {}, {}, zeroifnull},
    {"NULLIFZERO", 1, 1, {}, {}, nullifzero},
    {"TO_DOUBLE", 1, 1, {}, {}, to_double},
    {"BOOLAND", 2, 2, {}, {}, booland},
    {"GREATEST_IGNORE_NULLS", 0, N, {}, {}, ignore_nulls},
    {"LEAST_IGNORE_NULLS", 0, N, {}, {}, ignore_nulls},
    {"TO_BOOLEAN", 1, 1, {}, {}, to_boolean},
    {"TRY_TO_BOOLEAN", 1, 1, {}, {}, to_boolean},
    {"ROUND", 0, N, {}, {}, round},
};

}  // namespace duckdb_numeric

std::span<const CallRow> duckdb_numeric_rules() { return duckdb_numeric::kRules; }

}  // namespace tessoran::rewrites
