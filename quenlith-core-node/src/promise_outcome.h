#pragma once
// The worker-thread half of a Promise export, free of Node-API: run a task body on the shared
// runtime and hand exactly one outcome to the JavaScript side.
#include <expected>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace quenlith::binding {

// A task's outcome: the result's JSON value, or an error text (rejected as GenericFailure).
using TaskOutcome = std::expected<nlohmann::json, std::string>;
// The task body: runs the engine and writes its record. Its captured inputs are released before
// the outcome is posted.
using TaskBody = std::function<TaskOutcome()>;
// Delivers an outcome towards the JavaScript thread; called at most once per task.
using OutcomeSink = std::function<void(TaskOutcome)>;

// The rejection text for a fault that carries no constant message.
inline constexpr const char* kPanicMessage = "Panic in async function";

// Spawns `body` on the shared runtime. Its outcome goes to `post`; a fault escaping the body
// posts an error instead: the fault's constant text (see TaskFault) or kPanicMessage. A task
// cancelled at runtime shutdown posts nothing. Fails when the runtime is not running.
std::expected<void, std::string> run_promise_task(TaskBody body, OutcomeSink post);

}  // namespace quenlith::binding
