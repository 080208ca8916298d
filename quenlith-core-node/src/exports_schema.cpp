// The schema exports: exportDdl, importDdl, resolveTerm, diffSchemas and introspectionSql.
#include "convert.h"
#include "export_registry.h"
#include "quenlith/schema/ddl_export.h"
#include "quenlith/schema/ddl_import.h"
#include "quenlith/schema/diff.h"
#include "quenlith/schema/glossary.h"
#include "quenlith/schema/introspection.h"
#include "record_to_js.h"
#include "schema_class.h"
#include "tessoran/excerpt.h"

namespace quenlith::binding {
namespace {

// The DDL goes back as one JavaScript string. Export can fail even for a schema that converted
// well, and that error text is moved into a generic failure.
BindingResult<napi_value> export_ddl_call(const CallArgs& args) {
  auto schema = schema_from_js(args, 0);
  if (!schema) return std::unexpected(schema.error());
  auto ddl = export_ddl(**schema);
  if (!ddl) return generic_failure(std::move(ddl.error()));
  return text_to_js(args.env, *ddl);
}

// The reverse of exportDdl, but it returns an instance of the schema class and not a plain record.
// The import error is an object, so its message has to be taken out for the generic failure.
BindingResult<napi_value> import_ddl_call(const CallArgs& args) {
  auto ddl = text_from_js(args, 0);
  if (!ddl) return std::unexpected(ddl.error());
  auto dialect = optional_dialect_from_js(args, 1);
  if (!dialect) return std::unexpected(dialect.error());
  auto schema = import_ddl(*ddl, *dialect);
  if (!schema) return generic_failure(schema.error().message());
  // The imported schema is moved into the new instance and must not be used here afterwards.
  return new_schema_instance(args.env, std::move(*schema));
}

BindingResult<napi_value> resolve_term_call(const CallArgs& args) {
  auto term = text_from_js(args, 0);
  if (!term) return std::unexpected(term.error());
  auto schema = schema_from_js(args, 1);
  if (!schema) return std::unexpected(schema.error());
  const auto matches = resolve_glossary_term(*term, **schema);
  return record_to_js(args.env, [&] { return term_matches_to_json(matches); });
}

// The order of the arguments gives the diff its direction: position 0 is the old schema and
// position 1 the new one.
BindingResult<napi_value> diff_schemas_call(const CallArgs& args) {
  auto old_schema = schema_from_js(args, 0);
  if (!old_schema) return std::unexpected(old_schema.error());
  auto new_schema = schema_from_js(args, 1);
  if (!new_schema) return std::unexpected(new_schema.error());
  const SchemaDiff diff = compute_schema_diff(**old_schema, **new_schema);
  return record_to_js(args.env, [&] { return diff.to_json(); });
}

// All three arguments are converted before the database type is looked up, so a schema name that
// fails to convert is reported ahead of an unsupported type.
BindingResult<napi_value> introspection_sql_call(const CallArgs& args) {
  auto db_type = text_from_js(args, 0);
  if (!db_type) return std::unexpected(db_type.error());
  auto database = text_from_js(args, 1);
  if (!database) return std::unexpected(database.error());
  auto schema_name = optional_text_from_js(args, 2);
  if (!schema_name) return std::unexpected(schema_name.error());
  const auto type = database_type_from_argument(*db_type);
  if (!type) {
    // The error is tied to argument 0 and quotes an excerpt of the given name. The supported names
    // are written out by hand, so a type added to database_type_from_argument must be added here
    // too.
    return argument_value_error(args, 0,
                                "unsupported db type: '" + tessoran::excerpt(*db_type) +
                                    "'. Supported: postgres, snowflake, bigquery, mysql, redshift");
  }
  // The view borrows the text held by schema_name, which lives until the function returns. It
  // stays empty when no schema name was given, which keeps absence distinct from an empty name.
  std::optional<std::string_view> schema_view;
  if (*schema_name) schema_view = **schema_name;
  auto queries = build_introspection_queries(*type, *database, schema_view);
  if (!queries) return generic_failure(std::move(queries.error()));
  return record_to_js(args.env, [&] { return queries->to_json(); });
}

// The numbers in this group are not consecutive: 19 and 20 belong to the prompt-context exports.
const ExportRegistration kResolveTerm{13, "resolveTerm", "resolve_term", "term, schema",
                                      resolve_term_call};
const ExportRegistration kExportDdl{16, "exportDdl", "export_ddl", "schema", export_ddl_call};
const ExportRegistration kImportDdl{17, "importDdl", "import_ddl", "ddl, dialect", import_ddl_call};
const ExportRegistration kDiffSchemas{18, "diffSchemas", "diff_schemas", "oldSchema, newSchema",
                                      diff_schemas_call};
const ExportRegistration kIntrospectionSql{21, "introspectionSql", "introspection_sql",
                                           "dbType, database, schemaName", introspection_sql_call};

}  // namespace
}  // namespace quenlith::binding
