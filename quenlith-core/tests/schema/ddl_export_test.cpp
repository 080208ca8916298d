/*
 * Pins the exact text that schema export writes for schemas built in memory. Each expectation
 * compares the whole string, so indentation, commas, the blank line between tables and the final
 * newline all count. Both schema_to_ddl and export_ddl are held to the same layout, first with one
 * table and then with several.
 */
#include "quenlith/schema/ddl_export.h"

#include <gtest/gtest.h>

namespace quenlith {
namespace ddl_export_test {

schema::ColumnDef column(std::string name, std::string type, bool nullable = true) {
  schema::ColumnDef c;
  c.name = std::move(name);
  c.type = std::move(type);
  c.nullable = nullable;
  return c;
}

TEST(DdlExport, WritesColumnsKeysAndForeignKeys) {
  SchemaDefinition schema;
  TableDef& t = schema.tables["t"];
  t.columns = {column("id", "INT", false), column("name", "VARCHAR", false),
               column("note", "VARCHAR")};
  t.primary_key = std::vector<std::string>{"id"};
  EXPECT_EQ(schema_to_ddl(schema),
            "CREATE TABLE t (\n"
            "    id INT NOT NULL,\n"
            "    name VARCHAR NOT NULL,\n"
            "    note VARCHAR,\n"
            "    PRIMARY KEY (id)\n"
            ");\n");

  TableDef& orders = schema.tables["orders"];
  orders.columns = {column("a", "INT"), column("b", "INT")};
  // A key that is set but empty is written as PRIMARY KEY (), while a table whose key was never
  // set gets no such line.
  orders.primary_key = std::vector<std::string>{};
  // Table t has no columns x or y, and the second key names no target columns; the export writes
  // both as given.
  orders.foreign_keys = {{{"a", "b"}, {"t", {"x", "y"}}}, {{"a"}, {"t", {}}}};
  orders.description = "left out";
  orders.clustering_keys = {"a"};
  EXPECT_EQ(export_ddl(schema),
            "CREATE TABLE orders (\n"
            "    a INT,\n"
            "    b INT,\n"
            "    PRIMARY KEY (),\n"
            "    FOREIGN KEY (a, b) REFERENCES t(x, y),\n"
            "    FOREIGN KEY (a) REFERENCES t()\n"
            ");\n"
            "\n"
            "CREATE TABLE t (\n"
            "    id INT NOT NULL,\n"
            "    name VARCHAR NOT NULL,\n"
            "    note VARCHAR,\n"
            "    PRIMARY KEY (id)\n"
            ");\n");
}

TEST(DdlExport, OrdersTablesByByteAndHandlesEmptySchemas) {
  EXPECT_EQ(schema_to_ddl(SchemaDefinition{}), "");
  SchemaDefinition schema;
  schema.tables["b"].columns = {column("x", "INT")};
  schema.tables["a"].columns = {column("x", "INT")};
  // Upper-case B (0x42) sorts before a (0x61). Without columns, an empty line is left between the
  // parentheses.
  schema.tables["B"].columns = {};
  EXPECT_EQ(schema_to_ddl(schema),
            "CREATE TABLE B (\n\n);\n\nCREATE TABLE a (\n    x INT\n);\n\nCREATE TABLE b (\n    x "
            "INT\n);\n");
}

}  // namespace ddl_export_test
}  // namespace quenlith
