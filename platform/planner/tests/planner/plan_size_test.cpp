// The size of a plan read as a tree, and the limit on it: shared CTEs count once per reference.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "planner/plan_size.h"

namespace planner::testing {
namespace plan_size_test {

// `levels` CTEs after c0, each reading the one before `reads` times (joined, or through scalar
// subqueries in its select list).
std::string cte_chain(int levels, int reads, bool in_subqueries) {
  std::string sql = "WITH c0 AS (SELECT id FROM users)";
  for (int i = 1; i <= levels; ++i) {
    std::string body;
    for (int r = 0; r < reads; ++r) {
      if (in_subqueries)
        body += fmt::format("{}(SELECT MAX(id) FROM c{})", r ? " + " : "SELECT ", i - 1);
      else if (r == 0)
        body += fmt::format("SELECT r0.id FROM c{} r0", i - 1);
      else
        body += fmt::format(" JOIN c{0} r{1} ON r0.id = r{1}.id", i - 1, r);
    }
    sql += fmt::format(", c{} AS ({}{})", i, body, in_subqueries ? " AS id" : "");
  }
  return sql + fmt::format(" SELECT id FROM c{}", levels);
}

TEST(PlanSize, SharedNodesCountOncePerUse) {
  auto once = plan_sql(cte_chain(3, 1, false));
  auto twice = plan_sql(cte_chain(3, 2, false));
  ASSERT_TRUE(once && twice);
  // Read once, the chain is a plain tree; read twice, each level holds two copies of the last.
  EXPECT_EQ(plan_size(**once).as_tree, plan_size(**once).distinct);
  EXPECT_LT(plan_size(**twice).distinct, 2 * plan_size(**once).distinct);
  EXPECT_GT(plan_size(**twice).as_tree, 4 * plan_size(**once).as_tree / 2);
  auto five = plan_sql(cte_chain(5, 2, false));
  ASSERT_TRUE(five);
  EXPECT_GT(plan_size(**five).as_tree, 3 * plan_size(**twice).as_tree);
}

TEST(PlanSize, ExponentialChainsFailPlanning) {
  for (bool in_subqueries : {false, true}) {
    // 2^40 nodes read as a tree: refused, and quickly, as the count never expands the tree.
    const std::string outcome = plan_text(cte_chain(40, 2, in_subqueries));
    EXPECT_TRUE(outcome.starts_with(
        "error: Error during planning: plan size exceeds the planner's limit of 10"))
        << outcome;
    EXPECT_TRUE(outcome.ends_with(" nodes, each CTE counted once per reference")) << outcome;
    // Ten levels (about a thousand copies) still plan.
    EXPECT_TRUE(plan_sql(cte_chain(10, 2, in_subqueries))) << in_subqueries;
  }
  // UNPIVOT branches share their input as CTE references do: chained, they double at each level.
  std::string unpivots = "SELECT * FROM orders";
  for (int i = 0; i < 40; ++i)
    unpivots =
        fmt::format("SELECT * FROM ({}) UNPIVOT (id FOR user_id IN (id, user_id))", unpivots);
  EXPECT_TRUE(plan_text(unpivots).starts_with("error: Error during planning: plan size"));
  // 2^70 saturates instead of wrapping around to a small count.
  EXPECT_TRUE(
      plan_text(cte_chain(70, 2, false)).starts_with("error: Error during planning: plan size"));
}

}  // namespace plan_size_test
}  // namespace planner::testing
