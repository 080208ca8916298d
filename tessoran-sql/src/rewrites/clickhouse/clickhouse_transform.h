// ClickHouse output: the node transform, its aggregate rewrites and its parenthesising helpers.
#pragma once

#include <string_view>
#include <vector>

#include "ast/all.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

Result<ast::Expression> clickhouse_transform_expr(ast::Expression node);

ast::Expression clickhouse_rewrite_aggregate(ast::AggregateFunction agg);

// A typed call in ClickHouse's own functions, or its unsupported error; null for the kinds it
// leaves to the transform.
Result<ast::OptExpr> clickhouse_typed_call(ast::Expression& node);
// SHA2(x [, bits]) as the hex text of ClickHouse's digest of those bits.
Result<ast::OptExpr> clickhouse_sha2(std::string_view upper, ast::Function& call);
// DATEDIFF(end, start) as dateDiff('day', start, end).
Result<ast::OptExpr> clickhouse_day_difference(std::string_view upper, ast::Function& call);

// The node in parentheses when it is a CASE, AND/OR, arithmetic, || or NOT; else unchanged.
ast::Expression clickhouse_parenthesize_operand(ast::Expression node);
// The node in parentheses when it is a predicate (LIKE, IN, BETWEEN, IS ...); else unchanged.
ast::Expression clickhouse_parenthesize_predicate(ast::Expression node);
// An IN list that is one array literal (and no subquery or UNNEST) as the array's elements.
std::vector<ast::Expression> clickhouse_unwrap_single_array_arg(std::vector<ast::Expression> list,
                                                                bool has_query, bool has_unnest);

}  // namespace tessoran::rewrites
