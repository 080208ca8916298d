// How tightly the infix operators bind, as far as every dialect agrees: which operands must be
// parenthesised to be read as the tree holds them.
#pragma once

#include "ast/kind.h"

namespace tessoran::ast {

// True when an operand of kind `operand`, written bare on the left (or `right`) of an operator of
// kind `parent`, would be read otherwise: a weaker operator on either side, one as strong on the
// right of an operator other than the same associative one (a - (b - c), a / (b * c)), a
// comparison beside a comparison, or a bitwise operator or `||` beside arithmetic or each other,
// whose order differs between dialects (MySQL's ^ binds tighter than *, SQLite's || tighter than
// any arithmetic, PostgreSQL's & and | are one level).
bool needs_parentheses(Kind parent, Kind operand, bool right);

// True when an operand of kind `operand`, written bare after the prefix operator of kind `prefix`
// (Neg, BitwiseNot, Not), would be read otherwise: any infix operator after - or ~ (PostgreSQL
// reads ~ a + b as ~(a + b), MySQL as (~a) + b), AND or OR after NOT.
bool prefix_needs_parentheses(Kind prefix, Kind operand);

}  // namespace tessoran::ast
