// BITMAP_CONSTRUCT_AGG for DuckDB: the bitmap of the distinct non-NULL values 0..32767 built with
// list functions, as a scalar subquery over a query template.
#include <utility>

#include "parser/expressions.h"
#include "parser/try.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/duckdb/duckdb_transform.h"
#include "tessoran/transform.h"

namespace tessoran::rewrites {
namespace {

using ast::Expression;
using ast::Kind;

// The aggregated value is the column named kPlaceholder; the argument's tree replaces it, so the
// argument is never written out and read back. LIST_DISTINCT also drops the NULLs.
constexpr std::string_view kPlaceholder = "__bitmap_value";
constexpr std::string_view kTemplate =
    "SELECT CASE WHEN l IS NULL OR LENGTH(l) = 0 THEN NULL "
    "WHEN LENGTH(l) <> LENGTH(LIST_FILTER(l, __v -> __v BETWEEN 0 AND 32767)) THEN NULL "
    "WHEN LENGTH(l) < 5 THEN UNHEX(PRINTF('%04X', LENGTH(l)) || h || "
    "REPEAT('00', GREATEST(0, 4 - LENGTH(l)) * 2)) "
    "ELSE UNHEX('08000000000000000000' || h) END "
    "FROM (SELECT l, COALESCE(LIST_REDUCE(LIST_TRANSFORM(l, __x -> PRINTF('%02X%02X', "
    "CAST(__x AS INT) & 255, (CAST(__x AS INT) >> 8) & 255)), (__a, __b) -> __a || __b, ''), '') "
    "AS h FROM (SELECT LIST_SORT(LIST_DISTINCT(LIST(__bitmap_value))) AS l))";

bool is_placeholder(const Expression& node) {
  const auto* column = node.try_get<Kind::Column>();
  return column && !column->table && column->name.name == kPlaceholder;
}

}  // namespace

Result<Expression> duckdb_bitmap_construct_agg(const Expression& value) {
  TESSORAN_TRY(std::vector<Expression> statements,
               parse_sql_in_dialect(kTemplate, DialectType::DuckDb));
  if (statements.empty())
    return std::unexpected(SqlError::generate("Failed to parse template SQL"));
  const TransformFn substitute = [&](Expression node) -> Result<Expression> {
    if (is_placeholder(node)) return value.clone();
    return node;
  };
  TESSORAN_TRY(Expression query, transform_recursive(std::move(statements.front()), substitute));
  return Expression::make<Kind::Subquery>(ast::Subquery{.this_ = std::move(query)});
}

}  // namespace tessoran::rewrites
