// validate(sql, schema): a Promise of the validation result, computed on the task runtime.
#include "convert.h"
#include "export_registry.h"
#include "promise_task.h"
#include "quenlith/validator/validator.h"

namespace quenlith::binding {
namespace {

BindingResult<napi_value> validate_call(const CallArgs& args) {
  return start_promise_task(args, /*schema_index=*/1, [&]() -> BindingResult<TaskBody> {
    auto sql = text_from_js(args, 0);
    if (!sql) return std::unexpected(sql.error());
    auto schema = shared_schema_from_js(args, 1);
    if (!schema) return std::unexpected(schema.error());
    return TaskBody([sql = std::move(*sql), schema = *schema]() mutable -> TaskOutcome {
      ValidationResult result = validate_query(sql, schema);
      // The inputs are released before the outcome is posted.
      sql.clear();
      schema.reset();
      // Built into JavaScript values on the JavaScript thread, with no JSON value in between.
      return ResultRecord::of(std::move(result), write_validation_result);
    });
  });
}

const ExportRegistration kValidate{34, "validate", "validate", "sql, schema", validate_call};

}  // namespace
}  // namespace quenlith::binding
