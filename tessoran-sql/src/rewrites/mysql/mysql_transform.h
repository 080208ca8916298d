// MySQL output: the node transform and the call and cast rewrites it hands calls and casts to.
#pragma once

#include <string_view>
#include <vector>

#include "ast/all.h"
#include "rewrites/common/changed_kinds.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

Result<ast::Expression> mysql_transform_expr(ast::Expression node);
// The kinds some rule of `mysql_transform_expr` rewrites; a node of any other kind comes back as
// it came.
extern const KindSet kMySqlRewrittenKinds;

ast::Expression mysql_rewrite_function(ast::Function call);
ast::Expression mysql_rewrite_cast(ast::Cast cast);

// Column qualifiers of the SELECT's own clauses spelt as the FROM item they name (MySQL compares
// aliases with their case).
void mysql_match_qualifier_case(ast::Expression& select);

// A JSON path text as MySQL reads it: bracketed keys as dots, and a leading `$` or `$.`.
ast::Expression mysql_json_path(std::string_view text);

}  // namespace tessoran::rewrites
