// T-SQL output: the node transform (also the fallback of Fabric's), the call rewrites and the
// naming of the projections of derived tables and CTEs.
#pragma once

#include <vector>

#include "ast/all.h"
#include "rewrites/common/changed_kinds.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

Result<ast::Expression> tsql_transform_expr(ast::Expression node);
// The kinds some rule of `tsql_transform_expr` rewrites; a node of any other kind comes back as
// it came.
extern const KindSet kTSqlRewrittenKinds;

Result<ast::Expression> tsql_rewrite_function(ast::Function call);

// Names every unnamed projection of a query without FROM (the first branch of a set operation,
// the inner query of a subquery), so a derived table or CTE without a column list has named
// columns; other queries are returned unchanged.
ast::Expression alias_select_projections(ast::Expression query);

// The projection list with every projection that is not a star or already aliased wrapped in a
// quoted alias named after it.
std::vector<ast::Expression> tsql_collect_rewritten_args(std::vector<ast::Expression> projections);

// DATEADD(UNIT, amount, date); an INTERVAL amount gives its own value and unit.
ast::Expression tsql_dateadd(ast::IntervalUnit unit, ast::Expression amount, ast::Expression date);

// ISNULL(JSON_QUERY(x, path), JSON_VALUE(x, path)): an object, array or scalar at a JSON path.
ast::Expression tsql_json_query_or_value(ast::Expression value, ast::Expression path);
// A string path as T-SQL reads it (`$` or `$.` in front); other paths unchanged.
ast::Expression tsql_json_path(ast::Expression path);

}  // namespace tessoran::rewrites
