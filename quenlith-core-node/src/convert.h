#pragma once
// Conversions between JavaScript values and native values, shared by every export.
// All of them run on the JavaScript thread of the calling environment.
#include <node_api.h>

#include <array>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "binding_error.h"
#include "quenlith/schema/dialect.h"

namespace quenlith {
struct SchemaDefinition;
}  // namespace quenlith

namespace quenlith::binding {

// How a call names itself and its arguments in error messages, as docs/api.md does:
// "lint" with {"sql", "schema"}, "Schema.fromFile" with {"path"}.
struct CallDescription {
  std::string function_name;
  std::vector<std::string> argument_names;

  // "sql, schema" -> {"sql", "schema"}.
  static CallDescription of(std::string function_name, std::string_view argument_list);
};

// The arguments of one call: exactly the count its description names; missing ones are
// `undefined`. Held in place: a call reads them without allocating.
struct CallArgs {
  static constexpr std::size_t kMaxArguments = 8;

  napi_env env = nullptr;
  napi_value this_arg = nullptr;
  std::array<napi_value, kMaxArguments> values{};
  std::size_t passed_count = 0;  // how many the caller passed, extra ones included
  const CallDescription* description = nullptr;

  napi_value operator[](std::size_t index) const { return values[index]; }
};

BindingResult<CallArgs> read_call_arguments(napi_env env, napi_callback_info info,
                                            const CallDescription& description);

// Every converter below reads argument `index` of `args`. A failure names the call, the
// argument's position and name, what was expected and what was given: "lint argument 1 `sql`:
// expected a string, got number 42". Where the failure has a fixed text of its own it leads,
// with that description after it in parentheses. A value's description is its type (with the
// value itself for a number or boolean; an object's contents are never read).

// A JavaScript string as UTF-8 bytes (embedded NULs kept); anything else fails with
// StringExpected.
BindingResult<std::string> text_from_js(const CallArgs& args, std::size_t index);
// True when `text`, read by `text_from_js`, gives the very same JavaScript string when written
// back: reading replaces only lone surrogates, each by U+FFFD, so a text without U+FFFD does.
bool reads_back_unchanged(std::string_view text);
// `undefined` and `null` are absent; any other value must be a string.
BindingResult<std::optional<std::string>> optional_text_from_js(const CallArgs& args,
                                                                std::size_t index);

// Every numeric argument: a JavaScript number holding a whole number from 0 to 2^32-1. Another
// type fails with NumberExpected; NaN, infinities, fractions and numbers out of range fail with
// InvalidArg instead of wrapping.
BindingResult<std::uint32_t> uint32_from_js(const CallArgs& args, std::size_t index);
BindingResult<std::optional<std::uint32_t>> optional_uint32_from_js(const CallArgs& args,
                                                                    std::size_t index);

// A JavaScript array whose every element is a string.
BindingResult<std::vector<std::string>> text_list_from_js(const CallArgs& args, std::size_t index);

// The definition held by a `Schema` instance, borrowed for the length of the call.
BindingResult<const SchemaDefinition*> schema_from_js(const CallArgs& args, std::size_t index);
BindingResult<const SchemaDefinition*> optional_schema_from_js(const CallArgs& args,
                                                               std::size_t index);
// The same definition as a shared handle, for work that outlives the call (Promise tasks).
BindingResult<std::shared_ptr<const SchemaDefinition>> shared_schema_from_js(const CallArgs& args,
                                                                             std::size_t index);

// A dialect argument: lower-cased (full Unicode), matched exactly against the dialect names
// plus the aliases postgresql and mssql. The optional form reads an absent one as generic.
BindingResult<SqlDialect> dialect_from_js(const CallArgs& args, std::size_t index);
BindingResult<SqlDialect> optional_dialect_from_js(const CallArgs& args, std::size_t index);
// The same in two steps, for calls that convert every argument before they look a name up: the
// name as a string (absent for `undefined` and `null`), then the dialect it names.
BindingResult<std::string> dialect_name_from_js(const CallArgs& args, std::size_t index);
BindingResult<std::optional<std::string>> optional_dialect_name_from_js(const CallArgs& args,
                                                                        std::size_t index);
BindingResult<SqlDialect> dialect_named(const CallArgs& args, std::size_t index,
                                        const std::optional<std::string>& name);

// A value the converters took but the call refuses (an unknown word, a missing file): the
// message with the argument named after it, as a GenericFailure.
std::unexpected<BindingError> argument_value_error(const CallArgs& args, std::size_t index,
                                                   std::string message);
// The same naming added to a failure of another step over a `Schema` argument (a Promise call's
// reference on it).
std::unexpected<BindingError> schema_argument_error(const CallArgs& args, std::size_t index,
                                                    BindingError error);

// A result value: objects keep their keys in ascending byte order; unsigned integers of 2^63
// or more become decimal strings; non-finite doubles become null.
BindingResult<napi_value> json_value_to_js(napi_env env, const nlohmann::json& value);

// Direct result conversions.
BindingResult<napi_value> text_to_js(napi_env env, const std::string& text);
BindingResult<napi_value> text_list_to_js(napi_env env, const std::vector<std::string>& texts);
BindingResult<napi_value> null_to_js(napi_env env);

}  // namespace quenlith::binding
