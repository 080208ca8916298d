#pragma once
// Empties a JSON value without the JSON library's destructor, which takes a value apart with a
// work list it allocates and may not throw: out of memory there would end the process. Here the
// work list's allocation may fail: what is left is then given up unreleased.
#include <nlohmann/json_fwd.hpp>

namespace quenlith::binding {

void release_json(nlohmann::json& value) noexcept;

}  // namespace quenlith::binding
