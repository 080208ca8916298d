// TiDB, Doris and StarRocks output: MySQL-compatible targets that share one rule set (COUNT_IF
// as a sum, NVL as IFNULL, the call renames) and add a few rules each.
#pragma once

#include "ast/all.h"
#include "rewrites/common/changed_kinds.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

Result<ast::Expression> tidb_transform_expr(ast::Expression node);
Result<ast::Expression> doris_transform_expr(ast::Expression node);
Result<ast::Expression> starrocks_transform_expr(ast::Expression node);
// The kinds some rule of each of the three rewrites; a node of any other kind comes back as it
// came.
extern const KindSet kTidbRewrittenKinds;
extern const KindSet kDorisRewrittenKinds;
extern const KindSet kStarRocksRewrittenKinds;

// Typed calls the MySQL-compatible targets (SingleStore too) write in MySQL's terms: WEEKOFYEAR,
// JSON_LENGTH, NVL2 as CASE, a count of characters as CHAR_LENGTH (their LENGTH counts bytes),
// and JSON_EXTRACT_SCALAR as the unquoted extract where `unquote` is set. Null for any other node.
Result<ast::OptExpr> mysql_family_typed_call(ast::Expression& node, bool unquote);
// The kinds `mysql_family_typed_call` rewrites.
inline constexpr ast::Kind kMySqlFamilyTypedCallKindList[] = {
    ast::Kind::WeekOfYear, ast::Kind::JsonArrayLength, ast::Kind::Nvl2,
    ast::Kind::JsonExtractScalar, ast::Kind::Length};
inline constexpr KindSet kMySqlFamilyTypedCallKinds = kind_set(kMySqlFamilyTypedCallKindList);

}  // namespace tessoran::rewrites
