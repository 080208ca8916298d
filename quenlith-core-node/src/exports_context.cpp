// The prompt-context exports: pruneSchema, optimizeContext, optimizeForQuery, schemaFingerprint.
#include "convert.h"
#include "export_registry.h"
#include "quenlith/context/prompt_context.h"
#include "quenlith/context/prune.h"
#include "record_to_js.h"

namespace quenlith::binding {
namespace {

// The settings every call uses; callers cannot change them.
ContextOptions export_context_options() { return ContextOptions{}; }

// Unlike the two optimize calls, pruning can report an error of its own, which becomes a generic
// failure after both arguments have converted.
BindingResult<napi_value> prune_schema_call(const CallArgs& args) {
  auto sql = text_from_js(args, 0);
  if (!sql) return std::unexpected(sql.error());
  auto schema = schema_from_js(args, 1);
  if (!schema) return std::unexpected(schema.error());
  auto result = prune_schema_for_query(*sql, **schema);
  if (!result) return generic_failure(result.error());
  return record_to_js(args.env, [&] { return nlohmann::json(*result); });
}

// The schema is the only argument, at position 0. The optimizer returns its result by value with
// no error case, so only the conversion of the schema and of the result can fail.
BindingResult<napi_value> optimize_context_call(const CallArgs& args) {
  auto schema = schema_from_js(args, 0);
  if (!schema) return std::unexpected(schema.error());
  const ContextOptimization result = optimize_schema_context(**schema, export_context_options());
  return record_to_js(args.env, [&] { return nlohmann::json(result); });
}

// Adds the SQL text before the schema, so the schema moves to position 1, but uses the same fixed
// settings as optimize_context_call.
BindingResult<napi_value> optimize_for_query_call(const CallArgs& args) {
  auto sql = text_from_js(args, 0);
  if (!sql) return std::unexpected(sql.error());
  auto schema = schema_from_js(args, 1);
  if (!schema) return std::unexpected(schema.error());
  const ContextOptimization result =
      optimize_context_for_query(*sql, **schema, export_context_options());
  return record_to_js(args.env, [&] { return nlohmann::json(result); });
}

// The fingerprint is a single text, so it goes back as a JavaScript string and not as a record.
BindingResult<napi_value> schema_fingerprint_call(const CallArgs& args) {
  auto schema = schema_from_js(args, 0);
  if (!schema) return std::unexpected(schema.error());
  return text_to_js(args.env, compute_schema_fingerprint(**schema));
}

// These numbers run 19, 20, 22, 23; number 21 belongs to introspectionSql, which is registered
// with the schema exports.
const ExportRegistration kPruneSchema{19, "pruneSchema", "prune_schema", "sql, schema",
                                      prune_schema_call};
const ExportRegistration kOptimizeContext{20, "optimizeContext", "optimize_context", "schema",
                                          optimize_context_call};
const ExportRegistration kOptimizeForQuery{22, "optimizeForQuery", "optimize_for_query",
                                           "sql, schema", optimize_for_query_call};
const ExportRegistration kSchemaFingerprint{23, "schemaFingerprint", "schema_fingerprint", "schema",
                                            schema_fingerprint_call};

}  // namespace
}  // namespace quenlith::binding
