// Readers of the statement parsers that the expression parser calls into (stmt_values.cpp), and
// the unsupported-feature error for constructs whose readers are not built yet.
#pragma once

#include <string>

#include "ast/expression.h"
#include "parser/parser.h"

namespace tessoran {

// The library's unsupported-feature error for a construct that this build does not parse yet.
SqlError unsupported_construct(const Parser& p, std::string feature);

// A simple value (literal, NULL, TRUE/FALSE, star, name or variable), or nothing.
Result<ast::OptExpr> parse_simple_value(Parser& p);
// A column value with its subscripts and field accesses, or a bracket form, or nothing.
Result<ast::OptExpr> parse_value_with_postfix(Parser& p);

}  // namespace tessoran
