// ClickHouse output: the node transform, its aggregate rewrites and its parenthesising helpers.
#pragma once

#include <string_view>
#include <vector>

#include "ast/all.h"
#include "rewrites/common/changed_kinds.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

Result<ast::Expression> clickhouse_transform_expr(ast::Expression node);
// The kinds some rule of `clickhouse_transform_expr` rewrites; a node of any other kind comes back
// as it came.
extern const KindSet kClickHouseRewrittenKinds;

ast::Expression clickhouse_rewrite_aggregate(ast::AggregateFunction agg);

// A typed call in ClickHouse's own functions, or its unsupported error; null for the kinds it
// leaves to the transform.
Result<ast::OptExpr> clickhouse_typed_call(ast::Expression& node);
// The kinds `clickhouse_typed_call` rewrites or refuses: the cases of its switch.
inline constexpr ast::Kind kClickHouseTypedCallKindList[] = {
    ast::Kind::Log,       ast::Kind::JsonExtract,  ast::Kind::JsonExtractScalar,
    ast::Kind::AddMonths, ast::Kind::Normalize,    ast::Kind::LastDay,
    ast::Kind::DayOfWeek, ast::Kind::Extract,      ast::Kind::Initcap,
    ast::Kind::Length,    ast::Kind::ExplodeOuter, ast::Kind::Contains,
    ast::Kind::Nvl2,      ast::Kind::Overlay,      ast::Kind::ArrayCompact,
    ast::Kind::CharFunc,  ast::Kind::UnixToTime};
inline constexpr KindSet kClickHouseTypedCallKinds = kind_set(kClickHouseTypedCallKindList);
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
