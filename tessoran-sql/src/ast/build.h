// Builders of the few nodes made from plain text (Expression::qualified_column
// and Expression::string_literal are members of Expression).
#pragma once

#include <string_view>
#include <vector>

#include "ast/expression.h"

namespace tessoran::ast {

struct Function;

// The Identifier node `month`, unquoted.
Expression month_identifier();

// A generic call record: the name as given, the arguments taken over, every
// flag clear and no comments. The caller wraps it as a Function node.
Function new_function(std::string_view name, std::vector<Expression> args);

}  // namespace tessoran::ast
