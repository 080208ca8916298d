#include "property_keys.h"

namespace quenlith::binding {
namespace {

constexpr std::size_t kMaxKeptNames = 1024;

}  // namespace

napi_value PropertyKeys::get(napi_env env, std::string_view name) {
  napi_value value = nullptr;
  if (const auto found = kept_.find(name); found != kept_.end()) {
    return napi_get_reference_value(env, found->second, &value) == napi_ok ? value : nullptr;
  }
  if (kept_.size() >= kMaxKeptNames) return nullptr;
  if (napi_create_string_utf8(env, name.data(), name.size(), &value) != napi_ok) return nullptr;
  napi_ref kept = nullptr;
  if (napi_create_reference(env, value, 1, &kept) == napi_ok) kept_.emplace(name, kept);
  return value;
}

void PropertyKeys::release(napi_env env) {
  for (const auto& [name, kept] : kept_) napi_delete_reference(env, kept);
  kept_.clear();
}

}  // namespace quenlith::binding
