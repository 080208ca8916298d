#include "object_shapes.h"

#include <algorithm>

namespace quenlith::binding {
namespace {

// Beyond this many lists (data can name fields without end) objects are made field by field.
constexpr std::size_t kMaxShapes = 256;

bool is_plain_field_name(std::string_view name) {
  if (name.empty() || name == "__proto__") return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// `(function (v0, v1) { return { "a": v0, "b": v1 }; })` for a list of plain names, or empty
// where a name repeats.
std::string factory_source(std::span<const std::string_view> keys) {
  std::string parameters;
  std::string fields;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (keys[j] == keys[i]) return {};
    }
    const std::string value = "v" + std::to_string(i);
    if (i > 0) {
      parameters += ", ";
      fields += ", ";
    }
    parameters += value;
    fields += '"';
    fields += keys[i];
    fields += "\": ";
    fields += value;
  }
  return "(function (" + parameters + ") { return { " + fields + " }; })";
}

napi_value compile_factory(napi_env env, const std::string& source) {
  napi_value script = nullptr;
  napi_value function = nullptr;
  if (napi_create_string_utf8(env, source.data(), source.size(), &script) != napi_ok)
    return nullptr;
  if (napi_run_script(env, script, &function) != napi_ok) {
    // Leaves no exception behind for the call that asked.
    bool pending = false;
    napi_value dropped = nullptr;
    if (napi_is_exception_pending(env, &pending) == napi_ok && pending)
      napi_get_and_clear_last_exception(env, &dropped);
    return nullptr;
  }
  return function;
}

}  // namespace

napi_value ObjectShapes::factory(napi_env env, std::span<const std::string_view> keys) {
  if (keys.size() > kMaxFields) return nullptr;
  // Each name after its size, so that the list stands for one list only whatever the names hold:
  // a list met before is found before its names are checked.
  list_.clear();
  for (std::string_view key : keys) {
    const std::size_t size = key.size();
    list_.append(reinterpret_cast<const char*>(&size), sizeof size);
    list_ += key;
  }
  napi_value function = nullptr;
  // Records of one kind come one after another: the list found last is compared first.
  if (last_found_ == nullptr || last_found_->first != list_) {
    const auto found = kept_.find(list_);
    last_found_ = found != kept_.end() ? &*found : nullptr;
  }
  if (last_found_ != nullptr) {
    if (last_found_->second == nullptr) return nullptr;
    return napi_get_reference_value(env, last_found_->second, &function) == napi_ok ? function
                                                                                    : nullptr;
  }
  // Lists of other names are not kept: data can name fields without end.
  if (kept_.size() >= kMaxShapes || !std::all_of(keys.begin(), keys.end(), is_plain_field_name))
    return nullptr;
  const std::string source = factory_source(keys);
  napi_ref kept = nullptr;  // stays null for a list refused
  if (!source.empty()) {
    function = compile_factory(env, source);
    if (function == nullptr || napi_create_reference(env, function, 1, &kept) != napi_ok)
      return nullptr;
  }
  kept_.emplace(list_, kept);
  return kept != nullptr ? function : nullptr;
}

void ObjectShapes::release(napi_env env) {
  for (const auto& [list, kept] : kept_) {
    if (kept != nullptr) napi_delete_reference(env, kept);
  }
  kept_.clear();
  last_found_ = nullptr;
}

}  // namespace quenlith::binding
