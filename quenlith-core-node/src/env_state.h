#pragma once
// What the binding keeps per Node.js environment (the main thread and each worker thread that
// loads the module): the `Schema` constructor, whether the environment is still alive, the
// channel of its Promise calls, the result records' property names, shapes and room, and the
// function that slices long results.
#include <node_api.h>

#include <cstddef>
#include <memory>
#include <mutex>

#include "binding_error.h"
#include "object_shapes.h"
#include "property_keys.h"
#include "record_room.h"

namespace quenlith::binding {

// Shared with the tasks of the environment's pending Promise calls: once the environment is
// torn down, a task that finishes late must no longer reach into it.
struct EnvLiveness {
  std::mutex mutex;
  bool alive = true;
};

struct EnvState {
  napi_ref schema_constructor = nullptr;
  std::shared_ptr<EnvLiveness> liveness = std::make_shared<EnvLiveness>();
  // The channel that settles Promise calls on this environment's thread: made by the first call
  // and shared by all, it keeps the event loop alive only while `pending_calls` is not zero. Both
  // are used on the environment's thread only.
  napi_threadsafe_function settle = nullptr;
  std::size_t pending_calls = 0;
  // The names of the result records' fields and the functions that make records of one set of
  // fields, used on the environment's thread.
  PropertyKeys property_keys;
  ObjectShapes object_shapes;
  // The room result writers build records in, held by one writer at a time.
  RecordRoom record_room;
  bool record_room_taken = false;
  // String.prototype.substring as the module loaded (text_slices.h), or nullptr.
  napi_ref substring = nullptr;
};

// Creates the environment's state, owned by the environment from then on. Runs as the module
// loads.
BindingResult<EnvState*> create_env_state(napi_env env);
// The state of an environment that has loaded the module, or an error.
BindingResult<EnvState*> env_state(napi_env env);

// Counts the environment as a user of the task runtime; when its last user is torn down the
// runtime is shut down.
BindingResult<void> register_runtime_user(napi_env env, const EnvState& state);

}  // namespace quenlith::binding
