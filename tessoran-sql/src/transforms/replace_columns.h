// Name-keyed column replacement: each reference to a mapped name becomes a cast of that
// reference to the name's type (used to carry typed lambda parameters into the body).
#pragma once

#include <string>
#include <unordered_map>

#include "ast/expression.h"
#include "ast/names.h"

namespace tessoran::transforms {

// Keys are upper-case names; a name is looked up after Unicode upper-casing.
using TypesByName = std::unordered_map<std::string, ast::DataType>;

// Replaces identifiers and unqualified columns whose upper-cased name is a key by CAST(ref AS
// type). Descends only through AND/OR, arithmetic, comparisons, parentheses and plain function
// calls; operators on the way come back without their comments. Never fails.
ast::Expression replace_columns_by_name(ast::Expression e, const TypesByName& types);

}  // namespace tessoran::transforms
