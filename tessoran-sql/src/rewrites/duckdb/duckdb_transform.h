// DuckDB output: the node transform and its function, aggregate, type and interval rewrites.
#pragma once

#include "ast/all.h"
#include "rewrites/common/changed_kinds.h"
#include "rewrites/common/shared_rewrites.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

Result<ast::Expression> duckdb_transform_expr(ast::Expression node);
// The kinds some rule of `duckdb_transform_expr` rewrites; a node of any other kind comes back as
// it came.
extern const KindSet kDuckDbRewrittenKinds;

// NVL, IFNULL and two-argument ISNULL are all written COALESCE.
inline constexpr NullReplacementNames kDuckDbNullReplacements{};

Result<ast::Expression> duckdb_rewrite_function(ast::Function call);
Result<ast::Expression> duckdb_rewrite_aggregate(ast::AggregateFunction agg);
ast::Expression duckdb_rewrite_data_type(ast::DataType type);
ast::Expression duckdb_rewrite_interval(ast::Interval interval);
// DATE_PART(unit, value) with exactly two arguments, as an extraction or DuckDB's call.
ast::Expression duckdb_rewrite_date_part(std::vector<ast::Expression> args);

// INTERVAL amount unit; a number amount quoted, as DuckDB's reader takes `INTERVAL 3 MONTH`, so
// the written text reads back to the same tree.
ast::Expression duckdb_interval(ast::Expression amount, ast::IntervalUnit unit);

// LAST_DAY(d, unit) of a typed node with a unit; null without one or for a unit DuckDB lacks.
ast::OptExpr duckdb_last_day_node(ast::LastDayFunc& last);
// BITMAP_CONSTRUCT_AGG(value) as a scalar subquery that builds the bitmap from a list.
Result<ast::Expression> duckdb_bitmap_construct_agg(const ast::Expression& value);

}  // namespace tessoran::rewrites
