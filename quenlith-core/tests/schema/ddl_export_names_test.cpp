// Exported DDL keeps names names and types types in every dialect: whatever a name holds, the
// text reads back in the schema's dialect as one CREATE TABLE per table with the same names, and
// a type that is not one type is an error naming its table and column.
#include <gtest/gtest.h>

#include "../hostile_names.h"
#include "ast/all.h"
#include "quenlith/schema/ddl_export.h"
#include "quenlith/schema/sql_names.h"
#include "tessoran/parse.h"

namespace quenlith {
namespace ddl_export_names_test {

namespace ast = tessoran::ast;
using ast::Kind;

// Puts the name under test in every place a name can break the text: table name, column name,
// primary key and foreign key column. The table "parent" gives the foreign key a target. The name
// must differ from "parent", or both entries fall on one map key and the schema has one table, not
// two.
SchemaDefinition schema_named(const std::string& name, SqlDialect dialect) {
  SchemaDefinition schema;
  schema.dialect = dialect;
  TableDef& parent = schema.tables["parent"];
  parent.columns = {{.name = "id", .type = "INT", .nullable = false}};
  TableDef& table = schema.tables[name];
  table.columns = {{.name = name, .type = "INT", .nullable = false}, {.name = "b", .type = "INT"}};
  table.primary_key = std::vector<std::string>{name};
  table.foreign_keys = {{{name}, {"parent", {"id"}}}};
  return schema;
}

std::vector<std::string> column_names(const ast::CreateTable& create) {
  std::vector<std::string> names;
  for (const ast::ColumnDef& column : create.columns) names.push_back(column.name.name);
  return names;
}

TEST(DdlExportNames, ReadsBackAsTheSameTablesInEveryDialect) {
  for (const SqlDialect dialect : all_sql_dialects()) {
    for (const std::string& name : testing::hostile_names()) {
      const SchemaDefinition schema = schema_named(name, dialect);
      auto ddl = schema_to_ddl(schema);
      if (!ddl) {
        // Only a name the dialect cannot quote stops the export, with the name writer's error.
        auto written = write_sql_name(name, dialect);
        ASSERT_FALSE(written) << write_name(dialect) << " " << name << ": " << ddl.error();
        EXPECT_EQ(ddl.error(), written.error());
        continue;
      }
      auto statements = tessoran::parse_sql(*ddl, to_dialect_type(dialect));
      // The export holds two tables, so two statements must come back. A name that got out of its
      // quotes could end a statement early or start another. ADD_FAILURE with continue lets the
      // remaining names run, whereas an ASSERT would end the test.
      if (!statements || statements->size() != 2) {
        ADD_FAILURE() << write_name(dialect) << "\n"
                      << *ddl << "\n"
                      << (statements ? "statements: " + std::to_string(statements->size())
                                     : statements.error().to_string());
        continue;
      }
      std::vector<std::string> tables;
      for (const ast::Expression& statement : *statements) {
        ASSERT_TRUE(statement.is(Kind::CreateTable)) << *ddl;
        const auto& create = statement.get<Kind::CreateTable>();
        tables.push_back(create.name.name.name);
        // Only the table under test is checked for columns; its second column "b" shows that the
        // name before it ended where it should.
        if (create.name.name.name == name) {
          EXPECT_EQ(column_names(create), (std::vector<std::string>{name, "b"}))
              << write_name(dialect) << "\n"
              << *ddl;
        }
      }
      // Where "parent" stands in the text depends on the name, so both lists are sorted before
      // they are compared.
      std::sort(tables.begin(), tables.end());
      std::vector<std::string> expected{"parent", name};
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(tables, expected) << write_name(dialect) << "\n" << *ddl;
    }
  }
}

TEST(DdlExportNames, TypesMustBeOneType) {
  SchemaDefinition schema;
  schema.tables["t"].columns = {{.name = "ok", .type = "DECIMAL(10,2)"},
                                {.name = "computed", .type = ""},
                                {.name = "c", .type = "INT"}};
  // The starting schema has to export, so that each failure below comes from the type of c alone.
  // It also shows that the comma in DECIMAL(10,2) is part of one type and that an empty type is
  // allowed.
  ASSERT_TRUE(schema_to_ddl(schema));
  // Each text would change the table if copied out as it is: "INT, x INT" would add a column, and
  // a comment could hide what follows. A single space is refused although the empty type passes.
  for (const char* type : {"INT); DROP TABLE v; --", "INT, x INT", "INT -- NOT NULL hidden",
                           "INT /* x */", "INT DEFAULT 1", " "}) {
    // Index 2 is column c in the list above, the column the expected message names.
    schema.tables["t"].columns[2].type = type;
    auto ddl = schema_to_ddl(schema);
    ASSERT_FALSE(ddl) << type << " gave " << *ddl;
    EXPECT_TRUE(
        ddl.error().starts_with("Column 'c' in table 't' has a type that is not one data "
                                "type: "))
        << ddl.error();
  }
}

}  // namespace ddl_export_names_test
}  // namespace quenlith
