// Redshift and the PostgreSQL-compatible engines (RisingWave, Materialize, CockroachDB).
#pragma once

#include "ast/all.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

Result<ast::Expression> redshift_transform_expr(ast::Expression node);
Result<ast::Expression> redshift_rewrite_function(ast::Function call);

Result<ast::Expression> risingwave_transform_expr(ast::Expression node);
Result<ast::Expression> materialize_transform_expr(ast::Expression node);
Result<ast::Expression> cockroachdb_transform_expr(ast::Expression node);

}  // namespace tessoran::rewrites
