/*
 * Turns calls that one source dialect has into expression nodes the target can write. The entry
 * point gives up at once unless the target is in `kTargets`, then takes one of two paths: a window
 * node goes to `ratio_to_report`, another node is matched by name in `kCalls`. A row's builder
 * runs only after name, argument count and reader all agree, because it moves the arguments out of
 * the node. An empty result therefore leaves the node intact, while a filled one must replace it.
 */
#include "rewrites/common/source_calls.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ast/all.h"
#include "rewrites/common/number_types.h"
#include "rewrites/common/shared_rewrites.h"

namespace tessoran::rewrites {

using ast::Expression;
using ast::Kind;

namespace source_calls {
using D = DialectType;

// The targets whose rules leave these calls as written.
constexpr D kTargets[] = {D::Postgres, D::MySql, D::Sqlite};

// a / b as a real quotient on `write`.
Expression real_quotient(Expression a, Expression b, D write) {
  const dialects::DialectSemantics& to = dialects::dialect_semantics(write);
  // Where `/` truncates, 7 / 2 would give 3, so the dividend is made exact first and the result is
  // 3.5.
  if (to.division == dialects::Division::Integer) a = exact_dividend(std::move(a), to);
  return make_binary(Kind::Div, std::move(a), std::move(b));
}

// Over NULL this test is NULL, not true, so DIV0 with a NULL divisor falls through to its
// quotient, which is NULL as well.
Expression is_zero(Expression e) { return make_binary(Kind::Eq, std::move(e), make_number("0")); }

// K must be a kind whose node is built from an `ast::UnaryFunc`.
template <Kind K>
Expression unary(Expression e) {
  return Expression::make<K>(ast::UnaryFunc{.this_ = std::move(e)});
}

struct Call {
  std::string_view name;  // upper-cased
  std::size_t arity;      // 0: two or more
  std::initializer_list<D> sources;
  Expression (*build)(std::vector<Expression>& a, D write);
};

// clang-format off
const Call kCalls[] = {
    {"ZEROIFNULL", 1, {D::Snowflake}, [](std::vector<Expression>& a, D) {
       return Expression::make<Kind::Coalesce>(
           ast::VarArgFunc{.expressions = {std::move(a[0]), make_number("0")}});
     }},
    // 0 where the divisor is 0 (and the dividend is not NULL).
    {"DIV0", 2, {D::Snowflake}, [](std::vector<Expression>& a, D write) {
       // Both operands are cloned here because the quotient below takes the originals. A NULL
       // dividend over 0 fails the test and reaches the quotient, which stays NULL.
       Expression zero = make_binary(
           Kind::And, is_zero(a[1].clone()),
           Expression::make<Kind::Not>(ast::UnaryOp{
               .this_ = Expression::make<Kind::IsNull>(ast::IsNull{.this_ = a[0].clone()})}));
       return make_case(std::move(zero), make_number("0"),
                        real_quotient(std::move(a[0]), make_paren(std::move(a[1])), write));
     }},
    // NULL where the divisor is 0.
    {"SAFE_DIVIDE", 2, {D::BigQuery}, [](std::vector<Expression>& a, D write) {
       ast::Nullif divisor{.this_ = std::move(a[1]), .expression = make_number("0")};
       return real_quotient(std::move(a[0]), Expression::make<Kind::Nullif>(std::move(divisor)),
                            write);
     }},
    // A remainder with the divisor's sign: a % b, moved by b when their signs differ.
    {"PMOD", 2, {D::Spark, D::Databricks, D::Hive}, [](std::vector<Expression>& a, D) {
       // Each use needs a tree of its own, so the lambda clones the operands anew on every call.
       auto remainder = [&] {
         return make_paren(make_binary(Kind::Mod, make_paren(a[0].clone()), make_paren(a[1].clone())));
       };
       Expression shifted = make_binary(
           Kind::Mod, make_paren(make_binary(Kind::Add, remainder(), make_paren(a[1].clone()))),
           make_paren(a[1].clone()));
       // For PMOD(-7, 3) the remainder is -1 and -1 * 3 is below 0, so the result is (-1 + 3) % 3
       // = 2. A remainder of 0 gives a product of 0 and is returned unshifted, and a NULL operand
       // also ends in ELSE, giving NULL.
       Expression signs_differ = make_binary(
           Kind::Lt, make_binary(Kind::Mul, remainder(), make_paren(a[1].clone())), make_number("0"));
       return make_case(std::move(signs_differ), std::move(shifted), remainder());
     }},
    {"TO_VARCHAR", 1, {D::Snowflake}, [](std::vector<Expression>& a, D) {
       // The type has no length, so the cast sets no limit at which text would be cut.
       return make_cast(std::move(a[0]), ast::DataType::VarChar{});
     }},
    // The first day of the month, a DATE.
    {"TOSTARTOFMONTH", 1, {D::ClickHouse}, [](std::vector<Expression>& a, D) {
       // DATE_TRUNC gives a timestamp in PostgreSQL, hence the cast.
       return make_cast(make_call("DATE_TRUNC", make_string("month"), std::move(a[0])),
                        ast::DataType::Date{});
     }},
    {"MID", 3, {D::MySql}, [](std::vector<Expression>& a, D) {
       return Expression::make<Kind::Substring>(ast::SubstringFunc{
           .this_ = std::move(a[0]), .start = std::move(a[1]), .length = std::move(a[2])});
     }},
    {"TOYEAR", 1, {D::ClickHouse},
     [](std::vector<Expression>& a, D) { return unary<Kind::Year>(std::move(a[0])); }},
    {"UNIQEXACT", 1, {D::ClickHouse}, [](std::vector<Expression>& a, D) {
       return Expression::make<Kind::Count>(
           ast::CountFunc{.this_ = std::move(a[0]), .distinct = true});
     }},
    // multiIf(c1, v1, c2, v2, ..., otherwise).
    {"MULTIIF", 0, {D::ClickHouse}, [](std::vector<Expression>& a, D) {
       ast::Case c;
       // Stops before the last argument, which has no partner: with five, the pairs are 0-1 and
       // 2-3, and argument 4 is left for ELSE.
       for (std::size_t i = 0; i + 1 < a.size(); i += 2)
         c.whens.emplace_back(std::move(a[i]), std::move(a[i + 1]));
       c.else_ = std::move(a.back());
       return Expression::make<Kind::Case>(std::move(c));
     }},
    // SQLite's TOTAL: 0 over no values where SUM is NULL.
    {"TOTAL", 1, {D::Sqlite}, [](std::vector<Expression>& a, D) {
       return Expression::make<Kind::Coalesce>(ast::VarArgFunc{
           .expressions = {Expression::make<Kind::Sum>(ast::AggFunc{.this_ = std::move(a[0])}),
                           make_number("0")}});
     }},
};
// clang-format on

// RATIO_TO_REPORT(x) OVER (w): x / SUM(x) OVER (w).
ast::OptExpr ratio_to_report(ast::WindowFunction& window, D read, D write) {
  auto* f = window.this_.try_get<Kind::Function>();
  if (!f || f->args.size() != 1 || !upper_name_is(f->name, "RATIO_TO_REPORT") ||
      (read != D::Redshift && read != D::Snowflake && read != D::Oracle))
    return std::nullopt;
  // x is needed twice, as the dividend and inside SUM, so it is cloned before the original is
  // moved.
  Expression value = f->args[0].clone();
  // OVER moves to the SUM alone, leaving the division outside the window: values 2, 3 and 5 in one
  // partition give 0.2, 0.3 and 0.5.
  ast::WindowFunction total{
      .this_ = Expression::make<Kind::Sum>(ast::AggFunc{.this_ = std::move(f->args[0])}),
      .over = std::move(window.over),
      .keep = std::move(window.keep)};
  return real_quotient(std::move(value), Expression::make<Kind::WindowFunction>(std::move(total)),
                       write);
}

// The pointer returned borrows from `node` and is valid only until the node is replaced. `name` is
// set only when the result is not null.
std::vector<Expression>* call_arguments(Expression& node, std::string& name) {
  if (auto* f = node.try_get<Kind::Function>()) {
    name = upper_name(f->name);
    return &f->args;
  }
  if (auto* f = node.try_get<Kind::AggregateFunction>()) {
    // Builders see the arguments alone, so a DISTINCT or FILTER would be silently lost; such a
    // call stays as it is.
    if (f->distinct || f->filter) return nullptr;
    name = upper_name(f->name);
    return &f->args;
  }
  return nullptr;
}

}  // namespace source_calls

ast::OptExpr source_call_in_standard_form(Expression& node, source_calls::D read,
                                          source_calls::D write) {
  if (std::find(std::begin(source_calls::kTargets), std::end(source_calls::kTargets), write) ==
      std::end(source_calls::kTargets))
    return std::nullopt;
  // RATIO_TO_REPORT has to be caught at its window node, since OVER must end up on the SUM inside
  // the quotient.
  if (auto* window = node.try_get<Kind::WindowFunction>())
    return source_calls::ratio_to_report(*window, read, write);
  std::string name;
  std::vector<Expression>* args = source_calls::call_arguments(node, name);
  if (!args) return std::nullopt;
  for (const source_calls::Call& call : source_calls::kCalls) {
    if (call.name != name) continue;
    // Arity 0 takes an odd count from three up, pairs plus a final value: five arguments pass,
    // four do not.
    const bool arity =
        call.arity ? args->size() == call.arity : args->size() >= 3 && args->size() % 2 == 1;
    // A name has one row in the table, so a mismatch here ends the search; a second row with the
    // same name would never be reached.
    if (!arity || std::find(call.sources.begin(), call.sources.end(), read) == call.sources.end())
      return std::nullopt;
    return call.build(*args, write);
  }
  return std::nullopt;
}

}  // namespace tessoran::rewrites
