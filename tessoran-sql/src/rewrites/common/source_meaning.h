// What a transpile keeps of the source dialect's meaning where the target would read the same
// text otherwise: the default place of NULL in an ORDER BY item, what `/` gives, the unit words
// of date calls, and the forms of `source_meanings.h`.
#pragma once

#include "ast/expression.h"
#include "tessoran/dialect_type.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

// `statement`, read as `read`, with the text `write` would read differently made explicit, in
// one walk that hands each node to the rules after the nodes below it: an ORDER BY item (of a
// query, a window or an ordered aggregate) without NULLS FIRST or NULLS LAST gets the one the
// source's default gives, where the target's default differs; a division gets the source's kind
// of quotient (an integer division node, or a left operand cast to DOUBLE or DECIMAL) where
// operand types are known from the tree, or where the target's integer division gives the
// source's quotient whatever they are; date calls with unit words take the forms every target
// reads (`make_date_unit_call_portable`); and the rules of `keep_source_call_meaning`. The
// unsupported error where a form has no counterpart with the source's meaning (a truncating
// division of operands of unknown type for a target whose data refuses it: MySQL). The same
// dialect leaves the statement as it is, and a dialect of unknown NULL order or division on
// either side leaves those as written. STDDEV and VARIANCE of a reader where they are the
// population ones are made those in any case, the same dialect included.
Result<void> keep_source_meaning(ast::Expression& statement, DialectType read, DialectType write);

}  // namespace tessoran::rewrites
