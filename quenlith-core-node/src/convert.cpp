#include "convert.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "js_record_writer.h"

namespace quenlith::binding {
namespace {

BindingResult<std::string> string_value(napi_env env, napi_value value) {
  std::size_t length = 0;
  napi_status status = napi_get_value_string_utf8(env, value, nullptr, 0, &length);
  if (status != napi_ok) return binding_error(status, "");
  std::string text(length + 1, '\0');
  status = napi_get_value_string_utf8(env, value, text.data(), text.size(), &length);
  if (status != napi_ok) return binding_error(status, "");
  text.resize(length);
  return text;
}

BindingResult<napi_valuetype> type_of(napi_env env, napi_value value) {
  napi_valuetype type = napi_undefined;
  const napi_status status = napi_typeof(env, value, &type);
  if (status != napi_ok)
    return binding_error(status, "Failed to read the type of a JavaScript value");
  return type;
}

const char* type_name(napi_valuetype type) {
  switch (type) {
    case napi_undefined: return "undefined";
    case napi_null: return "null";
    case napi_boolean: return "boolean";
    case napi_number: return "number";
    case napi_string: return "string";
    case napi_symbol: return "symbol";
    case napi_object: return "Object";
    case napi_function: return "function";
    case napi_external: return "external";
    case napi_bigint: return "bigint";
  }
  return "unknown";
}

// The value's text by JavaScript's own String() conversion.
BindingResult<std::string> coerced_text(napi_env env, napi_value value) {
  napi_value text = nullptr;
  const napi_status status = napi_coerce_to_string(env, value, &text);
  if (status != napi_ok)
    return binding_error(status, "Failed to convert a JavaScript value to a string");
  auto result = string_value(env, text);
  if (!result) return binding_error(result.error().status, "Failed to read a JavaScript string");
  return result;
}

// "number 42", "boolean true", "Object", "function", "undefined", ... A primitive number or
// boolean is written out; anything else is named by its type alone, since reading an object's
// contents runs its code (getters, toJSON, proxies) and costs as much as the object is large.
BindingResult<std::string> describe_value(napi_env env, napi_value value) {
  auto type = type_of(env, value);
  if (!type) return std::unexpected(type.error());
  std::string description = type_name(*type);
  if (*type == napi_boolean || *type == napi_number) {
    auto text = coerced_text(env, value);
    if (!text) return std::unexpected(text.error());
    description += " " + *text;
  }
  return description;
}

bool is_absent(napi_valuetype type) { return type == napi_undefined || type == napi_null; }

template <class T, class Convert>
BindingResult<std::optional<T>> optional_from_js(napi_env env, napi_value value, Convert convert) {
  napi_valuetype type = napi_undefined;
  const napi_status status = napi_typeof(env, value, &type);
  if (status != napi_ok) {
    return binding_error(status, "Failed to convert JavaScript value into an optional value");
  }
  if (is_absent(type)) return std::optional<T>();
  auto converted = convert(env, value);
  if (!converted) return std::unexpected(converted.error());
  return std::optional<T>(std::move(*converted));
}

}  // namespace

BindingResult<CallArgs> read_call_arguments(napi_env env, napi_callback_info info,
                                            std::size_t count) {
  CallArgs args;
  args.env = env;
  args.values.resize(count, nullptr);
  std::size_t argc = count;
  const napi_status status = napi_get_cb_info(
      env, info, &argc, count ? args.values.data() : nullptr, &args.this_arg, nullptr);
  if (status != napi_ok) return binding_error(status, "Failed to initialize napi function call.");
  return args;
}

BindingResult<std::string> text_from_js(napi_env env, napi_value value) {
  auto text = string_value(env, value);
  if (text) return text;
  const napi_status status = text.error().status;
  auto description = describe_value(env, value);
  if (!description) return std::unexpected(description.error());
  return binding_error(status, "Cannot convert JavaScript value `" + *description + "` into text");
}

BindingResult<std::optional<std::string>> optional_text_from_js(napi_env env, napi_value value) {
  return optional_from_js<std::string>(env, value, text_from_js);
}

BindingResult<std::uint32_t> uint32_from_js(napi_env env, napi_value value) {
  constexpr double kMax = 4294967295.0;
  double number = 0;
  const napi_status status = napi_get_value_double(env, value, &number);
  if (status != napi_ok) {
    auto type = type_of(env, value);
    if (!type) return std::unexpected(type.error());
    return binding_error(status, std::string("Cannot convert JavaScript value of type ") +
                                     type_name(*type) + " into an unsigned 32-bit integer");
  }
  // Refused, not wrapped: NaN, infinities, fractions and numbers outside 0..2^32-1.
  if (number >= 0 && number <= kMax && number == std::trunc(number))
    return static_cast<std::uint32_t>(number);
  auto description = describe_value(env, value);
  if (!description) return std::unexpected(description.error());
  return binding_error(napi_invalid_arg,
                       "Cannot convert JavaScript value `" + *description +
                           "` into an unsigned 32-bit integer: expected a whole number from 0 "
                           "to 4294967295");
}

BindingResult<std::optional<std::uint32_t>> optional_uint32_from_js(napi_env env,
                                                                    napi_value value) {
  return optional_from_js<std::uint32_t>(env, value, uint32_from_js);
}

BindingResult<std::vector<std::string>> text_list_from_js(napi_env env, napi_value value) {
  bool is_array = false;
  napi_status status = napi_is_array(env, value, &is_array);
  if (status != napi_ok) return binding_error(status, "Failed to check given napi value is array");
  if (!is_array) return binding_error(napi_invalid_arg, "Given napi value is not an array");
  std::uint32_t length = 0;
  status = napi_get_array_length(env, value, &length);
  if (status != napi_ok) return binding_error(status, "Failed to get Array length");
  std::vector<std::string> texts;
  texts.reserve(length);
  for (std::uint32_t index = 0; index < length; ++index) {
    napi_value element = nullptr;
    status = napi_get_element(env, value, index, &element);
    if (status != napi_ok) {
      return binding_error(status,
                           "Failed to get element with index `" + std::to_string(index) + "`");
    }
    auto text = text_from_js(env, element);
    if (!text) return std::unexpected(text.error());
    texts.push_back(std::move(*text));
  }
  return texts;
}

BindingResult<const SchemaDefinition*> optional_schema_from_js(napi_env env, napi_value value) {
  auto schema = optional_from_js<const SchemaDefinition*>(env, value, schema_from_js_value);
  if (!schema) return std::unexpected(schema.error());
  return schema->value_or(nullptr);
}

BindingResult<napi_value> text_to_js(napi_env env, const std::string& text) {
  napi_value result = nullptr;
  const napi_status status = napi_create_string_utf8(env, text.data(), text.size(), &result);
  if (status != napi_ok) return binding_error(status, "Failed to create a JavaScript string");
  return result;
}

BindingResult<napi_value> null_to_js(napi_env env) {
  napi_value result = nullptr;
  const napi_status status = napi_get_null(env, &result);
  if (status != napi_ok) return binding_error(status, "Failed to get null");
  return result;
}

BindingResult<napi_value> text_list_to_js(napi_env env, const std::vector<std::string>& texts) {
  napi_value array = nullptr;
  napi_status status = napi_create_array_with_length(env, texts.size(), &array);
  if (status != napi_ok) return binding_error(status, "Failed to create a JavaScript array");
  for (std::size_t index = 0; index < texts.size(); ++index) {
    auto element = text_to_js(env, texts[index]);
    if (!element) return element;
    status = napi_set_element(env, array, static_cast<std::uint32_t>(index), *element);
    if (status != napi_ok) {
      return binding_error(status,
                           "Failed to set element with index `" + std::to_string(index) + "`");
    }
  }
  return array;
}

BindingResult<napi_value> json_value_to_js(napi_env env, const nlohmann::json& value) {
  JsRecordWriter writer(env);
  write_json(writer, value);
  return writer.take();
}

}  // namespace quenlith::binding
