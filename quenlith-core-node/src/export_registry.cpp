/*
 * Collects export descriptions while the module loads and later turns them into JavaScript
 * functions. Each ExportRegistration appends a spec to one shared registry; attach_exports sorts
 * the specs by row and creates a function for each. Every function runs the same callback,
 * call_export, which finds its spec through the data pointer attached to the function.
 */
#include "export_registry.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "guarded_call.h"

namespace quenlith::binding {
namespace {

struct ExportRegistry {
  std::mutex mutex;
  std::deque<ExportSpec> specs;  // a deque keeps every spec at a stable address
};

// Built on first use, so registrations from different source files may run in any initialisation
// order. It is never destroyed, because functions keep pointers into its specs.
ExportRegistry& export_registry() {
  static auto& registry = *new ExportRegistry();
  return registry;
}

napi_value call_export(napi_env env, napi_callback_info info) {
  void* data = nullptr;
  // Only the data pointer is fetched here; the arguments are read inside guarded_call, once the
  // spec says which ones to expect.
  const napi_status status = napi_get_cb_info(env, info, nullptr, nullptr, nullptr, &data);
  if (status != napi_ok || data == nullptr) {
    throw_js_error(env, {status == napi_ok ? napi_generic_failure : status,
                         "Failed to initialize napi function call."});
    return nullptr;
  }
  const auto& spec = *static_cast<const ExportSpec*>(data);
  return guarded_call(env, [&]() -> BindingResult<napi_value> {
    auto args = read_call_arguments(env, info, spec.description);
    if (!args) return std::unexpected(args.error());
    return spec.call(*args);
  });
}

BindingResult<napi_value> define_function(napi_env env, const ExportSpec& spec) {
  napi_value function = nullptr;
  // Node-API takes a non-const data pointer, hence the cast; call_export reads the spec back as
  // const.
  const napi_status status = napi_create_function(env, spec.js_name, NAPI_AUTO_LENGTH, call_export,
                                                  const_cast<ExportSpec*>(&spec), &function);
  if (status != napi_ok) {
    return binding_error(status,
                         std::string("Failed to register function `") + spec.snake_name + "`");
  }
  return function;
}

}  // namespace

ExportRegistration::ExportRegistration(int row, const char* js_name, const char* snake_name,
                                       std::string_view argument_list, ExportCall call) {
  ExportRegistry& registry = export_registry();
  std::lock_guard lock(registry.mutex);
  // The two names are stored as bare pointers, so callers must pass strings that live as long as
  // the registry, such as literals. The argument list is split once here, not on each call.
  registry.specs.push_back(
      {row, js_name, snake_name, CallDescription::of(js_name, argument_list), call});
}

void attach_exports(napi_env env, napi_value exports) {
  ExportRegistry& registry = export_registry();
  std::lock_guard lock(registry.mutex);
  std::vector<const ExportSpec*> ordered;
  for (const auto& spec : registry.specs) ordered.push_back(&spec);
  // Registration order depends on how the source files are initialised, so the rows decide: 15, 1,
  // 32 attach as 1, 15, 32. Equal rows keep their registration order.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const ExportSpec* a, const ExportSpec* b) { return a->row < b->row; });
  for (const ExportSpec* spec : ordered) {
    auto function = define_function(env, *spec);
    if (!function) {
      throw_js_error(env, function.error());
      continue;
    }
    const napi_status status = napi_set_named_property(env, exports, spec->js_name, *function);
    if (status != napi_ok) {
      throw_js_error(env,
                     {status, std::string("Failed to register export `") + spec->js_name + "`"});
    }
  }
}

}  // namespace quenlith::binding
