/*
 * Defines the JavaScript class `Schema` and carries definitions into and out of its instances. A
 * static factory converts its arguments, loads a definition and hands it to `construct_instance`,
 * which creates the object, tags it and wraps a `SchemaBox` in it; `new_schema_instance` joins the
 * same path with the constructor kept in the environment's state. Instance members go the other
 * way: `unwrap_schema` checks the tag before it reads the native pointer, and the member then
 * reads the definition. Construction depends on `constructing_from_native`, without which the
 * constructor callback throws.
 */
#include "schema_class.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "convert.h"
#include "env_state.h"
#include "guarded_call.h"
#include "quenlith/schema/ddl_import.h"
#include "quenlith/schema/loader.h"
#include "quenlith/schema/writer.h"
#include "record_to_js.h"

namespace quenlith::binding {
namespace {

// The native block attached to each instance. The definition is shared so that a Promise task
// still reading it keeps it alive even if the environment finalizes the instance first.
struct SchemaBox {
  std::shared_ptr<const SchemaDefinition> definition;
  std::int64_t reported_bytes = 0;  // told to the engine as external memory
};

// The native bytes a definition holds, roughly: its records and their longer texts. The engine
// only needs the order of magnitude to schedule collections.
std::int64_t estimated_native_bytes(const SchemaDefinition& schema) {
  constexpr std::size_t kMapNode = 64;
  // A capacity of up to 15 is taken to lie inside the string object, which `sizeof` already
  // counts; a longer text adds its capacity and the terminating NUL, so a capacity of 31 adds 32
  // bytes.
  auto text = [](const std::string& s) { return s.capacity() > 15 ? s.capacity() + 1 : 0; };
  std::size_t bytes = sizeof(SchemaBox) + sizeof(SchemaDefinition);
  for (const auto& [key, table] : schema.tables) {
    bytes += kMapNode + sizeof(key) + text(key) + sizeof(table);
    for (const schema::ColumnDef& column : table.columns) {
      bytes += sizeof(column) + text(column.name) + text(column.type);
      if (column.description) bytes += text(*column.description);
      // Tags and synonyms count as string objects only, without their longer texts: 2 tags and 3
      // synonyms add 5 * sizeof(std::string).
      bytes += (column.tags.size() + column.synonyms.size()) * sizeof(std::string);
      if (column.statistics) bytes += sizeof(*column.statistics);
    }
    // `sizeof` does not evaluate its operand, so naming element 0 is valid for an empty list too;
    // the same holds for `begin()` of the glossary's terms below.
    bytes += table.foreign_keys.size() * sizeof(table.foreign_keys[0]);
  }
  if (schema.glossary)
    bytes += schema.glossary->terms.size() * sizeof(schema.glossary->terms.begin()->second);
  return static_cast<std::int64_t>(bytes);
}

// Marks objects made by this class, so that no other native object is ever read as a schema.
constexpr napi_type_tag kSchemaTypeTag = {0x5c3f1a9e27d84b61ULL, 0x9e0b7d2c4a6f8135ULL};

constexpr const char* kNativeTypeName = "quenlith::binding::Schema";

// Set only while the binding itself constructs an instance; the class constructor refuses
// every other construction.
thread_local bool constructing_from_native = false;

// The finalizer given to `napi_wrap`. It takes back the bytes reported for the instance, then
// drops the box's share of the definition; the definition itself goes only when no one else holds
// a share.
void release_wrapped_schema(napi_env env, void* data, void*) {
  auto* box = static_cast<SchemaBox*>(data);
  std::int64_t total = 0;
  if (box->reported_bytes != 0) napi_adjust_external_memory(env, -box->reported_bytes, &total);
  delete box;
}

// Returning nullptr leaves the object that `new` made as the result. It has no native block at
// this point: `construct_instance` attaches one after the constructor has returned.
napi_value default_class_constructor(napi_env env, napi_callback_info) {
  if (!constructing_from_native) {
    napi_throw_error(env, nullptr, "Class contains no `constructor`, can not new it!");
  }
  return nullptr;
}

// Each check runs only while the status is still `napi_ok`, so the first refusal is the one
// reported. The message stays empty for the caller to fill in. The pointer returned is borrowed
// from the instance and is valid only while the instance lives.
BindingResult<const SchemaBox*> unwrap_schema(napi_env env, napi_value value) {
  napi_valuetype type = napi_undefined;
  napi_status status = napi_typeof(env, value, &type);
  if (status == napi_ok && type != napi_object) status = napi_invalid_arg;
  bool tagged = false;
  if (status == napi_ok) status = napi_check_object_type_tag(env, value, &kSchemaTypeTag, &tagged);
  // The tag must be checked before `napi_unwrap`, which returns an untyped pointer: an object
  // wrapped by other native code would unwrap successfully and then be cast to the wrong type.
  if (status == napi_ok && !tagged) status = napi_invalid_arg;
  void* data = nullptr;
  if (status == napi_ok) status = napi_unwrap(env, value, &data);
  if (status != napi_ok || data == nullptr) {
    // A null pointer with status `napi_ok` would otherwise be an error that carries a success
    // status.
    return binding_error(status == napi_ok ? napi_invalid_arg : status, "");
  }
  return static_cast<const SchemaBox*>(data);
}

// `new constructor()` with the class constructor's guard lowered, then the definition attached.
BindingResult<napi_value> construct_instance(napi_env env, napi_value constructor,
                                             SchemaDefinition definition,
                                             const std::string& construct_failure,
                                             const std::string& wrap_failure) {
  napi_value instance = nullptr;
  // `napi_new_instance` runs the constructor before it returns, so the flag is needed for this one
  // call only. It is lowered again before the status is looked at, so a failed construction does
  // not leave the class open to `new` from JavaScript. Being thread-local, it does not affect
  // environments on other threads.
  constructing_from_native = true;
  napi_status status = napi_new_instance(env, constructor, 0, nullptr, &instance);
  constructing_from_native = false;
  if (status == napi_pending_exception)
    return binding_error(status, "");  // the pending one is thrown
  if (status != napi_ok) return binding_error(status, construct_failure);

  // Until the wrap succeeds the unique_ptr owns the box, and an early return frees it. After that
  // the finalizer will delete it, so nothing between the wrap and `release()` may return or throw,
  // or the box would be deleted twice.
  auto box = std::make_unique<SchemaBox>();
  box->definition = std::make_shared<const SchemaDefinition>(std::move(definition));
  status = napi_type_tag_object(env, instance, &kSchemaTypeTag);
  if (status == napi_ok)
    status = napi_wrap(env, instance, box.get(), release_wrapped_schema, nullptr, nullptr);
  if (status != napi_ok) return binding_error(status, wrap_failure);
  // The engine is told of the native memory so that many short-lived schemas are collected.
  std::int64_t total = 0;
  const std::int64_t bytes = estimated_native_bytes(*box->definition);
  // The amount is recorded only if the engine accepted it, because the finalizer subtracts exactly
  // what is recorded: an accepted 5000 is later reported as -5000, and a refused report leaves 0
  // and subtracts nothing.
  if (napi_adjust_external_memory(env, bytes, &total) == napi_ok) box->reported_bytes = bytes;
  box.release();  // owned by the instance now
  return instance;
}

// The definition behind `this` of an instance member.
BindingResult<const SchemaDefinition*> this_schema(napi_env env, napi_value this_arg) {
  auto box = unwrap_schema(env, this_arg);
  if (!box) {
    // Keeps the status of the check that failed and replaces its empty message.
    return binding_error(box.error().status,
                         "Failed to unwrap exclusive reference of `Schema` type from napi value");
  }
  // A plain pointer is enough here, since `this` stays reachable for the length of the call and
  // its box holds the definition.
  return (*box)->definition.get();
}

// Runs an instance member: reads its arguments, recovers `this`, then calls `member`.
template <class Member>
napi_value run_instance_member(napi_env env, napi_callback_info info,
                               const CallDescription& description, Member member) {
  return guarded_call(env, [&]() -> BindingResult<napi_value> {
    // Arguments come before `this`, so when both are wrong the argument error is the one reported.
    auto args = read_call_arguments(env, info, description);
    if (!args) return std::unexpected(args.error());
    auto schema = this_schema(env, args->this_arg);
    if (!schema) return std::unexpected(schema.error());
    return member(*args, **schema);
  });
}

// Runs a static factory: `load` turns the first argument(s) into a definition or an error text.
template <class Load>
napi_value run_factory(napi_env env, napi_callback_info info, const CallDescription& description,
                       Load load) {
  return guarded_call(env, [&]() -> BindingResult<napi_value> {
    auto args = read_call_arguments(env, info, description);
    if (!args) return std::unexpected(args.error());
    BindingResult<SchemaDefinition> definition = load(*args);
    if (!definition) return std::unexpected(definition.error());
    // `sizeof` counts the NUL, so 8 - 1 = 7 characters are cut and "Schema.fromJson" leaves
    // "fromJson" for the two failure messages. A name shorter than the prefix would make `substr`
    // throw.
    const std::string name = description.function_name.substr(sizeof("Schema.") - 1);
    // The receiver of the static call serves as the constructor, so `Schema.fromJson(text)` builds
    // with `Schema` itself, and a call whose `this` is not a constructor fails with the first
    // message.
    return construct_instance(env, args->this_arg, std::move(*definition),
                              "Failed to create instance of class `" + name + "`",
                              "Failed to initialize class `" + name + "`");
  });
}

// Only the text of the loader's error is kept; its status becomes the generic failure.
BindingResult<SchemaDefinition> loaded(SchemaResult<SchemaDefinition> result) {
  if (!result) return generic_failure(result.error().message());
  return std::move(*result);
}

// The loader is a template argument, so each instantiation is a plain function that `run_factory`
// can take as its `load`.
template <SchemaResult<SchemaDefinition> (*Loader)(std::string_view)>
BindingResult<SchemaDefinition> load_from_text(const CallArgs& args) {
  auto text = text_from_js(args, 0);
  if (!text) return std::unexpected(text.error());
  return loaded(Loader(*text));
}

// Serves both `fromFile` and `fromYamlFile`, which differ only in their call descriptions. The
// file is loaded on the JavaScript thread before the call returns.
BindingResult<SchemaDefinition> load_from_file(const CallArgs& args) {
  auto path = text_from_js(args, 0);
  if (!path) return std::unexpected(path.error());
  return loaded(load_schema_file(std::filesystem::path(*path)));
}

BindingResult<SchemaDefinition> load_from_ddl(const CallArgs& args) {
  auto ddl = text_from_js(args, 0);
  if (!ddl) return std::unexpected(ddl.error());
  // Converted after the DDL text, so an error in the text is reported first.
  auto dialect = optional_dialect_from_js(args, 1);
  if (!dialect) return std::unexpected(dialect.error());
  return loaded(schema_from_ddl(*ddl, *dialect));
}

napi_value from_ddl(napi_env env, napi_callback_info info) {
  // Built on the first call and never deleted, so no destructor runs at process exit while another
  // thread could still use it. The other callbacks hold their descriptions the same way.
  static const auto& call =
      *new CallDescription(CallDescription::of("Schema.fromDdl", "ddl, dialect"));
  return run_factory(env, info, call, load_from_ddl);
}

napi_value from_yaml(napi_env env, napi_callback_info info) {
  static const auto& call = *new CallDescription(CallDescription::of("Schema.fromYaml", "text"));
  return run_factory(env, info, call, load_from_text<load_schema_yaml>);
}

napi_value from_json(napi_env env, napi_callback_info info) {
  static const auto& call = *new CallDescription(CallDescription::of("Schema.fromJson", "text"));
  return run_factory(env, info, call, load_from_text<load_schema_json>);
}

napi_value from_file(napi_env env, napi_callback_info info) {
  static const auto& call = *new CallDescription(CallDescription::of("Schema.fromFile", "path"));
  return run_factory(env, info, call, load_from_file);
}

napi_value from_yaml_file(napi_env env, napi_callback_info info) {
  static const auto& call =
      *new CallDescription(CallDescription::of("Schema.fromYamlFile", "path"));
  return run_factory(env, info, call, load_from_file);
}

napi_value length_getter(napi_env env, napi_callback_info info) {
  static const auto& call = *new CallDescription(CallDescription::of("schema.length", ""));
  return run_instance_member(
      env, info, call,
      [](const CallArgs& args, const SchemaDefinition& schema) -> BindingResult<napi_value> {
        napi_value count = nullptr;
        const napi_status status =
            napi_create_uint32(args.env, static_cast<std::uint32_t>(schema.tables.size()), &count);
        if (status != napi_ok) return binding_error(status, "Failed to create a JavaScript number");
        return count;
      });
}

napi_value table_names(napi_env env, napi_callback_info info) {
  static const auto& call = *new CallDescription(CallDescription::of("schema.tableNames", ""));
  return run_instance_member(env, info, call,
                             [](const CallArgs& args, const SchemaDefinition& schema) {
                               std::vector<std::string> names;
                               names.reserve(schema.tables.size());
                               for (const auto& [name, table] : schema.tables)
                                 names.push_back(name);
                               // Sorting makes the result independent of the map's own order. The
                               // comparison is by bytes, so "Zed" comes before "alpha".
                               std::stable_sort(names.begin(), names.end());
                               return text_list_to_js(args.env, names);
                             });
}

napi_value column_names(napi_env env, napi_callback_info info) {
  static const auto& call =
      *new CallDescription(CallDescription::of("schema.columnNames", "table"));
  return run_instance_member(
      env, info, call,
      [](const CallArgs& args, const SchemaDefinition& schema) -> BindingResult<napi_value> {
        auto table = text_from_js(args, 0);
        if (!table) return std::unexpected(table.error());
        auto columns = schema.column_names(*table);
        // A lookup that finds nothing gives JavaScript null, not an error.
        if (!columns) return null_to_js(args.env);
        return text_list_to_js(args.env,
                               std::vector<std::string>(columns->begin(), columns->end()));
      });
}

napi_value to_json(napi_env env, napi_callback_info info) {
  static const auto& call = *new CallDescription(CallDescription::of("schema.toJson", ""));
  return run_instance_member(
      env, info, call, [](const CallArgs& args, const SchemaDefinition& schema) {
        // Gives a JavaScript value, not text. An exception from the writer becomes a
        // "serialization error: " failure, except for running out of memory, which is passed on.
        return record_to_js(args.env, [&] { return write_schema_json_value(schema); });
      });
}

// JavaScript calls a method of this name when it converts an object to a string, so a template
// literal holding a schema yields this indented JSON.
napi_value to_string(napi_env env, napi_callback_info info) {
  static const auto& call = *new CallDescription(CallDescription::of("schema.toString", ""));
  return run_instance_member(env, info, call,
                             [](const CallArgs& args, const SchemaDefinition& schema) {
                               return text_to_js(args.env, write_schema_pretty_json(schema));
                             });
}

constexpr auto kInstance =
    static_cast<napi_property_attributes>(napi_writable | napi_enumerable | napi_configurable);
// With no other attribute set, the factories are read-only and are not listed among the enumerable
// keys of the class.
constexpr auto kStatic = napi_static;

// Fills the descriptor by position: UTF-8 name, name value, method, getter, setter, value,
// attributes, data. `length` is written out in the table below because its callback belongs in the
// getter's place.
napi_property_descriptor method(const char* name, napi_callback callback,
                                napi_property_attributes attributes) {
  return {name, nullptr, callback, nullptr, nullptr, nullptr, attributes, nullptr};
}

}  // namespace

BindingResult<std::shared_ptr<const SchemaDefinition>> wrapped_schema(napi_env env,
                                                                      napi_value value) {
  auto box = unwrap_schema(env, value);
  if (!box) return std::unexpected(box.error());
  // Copies the shared pointer, so the caller's share outlives the instance if that is collected
  // first.
  return (*box)->definition;
}

BindingResult<napi_value> define_schema_class(napi_env env) {
  const napi_property_descriptor properties[] = {
      method("columnNames", column_names, kInstance),
      method("fromDdl", from_ddl, kStatic),
      method("fromFile", from_file, kStatic),
      method("fromJson", from_json, kStatic),
      method("fromYaml", from_yaml, kStatic),
      method("fromYamlFile", from_yaml_file, kStatic),
      {"length", nullptr, nullptr, length_getter, nullptr, nullptr, kInstance, nullptr},
      method("tableNames", table_names, kInstance),
      method("toJson", to_json, kInstance),
      method("toString", to_string, kInstance),
  };
  napi_value constructor = nullptr;
  const napi_status status =
      napi_define_class(env, "Schema", NAPI_AUTO_LENGTH, default_class_constructor, nullptr,
                        std::size(properties), properties, &constructor);
  if (status != napi_ok) return binding_error(status, "Failed to register class `Schema`");
  // This handle lasts only as long as the current handle scope; `new_schema_instance` reaches the
  // constructor through the `schema_constructor` reference, which must be set before its first
  // call.
  return constructor;
}

BindingResult<napi_value> new_schema_instance(napi_env env, SchemaDefinition definition) {
  const std::string type_name = kNativeTypeName;
  auto state = env_state(env);
  if (!state || (*state)->schema_constructor == nullptr) {
    return binding_error(napi_invalid_arg, "The constructor of class `" + type_name +
                                               "` was not found for the conversion");
  }
  napi_value constructor = nullptr;
  const napi_status status =
      napi_get_reference_value(env, (*state)->schema_constructor, &constructor);
  if (status != napi_ok || constructor == nullptr) {
    // A reference whose object has been collected gives `napi_ok` with a null value, so that case
    // needs a failure status of its own.
    return binding_error(status == napi_ok ? napi_generic_failure : status,
                         "Failed to get constructor reference of class `" + type_name + "`");
  }
  return construct_instance(env, constructor, std::move(definition),
                            "Failed to construct class `" + type_name + "`",
                            "Failed to wrap native object of class `" + type_name + "`");
}

}  // namespace quenlith::binding
