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

// INTERVAL amount unit; a number amount quoted, as DuckDB's reader takes `INTERVAL 3 MONTH`, so
// the written text reads back to the same tree.
ast::Expression duckdb_interval(ast::Expression amount, ast::IntervalUnit unit);

// Calendar calls: ADD_MONTHS keeping month ends, NEXT_DAY and PREVIOUS_DAY, LAST_DAY with a
// unit, TIME_SLICE and TIME_FROM_PARTS; null for any other call (`name` upper-cased).
ast::OptExpr duckdb_calendar_call(std::string_view name, ast::Function& call);
// LAST_DAY(d, unit) of a typed node with a unit; null without one or for a unit DuckDB lacks.
ast::OptExpr duckdb_last_day_node(ast::LastDayFunc& last);
// Number, bit, conditional and object calls: CEIL and FLOOR to digits, BITSHIFTLEFT and
// BITSHIFTRIGHT, NORMAL, DECODE, GET and STRUCT_PACK; null for any other call.
ast::OptExpr duckdb_value_call(std::string_view name, ast::Function& call);
// BITMAP_CONSTRUCT_AGG(value) as a scalar subquery that builds the bitmap from a list.
Result<ast::Expression> duckdb_bitmap_construct_agg(const ast::Expression& value);

}  // namespace tessoran::rewrites
