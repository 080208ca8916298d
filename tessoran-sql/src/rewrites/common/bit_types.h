// BIT for targets whose writer spells it BOOLEAN (BigQuery, ClickHouse): one bit is a boolean,
// so the target's own boolean spelling applies in the same pass; BIT(n) of more bits is a bit
// string, which such a target has no type for.
#pragma once

#include "ast/all.h"
#include "tessoran/dialect_type.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

// BOOLEAN for BIT and BIT(1); the unsupported error for a longer BIT(n); any other type as it is.
Result<ast::DataType> bit_as_boolean(ast::DataType type, DialectType target);

}  // namespace tessoran::rewrites
