// The explainer: plan steps and their numbering, lineage, cost signals, flags, suggestions,
// summary, and the JSON form.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../analysis_schema.h"
#include "quenlith/explainer/explainer.h"
#include "tessoran/big_stack.h"

namespace quenlith {
namespace explainer_test {

using testing::shop_schema;

// Explains queries against the shop schema and checks the resulting plan steps, lineage, cost
// signals, summary and JSON. The function below renders steps as "type:number" and recurses into
// subquery steps, whose inner steps appear in brackets, so a whole plan fits in one expected
// string. Most tests get their result through a helper that also records a failure when the query
// is invalid. The last test nests tens of thousands of subqueries, so it walks the steps with a
// loop instead of this recursive rendering.
std::string step_kinds(const std::vector<PlanStep>& steps) {
  std::string out;
  for (const auto& s : steps) {
    if (!out.empty()) out += ' ';
    out += plan_operation_type(s.operation);
    out += ':';
    out += std::to_string(s.step);
    // get_if gives null for the other kinds of step, so brackets appear for subqueries alone.
    // Inner steps carry lower numbers than their wrapper, as in "subquery:2[table_scan:1]".
    if (auto* sub = std::get_if<PlanOperation::Subquery>(&s.operation.value)) {
      out += '[';
      out += step_kinds(sub->inner_steps);
      out += ']';
    }
  }
  return out;
}

// Callers index straight into the returned steps, so the query passed in has to be valid and has
// to produce the steps they ask for.
ExplainResult explained(std::string_view sql) {
  const ExplainResponse r = explain_query(sql, shop_schema());
  // A gtest ASSERT needs a function returning void, so this check is an EXPECT and execution goes
  // on after a failure.
  EXPECT_TRUE(r.valid) << sql << ": "
                       << (r.validation.errors.empty() ? "" : r.validation.errors.front().message);
  // An invalid query has no explanation. The empty result keeps this from reading an absent
  // optional.
  return r.explanation.value_or(ExplainResult{});
}

// Steps are numbered from the inputs upwards, with one counter running through nested steps too.
// In the join row the scans get 1 and 3, their alias wrappers 2 and 4, and the join 5. A subquery
// inside a predicate is listed before the filter that uses it: scan 1, then scan 2 and projection
// 3, then filter 4.
TEST(Explainer, StepsInWalkOrder) {
  struct Case {
    const char* sql;
    const char* steps;
  } cases[] = {
      {"SELECT * FROM users", "table_scan:1 projection:2"},
      {"SELECT 1", "empty_relation:1 projection:2"},
      {"SELECT name FROM users WHERE id = 1 ORDER BY name LIMIT 5 OFFSET 2",
       "table_scan:1 filter:2 projection:3 sort:4 limit:5"},
      {"SELECT u.name, o.amount FROM users u JOIN orders o ON u.id = o.user_id",
       "subquery:2[table_scan:1] subquery:4[table_scan:3] join:5 projection:6"},
      {"SELECT status, count(*) FROM orders GROUP BY status",
       "table_scan:1 aggregate:2 projection:3"},
      {"SELECT DISTINCT name FROM users", "table_scan:1 projection:2 distinct:3"},
      {"SELECT id FROM users UNION ALL SELECT id FROM orders",
       "table_scan:1 projection:2 table_scan:3 projection:4 union:5"},
      {"SELECT name FROM users WHERE id IN (SELECT user_id FROM orders)",
       "table_scan:1 table_scan:2 projection:3 filter:4 projection:5"},
      {"SELECT x.n FROM (SELECT name AS n FROM users) AS x",
       "subquery:3[table_scan:1 projection:2] projection:4"},
      {"SELECT id, row_number() OVER (PARTITION BY name ORDER BY id) FROM users",
       "table_scan:1 window:2 projection:3"},
  };
  for (const auto& c : cases) EXPECT_EQ(step_kinds(explained(c.sql).plan_steps), c.steps) << c.sql;
}

TEST(Explainer, StepFields) {
  // The steps are scan, filter, projection, sort and limit, at indexes 0 to 4. std::get throws
  // when the step is of another kind, so each access also checks the order.
  auto r = explained("SELECT name FROM users WHERE id = 1 ORDER BY name DESC LIMIT 5 OFFSET 2");
  const auto& scan = std::get<PlanOperation::TableScan>(r.plan_steps[0].operation.value);
  EXPECT_EQ(scan.table, "users");
  // The scan lists email too, although the query uses just id and name.
  EXPECT_EQ(scan.columns_read, (std::vector<std::string>{"id", "name", "email"}));
  EXPECT_EQ(std::get<PlanOperation::Filter>(r.plan_steps[1].operation.value).predicate,
            "users.id = 1");
  const auto& sort = std::get<PlanOperation::Sort>(r.plan_steps[3].operation.value);
  ASSERT_EQ(sort.order_by.size(), 1u);
  EXPECT_FALSE(sort.order_by[0].ascending);
  const auto& limit = std::get<PlanOperation::Limit>(r.plan_steps[4].operation.value);
  EXPECT_EQ(limit.limit, 5u);
  EXPECT_EQ(limit.offset, 2u);

  // No OFFSET, or one that is not an integer literal: no offset.
  for (const char* sql :
       {"SELECT id FROM users LIMIT 3", "SELECT id FROM users LIMIT 3 OFFSET 1 + 1"}) {
    // "1 + 1" is not evaluated: the offset is reported as absent, not as 2. The limit is the last
    // step in both queries.
    auto l = explained(sql);
    const auto& op = std::get<PlanOperation::Limit>(l.plan_steps.back().operation.value);
    EXPECT_EQ(op.limit, 3u) << sql;
    EXPECT_FALSE(op.offset.has_value()) << sql;
  }

  // Without aliases the two scans are top-level steps, which puts the join at index 2. A cross
  // join is reported as an inner join whose condition is a fixed text.
  auto join = explained("SELECT * FROM users CROSS JOIN notes");
  const auto& j = std::get<PlanOperation::Join>(join.plan_steps[2].operation.value);
  EXPECT_EQ(j.condition, "no condition");
  EXPECT_EQ(j.left, "users");
  EXPECT_EQ(j.right, "notes");
  EXPECT_EQ(j.join_type, PlanJoinType::inner);

  auto keyed =
      explained("SELECT 1 FROM users u LEFT JOIN orders o ON u.id = o.user_id AND o.amount > 5");
  // Each aliased table is one subquery step with its scan inside, so the join is at index 2 again.
  // The sides are named by alias where there is one, and the key equality and the extra predicate
  // are put back together with AND.
  const auto& k = std::get<PlanOperation::Join>(keyed.plan_steps[2].operation.value);
  EXPECT_EQ(k.join_type, PlanJoinType::left);
  EXPECT_EQ(k.left, "u");
  EXPECT_EQ(k.condition, "u.id = o.user_id AND o.amount > 5");

  // Each unaliased derived table adds two top-level steps, an empty relation and a projection, so
  // the join is at index 4. Neither side has a name to report, hence the fallback names.
  auto unnamed = explained("SELECT 1 FROM (SELECT 1 AS a) JOIN (SELECT 2 AS b) ON a = b");
  const auto& u = std::get<PlanOperation::Join>(unnamed.plan_steps[4].operation.value);
  EXPECT_EQ(u.left, "left_input");
  EXPECT_EQ(u.right, "right_input");

  auto window = explained("SELECT id, rank() OVER (PARTITION BY name ORDER BY id DESC) FROM users");
  // Window ordering keeps just the expression: the DESC in the query leaves no trace here, unlike
  // in a sort step.
  const auto& w = std::get<PlanOperation::Window>(window.plan_steps[1].operation.value);
  EXPECT_EQ(w.partition_by, (std::vector<std::string>{"users.name"}));
  EXPECT_EQ(w.order_by, (std::vector<std::string>{"users.id"}));
}

TEST(Explainer, LineageAndSignals) {
  auto r = explained("SELECT u.name, o.amount FROM users u JOIN orders o ON u.id = o.user_id");
  EXPECT_EQ(r.lineage.tables, (std::vector<std::string>{"users", "orders"}));
  // The scan of users reads three columns, so the other four come from orders, although the query
  // mentions just four columns in total.
  EXPECT_EQ(r.lineage.columns_read.size(), 7u);
  ASSERT_EQ(r.lineage.join_graph.size(), 1u);
  // The join graph and the column sources name the alias "u", whereas the table list above holds
  // the real name "users".
  EXPECT_EQ(r.lineage.join_graph[0].left_table, "u");
  EXPECT_EQ(r.lineage.join_graph[0].on_columns,
            (std::vector<std::pair<std::string, std::string>>{{"u.id", "o.user_id"}}));
  ASSERT_EQ(r.lineage.columns_output.size(), 2u);
  EXPECT_EQ(r.lineage.columns_output[0].alias, "name");
  const auto& direct =
      std::get<OutputColumnSource::DirectRef>(r.lineage.columns_output[0].source.value);
  EXPECT_EQ(direct.table, "u");

  const CostSignals& c = r.cost_signals;
  EXPECT_EQ(c.join_count, 1u);
  EXPECT_EQ(c.table_count, 2u);
  EXPECT_EQ(c.unfiltered_scans, (std::vector<std::string>{"users", "orders"}));
  EXPECT_EQ(c.complexity_score,
            2u + 1u + 2u + 3u);  // join, no limit, two unfiltered scans, two subquery aliases
  // The size is asserted first because the lines below index into the vector.
  ASSERT_EQ(c.risk_flags.size(), 2u);
  EXPECT_EQ(c.risk_flags[0].flag, "multiple_unfiltered_scans");
  EXPECT_EQ(c.risk_flags[0].detail, "Multiple tables scanned without filters: users, orders");
  EXPECT_EQ(c.risk_flags[1].flag, "no_limit_multi_table");
  // Three suggestions go with two risk flags, because the filter advice names a single table while
  // the flag covers both scans.
  ASSERT_EQ(r.suggestions.size(), 3u);
  EXPECT_EQ(r.suggestions[0].kind, ExplainSuggestionKind::add_filter);
  EXPECT_EQ(r.suggestions[0].message,
            "Consider adding a WHERE clause filter on table 'users' to reduce rows processed");
  EXPECT_EQ(r.suggestions[2].kind, ExplainSuggestionKind::add_limit);
  EXPECT_EQ(r.summary, "SELECT query reading from 2 tables with 1 join using subqueries");

  // Without aliases: the score of the Part's example, 2 + 1 + 2.
  auto plain = explained(
      "SELECT users.name, orders.amount FROM users JOIN orders ON users.id = orders.user_id");
  // The aliased form of this join scored 8. Without aliases the 3 points for subqueries drop out,
  // leaving 5, and the summary loses "using subqueries".
  EXPECT_EQ(plain.cost_signals.complexity_score, 5u);
  EXPECT_EQ(plain.cost_signals.complexity, ComplexityLevel::moderate);
  EXPECT_EQ(plain.summary, "SELECT query reading from 2 tables with 1 join");

  // A WHERE above the scans: no scan counts as unfiltered.
  auto filtered = explained(
      "SELECT 1 FROM users JOIN orders ON users.id = orders.user_id WHERE orders.amount > 1");
  EXPECT_TRUE(filtered.cost_signals.unfiltered_scans.empty());
  EXPECT_EQ(filtered.cost_signals.filter_count, 1u);

  // A table scanned twice is listed twice among unfiltered scans but once among the tables.
  auto twice = explained("SELECT 1 FROM users a JOIN users b ON a.id = b.id");
  EXPECT_EQ(twice.cost_signals.unfiltered_scans, (std::vector<std::string>{"users", "users"}));
  EXPECT_EQ(twice.lineage.tables, (std::vector<std::string>{"users"}));

  auto star = explained("SELECT * FROM users");
  // One unfiltered table without a LIMIT still counts as low complexity, and the star is the one
  // thing that draws a suggestion.
  EXPECT_TRUE(star.cost_signals.uses_select_star);
  EXPECT_EQ(star.cost_signals.complexity, ComplexityLevel::low);
  EXPECT_EQ(star.summary, "SELECT query reading from table 'users'");
  ASSERT_EQ(star.suggestions.size(), 1u);
  EXPECT_EQ(star.suggestions[0].kind, ExplainSuggestionKind::remove_select_star);

  auto distinct = explained("SELECT DISTINCT status, count(*) FROM orders GROUP BY status");
  // Grouping by status already gives one row per status, so DISTINCT removes nothing. This flag
  // and its suggestion are expected at the end of their lists.
  EXPECT_EQ(distinct.cost_signals.risk_flags.back().flag, "redundant_distinct");
  EXPECT_EQ(distinct.suggestions.back().kind, ExplainSuggestionKind::remove_redundant_distinct);
  EXPECT_EQ(distinct.summary, "aggregate query reading from table 'orders' using DISTINCT");
  EXPECT_EQ(explained("SELECT 1").summary, "SELECT query with no tables");
}

// Plan nodes without a step of their own (recursive query, unnest, table function) pass their
// inputs' steps through.
TEST(Explainer, NodesWithoutSteps) {
  // A node without a step takes no number either. The table function in the last row has no inputs
  // to pass on, so the projection above it becomes step 1. In the recursive row the steps of both
  // branches count from 1 to 7 inside subquery 8.
  struct Case {
    const char* sql;
    const char* steps;
  } cases[] = {
      {"WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 3) SELECT n FROM "
       "r",
       "subquery:8[empty_relation:1 projection:2 projection:3 subquery:5[table_scan:4] filter:6 "
       "projection:7] "
       "projection:9"},
      {"SELECT x FROM UNNEST(ARRAY[1, 2]) AS t(x)",
       "subquery:3[empty_relation:1 projection:2] projection:4"},
      {"SELECT n FROM generate_series(1, 3) AS g(n)", "subquery:2[projection:1] projection:3"},
  };
  for (const auto& c : cases) EXPECT_EQ(step_kinds(explained(c.sql).plan_steps), c.steps) << c.sql;
}

TEST(Explainer, InvalidQueryAndJson) {
  const ExplainResponse bad =
      explain_query("SELECT * FROM userz; SELECT nme FROM users", shop_schema());
  EXPECT_FALSE(bad.valid);
  EXPECT_FALSE(bad.explanation.has_value());
  // Both statements are checked, and their errors are counted in one response.
  EXPECT_EQ(bad.validation.error_count, 2u);
  // An invalid query gets no plan, but the metadata is still filled in with the dialect.
  EXPECT_EQ(bad.metadata.plan_node_count, 0u);
  EXPECT_EQ(bad.metadata.dialect, "postgres");
  const auto bad_json = serialize_explain_response(bad);
  // The key is left out entirely rather than written as null.
  EXPECT_FALSE(bad_json.contains("explanation"));
  EXPECT_EQ(bad_json["validation"]["errors"][0]["code"], "E001");

  const ExplainResponse good = explain_query("SELECT id FROM users LIMIT 2", shop_schema());
  // The three nodes are the scan, the projection and the limit.
  EXPECT_EQ(good.metadata.plan_node_count, 3u);
  const auto json = serialize_explain_response(good);
  const auto& steps = json["explanation"]["plan_steps"];
  EXPECT_EQ(steps[0]["operation"]["type"], "table_scan");
  // Comparing the whole object shows that a missing OFFSET leaves no "offset" key behind.
  EXPECT_EQ(steps[2]["operation"], (nlohmann::json{{"type", "limit"}, {"limit", 2}}));
  EXPECT_EQ(json["explanation"]["cost_signals"]["complexity"], "low");
  EXPECT_EQ(json["explanation"]["lineage"]["columns_output"][0]["source"]["type"], "direct_ref");
}

}  // namespace explainer_test
}  // namespace quenlith

namespace quenlith {
namespace explainer_test {

// A chain of CTEs nests the plan, and the subquery steps, one level per CTE: every walk over them,
// the JSON form and the release of the steps must not recurse per level.
TEST(Explainer, LongCteChain) {
  // Deep enough that one stack frame per level cannot fit in the 1 MiB thread used below: 1048576
  // bytes over 40000 levels leaves about 26 bytes for each.
  constexpr int kCtes = 40000;
  std::string sql = "WITH c0 AS (SELECT id FROM users)";
  // Each CTE reads from the one before it, so c39999 sits on top of a chain that ends at users in
  // c0.
  for (int i = 1; i < kCtes; ++i)
    sql += ", c" + std::to_string(i) + " AS (SELECT id FROM c" + std::to_string(i - 1) + ")";
  sql += " SELECT id FROM c" + std::to_string(kCtes - 1);
  // Held in an optional so that the test can choose the thread on which the steps are destroyed.
  std::optional<ExplainResponse> response = explain_query(sql, testing::shop_schema());
  ASSERT_TRUE(response->valid);
  // This refers into the response, so it must not be used after the reset inside the lambda.
  const ExplainResult& r = *response->explanation;
  // CTE names are not tables: the whole chain traces back to users.
  EXPECT_EQ(r.lineage.tables, std::vector<std::string>{"users"});
  int depth = 0;
  // A loop, so that the test itself does not recurse. An input comes before the step that uses it,
  // so the first inner step is the next CTE down, and the walk ends at the scan inside c0, after
  // one subquery per CTE.
  for (const PlanStep* step = &r.plan_steps.front();;) {
    const auto* sub = std::get_if<PlanOperation::Subquery>(&step->operation.value);
    if (sub == nullptr) break;
    ++depth;
    step = &sub->inner_steps.front();
  }
  EXPECT_EQ(depth, kCtes);
  // Written and released on a thread with a small stack.
  auto ran = tessoran::run_on_big_stack("small", std::size_t{1} << 20, [&] {
    // The JSON value is local to the lambda, so it is both built and destroyed on the small stack.
    const nlohmann::json json = serialize_explain_response(*response);
    EXPECT_TRUE(json["valid"].get<bool>());
    // Destroys the nested steps here and now. Without this they would be released on the test's
    // own thread, whose larger stack could hide a recursive destructor.
    response.reset();
  });
  // The message is evaluated on failure only, so error() is not called when the run succeeded.
  EXPECT_TRUE(ran) << ran.error();
}

}  // namespace explainer_test
}  // namespace quenlith
