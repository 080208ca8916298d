// The call rules that Presto, Trino (with Dune) and Athena share, as rows of their rule tables.
#pragma once

#include <span>

#include "rewrites/common/call_rule_table.h"

namespace tessoran::rewrites {

// NOW and GETDATE as CURRENT_TIMESTAMP, LEN as LENGTH, TO_DATE and TO_TIMESTAMP of one argument as
// casts, STR_TO_MAP as SPLIT_TO_MAP.
std::span<const CallBuildRule> presto_family_build_rules();

// NVL, IFNULL and ISNULL of two arguments as COALESCE.
std::span<const CallBuildRule> presto_family_null_rules();

// COLLECT_SET(x) as ARRAY_DISTINCT(ARRAY_AGG(x)).
ast::OptExpr presto_family_collect_set(std::string_view upper, ast::Function& call);

}  // namespace tessoran::rewrites
