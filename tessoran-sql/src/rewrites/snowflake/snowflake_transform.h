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
// A CREATE EXTERNAL TABLE's WITH properties moved into its options as KEY=value texts.
void snowflake_external_table_options(ast::CreateTable& table);
// One external-table property as Snowflake writes it: LOCATION=..., FILE_FORMAT=(...), KEY=value.
std::string snowflake_external_table_property(std::string_view key, std::string_view value);
// true and false (any case) as TRUE and FALSE; any other value unchanged.
std::string snowflake_normalize_property_value(std::string_view value);
// A GET_PATH path in Snowflake's notation: `a:b` as `a.b`, a key that is no plain name (a blank,
// a leading digit, the empty key) as `["key"]`.
std::string snowflake_normalize_json_path(std::string_view path);

}  // namespace tessoran::rewrites
