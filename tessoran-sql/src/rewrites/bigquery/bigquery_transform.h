// BigQuery output: the node transform and its function, aggregate and type rewrites.
#pragma once

#include "ast/all.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

Result<ast::Expression> bigquery_transform_expr(ast::Expression node);

ast::Expression bigquery_rewrite_function(ast::Function call);
ast::Expression bigquery_rewrite_aggregate(ast::AggregateFunction agg);
ast::DataType bigquery_rewrite_data_type(ast::DataType type);

}  // namespace tessoran::rewrites
