// Snowflake output: the node transform and its function, aggregate, type and interval rewrites.
#pragma once

#include "ast/all.h"
#include "rewrites/common/changed_kinds.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

Result<ast::Expression> snowflake_transform_expr(ast::Expression node);
// The kinds some rule of `snowflake_transform_expr` rewrites; a node of any other kind comes back
// as it came.
extern const KindSet kSnowflakeRewrittenKinds;

Result<ast::Expression> snowflake_rewrite_function(ast::Function call);
ast::Expression snowflake_rewrite_aggregate(ast::AggregateFunction agg);
// STRING_AGG and GROUP_CONCAT as LISTAGG, keeping DISTINCT and the order (WITHIN GROUP).
ast::Expression snowflake_string_agg(ast::StringAggFunc agg);
ast::Expression snowflake_group_concat(ast::GroupConcatFunc agg);
ast::Expression snowflake_rewrite_data_type(ast::DataType type);
ast::DataType snowflake_data_type(ast::DataType type);
ast::Expression snowflake_rewrite_interval(ast::Interval interval);
std::string_view snowflake_date_unit_name(ast::IntervalUnit unit);
// Structs and maps as OBJECT_CONSTRUCT, UNNEST as a FLATTEN table, a lateral FLATTEN's column
// names; null when the node is none of these.
ast::OptExpr snowflake_object_rule(ast::Expression& node);
// The kinds `snowflake_object_rule` rewrites: the cases of its switch.
inline constexpr ast::Kind kSnowflakeObjectRuleKindList[] = {
    ast::Kind::Struct,        ast::Kind::Map,      ast::Kind::VarMap,  ast::Kind::MapFunc,
    ast::Kind::MapFromArrays, ast::Kind::Function, ast::Kind::StarMap, ast::Kind::Unnest,
    ast::Kind::Alias,         ast::Kind::Lateral};
inline constexpr KindSet kSnowflakeObjectRuleKinds = kind_set(kSnowflakeObjectRuleKindList);
// A CREATE EXTERNAL TABLE's WITH properties moved into its options as KEY=value texts.
void snowflake_external_table_options(ast::CreateTable& table);
// One external-table property as Snowflake writes it: LOCATION=..., FILE_FORMAT=(...), KEY=value.
std::string snowflake_external_table_property(std::string_view key, std::string_view value);
// true and false (any case) as TRUE and FALSE; any other value unchanged.
std::string snowflake_normalize_property_value(std::string_view value);
// A GET_PATH path in Snowflake's notation: `a:b` as `a.b`, a key that is no plain name (a blank,
// a leading digit, the empty key) as `["key"]`.
std::string snowflake_normalize_json_path(std::string_view path);
// A JSON path literal rooted at `$` in Snowflake's notation, which has no root (`$.a[0]` is
// `a[0]`); any other node unchanged.
ast::Expression snowflake_json_path_from_root(ast::Expression path);

}  // namespace tessoran::rewrites
