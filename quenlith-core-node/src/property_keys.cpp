/*
 * Keeps JavaScript strings for repeated names in one referenced array, while `index_` maps each
 * name to its element. A name enters the map only after its element is stored, so an index found
 * there has a string behind it.
 */
#include "property_keys.h"

namespace quenlith::binding {
namespace {

constexpr std::size_t kMaxKeptNames = 1024;

}  // namespace

napi_value PropertyKeys::holder(napi_env env) {
  napi_value array = nullptr;
  if (holder_ != nullptr) {
    return napi_get_reference_value(env, holder_, &array) == napi_ok ? array : nullptr;
  }
  if (napi_create_array(env, &array) != napi_ok ||
      napi_create_reference(env, array, 1, &holder_) != napi_ok) {
    holder_ = nullptr;
    return nullptr;
  }
  return array;
}

napi_value PropertyKeys::get(napi_env env, std::string_view name) {
  const auto found = index_.find(name);
  // With 1024 names kept, a new name gets nullptr while the kept ones still resolve.
  if (found == index_.end() && index_.size() >= kMaxKeptNames) return nullptr;
  napi_value names = holder(env);
  if (names == nullptr) return nullptr;
  napi_value value = nullptr;
  if (found != index_.end()) {
    return napi_get_element(env, names, found->second, &value) == napi_ok ? value : nullptr;
  }
  const auto next = static_cast<std::uint32_t>(index_.size());
  if (napi_create_string_utf8(env, name.data(), name.size(), &value) != napi_ok) return nullptr;
  // If the store fails, the string still serves this call and the next new name takes the same
  // index.
  if (napi_set_element(env, names, next, value) == napi_ok) index_.emplace(name, next);
  return value;
}

void PropertyKeys::release(napi_env env) {
  if (holder_ != nullptr) napi_delete_reference(env, holder_);
  holder_ = nullptr;
  index_.clear();
}

}  // namespace quenlith::binding
