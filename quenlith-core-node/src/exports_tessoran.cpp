// The SQL-library exports: transpile, formatSql, compareQueries, extractMetadata and
// extractOutputColumns.
#include "convert.h"
#include "export_registry.h"
#include "js_record_writer.h"
#include "quenlith/tessoran/bridge.h"
#include "quenlith/tessoran/compare.h"
#include "quenlith/tessoran/extract.h"
#include "record_to_js.h"

namespace quenlith::binding {
namespace {

// Engine results that are a record or an error text.
template <class T>
BindingResult<napi_value> engine_record_to_js(napi_env env, const Result<T>& result) {
  if (!result) return generic_failure(result.error());
  return record_to_js(env, [&] { return nlohmann::json(*result); });
}

// Transpile and format results written straight into JavaScript values, with no JSON value in
// between. Their `original_sql` is the call's SQL argument of `sql_bytes` as read (or empty after
// a fault): where that reads back as the same string, the argument itself is handed back instead
// of a copy, so a long script is not made again.
template <class T>
BindingResult<napi_value> written_record_to_js(const CallArgs& args, std::size_t sql_bytes,
                                               const Result<T>& result,
                                               void (*write)(RecordWriter&, const T&)) {
  if (!result) return generic_failure(result.error());
  JsRecordWriter writer(args.env);
  const std::string& original = result->original_sql;
  if (original.size() == sql_bytes && reads_back_unchanged(original))
    writer.reuse_string(original, args[0]);
  write(writer, *result);
  return writer.take();
}

BindingResult<napi_value> transpile_call(const CallArgs& args) {
  auto sql = text_from_js(args, 0);
  if (!sql) return std::unexpected(sql.error());
  // Both names are read before either is looked up.
  auto source_name = dialect_name_from_js(args, 1);
  if (!source_name) return std::unexpected(source_name.error());
  auto target_name = dialect_name_from_js(args, 2);
  if (!target_name) return std::unexpected(target_name.error());
  auto source = dialect_named(args, 1, std::move(*source_name));
  if (!source) return std::unexpected(source.error());
  auto target = dialect_named(args, 2, std::move(*target_name));
  if (!target) return std::unexpected(target.error());
  const std::size_t sql_bytes = sql->size();
  return written_record_to_js(args, sql_bytes, transpile_query(std::move(*sql), *source, *target),
                              write_transpile_result);
}

BindingResult<napi_value> format_sql_call(const CallArgs& args) {
  auto sql = text_from_js(args, 0);
  if (!sql) return std::unexpected(sql.error());
  auto dialect = optional_dialect_from_js(args, 1);
  if (!dialect) return std::unexpected(dialect.error());
  const std::size_t sql_bytes = sql->size();
  return written_record_to_js(args, sql_bytes, format_query(std::move(*sql), *dialect),
                              write_format_result);
}

BindingResult<napi_value> compare_queries_call(const CallArgs& args) {
  auto left = text_from_js(args, 0);
  if (!left) return std::unexpected(left.error());
  auto right = text_from_js(args, 1);
  if (!right) return std::unexpected(right.error());
  auto dialect = optional_dialect_from_js(args, 2);
  if (!dialect) return std::unexpected(dialect.error());
  return engine_record_to_js(args.env, compare_query_trees(*left, *right, *dialect));
}

const ExportRegistration kCompareQueries{29, "compareQueries", "compare_queries",
                                         "sqlA, sqlB, dialect", compare_queries_call};

BindingResult<napi_value> extract_metadata_call(const CallArgs& args) {
  auto sql = text_from_js(args, 0);
  if (!sql) return std::unexpected(sql.error());
  auto dialect = optional_dialect_from_js(args, 1);
  if (!dialect) return std::unexpected(dialect.error());
  return engine_record_to_js(args.env, extract_query_metadata(*sql, *dialect));
}

BindingResult<napi_value> extract_output_columns_call(const CallArgs& args) {
  auto sql = text_from_js(args, 0);
  if (!sql) return std::unexpected(sql.error());
  auto dialect = optional_dialect_from_js(args, 1);
  if (!dialect) return std::unexpected(dialect.error());
  auto names = extract_query_output_columns(*sql, *dialect);
  if (!names) return generic_failure(names.error());
  return text_list_to_js(args.env, *names);
}

const ExportRegistration kTranspile{27, "transpile", "transpile", "sql, from, to", transpile_call};
const ExportRegistration kFormatSql{28, "formatSql", "format_sql", "sql, dialect", format_sql_call};
const ExportRegistration kExtractMetadata{30, "extractMetadata", "extract_metadata", "sql, dialect",
                                          extract_metadata_call};
const ExportRegistration kExtractOutputColumns{31, "extractOutputColumns", "extract_output_columns",
                                               "sql, dialect", extract_output_columns_call};

}  // namespace
}  // namespace quenlith::binding
