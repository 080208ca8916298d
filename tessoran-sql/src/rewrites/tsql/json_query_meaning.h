// JSON_QUERY of most dialects yields scalars as well as objects and arrays; T-SQL's gives NULL
// for a scalar. A transpile into T-SQL or Fabric keeps the reader's meaning.
#pragma once

#include "ast/expression.h"
#include "tessoran/dialect_type.h"

namespace tessoran::rewrites {

// Every JSON_QUERY of `statement`, read as `read`, written as the T-SQL that also yields scalars
// (ISNULL(JSON_QUERY(x, p), JSON_VALUE(x, p))) when `write` is T-SQL or Fabric and `read`'s
// JSON_QUERY yields scalars; nothing changes otherwise.
void keep_json_query_scalars(ast::Expression& statement, DialectType read, DialectType write);

}  // namespace tessoran::rewrites
