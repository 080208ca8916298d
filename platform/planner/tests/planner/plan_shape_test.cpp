// Plan shapes: the node tree and expression texts the binder builds for each query form.
#include <gtest/gtest.h>

#include "fixture.h"

namespace planner::testing {
namespace plan_shape_test {

// Fixes the exact plan the binder builds for each query form, by passing pairs of SQL and expected
// text to expect_shapes, which prints through plan_text and compares. Each level of the tree is
// indented by two spaces and rows flow upwards, so a plan reads from its innermost scan to its
// first line, with a join's left input printed before its right. Columns print with the qualifier
// they resolved to, so the texts check name resolution as well as node order.
struct ShapeCase {
  const char* sql;
  // May also hold an "error: " text, since plan_text returns plans and failures alike as a string;
  // GroupingBySelectAliases relies on this.
  const char* plan;
};

void expect_shapes(std::initializer_list<ShapeCase> cases) {
  // Streaming the SQL identifies the case, as all the cases of a test fail at this same line.
  for (const ShapeCase& c : cases) EXPECT_EQ(plan_text(c.sql), c.plan) << c.sql;
}

// A query without FROM still needs one input row to project from, hence EmptyRelation with rows=1.
// An alias adds a SubqueryAlias node and becomes the qualifier of the columns above it, while a
// derived table without an alias adds none, so its column is still users.id outside. A CTE is
// wrapped in its own name first, so c AS x gives x over c.
TEST(PlanShape, Sources) {
  expect_shapes({
      {"SELECT * FROM users",
       "Projection: *\n"
       "  TableScan: users\n"},
      {"SELECT 1",
       "Projection: 1\n"
       "  EmptyRelation: rows=1\n"},
      {"SELECT u.id FROM users AS u",
       "Projection: u.id\n"
       "  SubqueryAlias: u\n"
       "    TableScan: users\n"},
      {"SELECT t.id FROM (SELECT id FROM users) AS t",
       "Projection: t.id\n"
       "  SubqueryAlias: t\n"
       "    Projection: users.id\n"
       "      TableScan: users\n"},
      {"SELECT id FROM (SELECT id FROM users)",
       "Projection: users.id\n"
       "  Projection: users.id\n"
       "    TableScan: users\n"},
      {"WITH c AS (SELECT id FROM users) SELECT x.id FROM c AS x",
       "Projection: x.id\n"
       "  SubqueryAlias: x\n"
       "    SubqueryAlias: c\n"
       "      Projection: users.id\n"
       "        TableScan: users\n"},
      {"VALUES (1, 'a'), (2, 'b')", "Values: (1, 'a') (2, 'b')\n"},
  });
}

// An ON condition is split: equalities between the two sides become join keys, printed with the
// left input's column first, and the rest becomes the join's Filter. So o.user_id = u.id AND
// o.amount > 10 gives the key u.id = o.user_id and the filter o.amount > 10. Comma and CROSS JOIN
// give the same Inner Join with no condition.
TEST(PlanShape, Joins) {
  // The WHERE of the LEFT JOIN case has to stay above the join: o.id IS NULL finds the users
  // without orders only after the join has filled in nulls. NATURAL JOIN pairs the column names
  // both tables share; users and orders share only id, so its plan equals that of USING (id).
  expect_shapes({
      {"SELECT users.id FROM users CROSS JOIN orders",
       "Projection: users.id\n"
       "  Inner Join:\n"
       "    TableScan: users\n"
       "    TableScan: orders\n"},
      {"SELECT users.id FROM users, orders",
       "Projection: users.id\n"
       "  Inner Join:\n"
       "    TableScan: users\n"
       "    TableScan: orders\n"},
      {"SELECT u.id FROM users u JOIN orders o ON o.user_id = u.id AND o.amount > 10",
       "Projection: u.id\n"
       "  Inner Join: u.id = o.user_id Filter: o.amount > 10\n"
       "    SubqueryAlias: u\n"
       "      TableScan: users\n"
       "    SubqueryAlias: o\n"
       "      TableScan: orders\n"},
      {"SELECT u.id FROM users u LEFT JOIN orders o ON u.id = o.user_id WHERE o.id IS NULL",
       "Projection: u.id\n"
       "  Filter: o.id IS NULL\n"
       "    Left Join: u.id = o.user_id\n"
       "      SubqueryAlias: u\n"
       "        TableScan: users\n"
       "      SubqueryAlias: o\n"
       "        TableScan: orders\n"},
      {"SELECT * FROM users JOIN orders USING (id)",
       "Projection: *\n"
       "  Inner Join: users.id = orders.id\n"
       "    TableScan: users\n"
       "    TableScan: orders\n"},
      {"SELECT * FROM users NATURAL JOIN orders",
       "Projection: *\n"
       "  Inner Join: users.id = orders.id\n"
       "    TableScan: users\n"
       "    TableScan: orders\n"},
  });
}

// HAVING becomes a Filter between the Aggregate and the Projection, because it tests the
// aggregate's output. Aggregates without GROUP BY, and with no plain column beside them, plan with
// an empty groupBy list.
TEST(PlanShape, Aggregates) {
  expect_shapes({
      {"SELECT name, count(*) FROM users GROUP BY name HAVING count(*) > 1",
       "Projection: users.name, count(*)\n"
       "  Filter: count(*) > 1\n"
       "    Aggregate: groupBy=[users.name], aggr=[count(*)]\n"
       "      TableScan: users\n"},
      {"SELECT count(DISTINCT user_id), sum(amount), avg(amount) FROM orders",
       "Projection: count(DISTINCT orders.user_id), sum(orders.amount), avg(orders.amount)\n"
       "  Aggregate: groupBy=[], aggr=[count(DISTINCT orders.user_id), sum(orders.amount), "
       "avg(orders.amount)]\n"
       "    TableScan: orders\n"},
      {"SELECT id, count(*) FROM users",
       "Projection: users.id, count(*)\n"
       "  TableScan: users\n"},
      {"SELECT id FROM users WHERE sum(id) > 1",
       "Projection: users.id\n"
       "  Filter: sum(users.id) > 1\n"
       "    TableScan: users\n"},
  });
}

// A grouping key named like a select alias is the aliased item only when no column takes the
// name: not one of the input's, nor of an enclosing query's.
TEST(PlanShape, GroupingBySelectAliases) {
  // In the first case users has no column n, so the key becomes upper(users.name). In the third,
  // users.id takes the name id, which leaves users.name ungrouped and the projection is refused.
  // In the EXISTS case, name is found in the outer users, so orders.amount is ungrouped in the
  // same way. The last error lists the input's columns but not the alias n.
  expect_shapes({
      {"SELECT upper(name) AS n, count(*) FROM users GROUP BY n",
       "Projection: upper(users.name) AS n, count(*)\n"
       "  Aggregate: groupBy=[upper(users.name)], aggr=[count(*)]\n"
       "    TableScan: users\n"},
      // Ambiguous among the input's columns: the alias.
      {"SELECT upper(u.name) AS id FROM users u, orders o GROUP BY id",
       "Projection: upper(u.name) AS id\n"
       "  Aggregate: groupBy=[upper(u.name)], aggr=[]\n"
       "    Inner Join:\n"
       "      SubqueryAlias: u\n"
       "        TableScan: users\n"
       "      SubqueryAlias: o\n"
       "        TableScan: orders\n"},
      // The input's column, then the enclosing query's: the item is left ungrouped.
      {"SELECT upper(name) AS id FROM users GROUP BY id",
       "error: Error during planning: Projection references non-aggregate values: users.name"},
      {"SELECT id FROM users WHERE EXISTS (SELECT upper(CAST(amount AS VARCHAR)) AS name FROM "
       "orders GROUP BY name)",
       "error: Error during planning: Projection references non-aggregate values: orders.amount"},
      {"SELECT upper(name) AS n FROM users GROUP BY m",
       "error: Schema error: No field named m. Valid fields are users.id, users.name."},
  });
}

// The Window node sits directly below the Projection, which repeats the window expression's text.
// When the query gives no null order, ASC prints as NULLS LAST and DESC as NULLS FIRST.
TEST(PlanShape, Windows) {
  // In the second case the aggregates are gathered from the window's arguments, PARTITION BY and
  // ORDER BY into one Aggregate node below the Window. The two sums differ only in their FILTER,
  // id > 2 against id > 1, and must stay separate entries. The frame prints as ROWS without its
  // bounds, so this text does not check 1 PRECEDING.
  expect_shapes({
      {"SELECT id, row_number() OVER (PARTITION BY name ORDER BY id) FROM users",
       "Projection: users.id, row_number() PARTITION BY [users.name] ORDER BY [users.id ASC NULLS "
       "LAST]\n"
       "  Window: windowExpr=[row_number() PARTITION BY [users.name] ORDER BY [users.id ASC NULLS "
       "LAST]]\n"
       "    TableScan: users\n"},
      // Aggregates inside a window's clauses are rebased on the aggregate's output; an aggregate's
      // FILTER and ORDER BY stay with it, and a window over it drops them.
      {"SELECT user_id, rank() OVER (PARTITION BY user_id % 2 ORDER BY sum(amount) FILTER (WHERE "
       "id > 2) DESC), sum(sum(amount) FILTER (WHERE id > 1)) OVER (ORDER BY max(id) ROWS "
       "BETWEEN 1 PRECEDING AND CURRENT ROW) FROM orders GROUP BY user_id",
       "Projection: orders.user_id, rank() PARTITION BY [orders.user_id % 2] ORDER BY "
       "[sum(orders.amount) FILTER (WHERE orders.id > 2) DESC NULLS FIRST], "
       "sum(sum(orders.amount) FILTER (WHERE orders.id > 1)) ORDER BY [max(orders.id) ASC NULLS "
       "LAST] ROWS\n"
       "  Window: windowExpr=[rank() PARTITION BY [orders.user_id % 2] ORDER BY "
       "[sum(orders.amount) FILTER (WHERE orders.id > 2) DESC NULLS FIRST], "
       "sum(sum(orders.amount) FILTER (WHERE orders.id > 1)) ORDER BY [max(orders.id) ASC NULLS "
       "LAST] ROWS]\n"
       "    Aggregate: groupBy=[orders.user_id], aggr=[sum(orders.amount) FILTER (WHERE orders.id "
       "> 2), sum(orders.amount) FILTER (WHERE orders.id > 1), max(orders.id)]\n"
       "      TableScan: orders\n"},
  });
}

// Sort goes above the Projection when its keys are among the select items. Otherwise the missing
// key is added to an inner Projection and an outer one removes it after sorting: SELECT id ORDER
// BY name projects id and name, sorts, then projects id alone. Keys computed from grouped queries,
// such as upper(name), take the same path.
TEST(PlanShape, OrderingAndLimits) {
  // An integer key is a position in the select list, so ORDER BY 1 sorts by users.name. A key
  // equal to an aliased item sorts by the alias, as count(*) does by n. Limit sits above Sort and
  // Sort above Distinct, so rows are counted after duplicates are removed and the order is set.
  // LIMIT ALL still makes a Limit node, and the offset 1 + 1 is kept unevaluated.
  expect_shapes({
      {"SELECT id FROM users LIMIT ALL",
       "Limit: skip=None, fetch=None\n"
       "  Projection: users.id\n"
       "    TableScan: users\n"},
      {"SELECT id FROM users LIMIT 3 OFFSET 1 + 1",
       "Limit: skip=1 + 1, fetch=3\n"
       "  Projection: users.id\n"
       "    TableScan: users\n"},
      {"SELECT name FROM users GROUP BY name ORDER BY count(*) DESC, 1",
       "Projection: users.name\n"
       "  Sort: count(*) DESC NULLS FIRST users.name ASC NULLS LAST\n"
       "    Projection: users.name, count(*)\n"
       "      Aggregate: groupBy=[users.name], aggr=[count(*)]\n"
       "        TableScan: users\n"},
      {"SELECT name FROM users ORDER BY 1 NULLS FIRST",
       "Sort: users.name ASC NULLS FIRST\n"
       "  Projection: users.name\n"
       "    TableScan: users\n"},
      {"SELECT DISTINCT name FROM users ORDER BY name DESC LIMIT 5 OFFSET 2",
       "Limit: skip=2, fetch=5\n"
       "  Sort: users.name DESC NULLS FIRST\n"
       "    Distinct\n"
       "      Projection: users.name\n"
       "        TableScan: users\n"},
      {"SELECT id FROM users ORDER BY name",
       "Projection: users.id\n"
       "  Sort: users.name ASC NULLS LAST\n"
       "    Projection: users.id, users.name\n"
       "      TableScan: users\n"},
      {"SELECT id AS k FROM users ORDER BY k",
       "Sort: k ASC NULLS LAST\n"
       "  Projection: users.id AS k\n"
       "    TableScan: users\n"},
      // Keys found among the select items by their text: qualified columns and expressions.
      {"SELECT archive.sales.total, total + 1 FROM archive.sales ORDER BY sales.total, total + 1",
       "Sort: archive.sales.total ASC NULLS LAST archive.sales.total + 1 ASC NULLS LAST\n"
       "  Projection: archive.sales.total, archive.sales.total + 1\n"
       "    TableScan: archive.sales\n"},
      {"SELECT name, id FROM users GROUP BY name, id ORDER BY users.id, upper(name)",
       "Projection: users.name, users.id\n"
       "  Sort: users.id ASC NULLS LAST upper(users.name) ASC NULLS LAST\n"
       "    Projection: users.name, users.id, upper(users.name)\n"
       "      Aggregate: groupBy=[users.name, users.id], aggr=[]\n"
       "        TableScan: users\n"},
      {"SELECT u.name, count(*) AS n FROM users u GROUP BY u.name ORDER BY name, count(*)",
       "Sort: u.name ASC NULLS LAST n ASC NULLS LAST\n"
       "  Projection: u.name, count(*) AS n\n"
       "    Aggregate: groupBy=[u.name], aggr=[count(*)]\n"
       "      SubqueryAlias: u\n"
       "        TableScan: users\n"},
  });
}

// UNION is the plan of UNION ALL under a Distinct. INTERSECT becomes a LeftSemi join and EXCEPT
// ALL a LeftAnti join, whose keys pair the two select lists by position, here users.id with
// orders.user_id although the names differ. The ALL form has no Distinct on top.
TEST(PlanShape, SetOperations) {
  expect_shapes({
      {"SELECT id FROM users UNION ALL SELECT user_id FROM orders",
       "Union\n"
       "  Projection: users.id\n"
       "    TableScan: users\n"
       "  Projection: orders.user_id\n"
       "    TableScan: orders\n"},
      {"SELECT id FROM users UNION SELECT user_id FROM orders",
       "Distinct\n"
       "  Union\n"
       "    Projection: users.id\n"
       "      TableScan: users\n"
       "    Projection: orders.user_id\n"
       "      TableScan: orders\n"},
      {"SELECT id FROM users INTERSECT SELECT user_id FROM orders",
       "Distinct\n"
       "  LeftSemi Join: users.id = orders.user_id\n"
       "    Projection: users.id\n"
       "      TableScan: users\n"
       "    Projection: orders.user_id\n"
       "      TableScan: orders\n"},
      {"SELECT id FROM users EXCEPT ALL SELECT user_id FROM orders",
       "LeftAnti Join: users.id = orders.user_id\n"
       "  Projection: users.id\n"
       "    TableScan: users\n"
       "  Projection: orders.user_id\n"
       "    TableScan: orders\n"},
  });
}

// A subquery inside an expression prints only as a placeholder, so its own plan is not compared
// here. It must still bind, including the reference to the outer u.id in the EXISTS case, or the
// text would be an error.
TEST(PlanShape, SubqueriesAndExpressions) {
  // Expressions keep the form they were written in: name = NULL is not turned into IS NULL or
  // folded away. Types print under the planner's names, VARCHAR as Utf8. Quotes inside literals
  // are doubled again on printing, so '''' stays distinct from the empty string.
  expect_shapes({
      {"SELECT id FROM users WHERE id IN (SELECT user_id FROM orders)",
       "Projection: users.id\n"
       "  Filter: users.id IN (<subquery>)\n"
       "    TableScan: users\n"},
      {"SELECT id FROM users u WHERE EXISTS (SELECT 1 FROM orders o WHERE o.user_id = u.id)",
       "Projection: u.id\n"
       "  Filter: EXISTS (<subquery>)\n"
       "    SubqueryAlias: u\n"
       "      TableScan: users\n"},
      {"SELECT id, (SELECT max(amount) FROM orders) FROM users",
       "Projection: users.id, (<subquery>)\n"
       "  TableScan: users\n"},
      {"SELECT id FROM users WHERE name = NULL",
       "Projection: users.id\n"
       "  Filter: users.name = NULL\n"
       "    TableScan: users\n"},
      {"SELECT id FROM users WHERE -1 < id",
       "Projection: users.id\n"
       "  Filter: -1 < users.id\n"
       "    TableScan: users\n"},
      {"SELECT CAST(id AS VARCHAR) FROM users",
       "Projection: CAST(users.id AS Utf8)\n"
       "  TableScan: users\n"},
      {"SELECT id FROM users WHERE name IN ('O''Brien', '''', '') AND name < DATE 'x''y'",
       "Projection: users.id\n"
       "  Filter: users.name IN ('O''Brien', '''', '') AND users.name < DATE 'x''y'\n"
       "    TableScan: users\n"},
  });
}

}  // namespace plan_shape_test
}  // namespace planner::testing
