// The JSON form of the tree: every node is an object with one entry, the JSON
// name of its kind, whose value is the payload (records as objects keyed by
// field name, in the value's own key order).
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "ast/expression.h"

namespace tessoran::ast {

// {"<json name of the kind>": payload}. No tree value fails to serialise.
nlohmann::json serialize(const Expression& e);

// The tagged node form: one object holding `tag_key` -> `tag_value` and the
// kind's entry, used where a node is the value of an enumeration tagged inside
// its object.
nlohmann::json serialize_tagged(const Expression& e, std::string_view tag_key,
                                std::string_view tag_value);

}  // namespace tessoran::ast
