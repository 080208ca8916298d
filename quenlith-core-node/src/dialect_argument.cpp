/*
 * Turns a dialect argument into a SqlDialect, reporting a name it cannot match as a generic
 * failure that quotes it.
 */
#include "convert.h"

namespace quenlith::binding {

BindingResult<SqlDialect> parse_dialect_name(const std::string& name) {
  if (auto dialect = sql_dialect_from_argument(name)) return *dialect;
  return generic_failure(
      "unknown dialect '" + name +
      "'. Supported: generic, snowflake, postgres, bigquery, databricks, duckdb, mysql, "
      "redshift, athena, clickhouse, spark, trino, tsql, ...");
}

BindingResult<SqlDialect> dialect_from_js(napi_env env, napi_value value) {
  auto name = optional_text_from_js(env, value);
  if (!name) return std::unexpected(name.error());
  // An absent argument is looked up as "generic", through the same path as a given name.
  return parse_dialect_name(name->value_or("generic"));
}

}  // namespace quenlith::binding
