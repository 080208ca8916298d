// Whether an expression's value is an integer, told from the tree alone (no schema): literals,
// casts, counting functions and arithmetic over them. Columns and most calls are not known.
#pragma once

#include "ast/expression.h"
#include "ast/names.h"
#include "dialects/semantics.h"

namespace tessoran::rewrites {

enum class NumberType { Integer, NonInteger, Unknown };

// The kind of number a value of `type` is (a custom name such as INT64 included).
NumberType data_type_number(const ast::DataType& type);

// The type of `node` as `dialect` computes it (an integer quotient is an integer only where `/`
// truncates).
NumberType number_type(const ast::Expression& node, DialectType dialect);

// The type in which `target` computes `source`'s quotient: the source's DOUBLE where its `/` always
// gives one, else an exact one (DECIMAL or DOUBLE, as the target's data says).
ast::DataType quotient_type(const dialects::DialectSemantics& source,
                            const dialects::DialectSemantics& target);

// A dividend cast so that `target` divides it as `source` does, of the type above.
ast::Expression exact_dividend(ast::Expression dividend, const dialects::DialectSemantics& target,
                               const dialects::DialectSemantics& source = {});

}  // namespace tessoran::rewrites
