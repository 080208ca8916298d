#pragma once
// The registry of exported functions.
//
// How to add an export
// --------------------
// Add ONE source file (e.g. exports_safety.cpp) next to this header. It defines the call and
// registers it with a namespace-scope ExportRegistration; nothing else needs to change:
//
//   #include "convert.h"
//   #include "export_registry.h"
//
//   namespace quenlith::binding {
//   namespace {
//
//   BindingResult<napi_value> is_safe_call(const CallArgs& args) {
//     auto sql = text_from_js(args, 0);  // convert left to right; stop at the first error
//     if (!sql) return std::unexpected(sql.error());
//     napi_value result = nullptr;
//     napi_get_boolean(args.env, is_query_safe(*sql), &result);
//     return result;
//   }
//
//   const ExportRegistration kIsSafe{10, "isSafe", "is_safe", "sql", is_safe_call};
//
//   }  // namespace
//   }  // namespace quenlith::binding
//
// - The row number is the export's place in the module's export order (1..35); the module
//   attaches the registered exports sorted by it, then the `Schema` class.
// - The argument list names the arguments as docs/api.md does ("sql, schema"): argument errors
//   name the export and the argument by it. `args` holds exactly as many values (missing ones
//   are `undefined`, extra ones are dropped). Return the result value or a BindingError: engine
//   errors with generic_failure(text), converter errors as they come. Exceptions are caught and
//   thrown to JavaScript as GenericFailure errors, but engines should not rely on that.
// - Records become JavaScript values through JsRecordWriter (js_record_writer.h): a record with a
//   writer of its own (`write_validation_result(RecordWriter&, …)`) directly, or from its JSON
//   value with `json_value_to_js` (convert.h) or `record_to_js` (record_to_js.h, which also
//   reports "serialization error: {}"). Promise tasks return a ResultRecord (promise_outcome.h).
// - A Promise export builds its task with `start_promise_task` (promise_task.h).
// - Register an export only once its engine exists; never register a placeholder.
#include <string_view>

#include "binding_error.h"
#include "convert.h"

namespace quenlith::binding {

using ExportCall = BindingResult<napi_value> (*)(const CallArgs& args);

struct ExportSpec {
  int row;                      // position in the export order
  const char* js_name;          // the JavaScript name, e.g. "checkEquivalence"
  const char* snake_name;       // the name in registration failures, e.g. "check_equivalence"
  CallDescription description;  // "checkEquivalence" with {"sqlA", "sqlB", "schema"}
  ExportCall call;
};

// Constructing one (at namespace scope) adds the export to the registry at load time.
class ExportRegistration {
 public:
  ExportRegistration(int row, const char* js_name, const char* snake_name,
                     std::string_view argument_list, ExportCall call);
};

// Creates every registered function in row order and sets it on `exports`. A function that
// cannot be created or attached throws its error into the environment; the rest still attach.
void attach_exports(napi_env env, napi_value exports);

}  // namespace quenlith::binding
