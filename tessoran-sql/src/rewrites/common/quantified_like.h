// LIKE ANY and LIKE ALL for targets that have no quantified match.
#pragma once

#include <string_view>

#include "ast/all.h"
#include "rewrites/common/changed_kinds.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

// x [NOT] LIKE|ILIKE ANY|ALL (p1, p2, ...) as the OR (ANY) or AND (ALL) of one match of the same
// kind per pattern, in parentheses; a NOT applies to each match. Null for any other node; the
// unsupported error for a quantified match over anything but a list of patterns.
Result<ast::OptExpr> like_without_quantifier(ast::Expression& node, std::string_view target);
// The kinds `like_without_quantifier` rewrites.
inline constexpr ast::Kind kLikeWithoutQuantifierKindList[] = {ast::Kind::Like, ast::Kind::ILike};
inline constexpr KindSet kLikeWithoutQuantifierKinds = kind_set(kLikeWithoutQuantifierKindList);

}  // namespace tessoran::rewrites
