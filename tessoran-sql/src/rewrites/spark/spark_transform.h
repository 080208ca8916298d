// Spark output: the node transform, its call and type rewrites, and the pieces the Hive and
// Databricks rewrites share with it.
#pragma once

#include <optional>

#include "ast/all.h"
#include "rewrites/common/changed_kinds.h"
#include "tessoran/dialect_type.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

Result<ast::Expression> spark_transform_expr(ast::Expression node);
// The kinds some rule of `spark_transform_expr` rewrites; a node of any other kind comes back as
// it came.
extern const KindSet kSparkRewrittenKinds;

Result<ast::Expression> spark_rewrite_function(ast::Function call);
ast::DataType spark_rewrite_data_type(ast::DataType type);

// The date/time unit an argument names (a string literal, identifier or unqualified column):
// a known unit name gives its field, any other text `Custom` with the upper-cased text; other
// expressions give nothing.
std::optional<ast::DateTimeField> date_unit_from_expression(const ast::Expression& unit);

// DATE_PART(unit, value) as EXTRACT when the unit can be read; otherwise the call rebuilt.
ast::Expression spark_date_part(ast::Expression unit, ast::Expression value);

// The calls of other dialects whose arguments Spark, Hive and Databricks (`target`) take only in
// part: REGEXP_SUBSTR as REGEXP_EXTRACT, REGEXP_REPLACE without its occurrence (Hive without its
// position too), TO_CHAR with a date format model the Java notation does not write alike; the
// unsupported error where an argument would be lost. Null for every other call. Hive has no
// TO_CHAR: one of a number or of a computed format is refused there.
Result<ast::OptExpr> spark_family_partial_call(ast::Function& call, DialectType target);

// Typed calls Spark and Databricks name otherwise: ARRAY_REVERSE as REVERSE, JSON_KEYS as
// JSON_OBJECT_KEYS. Null for any other node.
ast::OptExpr spark_family_typed_call(ast::Expression& node);
// The kinds `spark_family_typed_call` rewrites.
inline constexpr ast::Kind kSparkFamilyTypedCallKindList[] = {ast::Kind::ArrayReverse,
                                                              ast::Kind::JsonKeys};
inline constexpr KindSet kSparkFamilyTypedCallKinds = kind_set(kSparkFamilyTypedCallKindList);

// ARRAY_JOIN(COLLECT_LIST(x), separator) for the string aggregation `upper_name`(x [, ...,
// separator]); without a separator GROUP_CONCAT joins with "," and the others with "".
ast::Expression spark_joined_collect_list(std::string_view upper_name,
                                          std::vector<ast::Expression> args);

// A GROUP_CONCAT, STRING_AGG or LISTAGG node's values collected (COLLECT_SET under DISTINCT,
// sorted when ordered by the value itself, FILTER kept) and its separator, absent when it names
// none (GROUP_CONCAT's is ","); another order is refused for `target`. An ARRAY_AGG node's values
// collected the same way.
struct SparkStringAggregation {
  ast::Expression list;
  ast::OptExpr separator;
};
Result<SparkStringAggregation> spark_string_aggregation(ast::Expression node, DialectType target);
Result<ast::Expression> spark_array_aggregation(ast::Expression node, DialectType target);
// The string aggregation as ARRAY_JOIN of the collected values (Spark, Databricks).
Result<ast::Expression> spark_joined_string_aggregation(ast::Expression node, DialectType target);

// The fields of a STRUCT call named as Spark names them: a column after itself, a star or an alias
// as it is, anything else "col<n>" with n its position. `position` counts every item and is left
// after the last one.
std::vector<ast::Expression> spark_name_unnamed_columns(std::vector<ast::Expression> items,
                                                        std::uint32_t& position);

// UNNEST(a, b, ...) of several arrays, which walks them side by side: INLINE(ARRAYS_ZIP(a, b,
// ...)).
Result<ast::OptExpr> spark_zipped_unnest(std::string_view upper, ast::Function& call);

// An UNNEST node as EXPLODE of its array, or as the zipped form above over several.
ast::Expression spark_unnest_node(ast::Expression node);

// JSON_EXTRACT and JSON_EXTRACT_SCALAR written as calls, as GET_JSON_OBJECT of the same path; the
// arrow operators, whose operand is a key, and every other node unchanged.
ast::Expression spark_json_extract_call(ast::Expression node);

// Call rules (`CallRowFn`) the Spark, Databricks and Hive call tables share: string aggregation
// as COLLECT_LIST joined by the separator, COALESCE of two arguments, RAND without a seed, the
// clock's timestamp and date, DATE_PART as EXTRACT, LENGTH and CEIL of one argument.
Result<ast::OptExpr> spark_rule_joined_collect_list(std::string_view upper, ast::Function& call);
Result<ast::OptExpr> spark_rule_coalesce(std::string_view upper, ast::Function& call);
Result<ast::OptExpr> spark_rule_rand(std::string_view upper, ast::Function& call);
Result<ast::OptExpr> spark_rule_current_timestamp(std::string_view upper, ast::Function& call);
Result<ast::OptExpr> spark_rule_current_date(std::string_view upper, ast::Function& call);
Result<ast::OptExpr> spark_rule_date_part(std::string_view upper, ast::Function& call);
Result<ast::OptExpr> spark_rule_length(std::string_view upper, ast::Function& call);
Result<ast::OptExpr> spark_rule_ceil(std::string_view upper, ast::Function& call);

// COALESCE(a, b).
ast::Expression make_coalesce(ast::Expression a, ast::Expression b);

}  // namespace tessoran::rewrites
