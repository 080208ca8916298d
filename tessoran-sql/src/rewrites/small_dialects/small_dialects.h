// The node transforms of five dialects with a handful of rules each: Tableau, DataFusion, Solr,
// Drill and Druid, one file each.
#pragma once

#include "ast/all.h"
#include "rewrites/common/changed_kinds.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

Result<ast::Expression> tableau_transform_expr(ast::Expression node);
Result<ast::Expression> datafusion_transform_expr(ast::Expression node);
Result<ast::Expression> solr_transform_expr(ast::Expression node);
Result<ast::Expression> drill_transform_expr(ast::Expression node);
Result<ast::Expression> druid_transform_expr(ast::Expression node);

// The kinds some rule of each of these rewrites or refuses; a node of any other kind comes back
// as it came.
const KindSet& tableau_rewritten_kinds();
extern const KindSet kDataFusionRewrittenKinds;
extern const KindSet kSolrRewrittenKinds;
extern const KindSet kDrillRewrittenKinds;
extern const KindSet kDruidRewrittenKinds;

}  // namespace tessoran::rewrites
