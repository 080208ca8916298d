// Snowflake output: the node transform and its function, aggregate, type and interval rewrites.
#pragma once

#include "ast/all.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

Result<ast::Expression> snowflake_transform_expr(ast::Expression node);

Result<ast::Expression> snowflake_rewrite_function(ast::Function call);
ast::Expression snowflake_rewrite_aggregate(ast::AggregateFunction agg);
ast::Expression snowflake_rewrite_data_type(ast::DataType type);
ast::Expression snowflake_rewrite_interval(ast::Interval interval);
std::string_view snowflake_date_unit_name(ast::IntervalUnit unit);
// Structs and maps as OBJECT_CONSTRUCT, UNNEST as a FLATTEN table, a lateral FLATTEN's column
// names; null when the node is none of these.
ast::OptExpr snowflake_object_rule(ast::Expression& node);

}  // namespace tessoran::rewrites
