// GROUP BY ALL (group by every projection that holds no aggregate) as the list it stands for,
// for targets that read ALL there as a set quantifier or not at all.
#pragma once

#include "ast/all.h"

namespace tessoran::rewrites {

// Replaces a SELECT's bare GROUP BY ALL by its projections without an aggregate (constants
// left out, a SELECT of aggregates only left without GROUP BY); a projection list with a star
// is left as it is. True when it rewrote the clause.
bool group_by_all_as_list(ast::Select& select);

}  // namespace tessoran::rewrites
