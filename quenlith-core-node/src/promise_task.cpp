#include "promise_task.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "env_state.h"
#include "js_record_writer.h"
#include "memory_reserve.h"
#include "out_of_memory.h"

namespace quenlith::binding {
namespace {

// One pending call, shared by the task, its fault guard and the posted message.
struct PendingCall {
  napi_deferred deferred = nullptr;
  napi_threadsafe_function settle = nullptr;  // the environment's shared channel
  std::shared_ptr<EnvLiveness> liveness;
  std::mutex cleanup_mutex;
  napi_ref schema_ref = nullptr;  // the cleanup slot: released once the Promise is settled
  bool large = false;             // read a large text (see AddonCallScope)
};

struct DeferredOutcome {
  TaskOutcome outcome;
  std::shared_ptr<PendingCall> call;
};

void release_schema_ref(napi_env env, napi_ref ref) {
  uint32_t count = 0;
  if (napi_reference_unref(env, ref, &count) != napi_ok ||
      napi_delete_reference(env, ref) != napi_ok) {
    napi_fatal_error("release_schema_ref", NAPI_AUTO_LENGTH, "failed to delete napi ref",
                     NAPI_AUTO_LENGTH);
  }
}

// The call's result as a JavaScript value, or the error to reject it with.
BindingResult<napi_value> outcome_to_js(napi_env env, const TaskOutcome& outcome) noexcept {
  try {
    if (outcome) return result_record_to_js(env, *outcome);
    return generic_failure(outcome.error());
  } catch (...) {
    // Only allocation can fail here.
  }
  return generic_failure(kOutOfMemoryMessage);
}

// Runs on the JavaScript thread of the call; `context` is the environment's state. `env` is null
// when the environment is going away and the queue is drained without a thread to run
// JavaScript on.
void settle_deferred(napi_env env, napi_value, void* context, void* data) noexcept {
  arm_memory_reserve();
  AddonCallScope scope;
  std::unique_ptr<DeferredOutcome> message(static_cast<DeferredOutcome*>(data));
  if (env == nullptr) return;
  PendingCall& call = *message->call;
  if (call.large) mark_call_large();
  auto& state = *static_cast<EnvState*>(context);
  napi_ref schema_ref = nullptr;
  {
    std::lock_guard lock(call.cleanup_mutex);
    std::swap(schema_ref, call.schema_ref);
  }
  BindingResult<napi_value> value = outcome_to_js(env, message->outcome);
  try {
    // Counted off whatever the outcome: a settled call never keeps the event loop alive.
    napi_status status = napi_ok;
    if (--state.pending_calls == 0) {
      status = napi_unref_threadsafe_function(env, state.settle);
      if (status != napi_ok)
        value = binding_error(status, "Failed to release the thread-safe function");
    }
    if (value) {
      status = napi_resolve_deferred(env, call.deferred, *value);
      if (status != napi_ok) value = binding_error(status, "Resolve deferred value failed");
    }
    if (!value) {
      bool pending = false;
      if (napi_is_exception_pending(env, &pending) == napi_ok && pending) {
        napi_value exception = nullptr;
        napi_get_and_clear_last_exception(env, &exception);
        napi_reject_deferred(env, call.deferred, exception);
      } else if (auto error = create_js_error(env, value.error())) {
        napi_reject_deferred(env, call.deferred, *error);
      }
    }
  } catch (...) {
    // Only a message text can fail to allocate here; the call then stays pending.
  }
  if (schema_ref != nullptr) release_schema_ref(env, schema_ref);
}

// Hands the outcome to the call's JavaScript thread, unless that environment has been torn down.
void post_deferred_outcome(const std::shared_ptr<PendingCall>& call, TaskOutcome outcome) {
  std::lock_guard lock(call->liveness->mutex);
  if (!call->liveness->alive) return;
  auto* message = new DeferredOutcome{std::move(outcome), call};
  if (napi_call_threadsafe_function(call->settle, message, napi_tsfn_blocking) != napi_ok)
    delete message;
}

// The environment's settle channel, made on first use. Creating and closing one per call cost
// more than a short validation.
BindingResult<napi_threadsafe_function> settle_channel(napi_env env, EnvState& state) {
  if (state.settle != nullptr) return state.settle;
  napi_value resource_name = nullptr;
  napi_status status =
      napi_create_string_utf8(env, "napi_resolve_deferred", NAPI_AUTO_LENGTH, &resource_name);
  if (status != napi_ok) return binding_error(status, "Failed to create the async resource name");
  status = napi_create_threadsafe_function(env, nullptr, nullptr, resource_name, 0, 1, nullptr,
                                           nullptr, &state, settle_deferred, &state.settle);
  if (status != napi_ok) return binding_error(status, "Failed to create the thread-safe function");
  // Made referenced; counted calls keep it so from here on.
  status = napi_unref_threadsafe_function(env, state.settle);
  if (status != napi_ok) return binding_error(status, "Failed to create the thread-safe function");
  return state.settle;
}

BindingResult<std::shared_ptr<PendingCall>> create_pending_call(napi_env env, napi_value& promise) {
  auto state = env_state(env);
  if (!state) return std::unexpected(state.error());
  auto settle = settle_channel(env, **state);
  if (!settle) return std::unexpected(settle.error());
  auto call = std::make_shared<PendingCall>();
  call->liveness = (*state)->liveness;
  call->settle = *settle;
  napi_status status = napi_create_promise(env, &call->deferred, &promise);
  if (status != napi_ok) return binding_error(status, "Failed to create the Promise");
  // From here the call is settled exactly once, which counts it off again.
  if ((*state)->pending_calls++ == 0) {
    status = napi_ref_threadsafe_function(env, *settle);
    if (status != napi_ok) {
      --(*state)->pending_calls;
      return binding_error(status, "Failed to create the thread-safe function");
    }
  }
  return call;
}

}  // namespace

BindingResult<napi_value> start_promise_task(
    const CallArgs& args, std::size_t schema_index,
    const std::function<BindingResult<TaskBody>()>& prepare) {
  const napi_env env = args.env;
  const napi_value schema_value = args[schema_index];
  if (schema_value == nullptr)
    return schema_argument_error(args, schema_index, {napi_invalid_arg, "referenced ptr is null"});
  napi_ref schema_ref = nullptr;
  napi_status status = napi_create_reference(env, schema_value, 1, &schema_ref);
  if (status != napi_ok)
    return schema_argument_error(args, schema_index, {status, "failed to create napi ref"});

  auto fail = [&](BindingError error) -> BindingResult<napi_value> {
    napi_delete_reference(env, schema_ref);
    return std::unexpected(std::move(error));
  };
  auto body = prepare();
  if (!body) return fail(body.error());
  napi_value promise = nullptr;
  auto call = create_pending_call(env, promise);
  if (!call) return fail(call.error());
  (*call)->schema_ref = schema_ref;
  (*call)->large = call_is_large();

  // A call whose environment is torn down before its task starts is never settled: skip its work.
  auto skip_if_abandoned = [liveness = (*call)->liveness,
                            body = std::move(*body)]() -> TaskOutcome {
    {
      std::lock_guard lock(liveness->mutex);
      if (!liveness->alive)
        return std::unexpected(std::string("The environment has been torn down"));
    }
    return body();
  };
  auto started = run_promise_task(
      std::move(skip_if_abandoned),
      [call = *call](TaskOutcome outcome) { post_deferred_outcome(call, std::move(outcome)); });
  if (!started) post_deferred_outcome(*call, std::unexpected(started.error()));
  return promise;
}

}  // namespace quenlith::binding
