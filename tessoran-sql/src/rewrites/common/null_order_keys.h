// NULLS FIRST / NULLS LAST for targets that have neither and sort NULLs first ascending and last
// descending (MySQL, T-SQL): an order that agrees loses its clause and one that does not gets a
// sort key in front of it that is 1 for NULL and 0 for a value.
#pragma once

#include <vector>

#include "ast/all.h"
#include "rewrites/common/changed_kinds.h"

namespace tessoran::rewrites {

// The key's form: `key IS NULL` where a condition sorts (MySQL), else
// CASE WHEN key IS NULL THEN 1 ELSE 0 END.
enum class NullKey { IsNull, Case };

// The ORDER BY list without NULLS clauses, in the same order. `select` resolves positions
// (ORDER BY 2) and aliases; null where the list belongs to no SELECT. A key whose value cannot be
// told (a position over a star) loses its clause and gets no key: its NULLs then sort as the
// target sorts them, the one case where the written order may differ from the source's.
void order_nulls_by_key(std::vector<ast::Ordered>& items, const ast::Select* select, NullKey key);

// The kinds `order_nulls_in` rewrites: those holding an ORDER BY list of their own.
inline constexpr ast::Kind kNullOrderKindList[] = {
    ast::Kind::Select, ast::Kind::Subquery,       ast::Kind::Union,      ast::Kind::Intersect,
    ast::Kind::Except, ast::Kind::WindowFunction, ast::Kind::GroupConcat};
inline constexpr KindSet kNullOrderKinds = kind_set(kNullOrderKindList);

// The ORDER BY list of a SELECT, a derived table, a set operation, a window or GROUP_CONCAT
// without NULLS clauses, as `order_nulls_by_key` writes it; any other node is left as it is.
void order_nulls_in(ast::Expression& node, NullKey key);

}  // namespace tessoran::rewrites
