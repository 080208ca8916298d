// The SQL function name of a node kind: its name in upper snake case, a word starting at each
// capital that follows a lower-case letter or digit (ArrayContains -> ARRAY_CONTAINS,
// EpochMs -> EPOCH_MS, Atan2 -> ATAN2).
#pragma once

#include <string>
#include <string_view>

#include "ast/kind.h"

namespace tessoran::gen {

std::string upper_snake_case(std::string_view name);
// The same for a kind, from a table built once per process.
std::string_view function_name_of(ast::Kind kind);

}  // namespace tessoran::gen
