// The injection scanner and personal-data exports: isSafe, scanSql, classifyPii, checkQueryPii.
#include "convert.h"
#include "export_registry.h"
#include "quenlith/pii/checks.h"
#include "quenlith/safety/scan.h"
#include "record_to_js.h"

namespace quenlith::binding {
namespace {

// Returns a bare JavaScript boolean, so it calls Node-API itself and must turn a failed status
// into an error value.
BindingResult<napi_value> is_safe_call(const CallArgs& args) {
  auto sql = text_from_js(args, 0);
  if (!sql) return std::unexpected(sql.error());
  napi_value result = nullptr;
  if (napi_get_boolean(args.env, is_query_safe(*sql), &result) != napi_ok) {
    return generic_failure("Failed to create a boolean");
  }
  return result;
}

// Needs no schema. The scan runs with the default configuration, which callers cannot replace, and
// its findings come back as a record where isSafe gives one flag.
BindingResult<napi_value> scan_sql_call(const CallArgs& args) {
  auto sql = text_from_js(args, 0);
  if (!sql) return std::unexpected(sql.error());
  const SafetyScanResult scan = scan_query_safety(*sql, default_safety_config());
  return record_to_js(args.env, [&] { return nlohmann::json(scan); });
}

// Works from the schema alone, with no SQL text, so the schema is argument 0.
BindingResult<napi_value> classify_pii_call(const CallArgs& args) {
  auto schema = schema_from_js(args, 0);
  if (!schema) return std::unexpected(schema.error());
  const PiiClassificationResult report = classify_schema_pii(**schema);
  return record_to_js(args.env, [&] { return nlohmann::json(report); });
}

// The detector returns its report by value with no error case, so a failure can come only from
// converting the arguments or the result.
BindingResult<napi_value> check_query_pii_call(const CallArgs& args) {
  auto sql = text_from_js(args, 0);
  if (!sql) return std::unexpected(sql.error());
  auto schema = schema_from_js(args, 1);
  if (!schema) return std::unexpected(schema.error());
  const QueryPiiResult report = detect_query_pii(*sql, **schema);
  return record_to_js(args.env, [&] { return nlohmann::json(report); });
}

// The numbers here skip 13, which resolveTerm holds among the schema exports.
const ExportRegistration kIsSafe{10, "isSafe", "is_safe", "sql", is_safe_call};
const ExportRegistration kScanSql{11, "scanSql", "scan_sql", "sql", scan_sql_call};
const ExportRegistration kClassifyPii{12, "classifyPii", "classify_pii", "schema",
                                      classify_pii_call};
const ExportRegistration kCheckQueryPii{14, "checkQueryPii", "check_query_pii", "sql, schema",
                                        check_query_pii_call};

}  // namespace
}  // namespace quenlith::binding
