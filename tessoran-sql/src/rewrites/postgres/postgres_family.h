// Redshift and the PostgreSQL-compatible engines (RisingWave, Materialize, CockroachDB).
#pragma once

#include "ast/all.h"
#include "rewrites/common/changed_kinds.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

Result<ast::Expression> redshift_transform_expr(ast::Expression node);
Result<ast::Expression> redshift_rewrite_function(ast::Function call);

Result<ast::Expression> risingwave_transform_expr(ast::Expression node);
Result<ast::Expression> materialize_transform_expr(ast::Expression node);
Result<ast::Expression> cockroachdb_transform_expr(ast::Expression node);

// The kinds some rule of Redshift's transform rewrites, and those of RisingWave's, Materialize's
// and CockroachDB's (one rule set); a node of any other kind comes back as it came.
extern const KindSet kRedshiftRewrittenKinds;
extern const KindSet kPgLikeRewrittenKinds;

}  // namespace tessoran::rewrites
