#pragma once
// Functions that make a result object of one set of fields from their arguments, kept per
// environment. A field added from native code takes the engine's generic path (a lookup and a
// change of the object's layout each); an object literal is made from a template the engine keeps
// for it, so a record of a known shape is made by one call instead.
#include <node_api.h>

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quenlith::binding {

class ObjectShapes {
 public:
  ObjectShapes() = default;
  ObjectShapes(const ObjectShapes&) = delete;
  ObjectShapes& operator=(const ObjectShapes&) = delete;

  // A function taking one value per name of `keys` and returning an object with those fields, in
  // that order; made at the first use of the list. nullptr where a literal cannot spell the list
  // (a name that is no plain word, a repeated name, `__proto__`, too many fields) or no more
  // lists are kept: the caller defines the fields itself.
  napi_value factory(napi_env env, std::span<const std::string_view> keys);
  // Drops every kept function, as the environment ends.
  void release(napi_env env);

  static constexpr std::size_t kMaxFields = 24;

 private:
  struct ListHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view list) const noexcept {
      return std::hash<std::string_view>{}(list);
    }
  };
  // Keyed by the names, each after its size; nullptr for a list refused.
  std::unordered_map<std::string, napi_ref, ListHash, std::equal_to<>> kept_;
  std::string list_;  // the lookup key being built
  // The entry found last; elements of the map keep their place as it grows.
  const std::pair<const std::string, napi_ref>* last_found_ = nullptr;
};

}  // namespace quenlith::binding
