/*
 * Ties the binding's state to the life of each environment and counts the environments that use
 * the task runtime. create_env_state hands the state to Node-API as instance data, env_state
 * fetches it back, and release_env_state frees it. register_runtime_user separately installs a
 * cleanup hook that marks the environment dead and gives its count back.
 */
#include "env_state.h"

#include <atomic>

#include "task_runtime.h"
#include "text_slices.h"

namespace quenlith::binding {
namespace {

std::atomic<int>& runtime_users() {
  static std::atomic<int> users{0};
  return users;
}

void release_env_state(napi_env env, void* data, void*) {
  auto* state = static_cast<EnvState*>(data);
  if (state->schema_constructor != nullptr) napi_delete_reference(env, state->schema_constructor);
  if (state->substring != nullptr) napi_delete_reference(env, state->substring);
  state->property_keys.release(env);
  state->object_shapes.release(env);
  delete state;
}

// Runs when the environment is torn down: from here on its pending calls are abandoned.
void on_env_cleanup(void* arg) {
  auto* liveness = static_cast<std::shared_ptr<EnvLiveness>*>(arg);
  {
    // The lock's scope closes before the delete below: if this handle were the last owner,
    // deleting it first would destroy a mutex that is still locked.
    std::lock_guard lock((*liveness)->mutex);
    (*liveness)->alive = false;
  }
  delete liveness;
  // fetch_sub returns the count before the subtraction: with two users the first teardown sees 2
  // and leaves the runtime running, the second sees 1 and shuts it down.
  if (runtime_users().fetch_sub(1) == 1) shutdown_task_runtime();
}

}  // namespace

BindingResult<EnvState*> create_env_state(napi_env env) {
  auto* state = new EnvState();
  state->substring = keep_substring(env);
  const napi_status status = napi_set_instance_data(env, state, release_env_state, nullptr);
  if (status != napi_ok) {
    delete state;
    return binding_error(status, "Failed to store the module's environment state");
  }
  return state;
}

BindingResult<EnvState*> env_state(napi_env env) {
  void* data = nullptr;
  const napi_status status = napi_get_instance_data(env, &data);
  // A successful lookup can still yield null when no state was set; napi_ok cannot stand as an
  // error status, so a generic failure replaces it.
  if (status != napi_ok || data == nullptr) {
    return binding_error(status == napi_ok ? napi_generic_failure : status,
                         "The module's environment state is missing");
  }
  return static_cast<EnvState*>(data);
}

BindingResult<void> register_runtime_user(napi_env env, const EnvState& state) {
  // The hook receives a bare pointer, so it gets its own heap-held shared_ptr, which keeps the
  // liveness record valid even if EnvState goes first.
  auto* liveness = new std::shared_ptr<EnvLiveness>(state.liveness);
  runtime_users().fetch_add(1);
  const napi_status status = napi_add_env_cleanup_hook(env, on_env_cleanup, liveness);
  if (status != napi_ok) {
    runtime_users().fetch_sub(1);
    delete liveness;
    return binding_error(status, "Failed to add env cleanup hook");
  }
  return {};
}

}  // namespace quenlith::binding
