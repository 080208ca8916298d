// BITMAP_CONSTRUCT_AGG for DuckDB: the bitmap of the distinct non-NULL values 0..32767 built with
// list functions, as a scalar subquery over a query template; and the template machinery.
#include <utility>

#include "parser/expressions.h"
#include "parser/try.h"
#include "rewrites/duckdb/duckdb_rules.h"
#include "rewrites/duckdb/duckdb_transform.h"
#include "tessoran/transform.h"

namespace tessoran::rewrites {
namespace {

using ast::Expression;
using ast::Kind;

// The aggregated value is the column __bitmap_value. LIST_DISTINCT also drops the NULLs.
constexpr std::string_view kBitmapTemplate =
    "SELECT CASE WHEN l IS NULL OR LENGTH(l) = 0 THEN NULL "
    "WHEN LENGTH(l) <> LENGTH(LIST_FILTER(l, __v -> __v BETWEEN 0 AND 32767)) THEN NULL "
    "WHEN LENGTH(l) < 5 THEN UNHEX(PRINTF('%04X', LENGTH(l)) || h || "
    "REPEAT('00', GREATEST(0, 4 - LENGTH(l)) * 2)) "
    "ELSE UNHEX('08000000000000000000' || h) END "
    "FROM (SELECT l, COALESCE(LIST_REDUCE(LIST_TRANSFORM(l, __x -> PRINTF('%02X%02X', "
    "CAST(__x AS INT) & 255, (CAST(__x AS INT) >> 8) & 255)), (__a, __b) -> __a || __b, ''), '') "
    "AS h FROM (SELECT LIST_SORT(LIST_DISTINCT(LIST(__bitmap_value))) AS l))";

// Only the first statement is handed back. Text that yields no statement at all is an error, so
// front() is not reached on an empty list.
Result<Expression> parse_query(std::string_view sql) {
  TESSORAN_TRY(std::vector<Expression> statements, parse_sql_in_dialect(sql, DialectType::DuckDb));
  if (statements.empty())
    return std::unexpected(SqlError::generate("Failed to parse template SQL"));
  return std::move(statements.front());
}

}  // namespace

// A parse failure is stored in query_ instead of being raised here, and each later fill returns
// it.
DuckTemplate::DuckTemplate(std::string_view sql) : query_(parse_query(sql)) {}

// Replaces placeholder columns in a clone of query_, which leaves the template itself unchanged
// for the next fill, and wraps the result as a scalar subquery.
Result<Expression> DuckTemplate::fill(std::initializer_list<Value> values) const {
  if (!query_) return std::unexpected(query_.error());
  const TransformFn substitute = [&](Expression node) -> Result<Expression> {
    const auto* column = node.try_get<Kind::Column>();
    // Qualified columns, and names not listed in values such as l and h in the bitmap template,
    // stay as they are.
    if (!column || column->table) return node;
    // The value is cloned at each match because a placeholder may occur more than once and the
    // caller keeps the original.
    for (const auto& [name, value] : values)
      if (column->name.name == name) return value->clone();
    return node;
  };
  TESSORAN_TRY(Expression query, transform_recursive(query_->clone(), substitute));
  return Expression::make<Kind::Subquery>(ast::Subquery{.this_ = std::move(query)});
}

Result<Expression> duckdb_bitmap_construct_agg(const Expression& value) {
  // Function-local static: the template is parsed on the first call and shared by later ones.
  static const DuckTemplate kBitmap(kBitmapTemplate);
  return kBitmap.fill({{"__bitmap_value", &value}});
}

}  // namespace tessoran::rewrites
