#pragma once
// The binding's error value and how it is thrown into JavaScript.
#include <node_api.h>

#include <expected>
#include <string>
#include <string_view>

namespace quenlith::binding {

// A failure inside a call: the Node-API status (GenericFailure for the system's own errors)
// and the message. Thrown to JavaScript as an Error whose `code` is the status name.
struct BindingError {
  napi_status status = napi_generic_failure;
  std::string message;
};

template <class T>
using BindingResult = std::expected<T, BindingError>;

inline std::unexpected<BindingError> binding_error(napi_status status, std::string message) {
  return std::unexpected<BindingError>(BindingError{status, std::move(message)});
}

inline std::unexpected<BindingError> generic_failure(std::string message) {
  return binding_error(napi_generic_failure, std::move(message));
}

// "InvalidArg", "StringExpected", ...; "Unknown" for a status outside the known range.
std::string_view status_code_name(napi_status status);

// Throws `error` into the environment. An exception already pending wins over it.
void throw_js_error(napi_env env, const BindingError& error);

// Creates (without throwing) the Error value for `error`, with its `code` set.
BindingResult<napi_value> create_js_error(napi_env env, const BindingError& error);

}  // namespace quenlith::binding
