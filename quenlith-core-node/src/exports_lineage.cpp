// columnLineage, diffLineage and trackLineage: column lineage of one query, of two versions of a
// query, and across a set of queries. They run on the JavaScript thread.
#include <nlohmann/json.hpp>

#include "convert.h"
#include "export_registry.h"
#include "js_record_writer.h"
#include "quenlith/lineage/lineage.h"
#include "record_to_js.h"

namespace quenlith::binding {
namespace {

// Looks up a word that has already been converted. An absent word is passed on too, so
// parse_lineage_depth decides what absence means. The index serves only to tie a lookup error to
// the right argument.
BindingResult<LineageDepth> depth_named(const CallArgs& args, std::size_t index,
                                        const std::optional<std::string>& word) {
  auto depth = parse_lineage_depth(word);
  if (!depth) return argument_value_error(args, index, std::move(depth.error()));
  return *depth;
}

// Converts and looks up in one step, which suits trackLineage. read_lineage_arguments keeps the
// two apart because its other conversions must come first.
BindingResult<LineageDepth> depth_from_js(const CallArgs& args, std::size_t index) {
  auto word = optional_text_from_js(args, index);
  if (!word) return std::unexpected(word.error());
  return depth_named(args, index, *word);
}

// The arguments after the SQL text(s): dialect, schema, default database, default schema, depth.
struct LineageCall {
  SqlDialect dialect = SqlDialect::generic;
  // Stays default-constructed when the caller gives no schema.
  LineageSchema schema;
  LineageOptions options;
};

// Every argument is converted before the dialect and then the depth are looked up.
BindingResult<LineageCall> read_lineage_arguments(const CallArgs& args, std::size_t first) {
  // The five arguments sit at fixed offsets from first. For diffLineage first is 2, so the dialect
  // is argument 2, the schema 3, the default database 4, the default schema 5 and the depth 6.
  auto dialect_name = optional_dialect_name_from_js(args, first);
  if (!dialect_name) return std::unexpected(dialect_name.error());
  auto schema = optional_schema_from_js(args, first + 1);
  if (!schema) return std::unexpected(schema.error());
  auto database = optional_text_from_js(args, first + 2);
  if (!database) return std::unexpected(database.error());
  auto default_schema = optional_text_from_js(args, first + 3);
  if (!default_schema) return std::unexpected(default_schema.error());
  auto depth_word = optional_text_from_js(args, first + 4);
  if (!depth_word) return std::unexpected(depth_word.error());

  LineageCall call;
  // Lookups start only here, so a call with both an unknown dialect name and a default database
  // that fails to convert reports the database.
  auto dialect = dialect_named(args, first, *dialect_name);
  if (!dialect) return std::unexpected(dialect.error());
  call.dialect = *dialect;
  // The first dereference opens the conversion result and tests whether a schema was given; the
  // further ones reach the schema itself.
  if (*schema) call.schema = lineage_schema_of(**schema);
  auto depth = depth_named(args, first + 4, *depth_word);
  if (!depth) return std::unexpected(depth.error());
  // The values are matched to the fields by position. The two names have the same type, so
  // swapping them would still compile and would exchange database and schema.
  call.options = {std::move(*database), std::move(*default_schema), *depth};
  return call;
}

// One SQL text comes first, so the shared arguments start at position 1 and the depth is argument
// 5.
BindingResult<napi_value> column_lineage_call(const CallArgs& args) {
  auto sql = text_from_js(args, 0);
  if (!sql) return std::unexpected(sql.error());
  auto call = read_lineage_arguments(args, 1);
  if (!call) return std::unexpected(call.error());
  auto result = compute_column_lineage(*sql, call->dialect, call->schema, call->options);
  if (!result) return generic_failure(result.error());
  return record_to_js(args.env, [&] { return serialize_column_lineage_result(*result); });
}

// Both versions are analysed with one dialect, schema and set of options, so the caller cannot
// vary these between the two sides. The order of the texts matters: before, then after.
BindingResult<napi_value> diff_lineage_call(const CallArgs& args) {
  auto before = text_from_js(args, 0);
  if (!before) return std::unexpected(before.error());
  auto after = text_from_js(args, 1);
  if (!after) return std::unexpected(after.error());
  auto call = read_lineage_arguments(args, 2);
  if (!call) return std::unexpected(call.error());
  auto diff = diff_query_lineage(*before, *after, call->dialect, call->schema, call->options);
  if (!diff) return generic_failure(diff.error());
  return record_to_js(args.env, [&] { return serialize_lineage_diff(*diff); });
}

// Here the schema is required, unlike in the other two lineage calls, and no dialect is accepted.
// An unknown depth word fails the call before the queries are tracked.
BindingResult<napi_value> track_lineage_call(const CallArgs& args) {
  auto queries = text_list_from_js(args, 0);
  if (!queries) return std::unexpected(queries.error());
  auto schema = schema_from_js(args, 1);
  if (!schema) return std::unexpected(schema.error());
  auto depth = depth_from_js(args, 2);  // checked; it changes nothing
  if (!depth) return std::unexpected(depth.error());
  auto result = track_query_lineage(*queries, **schema);
  if (!result) return generic_failure(result.error());
  // Built into JavaScript values directly, with no JSON value in between.
  JsRecordWriter writer(args.env);
  write_track_lineage_result(writer, *result);
  return writer.take();
}

// The list must stay in step with the positions read: two texts, then the five shared arguments of
// read_lineage_arguments.
const ExportRegistration kDiffLineage{
    24, "diffLineage", "diff_lineage",
    "sqlBefore, sqlAfter, dialect, schema, defaultDatabase, defaultSchema, depth",
    diff_lineage_call};
const ExportRegistration kTrackLineage{25, "trackLineage", "track_lineage",
                                       "queries, schema, depth", track_lineage_call};
const ExportRegistration kColumnLineage{
    26, "columnLineage", "column_lineage",
    "sql, dialect, schema, defaultDatabase, defaultSchema, depth", column_lineage_call};

}  // namespace
}  // namespace quenlith::binding
