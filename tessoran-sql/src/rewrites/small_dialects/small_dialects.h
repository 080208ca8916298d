// The node transforms of five dialects with a handful of rules each: Tableau, DataFusion, Solr,
// Drill and Druid, one file each.
#pragma once

#include "ast/all.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

Result<ast::Expression> tableau_transform_expr(ast::Expression node);
Result<ast::Expression> datafusion_transform_expr(ast::Expression node);
Result<ast::Expression> solr_transform_expr(ast::Expression node);
Result<ast::Expression> drill_transform_expr(ast::Expression node);
Result<ast::Expression> druid_transform_expr(ast::Expression node);

}  // namespace tessoran::rewrites
