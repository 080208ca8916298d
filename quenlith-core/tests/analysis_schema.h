/*
 * Parses YAML text through the schema loader on each call, so every test gets a copy of its own
 * that it may change.
 */
#pragma once
// The small shop schema the analysis tests share: users, orders referencing users, items
// referencing orders, and a table without keys.
#include <gtest/gtest.h>

#include "quenlith/schema/loader.h"

namespace quenlith::testing {

inline SchemaDefinition shop_schema() {
  auto schema = load_schema_yaml(R"yaml(
dialect: postgres
tables:
  users:
    primary_key: [id]
    columns:
      - { name: id, type: INTEGER }
      - { name: name, type: VARCHAR }
      - { name: email, type: VARCHAR }
  orders:
    primary_key: [id]
    foreign_keys:
      - { columns: [user_id], references: { table: users, columns: [id] } }
    columns:
      - { name: id, type: INTEGER }
      - { name: user_id, type: INTEGER }
      - { name: amount, type: "DECIMAL(10,2)" }
      - { name: status, type: VARCHAR }
  items:
    foreign_keys:
      - { columns: [order_id], references: { table: orders, columns: [id] } }
    columns:
      - { name: order_id, type: INTEGER }
      - { name: sku, type: VARCHAR }
      - { name: qty, type: INTEGER }
  notes:
    columns:
      - { name: code, type: VARCHAR }
      - { name: label, type: VARCHAR }
)yaml");
  // A failed load is recorded as a test failure but does not stop the caller, since EXPECT lets
  // the function go on to its return.
  EXPECT_TRUE(schema.has_value());
  // The loaded value is read only on success; otherwise the caller gets a default schema without
  // tables.
  return schema ? *schema : SchemaDefinition{};
}

}  // namespace quenlith::testing
