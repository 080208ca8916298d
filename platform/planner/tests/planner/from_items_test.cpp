// Recursive CTEs, LATERAL, UNNEST and table functions, PIVOT/UNPIVOT, sampling and time travel:
// the plans they make, valid queries that must plan, and invalid ones with their classified code.
#include "fixture.h"
#include "quenlith/validator/classify.h"

namespace planner::testing {
namespace from_items_test {

// Checks FROM items beyond plain tables in three ways: exact printed plans, queries that only have
// to plan, and queries that must fail with a given validation code. The first test compares the
// output of plan_text, while the other two call plan_sql to tell success from failure by the
// result itself. The last then passes the planner's display text to classify_planning_error,
// together with the schema the planning context was built from, so it ties the wording of planner
// errors to the codes.
TEST(FromItems, PlanShapes) {
  // A column list becomes a projection that renames: r(n) gives 1 AS n over the first branch,
  // while the recursive branch keeps r.n + 1 unnamed. Inside that branch r is planned as a scan of
  // r. LATERAL leaves an ordinary Inner Join, and only the reference to u.id inside the right side
  // shows the dependency. Sampling and time travel add no node, so their arguments are not visible
  // in the expected text.
  struct Case {
    const char* sql;
    // PIVOT makes one filtered aggregate per IN value and groups by the columns that neither the
    // aggregate nor FOR uses. From orders (id, user_id, amount) that leaves id; value 1 is named
    // one by its alias and value 2 is named by its own text. UNPIVOT makes one Union branch per
    // listed column, each carrying the unlisted amount, the column's name as a string and its
    // value, and the Filter above drops the null values.
    const char* plan;
  } cases[] = {
      {"WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 5) SELECT n FROM "
       "r",
       "Projection: r.n\n"
       "  SubqueryAlias: r\n"
       "    RecursiveQuery: r\n"
       "      Projection: 1 AS n\n"
       "        Projection: 1\n"
       "          EmptyRelation: rows=1\n"
       "      Projection: r.n + 1\n"
       "        Filter: r.n < 5\n"
       "          SubqueryAlias: r\n"
       "            TableScan: r\n"},
      {"SELECT u.name, x.amount FROM users u CROSS JOIN LATERAL (SELECT amount FROM orders o WHERE "
       "o.user_id = u.id) x",
       "Projection: u.name, x.amount\n"
       "  Inner Join:\n"
       "    SubqueryAlias: u\n"
       "      TableScan: users\n"
       "    SubqueryAlias: x\n"
       "      Projection: o.amount\n"
       "        Filter: o.user_id = u.id\n"
       "          SubqueryAlias: o\n"
       "            TableScan: orders\n"},
      {"SELECT v, n FROM UNNEST(ARRAY[1, 2]) WITH ORDINALITY AS t(v, n)",
       "Projection: t.v, t.n\n"
       "  SubqueryAlias: t\n"
       "    Projection: unnest AS v, ordinality AS n\n"
       "      Unnest: array_func(1, 2) WITH ORDINALITY\n"
       "        EmptyRelation: rows=1\n"},
      {"SELECT g.n FROM users u, LATERAL generate_series(1, u.id) AS g(n)",
       "Projection: g.n\n"
       "  Inner Join:\n"
       "    SubqueryAlias: u\n"
       "      TableScan: users\n"
       "    SubqueryAlias: g\n"
       "      Projection: generate_series AS n\n"
       "        TableFunction: generate_series(1, u.id)\n"},
      {"SELECT * FROM orders PIVOT (SUM(amount) FOR user_id IN (1 AS one, 2)) AS p",
       "Projection: *\n"
       "  SubqueryAlias: p\n"
       "    Aggregate: groupBy=[orders.id], aggr=[sum(orders.amount) FILTER (WHERE orders.user_id "
       "= 1) AS one, "
       "sum(orders.amount) FILTER (WHERE orders.user_id = 2) AS 2]\n"
       "      TableScan: orders\n"},
      {"SELECT * FROM orders UNPIVOT (val FOR col IN (id, user_id)) AS u",
       "Projection: *\n"
       "  SubqueryAlias: u\n"
       "    Filter: val IS NOT NULL\n"
       "      Union\n"
       "        Projection: orders.amount, 'id' AS col, orders.id AS val\n"
       "          TableScan: orders\n"
       "        Projection: orders.amount, 'user_id' AS col, orders.user_id AS val\n"
       "          TableScan: orders\n"},
      {"SELECT id FROM users TABLESAMPLE BERNOULLI (10)",
       "Projection: users.id\n  TableScan: users\n"},
      {"SELECT id FROM users FOR SYSTEM_TIME AS OF '2020-01-01'",
       "Projection: users.id\n  TableScan: users\n"},
  };
  // A query that fails to plan yields its "error: " text here, so the mismatch shows the planner's
  // message.
  for (const auto& c : cases) EXPECT_EQ(plan_text(c.sql), c.plan) << c.sql;
}

// These queries check name binding rather than shape. A table function sees the items on its left
// even without the LATERAL keyword, as in json_each(u.name). Without a column list its output
// column takes the function's name, such as generate_series. With a single aggregate the PIVOT
// column is named by the value's alias alone, so p.one resolves although the sum is aliased s.
TEST(FromItems, ValidQueriesPlan) {
  const char* cases[] = {
      // Recursive CTEs: UNION ALL and UNION, column lists, beside ordinary CTEs, several
      // references.
      "WITH RECURSIVE r AS (SELECT 1 AS n UNION SELECT n + 1 FROM r WHERE n < 3) SELECT * FROM r",
      "WITH RECURSIVE a AS (SELECT 1 AS x), r AS (SELECT x FROM a UNION ALL SELECT x + 1 FROM r "
      "WHERE x < 3) "
      "SELECT * FROM r",
      "WITH RECURSIVE tree(id, parent) AS (SELECT id, user_id FROM orders WHERE user_id IS NULL "
      "UNION ALL "
      "SELECT o.id, o.user_id FROM orders o JOIN tree t ON o.user_id = t.id) SELECT count(*) FROM "
      "tree",
      "WITH RECURSIVE plain AS (SELECT id FROM users) SELECT * FROM plain",
      "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 3) SELECT a.n, b.n "
      "FROM r a, r b",
      // LATERAL subqueries and functions, in comma lists and joins.
      "SELECT * FROM users u, LATERAL (SELECT * FROM orders o WHERE o.user_id = u.id) x",
      "SELECT * FROM users u LEFT JOIN LATERAL (SELECT amount FROM orders o WHERE o.user_id = "
      "u.id) x ON TRUE",
      "SELECT * FROM users u JOIN LATERAL (SELECT max(amount) AS m FROM orders WHERE user_id = "
      "u.id) x ON x.m > 0",
      "SELECT * FROM users u, LATERAL generate_series(1, u.id) AS g(n)",
      // UNNEST and table functions with their column names.
      "SELECT * FROM UNNEST(ARRAY[1, 2, 3])",
      "SELECT unnest FROM UNNEST(ARRAY['a', 'b'])",
      "SELECT t.v, t.n FROM UNNEST(ARRAY[1, 2]) WITH ORDINALITY AS t(v, n)",
      "SELECT u.id, t.x FROM users u CROSS JOIN UNNEST(u.name) AS t(x)",
      "SELECT a, b FROM UNNEST(ARRAY[1], ARRAY['x']) AS t(a, b)",
      "SELECT n FROM generate_series(1, 10) AS g(n)",
      "SELECT generate_series FROM generate_series(1, 10, 2)",
      "SELECT * FROM range(0, 5) AS r(i)",
      "SELECT e.key, e.value FROM users u, json_each(u.name) AS e",
      "SELECT part FROM users, regexp_split_to_table(users.name, ' ') AS p(part)",
      // PIVOT and UNPIVOT.
      "SELECT * FROM orders PIVOT (SUM(amount) FOR user_id IN (1, 2)) AS p",
      "SELECT p.one FROM orders PIVOT (SUM(amount) AS s FOR user_id IN (1 AS one)) AS p",
      "SELECT * FROM orders PIVOT (SUM(amount) AS s, COUNT(*) AS c FOR user_id IN (1, 2)) AS p",
      "SELECT col, val FROM orders UNPIVOT (val FOR col IN (id, user_id)) AS u",
      "SELECT * FROM orders UNPIVOT INCLUDE NULLS (val FOR col IN (id, amount)) AS u",
      // Sampling and time travel, planned as the scan they modify.
      "SELECT * FROM users TABLESAMPLE SYSTEM (5)",
      "SELECT * FROM users u TABLESAMPLE BERNOULLI (10) REPEATABLE (3) WHERE u.id > 1",
      "SELECT * FROM (SELECT id FROM users) TABLESAMPLE SYSTEM (5) AS s",
      "SELECT * FROM users USING SAMPLE 10%",
      "SELECT * FROM users AT (TIMESTAMP => '2020-01-01')",
      "SELECT * FROM users FOR VERSION AS OF 3",
      "SELECT * FROM users FOR SYSTEM_TIME AS OF '2020-01-01' JOIN orders ON users.id = "
      "orders.user_id",
  };
  for (const char* sql : cases) {
    // plan_sql also turns a parse failure, or text that is not exactly one statement, into an
    // error, so either would fail the case.
    auto plan = plan_sql(sql);
    EXPECT_TRUE(plan.has_value()) << sql << "\n" << (plan ? "" : plan.error().display());
  }
}

// Here E001 goes with tables and functions that do not resolve, E002 with columns and E099 with
// other planning errors. Calling generate_series with one argument counts as an unresolved
// function. Without RECURSIVE, r is not visible in its own body and is an unknown table. PIVOT
// consumes user_id, so p.user_id no longer exists, and a recursive branch with two columns against
// one gives E099.
TEST(FromItems, InvalidQueriesClassify) {
  using quenlith::ValidationErrorCode;
  struct Case {
    const char* sql;
    ValidationErrorCode code;
  } cases[] = {
      {"WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n, n FROM r) SELECT * FROM r",
       ValidationErrorCode::E099},
      {"WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT m + 1 FROM r) SELECT * FROM r",
       ValidationErrorCode::E002},
      {"WITH RECURSIVE r AS (SELECT 1 AS n UNION ALL SELECT n FROM rr) SELECT * FROM r",
       ValidationErrorCode::E001},
      {"WITH r AS (SELECT 1 AS n UNION ALL SELECT n + 1 FROM r) SELECT * FROM r",
       ValidationErrorCode::E001},
      // Without LATERAL a derived table does not see the items on its left.
      {"SELECT * FROM users u, (SELECT * FROM orders o WHERE o.user_id = u.id) x",
       ValidationErrorCode::E002},
      {"SELECT * FROM LATERAL (SELECT * FROM orders o WHERE o.user_id = u.id) x, users u",
       ValidationErrorCode::E002},
      {"SELECT * FROM users u, LATERAL (SELECT nope FROM orders) x", ValidationErrorCode::E002},
      {"SELECT * FROM UNNEST(missing_column)", ValidationErrorCode::E002},
      {"SELECT t.z FROM UNNEST(ARRAY[1]) AS t(x)", ValidationErrorCode::E002},
      {"SELECT * FROM no_such_function(1)", ValidationErrorCode::E001},
      {"SELECT * FROM generate_series(1)", ValidationErrorCode::E001},
      {"SELECT * FROM orders PIVOT (SUM(nope) FOR user_id IN (1)) AS p", ValidationErrorCode::E002},
      {"SELECT * FROM orders PIVOT (amount FOR user_id IN (1)) AS p", ValidationErrorCode::E099},
      {"SELECT p.user_id FROM orders PIVOT (SUM(amount) FOR user_id IN (1)) AS p",
       ValidationErrorCode::E002},
      {"SELECT * FROM orders UNPIVOT (val FOR col IN (id, nope)) AS u", ValidationErrorCode::E002},
      {"SELECT * FROM userz TABLESAMPLE SYSTEM (5)", ValidationErrorCode::E001},
      {"SELECT * FROM userz FOR SYSTEM_TIME AS OF '2020-01-01'", ValidationErrorCode::E001},
  };
  for (const auto& c : cases) {
    auto plan = plan_sql(c.sql);
    // ASSERT and not EXPECT, because the next lines read the error, which a successful plan does
    // not have. It leaves the whole test, so later cases do not run.
    ASSERT_FALSE(plan.has_value()) << c.sql;
    // The code is derived from the display text, so rewording a planner message can change the
    // result here.
    const auto errors = quenlith::classify_planning_error(plan.error().display(), shop());
    // Only the first error is compared, and front() needs the list to hold at least one. Comparing
    // the codes as text makes a failure print readable codes.
    EXPECT_EQ(quenlith::error_code_text(errors.front().code),
              std::string(quenlith::error_code_text(c.code)))
        << c.sql << "\n"
        << plan.error().display();
  }
}

}  // namespace from_items_test
}  // namespace planner::testing
