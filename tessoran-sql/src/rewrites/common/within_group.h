// String aggregations in the forms targets take: one written with WITHIN GROUP (ORDER BY ...) as
// the aggregation node holding that order, for targets that rewrite the node and whose walk does
// not reach inside the clause; LISTAGG as STRING_AGG.
#pragma once

#include "ast/all.h"
#include "rewrites/common/changed_kinds.h"

namespace tessoran::rewrites {

// LISTAGG, STRING_AGG or GROUP_CONCAT under WITHIN GROUP, without an order of its own: the node
// with the clause's order; null for every other node (which stays as it is).
ast::OptExpr string_aggregation_within_group(ast::Expression& node);
// The kinds `string_aggregation_within_group` rewrites.
inline constexpr ast::Kind kWithinGroupKindList[] = {ast::Kind::WithinGroup};
inline constexpr KindSet kWithinGroupKinds = kind_set(kWithinGroupKindList);

// LISTAGG as STRING_AGG with its order inside. LISTAGG's default separator is the empty text;
// STRING_AGG has none, so it is written out.
ast::Expression listagg_as_string_agg(ast::Expression node);

}  // namespace tessoran::rewrites
