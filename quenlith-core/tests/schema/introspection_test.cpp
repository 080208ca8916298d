/*
 * Checks the column, primary key and foreign key queries that build_introspection_queries writes
 * from a database type, a database name and an optional schema name. The first tests compare text:
 * which of the two names a database uses, what stands in for an absent schema and how special
 * characters are escaped. A broader test then sends hostile names through five database types and
 * parses the results back in the matching dialect. The last one covers the lookup of type names
 * and the keys of the JSON form.
 */
#include "quenlith/schema/introspection.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../hostile_names.h"
#include "ast/expression.h"
#include "quenlith/schema/sql_names.h"
#include "tessoran/parse.h"

namespace quenlith {
namespace introspection_test {

// The fixed order lets two results be compared as whole lists, as the Redshift check does.
std::vector<std::string> queries_of(const IntrospectionQueries& q) {
  return {q.columns_query, q.primary_keys_query, q.foreign_keys_query};
}

TEST(Introspection, PostgresUsesTheSchemaOnly) {
  // With no schema given, 'public' stands in for it, and the database name must not show up in the
  // text at all.
  const IntrospectionQueries q =
      build_introspection_queries(DatabaseType::postgres, "shop", std::nullopt).value();
  EXPECT_EQ(q.database_type, "postgres");
  for (const std::string& query : queries_of(q)) {
    EXPECT_NE(query.find("table_schema = 'public'"), std::string::npos) << query;
    EXPECT_EQ(query.find("shop"), std::string::npos) << query;
  }
  EXPECT_EQ(
      q.columns_query,
      "SELECT table_name, column_name, data_type, CASE WHEN is_nullable = 'YES' THEN true ELSE "
      "false END AS is_nullable, ordinal_position, column_default, character_maximum_length, "
      "numeric_precision, numeric_scale FROM information_schema.columns WHERE table_schema = "
      "'public' ORDER BY table_name, ordinal_position");
  const IntrospectionQueries redshift =
      build_introspection_queries(DatabaseType::redshift, "shop", std::nullopt).value();
  EXPECT_EQ(redshift.database_type, "redshift");
  EXPECT_EQ(queries_of(redshift), queries_of(q));
}

TEST(Introspection, MysqlUsesTheDatabaseOnly) {
  // The reverse of Postgres: the database name fills TABLE_SCHEMA and the schema argument is
  // ignored.
  const IntrospectionQueries q =
      build_introspection_queries(DatabaseType::mysql, "shop", "sales").value();
  for (const std::string& query : queries_of(q)) {
    EXPECT_NE(query.find("TABLE_SCHEMA = 'shop'"), std::string::npos) << query;
    EXPECT_EQ(query.find("sales"), std::string::npos) << query;
  }
}

TEST(Introspection, SnowflakeAndBigQueryPaths) {
  const IntrospectionQueries snow =
      build_introspection_queries(DatabaseType::snowflake, "SHOP", std::nullopt).value();
  // Here the keys come from SHOW commands, which take a database.schema path, while the columns
  // query compares the schema as a string literal. PUBLIC is the default schema.
  EXPECT_EQ(snow.primary_keys_query, "SHOW PRIMARY KEYS IN SCHEMA SHOP.PUBLIC");
  EXPECT_EQ(snow.foreign_keys_query, "SHOW IMPORTED KEYS IN SCHEMA SHOP.PUBLIC");
  EXPECT_NE(
      snow.columns_query.find("FROM SHOP.information_schema.columns WHERE TABLE_SCHEMA = 'PUBLIC'"),
      std::string::npos);

  const IntrospectionQueries with_schema =
      build_introspection_queries(DatabaseType::bigquery, "proj", "ds").value();
  for (const std::string& query : queries_of(with_schema)) {
    // Project and dataset share one pair of backticks. Without a dataset the path is the project
    // alone.
    EXPECT_NE(query.find("`proj.ds`.INFORMATION_SCHEMA"), std::string::npos) << query;
  }
  EXPECT_NE(build_introspection_queries(DatabaseType::bigquery, "proj", std::nullopt)
                .value()
                .columns_query.find("FROM proj.INFORMATION_SCHEMA.COLUMNS"),
            std::string::npos);
}

// Names are inserted as data: a quote cannot end the literal or the identifier it stands in.
TEST(Introspection, NamesCannotChangeTheQuery) {
  const IntrospectionQueries pg =
      build_introspection_queries(DatabaseType::postgres, "db", "x' OR '1'='1").value();
  // The four quotes in the name are doubled, so x' OR '1'='1 stays inside one literal.
  EXPECT_NE(pg.columns_query.find("table_schema = 'x'' OR ''1''=''1' ORDER BY"), std::string::npos);

  const IntrospectionQueries my =
      build_introspection_queries(DatabaseType::mysql, "a\\' --", std::nullopt).value();
  // The name is a\' -- once C++ has read the literal. MySQL takes a backslash as an escape by
  // default, so the backslash is doubled as well as the quote. With the quote alone doubled, \'
  // would count as an escaped quote and the next quote would close the literal.
  EXPECT_NE(my.columns_query.find("TABLE_SCHEMA = 'a\\\\'' --' ORDER BY"), std::string::npos)
      << my.columns_query;

  const IntrospectionQueries snow =
      build_introspection_queries(DatabaseType::snowflake, "my db\"; DROP", "s.x").value();
  // The dot in s.x stays inside one quoted identifier instead of splitting it into a two-part
  // path.
  EXPECT_EQ(snow.primary_keys_query, "SHOW PRIMARY KEYS IN SCHEMA \"my db\"\"; DROP\".\"s.x\"");
  EXPECT_NE(snow.columns_query.find("FROM \"my db\"\"; DROP\".information_schema.columns WHERE "
                                    "TABLE_SCHEMA = 's.x'"),
            std::string::npos);

  const IntrospectionQueries bq =
      build_introspection_queries(DatabaseType::bigquery, "p`x", "d\\").value();
  // BigQuery escapes with backslashes: the backtick becomes \` and the trailing backslash is
  // doubled, since a single one would escape the closing backtick.
  EXPECT_NE(bq.columns_query.find("FROM `p\\`x.d\\\\`.INFORMATION_SCHEMA"), std::string::npos)
      << bq.columns_query;
}

// Whatever the names hold, each query reads back in its database's dialect as one statement.
TEST(Introspection, HostileNamesStayData) {
  const std::pair<DatabaseType, SqlDialect> databases[] = {
      {DatabaseType::postgres, SqlDialect::postgres},
      {DatabaseType::mysql, SqlDialect::mysql},
      {DatabaseType::snowflake, SqlDialect::snowflake},
      {DatabaseType::bigquery, SqlDialect::bigquery},
      {DatabaseType::redshift, SqlDialect::redshift}};
  for (const auto& [type, dialect] : databases) {
    for (const std::string& name : testing::hostile_names()) {
      // The same name serves as database and schema, so whichever of the two a query uses is
      // hostile.
      auto queries = build_introspection_queries(type, name, name);
      if (!queries) {
        // A refusal passes only if write_sql_name refuses the same name in this dialect; a builder
        // that turns away writable names fails here.
        EXPECT_FALSE(write_sql_name(name, dialect)) << name << ": " << queries.error();
        continue;
      }
      for (const std::string& query : queries_of(*queries)) {
        auto statements = tessoran::parse_sql(query, to_dialect_type(dialect));
        ASSERT_TRUE(statements) << query << "\n" << statements.error().to_string();
        // More than one statement would mean that a name had ended its own and begun another.
        EXPECT_EQ(statements->size(), 1u) << query;
      }
    }
  }
}

TEST(Introspection, DatabaseTypeNamesAndJson) {
  EXPECT_EQ(database_type_from_argument("PostgreSQL"), DatabaseType::postgres);
  EXPECT_EQ(database_type_from_argument("postgres"), DatabaseType::postgres);
  EXPECT_EQ(database_type_from_argument("BigQuery"), DatabaseType::bigquery);
  EXPECT_FALSE(database_type_from_argument("SQLite"));
  const nlohmann::json json =
      build_introspection_queries(DatabaseType::mysql, "s", std::nullopt).value().to_json();
  std::vector<std::string> keys;
  for (const auto& [key, _] : json.items()) keys.push_back(key);
  // The iteration order is sorted, so this pins the exact set of keys whatever order to_json adds
  // them in.
  EXPECT_EQ(keys, (std::vector<std::string>{"columns_query", "database_type", "foreign_keys_query",
                                            "primary_keys_query"}));
}

}  // namespace introspection_test
}  // namespace quenlith
