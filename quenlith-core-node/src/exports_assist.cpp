// The query-assistance exports: rewrite, complete, generateTests, analyzeMigration,
// parseDbtProject.
#include "convert.h"
#include "export_registry.h"
#include "js_record_writer.h"
#include "quenlith/completer/completer.h"
#include "quenlith/dbt/dbt_project.h"
#include "quenlith/migration/migration.h"
#include "quenlith/rewriter/rewriter.h"
#include "quenlith/test_generator/test_generator.h"
#include "record_to_js.h"

namespace quenlith::binding {
namespace {

// Arguments convert in position order and the first failure ends the call, so when both are bad
// the caller hears about the SQL text. The schema is dereferenced twice: once to open the
// conversion result, once to reach the schema it refers to.
BindingResult<napi_value> rewrite_call(const CallArgs& args) {
  auto sql = text_from_js(args, 0);
  if (!sql) return std::unexpected(sql.error());
  auto schema = schema_from_js(args, 1);
  if (!schema) return std::unexpected(schema.error());
  const auto result = rewrite_query(*sql, **schema);
  if (!result) return generic_failure(result.error());
  // The JSON value is built inside the callable, so the conversion runs under the control of
  // record_to_js and not before it is called.
  return record_to_js(args.env, [&] { return nlohmann::json(*result); });
}

BindingResult<napi_value> generate_tests_call(const CallArgs& args) {
  auto sql = text_from_js(args, 0);
  if (!sql) return std::unexpected(sql.error());
  auto schema = schema_from_js(args, 1);
  if (!schema) return std::unexpected(schema.error());
  const auto result = generate_query_tests(*sql, **schema);
  if (!result) return generic_failure(result.error());
  // Built into JavaScript values directly, with no JSON value in between.
  JsRecordWriter writer(args.env);
  // Nothing is checked here because the writer remembers its first failed Node-API call, which
  // take() then returns as the error.
  write_test_generation_result(writer, *result);
  return writer.take();
}

// The schema is required but not read: the analysis looks at the script alone.
BindingResult<napi_value> analyze_migration_call(const CallArgs& args) {
  auto sql = text_from_js(args, 0);
  if (!sql) return std::unexpected(sql.error());
  auto schema = schema_from_js(args, 1);
  if (!schema) return std::unexpected(schema.error());
  const auto result = analyze_migration_sql(*sql);
  if (!result) return generic_failure(result.error());
  return record_to_js(args.env, [&] { return nlohmann::json(*result); });
}

BindingResult<napi_value> complete_call(const CallArgs& args) {
  auto sql = text_from_js(args, 0);
  if (!sql) return std::unexpected(sql.error());
  // The cursor sits between the two usual arguments, which moves the schema to position 2.
  auto cursor = uint32_from_js(args, 1);
  if (!cursor) return std::unexpected(cursor.error());
  auto schema = schema_from_js(args, 2);
  if (!schema) return std::unexpected(schema.error());
  // complete_query returns a plain result, so once the arguments have converted there is no engine
  // error to pass on.
  const CompletionResult result = complete_query(*sql, *cursor, **schema);
  return record_to_js(args.env, [&] { return nlohmann::json(result); });
}

// Takes a directory path and no schema. A parse error comes back as a generic failure, while a bad
// path argument keeps the error from its own conversion.
BindingResult<napi_value> parse_dbt_project_call(const CallArgs& args) {
  auto project_dir = text_from_js(args, 0);
  if (!project_dir) return std::unexpected(project_dir.error());
  auto project = parse_dbt_project_dir(*project_dir);
  if (!project) return generic_failure(project.error());
  return record_to_js(args.env, [&] { return nlohmann::json(*project); });
}

// The parameter list must name the arguments in the order the function reads them: here "sql,
// schema" stands for positions 0 and 1 of rewrite_call.
const ExportRegistration kRewrite{4, "rewrite", "rewrite", "sql, schema", rewrite_call};
const ExportRegistration kComplete{5, "complete", "complete", "sql, cursor, schema", complete_call};
const ExportRegistration kGenerateTests{6, "generateTests", "generate_tests", "sql, schema",
                                        generate_tests_call};
const ExportRegistration kAnalyzeMigration{7, "analyzeMigration", "analyze_migration",
                                           "sql, schema", analyze_migration_call};
const ExportRegistration kParseDbtProject{8, "parseDbtProject", "parse_dbt_project", "dir",
                                          parse_dbt_project_call};

}  // namespace
}  // namespace quenlith::binding
