#pragma once
// Promise exports: the call converts its arguments on the JavaScript thread, keeps its `Schema`
// argument alive with a strong reference, runs the engine on the shared task runtime and
// settles the returned Promise back on the JavaScript thread.
//
// Usage in a call (see export_registry.h for registering it):
//
//   BindingResult<napi_value> validate_call(const CallArgs& args) {
//     return start_promise_task(args, /*schema_index=*/1, [&]() -> BindingResult<TaskBody> {
//       auto sql = text_from_js(args, 0);
//       if (!sql) return std::unexpected(sql.error());
//       auto schema = shared_schema_from_js(args, 1);
//       if (!schema) return std::unexpected(schema.error());
//       return TaskBody([sql = std::move(*sql), schema = *schema]() -> TaskOutcome {
//         return ResultRecord::of(validate_query(sql, schema), write_validation_result);
//       });
//     });
//   }
#include <cstddef>
#include <functional>

#include "convert.h"
#include "promise_outcome.h"

namespace quenlith::binding {

// Takes the reference on args[schema_index] first ("failed to create napi ref", with the argument
// named, for a missing or primitive value), then runs `prepare`, which converts the arguments in
// declaration order and builds the task body. Returns the Promise; on any failure before the task
// starts, the reference is dropped and the error is returned for the caller to throw.
BindingResult<napi_value> start_promise_task(
    const CallArgs& args, std::size_t schema_index,
    const std::function<BindingResult<TaskBody>()>& prepare);

}  // namespace quenlith::binding
