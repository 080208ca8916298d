// DDL statements: CREATE/DROP TABLE and VIEW plan as a Ddl node whose input is the planned query
// of a view or CREATE TABLE AS; other DDL is refused as not implemented.
#include <gtest/gtest.h>

#include "fixture.h"

namespace planner::testing {
namespace ddl_plan_test {

TEST(DdlPlan, TablesAndViews) {
  struct Case {
    const char* sql;
    const char* plan;
  } cases[] = {
      {"CREATE TABLE t (a INT, b VARCHAR(10) NOT NULL, PRIMARY KEY (a))", "Ddl: CreateTable t\n"},
      {"CREATE TABLE big AS SELECT id FROM users WHERE id > 1",
       "Ddl: CreateTable big\n"
       "  Projection: users.id\n"
       "    Filter: users.id > 1\n"
       "      TableScan: users\n"},
      {"CREATE VIEW v AS SELECT name FROM users",
       "Ddl: CreateView v\n"
       "  Projection: users.name\n"
       "    TableScan: users\n"},
      {"CREATE OR REPLACE VIEW archive.v AS (SELECT total FROM archive.sales)",
       "Ddl: CreateView archive.v\n"
       "  Projection: archive.sales.total\n"
       "    TableScan: archive.sales\n"},
      {"DROP TABLE IF EXISTS users", "Ddl: DropTable users\n"},
      {"DROP VIEW v", "Ddl: DropView v\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(plan_text(c.sql), c.plan) << c.sql;
}

TEST(DdlPlan, QueriesAreCheckedAgainstTheSchema) {
  EXPECT_EQ(plan_text("CREATE VIEW v AS SELECT nme FROM users").rfind("error: ", 0), 0u);
  EXPECT_EQ(plan_text("CREATE TABLE t AS SELECT * FROM userz").rfind("error: ", 0), 0u);
}

TEST(DdlPlan, OtherDdlIsNotImplemented) {
  for (const char* sql :
       {"CREATE INDEX i ON users (id)", "DROP TABLE a, b", "ALTER TABLE users ADD COLUMN c INT",
        "CREATE SCHEMA s", "CREATE FUNCTION f() RETURNS INT AS 'select 1'", "CREATE SEQUENCE s"}) {
    std::string text = plan_text(sql);
    EXPECT_EQ(text.rfind("error: This feature is not implemented: ", 0), 0u) << sql << ": " << text;
  }
}

}  // namespace ddl_plan_test
}  // namespace planner::testing
