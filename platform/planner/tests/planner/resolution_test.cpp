// Name resolution: table references of one to three parts, catalogs and schemas, common table
// expressions, derived tables and correlated subqueries; and the error texts of names that
// resolve nowhere, as the validator's classifier reads them.
#include <gtest/gtest.h>

#include "fixture.h"
#include "quenlith/validator/classify.h"
#include "tessoran/big_stack.h"

namespace planner::testing {
namespace resolution_test {

// The scanned table or the first line of the plan: enough to see where a name went.
TEST(Resolution, TableReferences) {
  struct Case {
    const char* sql;
    const char* plan;
  } cases[] = {
      // Unquoted names are lower-cased; missing parts come from the default catalog and schema.
      {"SELECT * FROM Users", "Projection: *\n  TableScan: users\n"},
      {"SELECT * FROM public.users", "Projection: *\n  TableScan: public.users\n"},
      {"SELECT * FROM \"quenlith-core\".public.users",
       "Projection: *\n  TableScan: quenlith-core.public.users\n"},
      {"SELECT total FROM archive.sales",
       "Projection: archive.sales.total\n  TableScan: archive.sales\n"},
      {"SELECT entry FROM warehouse.public.ledger",
       "Projection: warehouse.public.ledger.entry\n  TableScan: warehouse.public.ledger\n"},
      // Column names keep the description's case; a quoted reference reaches them.
      {"SELECT \"UserId\" FROM events", "Projection: events.UserId\n  TableScan: events\n"},
      // One table read under several names in turn: each scan's fields carry its own.
      {"SELECT id FROM public.users", "Projection: public.users.id\n  TableScan: public.users\n"},
      {"SELECT id FROM users", "Projection: users.id\n  TableScan: users\n"},
      {"SELECT id FROM public.users", "Projection: public.users.id\n  TableScan: public.users\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(plan_text(c.sql), c.plan) << c.sql;
}

TEST(Resolution, CommonTableExpressionsAndDerivedTables) {
  struct Case {
    const char* sql;
    const char* plan;
  } cases[] = {
      // A CTE shadows a table of the same bare name, but not a qualified reference.
      {"WITH users AS (SELECT 1 AS one) SELECT one FROM users",
       "Projection: users.one\n"
       "  SubqueryAlias: users\n"
       "    Projection: 1 AS one\n"
       "      EmptyRelation: rows=1\n"},
      {"WITH users AS (SELECT 1 AS one) SELECT * FROM public.users",
       "Projection: *\n  TableScan: public.users\n"},
      // A later CTE sees an earlier one.
      {"WITH a AS (SELECT id FROM users), b AS (SELECT id FROM a) SELECT b.id FROM b",
       "Projection: b.id\n"
       "  SubqueryAlias: b\n"
       "    Projection: a.id\n"
       "      SubqueryAlias: a\n"
       "        Projection: users.id\n"
       "          TableScan: users\n"},
      // Column lists rename the fields.
      {"WITH a(k) AS (SELECT id FROM users) SELECT k FROM a",
       "Projection: a.k\n"
       "  SubqueryAlias: a\n"
       "    Projection: users.id AS k\n"
       "      Projection: users.id\n"
       "        TableScan: users\n"},
      {"SELECT d.k FROM (SELECT id AS k FROM users) AS d(k)",
       "Projection: d.k\n"
       "  SubqueryAlias: d\n"
       "    Projection: k AS k\n"
       "      Projection: users.id AS k\n"
       "        TableScan: users\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(plan_text(c.sql), c.plan) << c.sql;
  // A CTE is visible only inside its own statement part.
  EXPECT_EQ(plan_text("SELECT * FROM (WITH c AS (SELECT 1 AS x) SELECT x FROM c) AS d, c"),
            "error: Error during planning: table 'quenlith-core.public.c' not found");
}

const Expr* find_kind(const Expr& e, ExprKind kind) {
  if (e.kind == kind) return &e;
  for (const ExprRef& a : e.args) {
    if (const Expr* hit = find_kind(*a, kind)) return hit;
  }
  return nullptr;
}

TEST(Resolution, CorrelatedSubqueriesSeeTheEnclosingQuery) {
  auto plan = plan_sql(
      "SELECT id FROM users WHERE id = (SELECT max(user_id) FROM orders WHERE orders.user_id = "
      "users.id)");
  ASSERT_TRUE(plan) << plan.error().display();
  const LogicalPlan& filter = *(*plan)->inputs()[0];
  ASSERT_EQ(filter.kind(), PlanKind::Filter);
  const Expr* subquery = find_kind(*filter.predicate(), ExprKind::ScalarSubquery);
  ASSERT_NE(subquery, nullptr);
  EXPECT_EQ(format_plan(*subquery->subquery),
            "Projection: max(orders.user_id)\n"
            "  Aggregate: groupBy=[], aggr=[max(orders.user_id)]\n"
            "    Filter: orders.user_id = users.id\n"
            "      TableScan: orders\n");
  const LogicalPlan& inner_filter = *subquery->subquery->inputs()[0]->inputs()[0];
  const Expr* outer = find_kind(*inner_filter.predicate(), ExprKind::OuterReferenceColumn);
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(to_string(*outer), "users.id");
  // The inner query's own tables win over the enclosing ones.
  auto shadowed = plan_sql("SELECT id FROM users WHERE EXISTS (SELECT id FROM users WHERE id = 1)");
  ASSERT_TRUE(shadowed);
  const Expr* exists = find_kind(*(*shadowed)->inputs()[0]->predicate(), ExprKind::Exists);
  ASSERT_NE(exists, nullptr);
  EXPECT_EQ(find_kind(*exists->subquery->inputs()[0]->predicate(), ExprKind::OuterReferenceColumn),
            nullptr);
}

// Wide FROM lists resolve through an index of their field names after the first lookup: the
// same rules apply, whichever field of a name comes first.
TEST(Resolution, WideScopesResolveLikeNarrowOnes) {
  const std::string from = " FROM users a, orders c, orders d, users e, orders f";
  struct Case {
    std::string sql;
    const char* first_line;
  } cases[] = {
      {"SELECT e.name, d.amount, a.id, f.user_id" + from,
       "Projection: e.name, d.amount, a.id, f.user_id"},
      {"SELECT d.id, user_id" + from,
       "error: Schema error: Ambiguous reference to unqualified field user_id"},
      {"SELECT d.id, name" + from,
       "error: Schema error: Ambiguous reference to unqualified field name"},
      {"SELECT d.id, a.nme" + from,
       "error: Schema error: No field named a.nme. Valid fields are a.id, a.name, c.id, c.user_id, "
       "c.amount, d.id, d.user_id, d.amount, e.id, e.name, f.id, f.user_id, f.amount."},
      // A name of one table only, among many of another.
      {"SELECT d.id, name, c.amount FROM orders c, orders d, users a, orders f, orders g "
       "WHERE name = 'x'",
       "Projection: d.id, a.name, c.amount"},
      // Few repeated names: a qualified reference passes over the fields of other tables.
      {"SELECT d.id, c.amount, q FROM users a, orders c, (SELECT 1 AS p, 2 AS q, 3 AS r) x, "
       "orders d, (SELECT 4 AS s) y WHERE d.amount > c.amount AND a.id = d.user_id",
       "Projection: d.id, c.amount, x.q"},
      {"SELECT y.id FROM users a, orders c, (SELECT 1 AS p, 2 AS q, 3 AS r) x, orders d, "
       "(SELECT 4 AS s) y",
       "error: Schema error: No field named y.id. Valid fields are a.id, a.name, c.id, c.user_id, "
       "c.amount, x.p, x.q, x.r, d.id, d.user_id, d.amount, y.s."},
  };
  for (const Case& c : cases) {
    const std::string text = plan_text(c.sql);
    EXPECT_EQ(text.substr(0, text.find('\n')), c.first_line) << c.sql;
  }
}

// A long chain of joins shares the fields joined so far instead of copying them at each join:
// binding each join costs the same however many come before it, and the rules stay the same.
TEST(Resolution, LongJoinChainsResolveLikeShortOnes) {
  constexpr int kJoins = 3000;
  std::string chain = " FROM orders o0";
  for (int i = 1; i <= kJoins; ++i) {
    chain += i % 2 == 1 ? " JOIN users u" + std::to_string(i) + " ON u" + std::to_string(i) +
                              ".id = o" + std::to_string(i - 1) + ".user_id"
                        : " JOIN orders o" + std::to_string(i) + " ON o" + std::to_string(i) +
                              ".user_id = u" + std::to_string(i - 1) + ".id";
  }
  const std::string last = "u" + std::to_string(kJoins - 1);
  struct Case {
    std::string sql;
    std::string outcome;  // the first line of the plan, or the start of the error
  } cases[] = {
      {"SELECT o0.amount, " + last + ".name" + chain, "Projection: o0.amount, " + last + ".name"},
      {"SELECT name" + chain, "error: Schema error: Ambiguous reference to unqualified field name"},
      {"SELECT " + last + ".nme" + chain,
       "error: Schema error: No field named " + last + ".nme. Valid fields are o0.id, o0.user_id,"},
      {"SELECT o0.id" + chain + " JOIN users u1 ON u1.id = 1",
       "error: Error during planning: u1 appears twice in one FROM clause; give one of them an "
       "alias"},
  };
  const auto ran = tessoran::run_on_big_stack("long-joins", tessoran::kBigStackBytes, [&] {
    for (const Case& c : cases) {
      const std::string text = plan_text(c.sql);
      EXPECT_EQ(text.substr(0, c.outcome.size()), c.outcome) << c.sql.substr(0, 60);
    }
  });
  ASSERT_TRUE(ran.has_value()) << ran.error();
}

// A table's scan schema is kept across plans and shared: joins built on it by one plan never
// show up in the fields of another.
TEST(Resolution, KeptTableSchemasStayAsTheyWere) {
  const std::string users_orders =
      "SELECT users.name, orders.amount FROM users JOIN orders ON orders.user_id = users.id";
  const std::string first = plan_text(users_orders);
  EXPECT_EQ(first.substr(0, first.find('\n')), "Projection: users.name, orders.amount");
  const std::string other = plan_text("SELECT name, total FROM users JOIN archive.sales ON true");
  EXPECT_EQ(other.substr(0, other.find('\n')), "Projection: users.name, archive.sales.total");
  EXPECT_EQ(plan_text(users_orders), first);
  EXPECT_EQ(plan_text("SELECT users.amount FROM users"),
            "error: Schema error: No field named users.amount. Valid fields are users.id, "
            "users.name.");
}

// Each failure's display text, and what the validator's classifier makes of it.
TEST(Resolution, ErrorsClassify) {
  using quenlith::ValidationErrorCode;
  struct Case {
    const char* sql;
    const char* display;
    ValidationErrorCode code;
    const char* message;  // the classified message; empty: the display text itself
  } cases[] = {
      {"SELECT * FROM userz", "Error during planning: table 'quenlith-core.public.userz' not found",
       ValidationErrorCode::E001, "Table 'userz' not found"},
      {"SELECT * FROM \"Users\"",
       "Error during planning: table 'quenlith-core.public.Users' not found",
       ValidationErrorCode::E001, "Table 'Users' not found"},
      {"SELECT * FROM nope.users",
       "Error during planning: table 'quenlith-core.nope.users' not found",
       ValidationErrorCode::E001, "Table 'users' not found"},
      {"SELECT * FROM users.users",
       "Error during planning: table 'quenlith-core.users.users' not found",
       ValidationErrorCode::E001, "Table 'users' not found"},
      {"SELECT total FROM sales",
       "Error during planning: table 'quenlith-core.public.sales' not found",
       ValidationErrorCode::E001, "Table 'sales' not found"},
      {"SELECT * FROM information_schema.tables",
       "Error during planning: table 'quenlith-core.information_schema.tables' not found",
       ValidationErrorCode::E001, "Table 'tables' not found"},
      {"SELECT nme FROM users",
       "Schema error: No field named nme. Valid fields are users.id, users.name.",
       ValidationErrorCode::E002, "Column 'nme' not found"},
      {"SELECT u.nme FROM users u",
       "Schema error: No field named u.nme. Valid fields are u.id, u.name.",
       ValidationErrorCode::E002, "Column 'nme' not found in table 'u'"},
      {"SELECT x.id FROM users",
       "Schema error: No field named x.id. Valid fields are users.id, users.name.",
       ValidationErrorCode::E002, "Column 'id' not found in table 'x'"},
      {"SELECT \"my col\" FROM users",
       "Schema error: No field named \"my col\". Valid fields are users.id, users.name.",
       ValidationErrorCode::E002, "Column 'my col' not found"},
      {"SELECT UserId FROM events",
       "Schema error: No field named userid. Valid fields are events.UserId.",
       ValidationErrorCode::E002, "Column 'userid' not found"},
      {"SELECT id FROM users, orders", "Schema error: Ambiguous reference to unqualified field id",
       ValidationErrorCode::E004,
       "Ambiguous column reference: Schema error: Ambiguous reference to unqualified field id"},
      {"SELECT users.id FROM users JOIN users ON true",
       "Error during planning: users appears twice in one FROM clause; give one of them an alias",
       ValidationErrorCode::E099, ""},
      {"SELECT a.b.c.d.e FROM users",
       "Error during planning: Unsupported compound identifier with 5 parts",
       ValidationErrorCode::E099, ""},
      {"SELECT nosuch(id) FROM users", "Error during planning: Invalid function nosuch",
       ValidationErrorCode::E099, ""},
      {"SELECT id FROM users UNION SELECT id, name FROM users",
       "Error during planning: Set operation inputs must have the same number of values per row "
       "(left 1, right 2)",
       ValidationErrorCode::E099, ""},
      {"SELECT name, count(*) FROM users GROUP BY id",
       "Error during planning: Projection references non-aggregate values: users.name",
       ValidationErrorCode::E099, ""},
      {"SELECT id FROM users LIMIT -1", "Error during planning: LIMIT must not be negative",
       ValidationErrorCode::E099, ""},
      {"SELECT id FROM users WHERE id IN (SELECT id, name FROM users)",
       "Error during planning: A subquery used as a value must return one value per row, not 2",
       ValidationErrorCode::E099, ""},
  };
  for (const Case& c : cases) {
    auto plan = plan_sql(c.sql);
    ASSERT_FALSE(plan) << c.sql;
    const std::string display = plan.error().display();
    EXPECT_EQ(display, c.display) << c.sql;
    const auto errors = quenlith::classify_planning_error(display, shop());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].code, c.code) << c.sql;
    EXPECT_EQ(errors[0].message, *c.message ? c.message : display) << c.sql;
  }
}

}  // namespace resolution_test
}  // namespace planner::testing
