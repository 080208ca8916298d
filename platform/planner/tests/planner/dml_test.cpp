// INSERT, UPDATE and DELETE planned as a Dml node over their input, and their planning errors.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"

namespace planner::testing {
namespace dml_test {

// Plans INSERT, UPDATE and DELETE statements against the shop schema and compares the whole
// printed text, so one table form serves both plans and failures. Each test hands its cases to
// expect_plans, which calls plan_text to parse, plan and print one statement. Nothing is executed
// and the planning context is const, so no case depends on an earlier one. The match is exact,
// down to the indentation and the list of valid fields in an error.
struct Case {
  const char* sql;
  // A plan ends with a newline after its last node and an error has none, so the literal must
  // follow suit.
  const char* expected;  // the printed plan, or "error: " and the planner's text
};

void expect_plans(std::initializer_list<Case> cases) {
  // plan_text returns a std::string, so this compares contents and not pointers. EXPECT_EQ lets
  // the remaining cases run after a mismatch.
  for (const Case& c : cases) EXPECT_EQ(plan_text(c.sql), c.expected) << c.sql;
}

// The input of an UPDATE is a projection that names each new value after its target column,
// without the qualifier: o.user_id = 2 becomes 2 AS user_id. An alias shows in the input but not
// in the node, which still says table=orders. Tables from FROM or USING are joined to the target
// with no join condition, and WHERE stays a Filter above that join.
TEST(DmlPlans, Shapes) {
  expect_plans({
      {"INSERT INTO users (id, name) VALUES (1, 'a'), (2, 'b')",
       "Dml: op=Insert table=users\n"
       "  Values: (1, 'a') (2, 'b')\n"},
      {"WITH c AS (SELECT id, name FROM users) INSERT INTO users SELECT * FROM c",
       "Dml: op=Insert table=users\n"
       "  Projection: *\n"
       "    SubqueryAlias: c\n"
       "      Projection: users.id, users.name\n"
       "        TableScan: users\n"},
      {"UPDATE orders AS o SET amount = o.amount + 1, o.user_id = 2",
       "Dml: op=Update table=orders\n"
       "  Projection: o.amount + 1 AS amount, 2 AS user_id\n"
       "    SubqueryAlias: o\n"
       "      TableScan: orders\n"},
      // A quoted qualifier keeps its case; an unquoted one folds.
      {"UPDATE orders AS \"O\" SET \"O\".amount = 1, \"O\".USER_ID = 2",
       "Dml: op=Update table=orders\n"
       "  Projection: 1 AS amount, 2 AS user_id\n"
       "    SubqueryAlias: O\n"
       "      TableScan: orders\n"},
      {"UPDATE orders SET amount = u.id FROM users AS u WHERE orders.user_id = u.id",
       "Dml: op=Update table=orders\n"
       "  Projection: u.id AS amount\n"
       "    Filter: orders.user_id = u.id\n"
       "      Inner Join:\n"
       "        TableScan: orders\n"
       "        SubqueryAlias: u\n"
       "          TableScan: users\n"},
      {"DELETE FROM orders USING users WHERE orders.user_id = users.id",
       "Dml: op=Delete table=orders\n"
       "  Filter: orders.user_id = users.id\n"
       "    Inner Join:\n"
       "      TableScan: orders\n"
       "      TableScan: users\n"},
  });
}

// EXPLAIN binds the statement it wraps, so a misspelt column fails there too. A missing table is
// reported with the default catalog and schema filled in.
TEST(DmlPlans, SessionAndExplain) {
  expect_plans({
      {"SET search_path = app", "Statement: SET\n"},
      {"EXPLAIN DELETE FROM orders WHERE id = 1",
       "Explain\n"
       "  Dml: op=Delete table=orders\n"
       "    Filter: orders.id = 1\n"
       "      TableScan: orders\n"},
      {"EXPLAIN SELECT nme FROM users",
       "error: Schema error: No field named nme. Valid fields are users.id, users.name."},
      {"DESCRIBE nobody",
       "error: Error during planning: table 'quenlith-core.public.nobody' not found"},
  });
}

// INSERT rows are numbered from one: with the target (id), the rows (1), (2, 3) fail at row 2,
// which has 2 values for 1 column. Without a column list the target takes all the table's columns,
// so SELECT id offers 1 where users needs 2. Once a table is aliased, the valid fields are listed
// under the alias.
TEST(DmlPlans, Errors) {
  expect_plans({
      {"INSERT INTO nobody VALUES (1)",
       "error: Error during planning: table 'quenlith-core.public.nobody' not found"},
      {"INSERT INTO users (id, nme) VALUES (1, 'a')",
       "error: Schema error: No field named nme. Valid fields are users.id, users.name."},
      {"INSERT INTO users (id, name) VALUES (1)",
       "error: Error during planning: INSERT row 1 has 1 values but its target takes 2"},
      {"INSERT INTO users (id) VALUES (1), (2, 3)",
       "error: Error during planning: INSERT row 2 has 2 values but its target takes 1"},
      {"INSERT INTO users SELECT id FROM users",
       "error: Error during planning: INSERT has 1 columns in its query but its target takes 2"},
      {"UPDATE users SET nme = 'x'",
       "error: Schema error: No field named nme. Valid fields are users.id, users.name."},
      {"UPDATE users SET name = 'x' WHERE idd = 1",
       "error: Schema error: No field named idd. Valid fields are users.id, users.name."},
      {"UPDATE users AS u SET \"U\".name = 'x'",
       "error: Schema error: No field named U.name. Valid fields are u.id, u.name."},
      {"UPDATE users AS u SET x.name = 'x'",
       "error: Schema error: No field named x.name. Valid fields are u.id, u.name."},
      {"DELETE FROM nobody",
       "error: Error during planning: table 'quenlith-core.public.nobody' not found"},
      {"DELETE FROM users WHERE nme = 'x'",
       "error: Schema error: No field named nme. Valid fields are users.id, users.name."},
  });
}

}  // namespace dml_test
}  // namespace planner::testing
