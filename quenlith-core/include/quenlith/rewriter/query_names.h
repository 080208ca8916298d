#pragma once
// Names read off a parsed query, shared by the rewriter and the test generator.
#include <optional>
#include <string>
#include <vector>

#include "ast/expression.h"

namespace tessoran::ast {
struct Select;
}

namespace quenlith {

// The table name of a FROM item that is a named table (the last part of its name, as written).
std::optional<std::string> relation_table_name(const tessoran::ast::Expression& relation);

// The column named by an identifier or a (qualified) column reference.
std::optional<std::string> identifier_column_name(const tessoran::ast::Expression& expression);

// The named tables of the FROM items, then of the joins, in order, repeats kept.
std::vector<std::string> from_table_names(const tessoran::ast::Select& select);

}  // namespace quenlith
