// The module-registration entry: attaches the registered functions in export order, then the
// `Schema` class, and makes sure the shared task runtime runs while any environment uses it.
#include <node_api.h>

#include <exception>
#include <string>

#include "env_state.h"
#include "export_registry.h"
#include "schema_class.h"
#include "task_runtime.h"

namespace quenlith::binding {
namespace {

void attach_schema_class(napi_env env, napi_value exports, EnvState& state) {
  auto constructor = define_schema_class(env);
  napi_status status = constructor ? napi_ok : constructor.error().status;
  if (status == napi_ok)
    status = napi_create_reference(env, *constructor, 1, &state.schema_constructor);
  if (status == napi_ok) status = napi_set_named_property(env, exports, "Schema", *constructor);
  if (status != napi_ok) throw_js_error(env, {status, "Failed to register class `Schema`"});
}

void register_module(napi_env env, napi_value exports) {
  auto state = create_env_state(env);
  if (!state) {
    throw_js_error(env, state.error());
    return;
  }
  attach_exports(env, exports);
  attach_schema_class(env, exports, **state);
  try {
    start_task_runtime();
  } catch (const std::exception& failure) {
    napi_fatal_error("quenlith_core", NAPI_AUTO_LENGTH,
                     (std::string("Failed to create the task runtime: ") + failure.what()).c_str(),
                     NAPI_AUTO_LENGTH);
  }
  if (auto registered = register_runtime_user(env, **state); !registered)
    throw_js_error(env, registered.error());
}

}  // namespace
}  // namespace quenlith::binding

NAPI_MODULE_INIT() {
  quenlith::binding::register_module(env, exports);
  return exports;
}
