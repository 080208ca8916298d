#include "json_release.h"

#include <new>
#include <nlohmann/json.hpp>
#include <vector>

namespace quenlith::binding {
namespace {

bool has_children(const nlohmann::json& value) { return value.is_structured() && !value.empty(); }

}  // namespace

void release_json(nlohmann::json& value) noexcept {
  // Containers are emptied deepest first, so each is cleared holding only scalars and empty
  // containers, whose destruction allocates nothing. The work list holds pointers only.
  try {
    std::vector<nlohmann::json*> stack{&value};
    while (!stack.empty()) {
      nlohmann::json& top = *stack.back();
      bool deeper = false;
      for (auto& child : top) {
        if (has_children(child)) {
          stack.push_back(&child);
          deeper = true;
        }
      }
      if (deeper) continue;
      top.clear();
      stack.pop_back();
    }
  } catch (const std::bad_alloc&) {
    // Moved into storage that is never destroyed, the rest of the value is left allocated.
    alignas(nlohmann::json) unsigned char abandoned[sizeof(nlohmann::json)];
    new (abandoned) nlohmann::json(std::move(value));
  }
}

}  // namespace quenlith::binding
