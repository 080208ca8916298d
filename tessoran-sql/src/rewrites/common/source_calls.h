// Calls of one dialect's own (Snowflake's ZEROIFNULL and DIV0, BigQuery's SAFE_DIVIDE, Spark's
// PMOD, MySQL's MID, ClickHouse's multiIf ...) written in nodes every writer has, for the targets
// whose rules do not know them.
#pragma once

#include "ast/expression.h"
#include "tessoran/dialect_type.h"

namespace tessoran::rewrites {

// The node in nodes `write` can express, when it is such a call read as `read` and `write` is a
// target without it (PostgreSQL, MySQL, SQLite); null otherwise. Quotients are the source's: real.
ast::OptExpr source_call_in_standard_form(ast::Expression& node, DialectType read,
                                          DialectType write);

}  // namespace tessoran::rewrites
