// Column constraints as nodes: the schema list of TRANSFORM ... AS, the ROW FORMAT clauses of
// TRANSFORM, and the constraints of XMLTABLE / JSON_TABLE columns folded into their definitions.
#include <gtest/gtest.h>

#include "ddl_support.h"

namespace tessoran {
namespace ddl_constraint_nodes_test {

using D = DialectType;

// Checks where constraints and row formats end up in the parsed tree. Each row names a statement,
// a dialect, a slash-separated path into the tree's JSON form and the JSON text expected there.
// This one statement serves many rows, so a change to its clauses or their order shifts the
// indexes in those paths. Inputs that must fail are checked separately by the start of their error
// text.
constexpr std::string_view kTransform =
    "SELECT TRANSFORM (a, b) ROW FORMAT DELIMITED FIELDS TERMINATED BY ',' USING 'cat' "
    "AS (x INT NOT NULL, y STRING, CONSTRAINT c PRIMARY KEY DESC NOT ENFORCED, UNIQUE KEY u (x) "
    "USING BTREE) "
    "ROW FORMAT SERDE 'S' RECORDREADER 'R' FROM t";

TEST(DdlConstraintNodes, TransformSchemaAndRowFormats) {
  // The ROW FORMAT written before USING is found under row_format_before and the one after the AS
  // list under row_format_after. In the schema list, entries 0 and 1 are the columns x and y, 2 is
  // the named constraint and 3 the unique key.
  const std::string root = "/select/expressions/0/query_transform";
  test::expect_json_cases({
      {kTransform, D::Hive,
       root + "/row_format_before/row_format_delimited_property/fields/literal/value", R"j(",")j"},
      {kTransform, D::Hive, root + "/row_format_after/row_format_serde_property/this/literal/value",
       R"j("S")j"},
      {kTransform, D::Hive, root + "/schema/schema/expressions/0/column_def/nullable", "false"},
      {kTransform, D::Hive, root + "/schema/schema/expressions/1/column_def/data_type/data_type",
       R"j("string")j"},
      {kTransform, D::Hive,
       root + "/schema/schema/expressions/2/constraint/expressions/0/primary_key_column_constraint/"
              "desc",
       R"j({"boolean":{"value":true}})j"},
      {kTransform, D::Hive,
       root + "/schema/schema/expressions/2/constraint/expressions/0/primary_key_column_constraint/"
              "options/0/var/this",
       R"j("NOT ENFORCED")j"},
      {kTransform, D::Hive,
       root + "/schema/schema/expressions/3/unique_column_constraint/index_type/var/this",
       R"j("BTREE")j"},
      {kTransform, D::Hive,
       root +
           "/schema/schema/expressions/3/unique_column_constraint/this/schema/this/identifier/name",
       R"j("u")j"},
      {"SELECT TRANSFORM (a) USING 'cat' AS ()", D::Hive, root + "/schema/schema/expressions",
       "[]"},
  });
  // The list is never closed, so the error must ask for the parenthesis; only the start of the
  // message is compared, which leaves its remaining details free to change.
  EXPECT_TRUE(test::error_of("SELECT TRANSFORM (a) USING 'cat' AS (a INT, b TEXT", D::Hive)
                  .starts_with("Expected RParen"));
  // A query after AS is no schema, nor a second statement.
  EXPECT_TRUE(test::error_of("SELECT TRANSFORM (a) USING 'cat' AS (SELECT 1)", D::Hive)
                  .starts_with("Expected Semicolon"));
}

TEST(DdlConstraintNodes, TableFunctionColumns) {
  constexpr std::string_view kXml =
      "SELECT * FROM XMLTABLE('/r' PASSING x COLUMNS id INT NOT NULL PATH '@id', "
      "name TEXT DEFAULT 'n/a' PATH 'name', ok BOOLEAN NULL UNIQUE, n INT IDENTITY(1, 2), k INT "
      "CONSTRAINT c) AS t";
  // The numbers added to this path follow the COLUMNS order, from id at 0 to k at 4.
  const std::string columns = "/select/from/expressions/0/alias/this/x_m_l_table/columns";
  // constraint_order records the written order, NOT NULL before PATH. IDENTITY(1, 2) gives its
  // second argument as the increment, hence "2". CONSTRAINT c has no constraint body after it, and
  // the name itself is kept as an identifier in the options.
  test::expect_json_cases({
      {kXml, D::Postgres, columns + "/0/column_def/constraint_order", R"j(["NotNull","Path"])j"},
      {kXml, D::Postgres, columns + "/1/column_def/default/literal/value", R"j("n/a")j"},
      {kXml, D::Postgres, columns + "/2/column_def/nullable", "true"},
      {kXml, D::Postgres, columns + "/2/column_def/unique", "true"},
      {kXml, D::Postgres,
       columns + "/3/column_def/options/0/generated_as_identity_column_constraint/increment/"
                 "literal/value",
       R"j("2")j"},
      {kXml, D::Postgres, columns + "/4/column_def/options/0/identifier/name", R"j("c")j"},
  });
}

}  // namespace ddl_constraint_nodes_test
}  // namespace tessoran
