// Operands of infix operators, written in parentheses where they would otherwise bind to their
// neighbours.
#pragma once

#include "ast/kind.h"
#include "generator/generator.h"

namespace tessoran {

// Writes `operand` on the left (or `right`) of an operator of kind `parent`: a parsed tree holds
// its parentheses, but a rewrite may put one operator under another (MOD(a, b) becoming a % b as
// the right operand of %), and a call may be written as an operator (MOD as %).
Status write_bound_operand(Generator& g, ast::Kind parent, const ast::Expression& operand,
                           bool right);

}  // namespace tessoran
