#pragma once
// Runs the body of a Node-API callback so that nothing escapes it: an error value or an
// exception becomes a thrown JavaScript error and the callback returns no value.
#include <exception>
#include <new>
#include <string>

#include "binding_error.h"
#include "memory_reserve.h"
#include "out_of_memory.h"

namespace quenlith::binding {

template <class Body>
napi_value guarded_call(napi_env env, Body&& body) noexcept {
  arm_memory_reserve();
  AddonCallScope call;
  try {
    BindingResult<napi_value> result = body();
    if (result) return *result;
    throw_js_error(env, result.error());
  } catch (const std::bad_alloc&) {
    throw_js_error(env, BindingError{napi_generic_failure, kOutOfMemoryMessage});
  } catch (const std::exception& fault) {
    throw_js_error(env, BindingError{napi_generic_failure, fault.what()});
  } catch (...) {
    throw_js_error(env, BindingError{napi_generic_failure, "Unexpected failure in a native call"});
  }
  return nullptr;
}

}  // namespace quenlith::binding
