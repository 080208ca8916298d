/*
 * Checks what comparing two schemas reports: the ordered list of changes, which of them count as
 * breaking, the summary line and the JSON form. Each schema is written as YAML and loaded by a
 * helper, then compute_schema_diff takes the older one first and the newer one second. Swapping
 * the two turns additions into removals.
 */
#include "quenlith/schema/diff.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "quenlith/schema/loader.h"

namespace quenlith {
namespace diff_test {

SchemaDefinition schema_of(const char* yaml) {
  auto schema = read_schema_yaml(yaml);
  EXPECT_TRUE(schema) << schema.error();
  return *schema;
}

TEST(SchemaDiffTest, EqualSchemasHaveNoChanges) {
  const SchemaDefinition s = schema_of("tables:\n  a:\n    columns: [{name: id, type: INT}]\n");
  const SchemaDiff diff = compute_schema_diff(s, s);
  EXPECT_TRUE(diff.changes.empty());
  EXPECT_FALSE(diff.has_breaking_changes);
  EXPECT_EQ(diff.summary, "0 changes (0 breaking)");
  // The dump is compared as text, which works because the JSON library sorts object keys by
  // default.
  EXPECT_EQ(diff.to_json().dump(),
            R"j({"changes":[],"has_breaking_changes":false,"summary":"0 changes (0 breaking)"})j");
}

// Changes are ordered by kind, then by name, and not by position in the schema: both comes before
// t2 although it is declared later.
TEST(SchemaDiffTest, ReportsEveryKindInSortOrder) {
  // Two differences here must not show up or must show up twice. The type of t1 changes only in
  // case, which is no change, while Orders and orders are different tables and give one removal
  // and one addition. Dropping the primary key is not reported by itself.
  const SchemaDefinition before = schema_of(R"(
tables:
  Orders: {columns: [{name: id, type: INT}]}
  keep:
    columns:
      - {name: gone, type: INT}
      - {name: t1, type: varchar}
      - {name: t2, type: VARCHAR}
      - {name: n1, type: INT}
      - {name: n2, type: INT, nullable: false}
      - {name: both, type: INT}
    primary_key: [gone]
)");
  const SchemaDefinition after = schema_of(R"(
tables:
  orders: {columns: [{name: id, type: INT}]}
  keep:
    columns:
      - {name: t1, type: VARCHAR}
      - {name: t2, type: TEXT}
      - {name: n1, type: INT, nullable: false}
      - {name: n2, type: INT}
      - {name: both, type: BIGINT, nullable: false}
      - {name: new, type: DATE}
      - {name: new, type: TIMESTAMP}
)");
  const SchemaDiff diff = compute_schema_diff(before, after);
  EXPECT_EQ(diff.to_json()["changes"], nlohmann::json::parse(R"([
    {"type":"table_added","table":"orders"},
    {"type":"table_removed","table":"Orders"},
    {"type":"column_added","table":"keep","column":"new","data_type":"TIMESTAMP"},
    {"type":"column_removed","table":"keep","column":"gone"},
    {"type":"column_type_changed","table":"keep","column":"both","old_type":"INT","new_type":"BIGINT"},
    {"type":"column_type_changed","table":"keep","column":"t2","old_type":"VARCHAR","new_type":"TEXT"},
    {"type":"nullability_changed","table":"keep","column":"both","old_nullable":true,"new_nullable":false},
    {"type":"nullability_changed","table":"keep","column":"n1","old_nullable":true,"new_nullable":false},
    {"type":"nullability_changed","table":"keep","column":"n2","old_nullable":false,"new_nullable":true}
  ])"));
  // Breaking: table_removed, column_removed, two type changes, two tightened nullabilities.
  EXPECT_EQ(diff.summary, "9 changes (6 breaking)");
  EXPECT_TRUE(diff.has_breaking_changes);

  // With the arguments swapped, Orders is the table that appears, and table additions still come
  // first.
  const SchemaDiff reversed = compute_schema_diff(after, before);
  EXPECT_EQ(reversed.changes.front().kind, SchemaChangeKind::table_added);
  EXPECT_EQ(reversed.changes.front().table, "Orders");
}

// The upper case of ß is SS, so straße and STRASSE compare equal. Upper-casing byte by byte would
// report a type change here.
TEST(SchemaDiffTest, TypeComparisonUsesUnicodeUpperCase) {
  const SchemaDefinition before =
      schema_of("tables:\n  a:\n    columns: [{name: c, type: straße}]\n");
  const SchemaDefinition after =
      schema_of("tables:\n  a:\n    columns: [{name: c, type: STRASSE}]\n");
  EXPECT_TRUE(compute_schema_diff(before, after).changes.empty());
}

}  // namespace diff_test
}  // namespace quenlith
