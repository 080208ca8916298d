// The statement passes of the dialect pipeline. Each takes one statement by value and returns it
// rewritten or unchanged; it looks only at the top statement (not into subqueries, CTE bodies or
// set-operation arms) and adds no error of its own.
#pragma once

#include <span>

#include "ast/expression.h"
#include "tessoran/dialect_type.h"
#include "tessoran/error.h"

namespace tessoran::transforms {

using Pass = Result<ast::Expression> (*)(ast::Expression);

Result<ast::Expression> rewrite_qualify_as_subquery(ast::Expression statement);
Result<ast::Expression> rewrite_semi_anti_joins_as_exists(ast::Expression statement);
Result<ast::Expression> rewrite_full_outer_join_as_union(ast::Expression statement);
Result<ast::Expression> inline_named_windows(ast::Expression statement);
Result<ast::Expression> name_anonymous_table_aliases(ast::Expression statement);
Result<ast::Expression> push_cte_column_aliases_into_query(ast::Expression statement);
Result<ast::Expression> unwrap_parenthesized_values(ast::Expression statement);
Result<ast::Expression> tsql_rewrite_booleans(ast::Expression statement);
Result<ast::Expression> starrocks_rewrite_delete(ast::Expression statement);
Result<ast::Expression> fabric_convert_time_zones(ast::Expression statement);
// BigQuery, Trino and Presto (and Athena) forms; any other target leaves the statement as it is.
Result<ast::Expression> explode_to_unnest(ast::Expression statement, DialectType target);
Result<ast::Expression> duckdb_explode_to_unnest(ast::Expression statement);
Result<ast::Expression> explode_to_flatten(ast::Expression statement);

// The passes a target dialect runs, in order of application.
std::span<const Pass> statement_passes(DialectType target);

// A rewrite of one query (a SELECT or a set operation) that the dialect walk makes as it enters
// the query, before anything below it is walked. It sees the query as the statement passes left
// it, so a pass that rewrites each query of the statement on its own runs there instead of as a
// walk of its own.
using EnterQuery = Result<void> (*)(ast::Expression& query);

// FULL JOIN as a union for each query entered; the statement pass takes the top SELECT, whose
// rewrite comes before the semi/anti join pass.
Result<void> rewrite_full_outer_join_entering(ast::Expression& query);
Result<ast::Expression> rewrite_top_full_outer_join(ast::Expression statement);

// The target's rewrite of each query the walk enters; null for none.
EnterQuery query_rewrite_on_entering(DialectType target);

}  // namespace tessoran::transforms
