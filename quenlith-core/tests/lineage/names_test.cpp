// Source keys, the catalog and its lookups.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "lineage/names.h"

namespace quenlith::lineage {
namespace names_test {

// Table names go in unquoted and dotted, and come out as keys with each part quoted on its own.
TEST(LineageNames, KeysAndQualification) {
  EXPECT_EQ(qualified_column_key("db.sales.orders", "id", SqlDialect::generic),
            R"("db"."sales"."orders"."id")");
  // Snowflake folds unquoted names to upper case, while generic and PostgreSQL leave this
  // lower-case input as it is.
  EXPECT_EQ(qualified_column_key("orders", "id", SqlDialect::snowflake), R"("ORDERS"."ID")");
  // One letter becomes two here, so upper-casing has to work on characters rather than bytes.
  EXPECT_EQ(normalize_identifier_case("straße", SqlDialect::snowflake), "STRASSE");
  EXPECT_EQ(normalize_identifier_case("orders", SqlDialect::postgres), "orders");
  const std::string key = R"("orders"."id")";
  EXPECT_EQ(qualify_table_name("analytics", "public", SqlDialect::generic, key),
            R"("analytics"."public"."orders"."id")");
  // An absent database adds no part. Only the added prefix is folded to PUBLIC; the parts already
  // quoted in the key keep their case.
  EXPECT_EQ(qualify_table_name(std::nullopt, "public", SqlDialect::snowflake, key),
            R"("PUBLIC"."orders"."id")");
  // A key whose table already carries a qualifier comes back unchanged.
  EXPECT_EQ(qualify_table_name("a", "b", SqlDialect::generic, R"("x"."y"."z")"), R"("x"."y"."z")");
}

TEST(LineageNames, CatalogAndLookups) {
  LineageSchema schema;
  schema.emplace("ORDERS", nlohmann::json{{"id", "INT"}, {"amount", "INT"}});
  // A table counts only when its columns map to type strings, so this entry is dropped, as is the
  // stray note beside the nested sales schema.
  schema.emplace("numbers_only", nlohmann::json{{"a", 1}});
  schema.emplace("db", nlohmann::json{{"sales", {{"orders", {{"id", "INT"}}}}}, {"note", "x"}});
  const KnownTables tables = known_tables_of(schema);
  EXPECT_EQ(tables, (KnownTables{{"ORDERS", {"amount", "id"}}, {"db.sales.orders", {"id"}}}));
  EXPECT_EQ(find_known_table_name(tables, "orders"), "ORDERS");
  EXPECT_EQ(find_known_table_name(tables, R"("db"."sales"."orders")"), "db.sales.orders");
  // With no full match, the last part decides: analytics.orders is looked up as orders.
  EXPECT_EQ(find_known_table_name(tables, "analytics.orders"), "ORDERS");
  EXPECT_EQ(find_known_table_name(tables, "sales."), std::nullopt);
  EXPECT_TRUE(table_has_column(tables, "orders", "AMOUNT"));
  EXPECT_FALSE(table_has_column(tables, "orders", "name"));
  EXPECT_EQ(tables_with_column(tables, "id"),
            (std::vector<std::string>{"ORDERS", "db.sales.orders"}));
}

TEST(LineageNames, ShorteningOnlyWithAFlatCatalog) {
  std::map<std::string, KeySet> columns{
      {"id", {R"("analytics"."public"."orders"."id")", R"("orders"."x")"}}};
  // One dotted catalog name is enough to leave the keys at full length.
  shorten_source_keys(columns, KnownTables{{"a.b", {}}}, SqlDialect::generic);
  EXPECT_EQ(columns["id"].size(), 2u);
  EXPECT_TRUE(columns["id"].contains(R"("analytics"."public"."orders"."id")"));
  shorten_source_keys(columns, KnownTables{{"orders", {}}}, SqlDialect::generic);
  EXPECT_EQ(columns["id"], (KeySet{R"("orders"."id")", R"("orders"."x")"}));
}

}  // namespace names_test
}  // namespace quenlith::lineage
