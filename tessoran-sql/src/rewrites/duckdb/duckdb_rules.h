// The DuckDB call rules, one `CallTable` built from the rows of each family; a call with another
// argument count, or a name without a row, stays as written.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>

#include "ast/all.h"
#include "rewrites/common/call_table.h"
#include "rewrites/common/changed_kinds.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

// The rule rows of each family, in the files that build them.
std::span<const CallRow> duckdb_general_rules();
std::span<const CallRow> duckdb_calendar_rules();
std::span<const CallRow> duckdb_value_rules();
std::span<const CallRow> duckdb_datetime_rules();
std::span<const CallRow> duckdb_numeric_rules();
std::span<const CallRow> duckdb_object_rules();
std::span<const CallRow> duckdb_generator_rules();
std::span<const CallRow> duckdb_foreign_call_rules();

// Typed calls of other dialects in DuckDB's terms, or the unsupported error; null for a node
// without such a form (it goes on to the other rules).
Result<ast::OptExpr> duckdb_foreign_typed_call(ast::Expression& node);
// The kinds `duckdb_foreign_typed_call` rewrites: the cases of its switch.
inline constexpr ast::Kind kDuckDbForeignTypedCallKindList[] = {
    ast::Kind::ArrayConcatAgg, ast::Kind::ArrayAgg,     ast::Kind::Overlay,
    ast::Kind::Normalize,      ast::Kind::ArrayPrepend, ast::Kind::ArrayCompact,
    ast::Kind::ElementAt,      ast::Kind::ExplodeOuter, ast::Kind::MapContainsKey,
    ast::Kind::JsonQuery,      ast::Kind::JSONArrayAgg, ast::Kind::ToNumber,
    ast::Kind::CharFunc,       ast::Kind::DateDiff,     ast::Kind::SHA2};
inline constexpr KindSet kDuckDbForeignTypedCallKinds = kind_set(kDuckDbForeignTypedCallKindList);
// COLLECT_LIST(x) and COLLECT_SET(x) (`distinct`): the group's values without NULLs as a LIST.
Result<ast::Expression> duckdb_collect(bool distinct, ast::AggregateFunction agg);

// Builders shared by the rule files.
const ast::Literal* number_literal(const ast::Expression& e);
// A number literal written with a decimal point (2.0, 1.5).
bool is_fractional_number(const ast::Expression& e);
// `e` in parentheses when it is an Add, Sub, Mul or Div node.
ast::Expression paren_if_arithmetic(ast::Expression e);
// CAST(e AS type) and TRY_CAST(e AS type).
ast::Expression duckdb_cast(ast::Expression e, ast::DataType type);
ast::Expression duckdb_try_cast(ast::Expression e, ast::DataType type);
ast::Expression duckdb_is_null(ast::Expression e);
// REGR_VALX(y, x) is x where y is not NULL, REGR_VALY(y, x) y where x is not NULL: a CASE.
ast::Expression duckdb_regr_val(bool valx, ast::Expression y, ast::Expression x);
// object -> path for a variant or JSON path: a text path rooted at `$`, bracketed keys with dots.
ast::Expression duckdb_json_path_arrow(ast::Expression object, ast::Expression path);
// The value of the last ROWCOUNT => n among the arguments of a GENERATOR call, or null.
ast::OptExpr duckdb_generator_rowcount(const ast::Function& generator);
// (ABS(HASH(x)) % 1000000) / 1000000.0: a value in [0, 1) fixed by the seed x.
ast::Expression duckdb_hash_scale(ast::Expression seed);

// A query template in DuckDB's SQL, parsed once (keep it in a function-local static); each use
// copies it with its placeholder columns (names without a table) replaced by the given trees, so
// the values are never written out and read back.
class DuckTemplate {
 public:
  using Value = std::pair<std::string_view, const ast::Expression*>;
  explicit DuckTemplate(std::string_view sql);
  // The filled query as a scalar subquery.
  Result<ast::Expression> fill(std::initializer_list<Value> values) const;

 private:
  Result<ast::Expression> query_;
};

}  // namespace tessoran::rewrites
