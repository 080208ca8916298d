// Catalog queries for live databases. The database and schema names come from the caller and
// end up in SQL that the caller runs, so they are never pasted in raw: in string literals a
// quote is doubled (and a backslash too where the database treats it as an escape), and names
// that stand as identifiers are quoted for their database when they are not plain identifiers.
#include "quenlith/schema/introspection.h"

#include <fmt/format.h>

#include <array>
#include <nlohmann/json.hpp>

#include "quenlith/common/unicode_case.h"

namespace quenlith {
namespace {

struct DatabaseSettings {
  DatabaseType type;
  std::string_view name;
  std::string_view default_schema;  // empty: none
  bool backslash_escapes_in_literals;
};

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

bool is_plain_identifier(std::string_view name) {
  if (name.empty()) return false;
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  if (!letter(name[0])) return false;
  for (const char c : name) {
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '$') return false;
  }
  return true;
}

// Plain names stay as written (so their usual case folding applies); others are double-quoted.
std::string snowflake_identifier(std::string_view name) {
  if (is_plain_identifier(name)) return std::string(name);
  std::string out = "\"";
  for (const char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

// A dataset path between backquotes, with backquote and backslash escaped.
std::string bigquery_path(std::string_view path) {
  std::string out = "`";
  for (const char c : path) {
    if (c == '`' || c == '\\') out += '\\';
    out += c;
  }
  out += '`';
  return out;
}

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

IntrospectionQueries snowflake_queries(std::string_view database, std::string_view schema) {
  const std::string database_id = snowflake_identifier(database);
  const std::string schema_id = snowflake_identifier(schema);
  return {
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

IntrospectionQueries bigquery_queries(std::string_view dataset_path) {
  const std::string path = bigquery_path(dataset_path);
  return {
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

IntrospectionQueries build_introspection_queries(DatabaseType type, std::string_view database,
                                                 std::optional<std::string_view> schema_name) {
  const DatabaseSettings& db = settings(type);
  const std::string_view schema = schema_name.value_or(db.default_schema);
  IntrospectionQueries queries;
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
      queries = bigquery_queries(schema_name ? fmt::format("{}.{}", database, *schema_name)
                                             : std::string(database));
      break;
  }
  queries.database_type = std::string(db.name);
  return queries;
}

}  // namespace quenlith
