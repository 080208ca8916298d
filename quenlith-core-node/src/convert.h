#pragma once
// Conversions between JavaScript values and native values, shared by every export.
// All of them run on the JavaScript thread of the calling environment.
#include <node_api.h>

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "binding_error.h"
#include "quenlith/schema/dialect.h"

namespace quenlith {
struct SchemaDefinition;
}  // namespace quenlith

namespace quenlith::binding {

// The arguments of one call: exactly the count the callee declared; missing ones are `undefined`.
struct CallArgs {
  napi_env env = nullptr;
  napi_value this_arg = nullptr;
  std::vector<napi_value> values;

  napi_value operator[](std::size_t index) const { return values[index]; }
};

BindingResult<CallArgs> read_call_arguments(napi_env env, napi_callback_info info,
                                            std::size_t count);

// A JavaScript string as UTF-8 bytes (embedded NULs kept). Any other value fails with the
// status Node-API reports (StringExpected) and a message that names the value's type (with the
// value itself for a number or boolean; an object's contents are never read).
BindingResult<std::string> text_from_js(napi_env env, napi_value value);
// `undefined` and `null` are absent; any other value must be a string.
BindingResult<std::optional<std::string>> optional_text_from_js(napi_env env, napi_value value);

// Every numeric argument: a JavaScript number holding a whole number from 0 to 2^32-1. Another
// type fails with NumberExpected; NaN, infinities, fractions and numbers out of range fail with
// InvalidArg instead of wrapping.
BindingResult<std::uint32_t> uint32_from_js(napi_env env, napi_value value);
BindingResult<std::optional<std::uint32_t>> optional_uint32_from_js(napi_env env, napi_value value);

// A JavaScript array whose every element is a string.
BindingResult<std::vector<std::string>> text_list_from_js(napi_env env, napi_value value);

// The definition held by a `Schema` instance, borrowed for the length of the call.
BindingResult<const SchemaDefinition*> schema_from_js_value(napi_env env, napi_value value);
BindingResult<const SchemaDefinition*> optional_schema_from_js(napi_env env, napi_value value);
// The same definition as a shared handle, for work that outlives the call (Promise tasks).
BindingResult<std::shared_ptr<const SchemaDefinition>> shared_schema_from_js(napi_env env,
                                                                             napi_value value);

// A dialect argument: lower-cased (full Unicode), matched exactly against the dialect names
// plus the aliases postgresql and mssql.
BindingResult<SqlDialect> parse_dialect_name(const std::string& name);
// An optional dialect argument: absent means generic.
BindingResult<SqlDialect> dialect_from_js(napi_env env, napi_value value);

// A result value: objects keep their keys in ascending byte order; unsigned integers of 2^63
// or more become decimal strings; non-finite doubles become null.
BindingResult<napi_value> json_value_to_js(napi_env env, const nlohmann::json& value);

// Direct result conversions.
BindingResult<napi_value> text_to_js(napi_env env, const std::string& text);
BindingResult<napi_value> text_list_to_js(napi_env env, const std::vector<std::string>& texts);
BindingResult<napi_value> null_to_js(napi_env env);

}  // namespace quenlith::binding
