// PostgreSQL's geometric POINT and POLYGON (a pair of floats, a list of points) bear the names
// every other reader gives its spatial subtypes: written for another target they would read back
// as a spatial type, so only PostgreSQL is given them. Every target runs the rule before its own.
#pragma once

#include "ast/all.h"
#include "tessoran/dialect_type.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

// The unsupported error for a geometric POINT or POLYGON type written for a target other than
// PostgreSQL; any other node comes back unchanged.
Result<ast::Expression> geometric_type_for_target(ast::Expression node, DialectType target);

}  // namespace tessoran::rewrites
