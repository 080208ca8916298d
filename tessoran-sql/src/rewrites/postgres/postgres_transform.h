// PostgreSQL output: the node transform, its function, aggregate and type rewrites, and the
// date-difference builders they share. Redshift and the PostgreSQL-compatible engines build on it.
#pragma once

#include <array>
#include <string_view>

#include "ast/all.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

Result<ast::Expression> postgres_transform_expr(ast::Expression node);
// The kinds some rule of `postgres_transform_expr` rewrites, indexed by kind; a node of any other
// kind comes back as it came.
extern const std::array<bool, ast::kKindCount> kPostgresRewrittenKinds;

Result<ast::Expression> postgres_rewrite_function(ast::Function call);
ast::Expression postgres_rewrite_aggregate(ast::AggregateFunction agg);
ast::Expression postgres_rewrite_data_type(ast::DataType type);
bool postgres_is_json_path_argument(const ast::Expression& path);

// ARRAY_CAT of two arrays, nested for more.
ast::Expression array_cat(std::vector<ast::Expression> arrays);
// A path text (`a.b[0]`, `["x y"]`, `$.a`) as the keys JSON_EXTRACT_PATH takes after its object;
// a path of another form is the one argument as it came.
std::vector<ast::Expression> postgres_path_keys(ast::Expression path);
// An extraction written as a call with a `$` path (JSON_EXTRACT(j, '$.a[0]')) as `j #> '{a,0}'`
// (`#>>` for text): the arrows would read the path as one key. Null for any other node or path;
// a `$` path with wildcards or filters has no key list: refused.
Result<ast::OptExpr> postgres_json_path_call(ast::Expression& node);

// CAST(a AS TIMESTAMP) - CAST(b AS TIMESTAMP), from copies of a and b.
ast::Expression postgres_build_cast_difference(const ast::Expression& a, const ast::Expression& b);
// AGE(CAST(a AS TIMESTAMP), CAST(b AS TIMESTAMP)), from copies of a and b.
ast::Expression postgres_build_age_call(const ast::Expression& a, const ast::Expression& b);
ast::Expression postgres_build_extract(ast::DateTimeField field, ast::Expression e);
ast::Expression postgres_build_cast_bigint(ast::Expression e);

// The time-to-text node PostgreSQL and Redshift write as TO_CHAR, its strftime format (a string
// literal) translated there.
ast::Expression postgres_time_to_char(ast::Expression value,
                                      const ast::Expression& strftime_format);
// DATE_FORMAT with a literal format as TO_CHAR: a format holding `%` is MySQL's strftime-like
// notation (as `postgres_time_to_char`), any other a Java pattern of the Spark family; null for a
// computed format.
ast::OptExpr postgres_date_format_call(ast::Function& call);
// STRFTIME with its format in either argument (`strftime_arguments`) as `postgres_time_to_char`;
// null when the format is not a literal.
ast::OptExpr postgres_strftime_call(ast::Function& call);

// TRY_CAST or SAFE_CAST as a plain cast where it cannot fail (to text); elsewhere the engines have
// no cast that gives NULL for a value they cannot convert: the unsupported error for `target`.
Result<ast::Expression> postgres_cast_to_text_only(ast::Expression node, std::string_view target);

// The difference `end - start` in `unit` (upper case) as a BIGINT; null when the unit has no
// formula.
ast::OptExpr postgres_date_difference(std::string_view unit, const ast::Expression& end,
                                      const ast::Expression& start);
// The same counting the unit's boundaries crossed (DATEDIFF's count: one month from January 31
// to February 1, one hour from 10:59 to 11:01) rather than whole units elapsed.
ast::OptExpr postgres_date_boundaries(std::string_view unit, const ast::Expression& end,
                                      const ast::Expression& start);

}  // namespace tessoran::rewrites
