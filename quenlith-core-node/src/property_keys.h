#pragma once
// Property names kept per environment as JavaScript strings. A name given to Node-API as UTF-8
// is decoded and looked up in the engine's table of names on every use, which for a small
// result record costs about as much as making its values; a kept name is used as it is.
//
// Node-API references hold objects only (before its version 10), so the names are the elements
// of one array that a reference keeps; the array is the engine's table entry for each name once
// it has served as a key.
#include <node_api.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quenlith::binding {

class PropertyKeys {
 public:
  PropertyKeys() = default;
  PropertyKeys(const PropertyKeys&) = delete;
  PropertyKeys& operator=(const PropertyKeys&) = delete;

  // `name` as a JavaScript string, kept from its first use; nullptr where it is not kept (the
  // records' own names fit many times over, names that come from data may not) or not made.
  napi_value get(napi_env env, std::string_view name);
  // Drops every kept name, as the environment ends.
  void release(napi_env env);

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept {
      return std::hash<std::string_view>{}(name);
    }
  };
  napi_value holder(napi_env env);

  napi_ref holder_ = nullptr;  // the array of kept names
  std::unordered_map<std::string, std::uint32_t, NameHash, std::equal_to<>> index_;
};

}  // namespace quenlith::binding
