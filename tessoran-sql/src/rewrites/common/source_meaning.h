// What a transpile keeps of the source dialect's meaning where the target would read the same
// text otherwise: the default place of NULL in an ORDER BY item, what `/` gives, and the unit
// words of date calls.
#pragma once

#include "ast/expression.h"
#include "tessoran/dialect_type.h"

namespace tessoran::rewrites {

// `statement`, read as `read`, with the text `write` would read differently made explicit: an
// ORDER BY item (of a query, a window or an ordered aggregate) without NULLS FIRST or NULLS LAST
// gets the one the source's default gives, where the target's default differs; a division of
// integers gets the source's kind of quotient (an integer division node, or a left operand cast
// to DOUBLE or DECIMAL) where operand types are known from the tree, and where the target would
// truncate a quotient the source does not; date calls with unit words take the forms every
// target reads (`make_date_unit_call_portable`). The same dialect leaves the statement as it is,
// and a dialect of unknown NULL order or division on either side leaves those as written.
ast::Expression keep_source_meaning(ast::Expression statement, DialectType read, DialectType write);

}  // namespace tessoran::rewrites
