// lint(sql, schema): the lint findings of one SQL text, computed on the JavaScript thread.
#include "convert.h"
#include "export_registry.h"
#include "js_record_writer.h"
#include "quenlith/linter/lint.h"

namespace quenlith::binding {
namespace {

BindingResult<napi_value> lint_call(const CallArgs& args) {
  auto sql = text_from_js(args, 0);
  if (!sql) return std::unexpected(sql.error());
  auto schema = schema_from_js(args, 1);
  if (!schema) return std::unexpected(schema.error());
  const auto result = lint_query(*sql, **schema);
  if (!result) return generic_failure(result.error());
  // Built into JavaScript values directly, with no JSON value in between.
  JsRecordWriter writer(args.env);
  write_lint_result(writer, *result);
  return writer.take();
}

const ExportRegistration kLint{9, "lint", "lint", "sql, schema", lint_call};

}  // namespace
}  // namespace quenlith::binding
