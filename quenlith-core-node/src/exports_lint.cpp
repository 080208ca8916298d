// lint(sql, schema): the lint findings of one SQL text, computed on the JavaScript thread.
#include "convert.h"
#include "export_registry.h"
#include "quenlith/linter/lint.h"
#include "record_to_js.h"

namespace quenlith::binding {
namespace {

BindingResult<napi_value> lint_call(const CallArgs& args) {
  auto sql = text_from_js(args.env, args[0]);
  if (!sql) return std::unexpected(sql.error());
  auto schema = schema_from_js_value(args.env, args[1]);
  if (!schema) return std::unexpected(schema.error());
  const LintResult result = lint_query(*sql, **schema);
  return record_to_js(args.env, [&] { return serialize_lint_result(result); });
}

const ExportRegistration kLint{9, "lint", "lint", 2, lint_call};

}  // namespace
}  // namespace quenlith::binding
