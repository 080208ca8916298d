// Catalog queries for live databases. The database and schema names come from the caller and
// end up in SQL that the caller runs, so they are never pasted in raw: in string literals a
// quote is doubled (and a backslash too where the database treats it as an escape), and names
// that stand as identifiers go through the name writer of the database's dialect.
#include "quenlith/schema/introspection.h"

#include <fmt/format.h>

#include <array>
#include <nlohmann/json.hpp>

#include "quenlith/common/unicode_case.h"
#include "quenlith/schema/sql_names.h"

namespace quenlith {
namespace {

// What differs between databases, one row each. The backslash flag must agree with how the
// database reads its literals: if it is wrong, a backslash in a name is either doubled needlessly,
// so that the filter finds nothing, or taken as an escape for the character after it.
struct DatabaseSettings {
  DatabaseType type;
  // Serves both as the reported database type and as the text that lowered arguments are compared
  // with, so it has to be in lower case.
  std::string_view name;
  std::string_view default_schema;  // empty: none
  bool backslash_escapes_in_literals;
};

// settings() indexes this by the enum's numeric value, so the rows must keep the order of
// DatabaseType. Snowflake's default schema is in upper case because Snowflake stores unquoted
// names that way and the name is compared as a string.
constexpr std::array<DatabaseSettings, 5> kDatabases{{
    {DatabaseType::postgres, "postgres", "public", false},
    {DatabaseType::mysql, "mysql", "", true},
    {DatabaseType::snowflake, "snowflake", "PUBLIC", true},
    {DatabaseType::bigquery, "bigquery", "", false},
    {DatabaseType::redshift, "redshift", "public", true},
}};

const DatabaseSettings& settings(DatabaseType type) {
  return kDatabases[static_cast<std::size_t>(type)];
}

// The extra character goes out before the one it protects. a'b becomes 'a''b' in either mode; a\b
// becomes 'a\\b' with backslash escapes and stays 'a\b' without them.
std::string string_literal(std::string_view text, bool backslash_escapes) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'') out += '\'';
    if (c == '\\' && backslash_escapes) out += '\\';
    out += c;
  }
  out += '\'';
  return out;
}

// Shared by postgres and redshift, which differ only in how the literal was escaped. The argument
// is inserted as it is, so it must already be the output of string_literal, quotes included. The
// empty first member is the database type, which build_introspection_queries fills in. The columns
// query selects the same nine values, in the same order, as those of the other builders.
IntrospectionQueries information_schema_queries(std::string_view schema_literal) {
  return {
      "",
      fmt::format(
          "SELECT table_name, column_name, data_type, CASE WHEN is_nullable = 'YES' THEN true ELSE "
          "false END AS is_nullable, ordinal_position, column_default, character_maximum_length, "
          "numeric_precision, numeric_scale FROM information_schema.columns WHERE table_schema = "
          "{} ORDER BY table_name, ordinal_position",
          schema_literal),
      fmt::format(
          "SELECT kcu.table_name, kcu.column_name FROM information_schema.table_constraints tc "
          "JOIN information_schema.key_column_usage kcu ON tc.constraint_name = "
          "kcu.constraint_name AND tc.table_schema = kcu.table_schema WHERE tc.constraint_type = "
          "'PRIMARY KEY' AND tc.table_schema = {} ORDER BY kcu.table_name, kcu.ordinal_position",
          schema_literal),
      fmt::format(
          "SELECT kcu.table_name, kcu.column_name, ccu.table_name AS referenced_table, "
          "ccu.column_name AS referenced_column FROM information_schema.table_constraints tc JOIN "
          "information_schema.key_column_usage kcu ON tc.constraint_name = kcu.constraint_name AND "
          "tc.table_schema = kcu.table_schema JOIN information_schema.constraint_column_usage ccu "
          "ON tc.constraint_name = ccu.constraint_name AND tc.table_schema = ccu.table_schema "
          "WHERE tc.constraint_type = 'FOREIGN KEY' AND tc.table_schema = {} ORDER BY "
          "kcu.table_name, kcu.ordinal_position",
          schema_literal),
  };
}

// In MySQL a schema is a database, so the database name is what TABLE_SCHEMA is compared with. No
// join to the constraint table is needed: MySQL names every primary key PRIMARY, and
// REFERENCED_TABLE_NAME is set only on rows of foreign keys. The argument must already be a quoted
// literal.
IntrospectionQueries mysql_queries(std::string_view database_literal) {
  return {
      "",
      fmt::format(
          "SELECT TABLE_NAME AS table_name, COLUMN_NAME AS column_name, DATA_TYPE AS data_type, "
          "CASE WHEN IS_NULLABLE = 'YES' THEN true ELSE false END AS is_nullable, ORDINAL_POSITION "
          "AS ordinal_position, COLUMN_DEFAULT AS column_default, CHARACTER_MAXIMUM_LENGTH AS "
          "character_maximum_length, NUMERIC_PRECISION AS numeric_precision, NUMERIC_SCALE AS "
          "numeric_scale FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = {} ORDER BY "
          "TABLE_NAME, ORDINAL_POSITION",
          database_literal),
      fmt::format("SELECT TABLE_NAME AS table_name, COLUMN_NAME AS column_name FROM "
                  "information_schema.KEY_COLUMN_USAGE WHERE CONSTRAINT_NAME = 'PRIMARY' AND "
                  "TABLE_SCHEMA = {} ORDER BY TABLE_NAME, ORDINAL_POSITION",
                  database_literal),
      fmt::format(
          "SELECT TABLE_NAME AS table_name, COLUMN_NAME AS column_name, REFERENCED_TABLE_NAME AS "
          "referenced_table, REFERENCED_COLUMN_NAME AS referenced_column FROM "
          "information_schema.KEY_COLUMN_USAGE WHERE REFERENCED_TABLE_NAME IS NOT NULL AND "
          "TABLE_SCHEMA = {} ORDER BY TABLE_NAME, ORDINAL_POSITION",
          database_literal),
  };
}

// The schema is needed in two forms: as an identifier in the SHOW statements and as a string
// literal in the WHERE clause. Each form has its own escaping, so one cannot stand in for the
// other.
Result<IntrospectionQueries> snowflake_queries(std::string_view database, std::string_view schema) {
  auto database_name = write_sql_name(database, SqlDialect::snowflake);
  // Either name can be refused by the name writer. The first failure is returned at once and no
  // query is built.
  if (!database_name) return error(std::move(database_name.error()));
  auto schema_name = write_sql_name(schema, SqlDialect::snowflake);
  if (!schema_name) return error(std::move(schema_name.error()));
  const std::string& database_id = *database_name;
  const std::string& schema_id = *schema_name;
  // The two SHOW statements return rows in Snowflake's own layout, not the two or four columns
  // that the other builders select for keys, so a caller has to read them differently.
  return IntrospectionQueries{
      "",
      fmt::format(
          "SELECT TABLE_NAME AS table_name, COLUMN_NAME AS column_name, DATA_TYPE AS data_type, "
          "CASE WHEN IS_NULLABLE = 'YES' THEN true ELSE false END AS is_nullable, ORDINAL_POSITION "
          "AS ordinal_position, COLUMN_DEFAULT AS column_default, CHARACTER_MAXIMUM_LENGTH AS "
          "character_maximum_length, NUMERIC_PRECISION AS numeric_precision, NUMERIC_SCALE AS "
          "numeric_scale FROM {}.information_schema.columns WHERE TABLE_SCHEMA = {} ORDER BY "
          "TABLE_NAME, ORDINAL_POSITION",
          database_id,
          string_literal(schema, settings(DatabaseType::snowflake).backslash_escapes_in_literals)),
      fmt::format("SHOW PRIMARY KEYS IN SCHEMA {}.{}", database_id, schema_id),
      fmt::format("SHOW IMPORTED KEYS IN SCHEMA {}.{}", database_id, schema_id),
  };
}

// The dataset path (project.dataset) is one name between backquotes.
Result<IntrospectionQueries> bigquery_queries(std::string_view dataset_path) {
  auto written = write_sql_name(dataset_path, SqlDialect::bigquery);
  if (!written) return error(std::move(written.error()));
  const std::string& path = *written;
  // The dataset prefix already limits the views to one dataset, so there is no schema filter and
  // no string literal here. The typed NULLs fill the places of values that this query does not
  // read, which keeps the result at the same nine columns as elsewhere. The key queries use {0}
  // because the path occurs several times in each.
  return IntrospectionQueries{
      "",
      fmt::format("SELECT table_name, column_name, data_type, CASE WHEN is_nullable = 'YES' THEN "
                  "true ELSE false END AS is_nullable, ordinal_position, CAST(NULL AS STRING) AS "
                  "column_default, CAST(NULL AS INT64) AS character_maximum_length, CAST(NULL AS "
                  "INT64) AS numeric_precision, CAST(NULL AS INT64) AS numeric_scale FROM "
                  "{}.INFORMATION_SCHEMA.COLUMNS ORDER BY table_name, ordinal_position",
                  path),
      fmt::format(
          "SELECT ccu.table_name, ccu.column_name FROM {0}.INFORMATION_SCHEMA.TABLE_CONSTRAINTS tc "
          "JOIN {0}.INFORMATION_SCHEMA.CONSTRAINT_COLUMN_USAGE ccu ON tc.constraint_name = "
          "ccu.constraint_name WHERE tc.constraint_type = 'PRIMARY KEY' ORDER BY ccu.table_name, "
          "ccu.ordinal_position",
          path),
      fmt::format(
          "SELECT ccu.table_name, ccu.column_name, rc.table_name AS referenced_table, "
          "rc.column_name AS referenced_column FROM {0}.INFORMATION_SCHEMA.TABLE_CONSTRAINTS tc "
          "JOIN {0}.INFORMATION_SCHEMA.CONSTRAINT_COLUMN_USAGE ccu ON tc.constraint_name = "
          "ccu.constraint_name JOIN {0}.INFORMATION_SCHEMA.KEY_COLUMN_USAGE rc ON "
          "tc.constraint_name = rc.constraint_name WHERE tc.constraint_type = 'FOREIGN KEY' ORDER "
          "BY ccu.table_name",
          path),
  };
}

}  // namespace

std::string_view database_type_name(DatabaseType type) { return settings(type).name; }

// Case does not matter, and "postgresql" is accepted as a second name for postgres: "PostgreSQL"
// and "POSTGRES" both give it. The alias needs its own test because it is not in the table. Any
// other unknown name gives nullopt.
std::optional<DatabaseType> database_type_from_argument(std::string_view name) {
  const std::string lowered = unicode_lower(name);
  if (lowered == "postgresql") return DatabaseType::postgres;
  for (const DatabaseSettings& row : kDatabases) {
    if (row.name == lowered) return row.type;
  }
  return std::nullopt;
}

nlohmann::json IntrospectionQueries::to_json() const {
  return {{"database_type", database_type},
          {"columns_query", columns_query},
          {"primary_keys_query", primary_keys_query},
          {"foreign_keys_query", foreign_keys_query}};
}

// Not every argument counts for every database. Postgres and redshift use only the schema, since
// their information_schema covers just the connected database; mysql uses only the database;
// snowflake and bigquery use both.
Result<IntrospectionQueries> build_introspection_queries(
    DatabaseType type, std::string_view database, std::optional<std::string_view> schema_name) {
  const DatabaseSettings& db = settings(type);
  // The default applies only when no schema was passed; an empty one that was passed is used as
  // given.
  const std::string_view schema = schema_name.value_or(db.default_schema);
  Result<IntrospectionQueries> queries;
  switch (type) {
    case DatabaseType::postgres:
    case DatabaseType::redshift:
      queries =
          information_schema_queries(string_literal(schema, db.backslash_escapes_in_literals));
      break;
    case DatabaseType::mysql:
      queries = mysql_queries(string_literal(database, db.backslash_escapes_in_literals));
      break;
    case DatabaseType::snowflake: queries = snowflake_queries(database, schema); break;
    case DatabaseType::bigquery:
      // Tests schema_name rather than `schema`, because BigQuery has no default and joining an
      // empty one would leave a trailing dot. "proj" with "sales" gives "proj.sales"; without a
      // schema, the database argument is taken as the whole path and may itself be "proj.sales".
      queries = bigquery_queries(schema_name ? fmt::format("{}.{}", database, *schema_name)
                                             : std::string(database));
      break;
  }
  // The builders leave the database type empty, so it is set here once for all of them. A failed
  // result has no value to write to and is returned with its error unchanged.
  if (queries) queries->database_type = std::string(db.name);
  return queries;
}

}  // namespace quenlith
