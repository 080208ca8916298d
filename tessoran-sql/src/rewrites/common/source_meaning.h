// What a transpile keeps of the source dialect's meaning where the target would read the same
// text otherwise: the default place of NULL in an ORDER BY item and what `/` gives.
#pragma once

#include "ast/expression.h"
#include "tessoran/dialect_type.h"

namespace tessoran::rewrites {

// `statement`, read as `read`, with the text `write` would read differently made explicit: an
// ORDER BY item (of a query, a window or an ordered aggregate) without NULLS FIRST or NULLS LAST
// gets the one the source's default gives, where the target's default differs; a division of
// integers gets the source's kind of quotient (an integer division node, or a left operand cast
// to DOUBLE) where operand types are known from the tree, and where the target would truncate a
// quotient the source does not. The same dialect, or a dialect of unknown meaning on either side,
// leaves the statement as it is.
ast::Expression keep_source_meaning(ast::Expression statement, DialectType read, DialectType write);

}  // namespace tessoran::rewrites
