// The DuckDB function rewrite through the call table built once from the rule files, and the
// aggregate rewrite.
#include <utility>

#include "parser/try.h"
#include "rewrites/common/current_values.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/duckdb/duckdb_rules.h"
#include "rewrites/duckdb/duckdb_transform.h"

namespace tessoran::rewrites {
namespace {

using ast::DataType;
using ast::Expression;
using ast::Kind;

}  // namespace

// Gives null for every node but a number literal, so the string '5' does not count as a number
// here. The pointer points into e and is good only while e is neither moved nor changed.
const ast::Literal* number_literal(const Expression& e) {
  const auto* literal = e.try_get<Kind::Literal>();
  return literal && literal->kind == ast::LiteralKind::Number ? literal : nullptr;
}

// Goes by the written text and not by the value: 2.0 is fractional, while 2 and 1e-3 are not, as
// neither has a point.
bool is_fractional_number(const Expression& e) {
  const ast::Literal* literal = number_literal(e);
  return literal && literal->text.find('.') != std::string::npos;
}

// Only the root of e is looked at, and only + - * / get parentheses. Used where e becomes an
// operand of new arithmetic: a start of a - b put into p - 1 must read (a - b) - 1.
Expression paren_if_arithmetic(Expression e) {
  const bool arithmetic = e.is(Kind::Add) || e.is(Kind::Sub) || e.is(Kind::Mul) || e.is(Kind::Div);
  return arithmetic ? make_paren(std::move(e)) : std::move(e);
}

Expression duckdb_cast(Expression e, DataType type) {
  return make_cast(std::move(e), std::move(type));
}

// TRY_CAST gives NULL for a value that does not convert, where duckdb_cast makes the query fail.
Expression duckdb_try_cast(Expression e, DataType type) {
  return Expression::make<Kind::TryCast>(ast::Cast{.this_ = std::move(e), .to = std::move(type)});
}

Expression duckdb_is_null(Expression e) {
  return Expression::make<Kind::IsNull>(ast::IsNull{.this_ = std::move(e)});
}

// REGR_VALX(y, x) is x where y is not NULL, and REGR_VALY(y, x) is y where x is not NULL. The two
// conditionals always pick opposite operands, so each one is moved exactly once. The NULL branch
// is cast so that it carries the type DOUBLE.
Expression duckdb_regr_val(bool valx, Expression y, Expression x) {
  Expression tested = std::move(valx ? y : x);
  Expression result = std::move(valx ? x : y);
  return make_case(duckdb_is_null(std::move(tested)),
                   duckdb_cast(Expression::make<Kind::Null>({}), DataType(DataType::Double{})),
                   std::move(result));
}

Expression duckdb_json_path_arrow(Expression object, Expression path) {
  // Only a constant path is rewritten; a computed one goes through as it stands. The text belongs
  // to path, which is safe to assign because the new string is built in full before the old node
  // is replaced.
  if (const std::string* text = string_literal_text(path))
    path = make_string(json_path_with_root(json_path_bracket_keys_to_dots(*text)));
  return Expression::make<Kind::JsonExtract>(ast::JsonExtractFunc{
      .this_ = std::move(object), .path = std::move(path), .arrow_syntax = true});
}

// Builds (ABS(HASH(seed)) % 1000000) / 1000000.0, a fraction from 0 up to 0.999999. A hash of
// 1234567 leaves 234567 and gives 0.234567; equal seeds give equal results.
Expression duckdb_hash_scale(Expression seed) {
  Expression hashed =
      Expression::make<Kind::Abs>(ast::UnaryFunc{.this_ = make_call("HASH", std::move(seed))});
  return make_binary(Kind::Div,
                     make_paren(make_binary(Kind::Mod, std::move(hashed), make_number("1000000"))),
                     make_number("1000000.0"));
}

// Tries the rule table, then the shared clock and constant calls, and otherwise returns the call
// as it came. Names are matched in upper case, but an unmatched call keeps its own spelling.
Result<Expression> duckdb_rewrite_function(ast::Function call) {
  const std::string name = upper_name(call.name);
  // Built on first use (thread-safe) and never destroyed, as a running task may read it while
  // the process exits.
  static const CallTable& table =
      *new CallTable({duckdb_general_rules(), duckdb_calendar_rules(), duckdb_value_rules(),
                      duckdb_datetime_rules(), duckdb_numeric_rules(), duckdb_object_rules(),
                      duckdb_generator_rules(), duckdb_foreign_call_rules()});
  // Rules get the call by reference and many move its arguments out. A rule may therefore return
  // empty only while the call is still whole, because the steps below go on using it.
  TESSORAN_TRY(ast::OptExpr out, table.apply(name, call));
  if (out) return std::move(*out);
  // Clock and constant calls without a rule here (UTC_TIMESTAMP, PI ...) in DuckDB's form.
  if (ast::OptExpr out = current_value_call(DialectType::DuckDb, call)) return std::move(*out);
  return Expression::make<Kind::Function>(std::move(call));
}

// The branches test name and argument count together, so a known name with an unexpected count
// falls through to the end and stays unchanged.
Result<Expression> duckdb_rewrite_aggregate(ast::AggregateFunction agg) {
  const std::string name = upper_name(agg.name);
  auto& a = agg.args;
  const std::size_t n = a.size();
  if (name == "SKEW") return make_call("SKEWNESS", std::move(a));
  if (name == "BITMAP_CONSTRUCT_AGG" && n == 1) return duckdb_bitmap_construct_agg(a[0]);
  if ((name == "MAX_BY" || name == "MIN_BY") && n == 2) {
    // Renamed in place, so the aggregate keeps its other clauses, such as FILTER and ORDER BY.
    agg.name = name == "MAX_BY" ? "ARG_MAX" : "ARG_MIN";
    return Expression::make<Kind::AggregateFunction>(std::move(agg));
  }
  if (name == "ARRAY_AGG" && n >= 1) return make_call("list", std::move(a));
  // The whole aggregate is handed over, as duckdb_collect also reads its FILTER and ORDER BY. It
  // adds a filter that drops NULLs, and COLLECT_SET makes the list distinct.
  if ((name == "COLLECT_LIST" || name == "COLLECT_SET") && n == 1)
    return duckdb_collect(name == "COLLECT_SET", std::move(agg));
  if ((name == "STRING_AGG" || name == "GROUP_CONCAT") && n >= 1)
    return make_call("LISTAGG", std::move(a));
  // The cast lets numbers serve as conditions: 0 becomes false and any other number true.
  if ((name == "LOGICAL_OR" || name == "BOOLOR_AGG") && n >= 1)
    return make_call("BOOL_OR", duckdb_cast(std::move(a[0]), DataType(DataType::Boolean{})));
  if ((name == "LOGICAL_AND" || name == "BOOLAND_AGG") && n >= 1)
    return make_call("BOOL_AND", duckdb_cast(std::move(a[0]), DataType(DataType::Boolean{})));
  // True when exactly one row is true. COUNT_IF skips false and NULL, so the values 1, 0, NULL
  // count 1 and give true, while 1, 1 count 2 and give false.
  if (name == "BOOLXOR_AGG" && n >= 1)
    return make_binary(
        Kind::Eq,
        make_call("COUNT_IF", duckdb_cast(std::move(a[0]), DataType(DataType::Boolean{}))),
        make_number("1"));
  if ((name == "REGR_VALX" || name == "REGR_VALY") && n == 2)
    return duckdb_regr_val(name == "REGR_VALX", std::move(a[0]), std::move(a[1]));
  return Expression::make<Kind::AggregateFunction>(std::move(agg));
}

}  // namespace tessoran::rewrites
