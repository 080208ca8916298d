// Calls and clauses of other dialects that a target without them can still express: ClickHouse's
// arrayJoin and toDate, the array constructor call ARRAY(a, b) and EXPLODE in a LATERAL VIEW of
// the Hive family and the Oracle forms of oracle_idioms.h. A target's node
// transform calls `foreign_idiom_in_standard_form` first; the flags say which of the forms it
// does not already rewrite itself.
#pragma once

#include <string_view>

#include "ast/all.h"
#include "rewrites/common/changed_kinds.h"
#include "rewrites/common/shared_rewrites.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

struct ForeignIdiomTarget {
  std::string_view dialect;           // named by the unsupported error
  bool decode = false;                // DECODE as CASE
  bool nvl2 = false;                  // NVL2(x, a, b) as CASE WHEN x IS NOT NULL ...
  bool if_call = false;               // IF(c, a, b) and IIF as CASE WHEN c ...
  bool unnest_lateral_views = false;  // LATERAL VIEW EXPLODE(a) over UNNEST(a)
  bool level_series = true;           // CONNECT BY LEVEL <= n over GENERATE_SERIES(1, n)
  bool group_by_all = false;          // GROUP BY ALL as the list of its keys
  bool unnest = true;                 // arrayJoin(a) as UNNEST(a); without: that form refused
};

// The node in the standard form; null when it is none of these forms or cannot be rewritten
// without changing its result; the unsupported error for a form the target has no counterpart of.
Result<ast::OptExpr> foreign_idiom_in_standard_form(ast::Expression& node,
                                                    ForeignIdiomTarget target);
// The SELECT rules of `foreign_idiom_in_standard_form` in two steps, for a target that visits the
// SELECT's own clauses in between: GROUP BY ALL and the LATERAL VIEWs rewritten in place, then
// arrayJoin (searched only when `may_hold_array_join`: a visit found a call of that name) and the
// ROWNUM and CONNECT BY forms, which give the SELECT rewritten or null.
void select_clauses_in_standard_form(ast::Select& select, ForeignIdiomTarget target);
Result<ast::OptExpr> select_in_standard_form(ast::Expression& node, ForeignIdiomTarget target,
                                             bool may_hold_array_join);
// Whether `node` is ClickHouse's arrayJoin(a); asked of every node a SELECT's visit meets.
inline bool is_array_join_call(const ast::Expression& node) {
  const auto* call = node.try_get<ast::Kind::Function>();
  return call && call->args.size() == 1 && upper_name_is(call->name, "ARRAYJOIN");
}

// The kinds `foreign_idiom_in_standard_form` may rewrite, whatever the flags.
inline constexpr ast::Kind kForeignIdiomKindList[] = {
    ast::Kind::Function, ast::Kind::Decode, ast::Kind::Nvl2,      ast::Kind::IfFunc,
    ast::Kind::Add,      ast::Kind::Sub,    ast::Kind::TruncFunc, ast::Kind::Select};
inline constexpr KindSet kForeignIdiomKinds = kind_set(kForeignIdiomKindList);

}  // namespace tessoran::rewrites
