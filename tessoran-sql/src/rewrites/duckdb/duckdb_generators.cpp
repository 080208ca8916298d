// DuckDB rules of sequences, row generators and random values: SEQ1..SEQ8 from ROW_NUMBER,
// GENERATOR as RANGE, UNIFORM from a random or hashed value, RANDSTR and ZIPF as subqueries.
#include <utility>

#include "parser/try.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/duckdb/duckdb_rules.h"

namespace tessoran::rewrites {

using ast::DataType;
using ast::Expression;
using ast::Kind;
using ast::OptExpr;

namespace duckdb_generators {
constexpr std::size_t N = kAnyCount;

// The modulus and half of each sequence width; SEQ8's modulus is 2^64, past any 64-bit integer.
struct SeqWidth {
  std::string_view name;
  std::string_view modulus;
  std::string_view half;
};
constexpr SeqWidth kSeqWidths[] = {
    {"SEQ1", "256", "128"},
    {"SEQ2", "65536", "32768"},
    {"SEQ4", "4294967296", "2147483648"},
    {"SEQ8", "18446744073709551616", "9223372036854775808"},
};

// (ROW_NUMBER() OVER (ORDER BY 1 NULLS FIRST) - 1) % modulus; SEQn(1) wraps to negative values.
Result<OptExpr> seq(std::string_view name, ast::Function& call) {
  const SeqWidth* width = &kSeqWidths[0];
  for (const SeqWidth& w : kSeqWidths)
    if (w.name == name) width = &w;
  const ast::Literal* first = call.args.empty() ? nullptr : number_literal(call.args[0]);
  const bool is_signed = first && first->text == "1";
  ast::Over over;
  over.order_by.push_back(ast::Ordered{.this_ = make_number("1"), .nulls_first = true});
  Expression row_number = Expression::make<Kind::WindowFunction>(ast::WindowFunction{
      .this_ = make_call("ROW_NUMBER", std::vector<Expression>{}), .over = std::move(over)});
  Expression modulus = make_number(std::string(width->modulus));
  Expression m = make_binary(
      Kind::Mod, make_paren(make_binary(Kind::Sub, std::move(row_number), make_number("1"))),
      modulus.clone());
  if (!is_signed) return m;
  Expression wrapped = make_binary(Kind::Sub, m.clone(), std::move(modulus));
  Expression high = make_binary(Kind::Gte, m.clone(), make_number(std::string(width->half)));
  return make_paren(make_case(std::move(high), std::move(wrapped), std::move(m)));
}

// GENERATOR(ROWCOUNT => n) is RANGE(n); rows for as long as a TIMELIMIT allows have no
// counterpart.
Result<OptExpr> generator(std::string_view, ast::Function& call) {
  OptExpr count = duckdb_generator_rowcount(call);
  if (!count) return std::unexpected(SqlError::unsupported("GENERATOR without ROWCOUNT", "duckdb"));
  return make_call("RANGE", std::move(*count));
}

// TABLE(x) is x; TABLE(GENERATOR(ROWCOUNT => n)) is RANGE(n).
Result<OptExpr> table(std::string_view, ast::Function& call) {
  Expression& x = call.args[0];
  if (const auto* inner = x.try_get<Kind::Function>();
      inner && upper_name(inner->name) == "GENERATOR")
    if (OptExpr count = duckdb_generator_rowcount(*inner))
      return make_call("RANGE", std::move(*count));
  return std::move(x);
}

bool is_random_call(const Expression& g) {
  if (g.is(Kind::Random)) return true;
  if (const auto* rand = g.try_get<Kind::Rand>()) return !rand->seed;
  const auto* f = g.try_get<Kind::Function>();
  return f && upper_name(f->name) == "RANDOM";
}

// The random generator argument: RANDOM() for a call without a seed, else the seed itself.
Expression generator_seed(Expression g) {
  if (auto* rand = g.try_get<Kind::Rand>(); rand && rand->seed) return std::move(*rand->seed);
  if (auto* f = g.try_get<Kind::Function>(); f && upper_name(f->name) == "RANDOM") {
    if (f->args.empty()) return make_call("RANDOM", std::vector<Expression>{});
    return std::move(f->args[0]);
  }
  if (is_random_call(g)) return make_call("RANDOM", std::vector<Expression>{});
  return g;
}

// A value in [0, 1): RANDOM() for a random generator, a hash of the seed for a fixed one.
Expression uniform_value(Expression g) {
  Expression seed = generator_seed(std::move(g));
  if (const auto* f = seed.try_get<Kind::Function>();
      f && f->args.empty() && upper_name(f->name) == "RANDOM")
    return seed;
  return duckdb_hash_scale(std::move(seed));
}

// UNIFORM(lo, hi, g): a whole number from lo to hi.
Result<OptExpr> uniform(std::string_view, ast::Function& call) {
  auto& a = call.args;
  Expression span = make_binary(Kind::Add, make_binary(Kind::Sub, std::move(a[1]), a[0].clone()),
                                make_number("1"));
  Expression r = uniform_value(std::move(a[2]));
  Expression scaled = make_binary(Kind::Mul, std::move(r), make_paren(std::move(span)));
  return duckdb_cast(make_call("FLOOR", make_binary(Kind::Add, std::move(a[0]), std::move(scaled))),
                     DataType(DataType::BigInt{}));
}

// The placeholders and the template's own names start with "__", so that a column of the
// arguments is never taken for one of the template's.
constexpr std::string_view kRandstrSql =
    "SELECT LISTAGG(SUBSTRING('0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz', "
    "1 + CAST(FLOOR(__random_value * 62) AS INT), 1), '') FROM (SELECT (ABS(HASH(__i + "
    "__seed)) % 1000) / 1000.0 AS __random_value FROM RANGE(__length) AS __t(__i))";

// RANDSTR(length, g): `length` characters drawn from digits and letters.
Result<OptExpr> randstr(std::string_view, ast::Function& call) {
  static const DuckTemplate kRandstr(kRandstrSql);
  const Expression seed = generator_seed(std::move(call.args[1]));
  TESSORAN_TRY(Expression out, kRandstr.fill({{"__seed", &seed}, {"__length", &call.args[0]}}));
  return out;
}

constexpr std::string_view kZipfSql =
    "WITH __rand AS (SELECT __uniform AS __r), __weights AS (SELECT __i, 1.0 / POWER(__i, "
    "__s) AS __w FROM RANGE(1, __n + 1) AS __t(__i)), __cdf AS (SELECT __i, SUM(__w) OVER "
    "(ORDER BY __i NULLS FIRST) / SUM(__w) OVER () AS __p FROM __weights) SELECT MIN(__i) FROM "
    "__cdf WHERE __p >= (SELECT __r FROM __rand)";

// ZIPF(s, n, g): a rank from 1 to n drawn with weights 1 / rank^s.
Result<OptExpr> zipf(std::string_view, ast::Function& call) {
  static const DuckTemplate kZipf(kZipfSql);
  auto& a = call.args;
  const Expression uniform = uniform_value(std::move(a[2]));
  TESSORAN_TRY(Expression out,
               kZipf.fill({{"__uniform", &uniform}, {"__s", &a[0]}, {"__n", &a[1]}}));
  return out;
}

constexpr CallRow kRules[] = {
    {"SEQ1", 0, N, {}, {}, seq},
    {"SEQ2", 0, N, {}, {}, seq},
    {"SEQ4", 0, N, {}, {}, seq},
    {"SEQ8", 0, N, {}, {}, seq},
    {"GENERATOR", 0, N, {}, {}, generator},
    {"TABLE", 1, 1, {}, {}, table},
    {"UNIFORM", 3, 3, {}, {}, uniform},
    {"RANDSTR", 2, 2, {}, {}, randstr},
    {"ZIPF", 3, 3, {}, {}, zipf},
};

}  // namespace duckdb_generators

OptExpr duckdb_generator_rowcount(const ast::Function& generator) {
  OptExpr count;
  for (const Expression& arg : generator.args)
    if (const auto* named = arg.try_get<Kind::NamedArgument>();
        named && upper_name(named->name.name) == "ROWCOUNT")
      count = named->value.clone();
  return count;
}

std::span<const CallRow> duckdb_generator_rules() { return duckdb_generators::kRules; }

}  // namespace tessoran::rewrites
