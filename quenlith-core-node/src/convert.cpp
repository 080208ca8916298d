#include "convert.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "js_record_writer.h"
#include "memory_reserve.h"
#include "schema_class.h"
#include "tessoran/excerpt.h"

namespace quenlith::binding {
namespace {

// A string is first read into the stack: a short one is then read whole, at the cost of one copy,
// and takes only its own size (a name fits in the string itself). Node-API writes whole
// characters only, so a copy that left room for the longest one (four bytes) was not cut short.
constexpr std::size_t kStackReadBytes = 512;
constexpr std::size_t kLongestCharacterBytes = 4;
// Longer strings up to this many UTF-16 units are read in one pass, into room for their longest
// UTF-8 form (three bytes a unit: a pair of surrogates takes four, a lone one U+FFFD's three); a
// longer one is measured first, so that it takes no more room than it needs.
constexpr std::size_t kOnePassUnits = std::size_t{1} << 16;

BindingResult<std::string> string_value(napi_env env, napi_value value) {
  std::size_t length = 0;
  char head[kStackReadBytes];
  napi_status status = napi_get_value_string_utf8(env, value, head, sizeof head, &length);
  if (status != napi_ok) return binding_error(status, "");
  std::string text;
  if (length + kLongestCharacterBytes < sizeof head) {
    text.assign(head, length);
    count_call_text(length);
    return text;
  }
  // A string's length in UTF-16 units is known without reading it.
  status = napi_get_value_string_utf16(env, value, nullptr, 0, &length);
  if (status == napi_ok && length > kOnePassUnits)
    status = napi_get_value_string_utf8(env, value, nullptr, 0, &length);
  else
    length *= 3;
  if (status != napi_ok) return binding_error(status, "");
  // Written once, by the copy: a long text is not cleared first.
  text.resize_and_overwrite(length + 1, [&](char* bytes, std::size_t room) {
    status = napi_get_value_string_utf8(env, value, bytes, room, &length);
    return status == napi_ok ? length : 0;
  });
  if (status != napi_ok) return binding_error(status, "");
  count_call_text(length);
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

// "number 42", "boolean true", "Object", "Array", "function", "undefined", ... A primitive
// number or boolean is written out; anything else is named by its type alone, since reading an
// object's contents runs its code (getters, toJSON, proxies) and costs as much as the object is
// large.
BindingResult<std::string> describe_value(napi_env env, napi_value value) {
  auto type = type_of(env, value);
  if (!type) return std::unexpected(type.error());
  std::string description = type_name(*type);
  if (*type == napi_boolean || *type == napi_number) {
    auto text = coerced_text(env, value);
    if (!text) return std::unexpected(text.error());
    description += " " + *text;
  }
  bool is_array = false;
  if (*type == napi_object && napi_is_array(env, value, &is_array) == napi_ok && is_array)
    description = "Array";
  return description;
}

// What each converter expects, as the messages say it.
constexpr const char* kTextExpected = "a string";
constexpr const char* kDialectExpected = "a dialect name (a string)";
constexpr const char* kWholeNumberExpected = "a whole number from 0 to 4294967295";
constexpr const char* kTextListExpected = "an array of strings";
constexpr const char* kSchemaExpected = "a Schema instance";

// "lint argument 2 `schema`": the call and the argument's position and name.
std::string argument_place(const CallArgs& args, std::size_t index) {
  const CallDescription& call = *args.description;
  std::string place = call.function_name + " argument " + std::to_string(index + 1);
  if (index < call.argument_names.size()) place += " `" + call.argument_names[index] + "`";
  return place;
}

// "{place}: expected {what}, got {value}", or "{fixed_text} ({place}: ...)" where the failure
// has a text of its own.
std::unexpected<BindingError> described_error(napi_status status, const std::string& place,
                                              const char* expected, const std::string& got,
                                              const std::string& fixed_text) {
  std::string detail = place + ": expected " + expected + ", got " + got;
  if (fixed_text.empty()) return binding_error(status, std::move(detail));
  return binding_error(status, fixed_text + " (" + detail + ")");
}

std::unexpected<BindingError> type_error(const CallArgs& args, std::size_t index,
                                         napi_status status, const char* expected,
                                         const std::string& fixed_text = "") {
  // Node-API hands a missing argument over as `undefined`; the message says it is missing.
  std::string got = "nothing";
  if (index < args.passed_count) {
    auto description = describe_value(args.env, args[index]);
    if (!description) return std::unexpected(description.error());
    got = std::move(*description);
  }
  return described_error(status, argument_place(args, index), expected, got, fixed_text);
}

BindingResult<std::string> text_argument(const CallArgs& args, std::size_t index,
                                         const char* expected) {
  auto text = string_value(args.env, args[index]);
  if (!text) return type_error(args, index, text.error().status, expected);
  return text;
}

// `undefined` and `null` stand for an optional argument left out.
BindingResult<bool> is_absent_argument(const CallArgs& args, std::size_t index) {
  napi_valuetype type = napi_undefined;
  const napi_status status = napi_typeof(args.env, args[index], &type);
  if (status != napi_ok)
    return binding_error(status, "Failed to convert JavaScript value into an optional value");
  return type == napi_undefined || type == napi_null;
}

template <class T, class Convert>
BindingResult<std::optional<T>> optional_from_js(const CallArgs& args, std::size_t index,
                                                 Convert convert) {
  auto absent = is_absent_argument(args, index);
  if (!absent) return std::unexpected(absent.error());
  if (*absent) return std::optional<T>();
  auto converted = convert(args, index);
  if (!converted) return std::unexpected(converted.error());
  return std::optional<T>(std::move(*converted));
}

}  // namespace

CallDescription CallDescription::of(std::string function_name, std::string_view argument_list) {
  CallDescription description{std::move(function_name), {}};
  while (!argument_list.empty()) {
    const std::size_t comma = std::min(argument_list.find(','), argument_list.size());
    std::string_view name = argument_list.substr(0, comma);
    while (name.starts_with(' ')) name.remove_prefix(1);
    description.argument_names.emplace_back(name);
    argument_list.remove_prefix(std::min(comma + 1, argument_list.size()));
  }
  // CallArgs holds the arguments in place: a longer list is a mistake in the binding itself.
  if (description.argument_names.size() > CallArgs::kMaxArguments) std::abort();
  return description;
}

BindingResult<CallArgs> read_call_arguments(napi_env env, napi_callback_info info,
                                            const CallDescription& description) {
  CallArgs args;
  args.env = env;
  args.description = &description;
  std::size_t argc = description.argument_names.size();
  const napi_status status =
      napi_get_cb_info(env, info, &argc, args.values.data(), &args.this_arg, nullptr);
  if (status != napi_ok) return binding_error(status, "Failed to initialize napi function call.");
  args.passed_count = argc;
  return args;
}

std::unexpected<BindingError> argument_value_error(const CallArgs& args, std::size_t index,
                                                   std::string message) {
  return generic_failure(std::move(message) + " (" + argument_place(args, index) + ")");
}

std::unexpected<BindingError> schema_argument_error(const CallArgs& args, std::size_t index,
                                                    BindingError error) {
  return type_error(args, index, error.status, kSchemaExpected, std::move(error.message));
}

BindingResult<std::string> text_from_js(const CallArgs& args, std::size_t index) {
  return text_argument(args, index, kTextExpected);
}

bool reads_back_unchanged(std::string_view text) {
  return text.find("\xEF\xBF\xBD") == std::string_view::npos;
}

BindingResult<std::optional<std::string>> optional_text_from_js(const CallArgs& args,
                                                                std::size_t index) {
  return optional_from_js<std::string>(args, index, text_from_js);
}

BindingResult<std::uint32_t> uint32_from_js(const CallArgs& args, std::size_t index) {
  constexpr double kMax = 4294967295.0;
  double number = 0;
  const napi_status status = napi_get_value_double(args.env, args[index], &number);
  if (status != napi_ok) return type_error(args, index, status, kWholeNumberExpected);
  // Refused, not wrapped: NaN, infinities, fractions and numbers outside 0..2^32-1.
  if (number >= 0 && number <= kMax && number == std::trunc(number))
    return static_cast<std::uint32_t>(number);
  return type_error(args, index, napi_invalid_arg, kWholeNumberExpected);
}

BindingResult<std::optional<std::uint32_t>> optional_uint32_from_js(const CallArgs& args,
                                                                    std::size_t index) {
  return optional_from_js<std::uint32_t>(args, index, uint32_from_js);
}

BindingResult<std::vector<std::string>> text_list_from_js(const CallArgs& args, std::size_t index) {
  const napi_env env = args.env;
  const napi_value value = args[index];
  bool is_array = false;
  napi_status status = napi_is_array(env, value, &is_array);
  if (status != napi_ok) {
    return type_error(args, index, status, kTextListExpected,
                      "Failed to check given napi value is array");
  }
  if (!is_array) {
    return type_error(args, index, napi_invalid_arg, kTextListExpected,
                      "Given napi value is not an array");
  }
  std::uint32_t length = 0;
  status = napi_get_array_length(env, value, &length);
  if (status != napi_ok) return binding_error(status, "Failed to get Array length");
  std::vector<std::string> texts;
  texts.reserve(length);
  for (std::uint32_t element_index = 0; element_index < length; ++element_index) {
    napi_value element = nullptr;
    status = napi_get_element(env, value, element_index, &element);
    if (status != napi_ok) {
      return binding_error(
          status, "Failed to get element with index `" + std::to_string(element_index) + "`");
    }
    auto text = string_value(env, element);
    if (!text) {
      auto description = describe_value(env, element);
      if (!description) return std::unexpected(description.error());
      return described_error(
          text.error().status,
          argument_place(args, index) + " element " + std::to_string(element_index), kTextExpected,
          *description, "");
    }
    texts.push_back(std::move(*text));
  }
  return texts;
}

BindingResult<std::shared_ptr<const SchemaDefinition>> shared_schema_from_js(const CallArgs& args,
                                                                             std::size_t index) {
  auto schema = wrapped_schema(args.env, args[index]);
  if (!schema) {
    return type_error(args, index, schema.error().status, kSchemaExpected,
                      "Failed to recover `Schema` type from napi value");
  }
  return *schema;
}

BindingResult<const SchemaDefinition*> schema_from_js(const CallArgs& args, std::size_t index) {
  auto schema = shared_schema_from_js(args, index);
  if (!schema) return std::unexpected(schema.error());
  return schema->get();  // the instance holds it for the length of the call
}

BindingResult<const SchemaDefinition*> optional_schema_from_js(const CallArgs& args,
                                                               std::size_t index) {
  auto schema = optional_from_js<const SchemaDefinition*>(args, index, schema_from_js);
  if (!schema) return std::unexpected(schema.error());
  return schema->value_or(nullptr);
}

BindingResult<std::string> dialect_name_from_js(const CallArgs& args, std::size_t index) {
  return text_argument(args, index, kDialectExpected);
}

BindingResult<std::optional<std::string>> optional_dialect_name_from_js(const CallArgs& args,
                                                                        std::size_t index) {
  return optional_from_js<std::string>(args, index, dialect_name_from_js);
}

BindingResult<SqlDialect> dialect_named(const CallArgs& args, std::size_t index,
                                        const std::optional<std::string>& name) {
  if (!name) return SqlDialect::generic;
  // The dialects of the last names known on this thread: calls name the same few dialects again
  // and again, and comparing a name costs less than lowering and matching it.
  struct KnownName {
    std::string name;
    SqlDialect dialect;
  };
  thread_local std::array<KnownName, 2> known;
  thread_local std::size_t next_known = 0;
  for (const KnownName& entry : known) {
    if (!entry.name.empty() && entry.name == *name) return entry.dialect;
  }
  if (auto dialect = sql_dialect_from_argument(*name)) {
    known[next_known] = {*name, *dialect};
    next_known = (next_known + 1) % known.size();
    return *dialect;
  }
  return argument_value_error(
      args, index,
      "unknown dialect '" + tessoran::excerpt(*name) +
          "'. Supported: generic, snowflake, postgres, bigquery, databricks, duckdb, mysql, "
          "redshift, athena, clickhouse, spark, trino, tsql, ...");
}

BindingResult<SqlDialect> dialect_from_js(const CallArgs& args, std::size_t index) {
  auto name = dialect_name_from_js(args, index);
  if (!name) return std::unexpected(name.error());
  return dialect_named(args, index, std::move(*name));
}

BindingResult<SqlDialect> optional_dialect_from_js(const CallArgs& args, std::size_t index) {
  auto name = optional_dialect_name_from_js(args, index);
  if (!name) return std::unexpected(name.error());
  return dialect_named(args, index, *name);
}

BindingResult<napi_value> text_to_js(napi_env env, const std::string& text) {
  napi_value result = nullptr;
  make_room_for_js_text(text.size());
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
