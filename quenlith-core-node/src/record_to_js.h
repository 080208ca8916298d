#pragma once
// Turning an engine's result record into a JavaScript value through its JSON form.
#include <exception>
#include <new>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "convert.h"
#include "json_release.h"

namespace quenlith::binding {

// `write` returns the record's nlohmann::json value; a failure to write it becomes
// "serialization error: {}".
template <class Write>
BindingResult<napi_value> record_to_js(napi_env env, Write&& write) {
  nlohmann::json value;
  try {
    value = std::forward<Write>(write)();
  } catch (const std::bad_alloc&) {
    throw;  // thrown to JavaScript as out of memory by the call's guard
  } catch (const std::exception& failure) {
    return generic_failure(std::string("serialization error: ") + failure.what());
  }
  BindingResult<napi_value> js = json_value_to_js(env, value);
  release_json(value);
  return js;
}

}  // namespace quenlith::binding
