#pragma once
// Catalog queries that read a live database's columns, primary keys and foreign keys.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "quenlith/common/result.h"

namespace quenlith {

enum class DatabaseType : std::uint8_t { postgres, mysql, snowflake, bigquery, redshift };

std::string_view database_type_name(DatabaseType type);

// Unicode lower-cases `name` and matches it against postgres, postgresql, mysql, snowflake,
// bigquery and redshift.
std::optional<DatabaseType> database_type_from_argument(std::string_view name);

struct IntrospectionQueries {
  std::string database_type;
  std::string columns_query;
  std::string primary_keys_query;
  std::string foreign_keys_query;

  nlohmann::json to_json() const;
};

// The three queries for one database (and schema; the kind's default schema when absent).
// Names are inserted as SQL string literals or through the name writer of the database's
// dialect, never as raw SQL; fails with the name writer's error for a name the database cannot
// quote.
Result<IntrospectionQueries> build_introspection_queries(
    DatabaseType type, std::string_view database, std::optional<std::string_view> schema_name);

}  // namespace quenlith
