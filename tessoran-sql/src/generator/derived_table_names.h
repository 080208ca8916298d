#pragma once
// Names for derived tables written without one, for readers that require a name on every
// subquery in FROM.
#include "ast/fwd.h"

namespace tessoran::gen {

// Whether a FROM item or join of the SELECT is a subquery without a name.
bool has_unnamed_derived_table(const ast::Select& select);

// Names each such subquery of the SELECT `query` _d, _d2, ...: names that no table, alias or
// column qualifier within the SELECT uses, so that none hides another or a correlated one.
void name_derived_tables(ast::Expression& query);

}  // namespace tessoran::gen
