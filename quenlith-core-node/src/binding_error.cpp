/*
 * Turns a BindingError into a JavaScript Error whose code is the name of its Node-API status.
 * Throwing first gives way to an exception already pending, then builds the Error, and falls back
 * to a plain message if building fails.
 */
#include "binding_error.h"

#include <array>

namespace quenlith::binding {

std::string_view status_code_name(napi_status status) {
  // Indexed by the numeric napi_status, so the order must match that enum: napi_generic_failure is
  // 9 and gives "GenericFailure".
  static constexpr std::array<std::string_view, 23> kNames = {
      "Ok",
      "InvalidArg",
      "ObjectExpected",
      "StringExpected",
      "NameExpected",
      "FunctionExpected",
      "NumberExpected",
      "BooleanExpected",
      "ArrayExpected",
      "GenericFailure",
      "PendingException",
      "Cancelled",
      "EscapeCalledTwice",
      "HandleScopeMismatch",
      "CallbackScopeMismatch",
      "QueueFull",
      "Closing",
      "BigintExpected",
      "DateExpected",
      "ArrayBufferExpected",
      "DetachableArraybufferExpected",
      "WouldDeadlock",
      "NoExternalBuffersAllowed",
  };
  // A negative status becomes a huge index here, so it also ends as "Unknown".
  const auto index = static_cast<std::size_t>(status);
  return index < kNames.size() ? kNames[index] : std::string_view("Unknown");
}

BindingResult<napi_value> create_js_error(napi_env env, const BindingError& error) {
  const std::string_view code = status_code_name(error.status);
  napi_value code_value = nullptr;
  napi_value message_value = nullptr;
  napi_value js_error = nullptr;
  napi_status status = napi_create_string_utf8(env, code.data(), code.size(), &code_value);
  if (status == napi_ok) {
    status =
        napi_create_string_utf8(env, error.message.data(), error.message.size(), &message_value);
  }
  // Each step runs only if the last succeeded, so the first failing status is the one returned.
  if (status == napi_ok) status = napi_create_error(env, code_value, message_value, &js_error);
  if (status != napi_ok) return binding_error(status, "Failed to create the JavaScript error");
  return js_error;
}

void throw_js_error(napi_env env, const BindingError& error) {
  if (error.status == napi_pending_exception) return;
  bool pending = false;
  if (napi_is_exception_pending(env, &pending) != napi_ok) {
    napi_fatal_error("throw_js_error", NAPI_AUTO_LENGTH, "cannot query the pending exception",
                     NAPI_AUTO_LENGTH);
  }
  if (pending) {
    napi_value exception = nullptr;
    // Cleared before rethrowing, because napi_throw refuses to run while an exception is pending.
    if (napi_get_and_clear_last_exception(env, &exception) != napi_ok ||
        napi_throw(env, exception) != napi_ok) {
      napi_fatal_error("throw_js_error", NAPI_AUTO_LENGTH, "cannot rethrow the pending exception",
                       NAPI_AUTO_LENGTH);
    }
    return;
  }
  auto js_error = create_js_error(env, error);
  if (js_error) {
    napi_throw(env, *js_error);
  } else {
    // This Error carries no code, and its message ends at the first NUL byte, since no length is
    // passed.
    napi_throw_error(env, nullptr, error.message.c_str());
  }
}

}  // namespace quenlith::binding
