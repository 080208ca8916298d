// SingleStore output: the node transform and the call rewrites it hands calls to.
#pragma once

#include "ast/all.h"
#include "rewrites/common/changed_kinds.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

Result<ast::Expression> singlestore_transform_expr(ast::Expression node);
// The kinds some rule of `singlestore_transform_expr` rewrites or refuses; a node of any other kind
// comes back as it came.
extern const KindSet kSingleStoreRewrittenKinds;

Result<ast::Expression> singlestore_rewrite_function(ast::Function call);

// CAST(DATE_FORMAT(CAST(x AS TIME(6)), format) AS INT): a time part as a number.
ast::Expression singlestore_time_part(ast::Expression x, std::string_view format);
// JSON_EXTRACT(x, path) as JSON_EXTRACT_JSON(x, key, ...): a `$` path as its keys (positions from
// 0), another text as one key; a computed path, or one with wildcards or filters, refused.
Result<ast::Expression> singlestore_json_extract(ast::Expression object, ast::Expression path);

}  // namespace tessoran::rewrites
