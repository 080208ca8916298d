// BigQuery output: the node transform and its function, aggregate and type rewrites.
#pragma once

#include "ast/all.h"
#include "rewrites/common/changed_kinds.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

Result<ast::Expression> bigquery_transform_expr(ast::Expression node);
// The kinds some rule of `bigquery_transform_expr` rewrites; a node of any other kind comes back as
// it came.
extern const KindSet kBigQueryRewrittenKinds;

Result<ast::Expression> bigquery_rewrite_function(ast::Function call);
ast::Expression bigquery_rewrite_aggregate(ast::AggregateFunction agg);
ast::DataType bigquery_rewrite_data_type(ast::DataType type);
// CREATE FUNCTION with BigQuery types, table columns as TABLE <...> and SQL text bodies parsed.
ast::Expression bigquery_create_function(ast::Expression node);
// SAFE.PARSE_DATE, SAFE.PARSE_DATETIME and SAFE.PARSE_TIMESTAMP with their format shortened.
ast::Expression bigquery_rewrite_method_call(ast::MethodCall call);
// GET_PATH(object, path) and the variant path object:path as JSON_EXTRACT, a text path rooted
// at `$`.
ast::Expression get_path_as_json_extract(ast::Expression object, ast::Expression path);
// Epoch units (seconds at scale 0, milliseconds at 3 ...) as a TIMESTAMP.
ast::Expression epoch_as_timestamp(ast::Expression value, long long scale);
// The first argument, a format text, with %Y-%m-%d written %F and %H:%M:%S written %T.
std::vector<ast::Expression> collapse_strftime_shorthands(std::vector<ast::Expression> args);

}  // namespace tessoran::rewrites
