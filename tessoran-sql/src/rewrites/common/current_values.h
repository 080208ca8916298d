// Calls without arguments that read the clock or a constant (SYSDATE, NOW, UTC_TIMESTAMP, PI
// ...), each written in a form the target accepts.
#pragma once

#include "ast/all.h"
#include "tessoran/dialect_type.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

// The call in the target's own form when the target lacks its name, or null when the call is
// none of them, the target keeps it, or the target has no column in the table (a call with
// arguments counts only for the names whose arguments every dialect drops: SYSDATE, NOW ...).
ast::OptExpr current_value_call(DialectType target, ast::Function& call);

// UTC_TIMESTAMP(), UTC_DATE() or UTC_TIME() in the UTC clock of a writer the table has no column
// for; the unsupported error where the writer has no UTC clock (Redshift's follow the session's
// zone); null for any other call and writer.
Result<ast::OptExpr> utc_clock_call(DialectType target, const ast::Function& call);

// A clock call of `read` that means what a call of another name means elsewhere, as that call
// (Snowflake's SYSDATE() is the UTC time without a zone: UTC_TIMESTAMP(); Redshift's SYSDATE and
// GETDATE() the session's local time: the current-timestamp node); null for any other.
ast::OptExpr current_value_as_read(DialectType read, const ast::Function& call);

}  // namespace tessoran::rewrites
