// DuckDB output: the node transform and its function, aggregate, type and interval rewrites.
#pragma once

#include "ast/all.h"
#include "rewrites/common/shared_rewrites.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

Result<ast::Expression> duckdb_transform_expr(ast::Expression node);

// DuckDB has IFNULL; NVL and two-argument ISNULL become COALESCE.
inline constexpr NullReplacementNames kDuckDbNullReplacements{.ifnull = true};

Result<ast::Expression> duckdb_rewrite_function(ast::Function call);
Result<ast::Expression> duckdb_rewrite_aggregate(ast::AggregateFunction agg);
ast::Expression duckdb_rewrite_data_type(ast::DataType type);
ast::Expression duckdb_rewrite_interval(ast::Interval interval);
// DATE_PART(unit, value) with exactly two arguments, as an extraction or DuckDB's call.
ast::Expression duckdb_rewrite_date_part(std::vector<ast::Expression> args);

}  // namespace tessoran::rewrites
