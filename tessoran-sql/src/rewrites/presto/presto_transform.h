// Presto output: the node transform, its call rewrites, and what Trino and Athena share of it.
#pragma once

#include <string>
#include <string_view>

#include "ast/all.h"
#include "rewrites/common/changed_kinds.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

Result<ast::Expression> presto_transform_expr(ast::Expression node);
// The kinds some rule of `presto_transform_expr` rewrites; a node of any other kind comes back as
// it came.
extern const KindSet kPrestoRewrittenKinds;

Result<ast::Expression> presto_rewrite_function(ast::Function call);

// ARRAY_JOIN(ARRAY_AGG(x), separator) for the string aggregation `upper_name`(x [, ...,
// separator]); ARRAY_JOIN needs a separator, so GROUP_CONCAT defaults to "," and the others to "".
ast::Expression presto_joined_array_agg(std::string_view upper_name,
                                        std::vector<ast::Expression> args);

// The condition with table qualifiers removed from columns reached through boolean operators,
// comparisons, IN, IS NULL, calls, parentheses and subqueries (projection and WHERE).
ast::Expression presto_unqualify_columns(ast::Expression node);

}  // namespace tessoran::rewrites
