// Validation of DDL: CREATE/DROP TABLE and VIEW are planned (the query of a view or of CREATE
// TABLE AS against the schema); other DDL gives one clear E099.
#include <gtest/gtest.h>

#include "quenlith/schema/loader.h"
#include "quenlith/validator/validator.h"

namespace quenlith {
namespace ddl_test {

// Checks how the validator treats DDL, using a schema with the single table users. The tests split
// statements into three outcomes: accepted, rejected because a name in the embedded query does not
// resolve, and rejected with E099 because the statement kind is not planned. Each test builds the
// schema once and passes its statements to validate_query one at a time.
SchemaDefinition shop() {
  auto schema = load_schema_yaml(R"yaml(
tables:
  users:
    columns:
      - { name: id, type: INTEGER }
      - { name: name, type: VARCHAR }
)yaml");
  EXPECT_TRUE(schema.has_value());
  return *schema;
}

TEST(ValidatorDdl, TablesAndViewsValidate) {
  const SchemaDefinition schema = shop();
  // Tables t and v are not in the schema, yet dropping them is accepted. In the last entry the
  // view reads users, which the schema has, and not the t created just before it.
  for (const char* sql : {
           "CREATE TABLE t (a INT NOT NULL, b VARCHAR(10), PRIMARY KEY (a))",
           "CREATE TABLE IF NOT EXISTS t AS SELECT id, name FROM users",
           "CREATE VIEW v AS SELECT name FROM users WHERE id > 1",
           "CREATE OR REPLACE VIEW v AS (SELECT count(*) AS n FROM users)",
           "DROP TABLE IF EXISTS t",
           "DROP VIEW v",
           "CREATE TABLE t (a INT); CREATE VIEW v AS SELECT id FROM users",
       }) {
    const ValidationResult r = validate_query(sql, schema);
    EXPECT_TRUE(r.valid) << sql << ": " << (r.errors.empty() ? "" : r.errors.front().message);
  }
}

TEST(ValidatorDdl, QueriesInDdlAreCheckedAgainstTheSchema) {
  const SchemaDefinition schema = shop();
  // The DDL around each query is of an accepted form, so the single error must come from the
  // query: userz is an unknown table (E001), nme an unknown column of a known table (E002).
  struct Case {
    const char* sql;
    ValidationErrorCode code;
  } cases[] = {
      {"CREATE VIEW v AS SELECT id FROM userz", ValidationErrorCode::E001},
      {"CREATE TABLE t AS SELECT nme FROM users", ValidationErrorCode::E002},
  };
  for (const Case& c : cases) {
    const ValidationResult r = validate_query(c.sql, schema);
    ASSERT_EQ(r.errors.size(), 1u) << c.sql;
    EXPECT_EQ(r.errors.front().code, c.code) << c.sql << ": " << r.errors.front().message;
  }
}

TEST(ValidatorDdl, UnplannedStatementsGiveE099) {
  const SchemaDefinition schema = shop();
  // DROP TABLE with one name is accepted by the test above; the same statement with two names
  // belongs here.
  for (const char* sql : {"CREATE INDEX i ON users (id)", "ALTER TABLE users ADD COLUMN c INT",
                          "CREATE SCHEMA s", "DROP TABLE a, b", "CREATE SEQUENCE s START WITH 1",
                          "CREATE FUNCTION f() RETURNS INT AS 'select 1'", "CREATE WAREHOUSE w"}) {
    const ValidationResult r = validate_query(sql, schema);
    EXPECT_FALSE(r.valid) << sql;
    // ASSERT rather than EXPECT, because the lines below call front(), which is undefined on an
    // empty vector.
    ASSERT_EQ(r.errors.size(), 1u) << sql;
    EXPECT_EQ(r.errors.front().code, ValidationErrorCode::E099)
        << sql << ": " << r.errors.front().message;
    // E099 also covers other planning failures, so the text is checked too, to pin the reason.
    EXPECT_NE(r.errors.front().message.find("not implemented"), std::string::npos)
        << r.errors.front().message;
  }
}

}  // namespace ddl_test
}  // namespace quenlith
