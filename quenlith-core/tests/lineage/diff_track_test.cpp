// Lineage diff of two query versions and tracking across a set of queries.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include "lineage_test_support.h"

#include "quenlith/schema/loader.h"

namespace quenlith {
namespace diff_track_test {

using lineage_test::schema_of;
using Names = std::vector<std::string>;

// archive has the same columns as orders, so a query can switch between the two and change only
// its sources, not its output names.
const LineageSchema& shop() {
  static const LineageSchema schema = schema_of({{"orders", {"id", "amount", "customer_id"}},
                                                 {"customers", {"id", "name"}},
                                                 {"archive", {"id", "amount", "customer_id"}}});
  return schema;
}

LineageDiff diff(const char* before, const char* after) {
  auto result = diff_query_lineage(before, after, SqlDialect::generic, shop(), std::nullopt);
  // A function that returns a value cannot use ASSERT, so a failed diff is recorded here and an
  // empty one is returned for the caller's checks. The streamed error() is evaluated only when the
  // check fails.
  EXPECT_TRUE(result) << result.error();
  return result ? std::move(*result) : LineageDiff{};
}

TEST(LineageDiff, EditedVersions) {
  const char* base = "SELECT o.id, o.amount AS total FROM orders o";
  struct Case {
    const char* after;
    // downstream_targets lists the target of each affected edge in order, so an output fed by
    // several columns appears several times.
    Names added, removed, modified, downstream_targets;
  };
  // A rename counts as one column removed and one added, not as a modification. Reading the same
  // names from archive modifies both outputs, as does giving total another source column for that
  // output alone. Swapping the order of the outputs changes nothing. A removed name such as total
  // does not appear among the downstream targets.
  const std::vector<Case> cases = {
      {"SELECT o.id, o.amount AS revenue FROM orders o", {"revenue"}, {"total"}, {}, {"revenue"}},
      {"SELECT o.id, o.amount AS total, c.name FROM orders o JOIN customers c ON c.id = "
       "o.customer_id",
       {"name"},
       {},
       {},
       {"name"}},
      {"SELECT o.id, o.amount AS total FROM archive o", {}, {}, {"id", "total"}, {"id", "total"}},
      {"SELECT o.customer_id AS total, o.id FROM orders o", {}, {}, {"total"}, {"total"}},
      {"SELECT o.amount AS total, o.id FROM orders o", {}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    const LineageDiff d = diff(base, c.after);
    EXPECT_EQ(d.added_columns, c.added) << c.after;
    EXPECT_EQ(d.removed_columns, c.removed) << c.after;
    EXPECT_EQ(d.modified_columns, c.modified) << c.after;
    Names targets;
    for (const LineageEdge& edge : d.affected_downstream) targets.push_back(edge.target);
    EXPECT_EQ(targets, c.downstream_targets) << c.after;
    // The diff must carry the same lineage for the new text as a separate computation on that text
    // gives.
    EXPECT_EQ(d.after, *compute_column_lineage(c.after, SqlDialect::generic, shop(), std::nullopt));
  }
}

// TPC-H q3 against edited versions of itself.
TEST(LineageDiff, EditedTpchQuery) {
  auto schema = load_schema_file(std::string(QUENLITH_FIXTURE_DIR) + "/tpch/schema.yaml");
  ASSERT_TRUE(schema);
  const LineageSchema lookup = lineage_schema_of(*schema);
  std::ifstream in(std::string(QUENLITH_FIXTURE_DIR) + "/tpch/queries/q03.sql");
  // A file that cannot be opened leaves base empty; edited() then reports that its pattern was not
  // found.
  const std::string base(std::istreambuf_iterator<char>(in), {});
  using Edits = std::vector<std::pair<std::string_view, std::string_view>>;
  // Applies the edits in order, each to the result of the one before, and replaces only the first
  // match. A pattern that is not found is reported and skipped, because replace at npos would
  // throw.
  const auto edited = [&](const Edits& edits) {
    std::string text = base;
    for (const auto& [from, to] : edits) {
      const auto at = text.find(from);
      EXPECT_NE(at, std::string::npos) << from;
      if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    return text;
  };
  struct Case {
    // Owns its text, unlike the literals in the test above, because edited() builds it at run
    // time.
    std::string after;
    Names added, removed, modified, downstream_targets;
  };
  // The patterns include line breaks and indentation so that they match the end of the select list
  // or of the FROM list and not the same column name elsewhere in the query. net_revenue is
  // expected twice among the targets because two source columns feed it, with one edge each.
  const std::vector<Case> cases = {
      // A column renamed.
      {edited({{"AS revenue,", "AS net_revenue,"}}),
       {"net_revenue"},
       {"revenue"},
       {},
       {"net_revenue", "net_revenue"}},
      // A join added, with a column from it.
      {edited({{"    o_shippriority\nFROM", "    o_shippriority,\n    n_name\nFROM"},
               {"    lineitem\nWHERE", "    lineitem\n    JOIN nation ON n_nationkey = 1\nWHERE"}}),
       {"n_name"},
       {},
       {},
       {"n_name"}},
      // A join added that no output reads.
      {edited({{"    lineitem\nWHERE", "    lineitem\n    JOIN nation ON n_nationkey = 1\nWHERE"}}),
       {},
       {},
       {},
       {}},
      // A source swapped.
      {edited({{"    o_orderdate,\n    o_shippriority\nFROM",
                "    l_commitdate AS o_orderdate,\n    o_shippriority\nFROM"}}),
       {},
       {},
       {"o_orderdate"},
       {"o_orderdate"}},
  };
  for (const Case& c : cases) {
    auto d = diff_query_lineage(base, c.after, SqlDialect::generic, lookup, std::nullopt);
    ASSERT_TRUE(d) << d.error();
    EXPECT_EQ(d->added_columns, c.added) << c.after;
    EXPECT_EQ(d->removed_columns, c.removed) << c.after;
    EXPECT_EQ(d->modified_columns, c.modified) << c.after;
    Names targets;
    for (const LineageEdge& edge : d->affected_downstream) targets.push_back(edge.target);
    EXPECT_EQ(targets, c.downstream_targets) << c.after;
  }
}

TEST(LineageDiff, SameTextAndErrors) {
  // The texts differ only in the white space around the statement, including U+3000, the
  // ideographic space. Neither the column lists nor the stored lineages may show a difference.
  const LineageDiff same = diff("SELECT id FROM orders", " \n SELECT id FROM orders\t\u3000");
  EXPECT_TRUE(same.added_columns.empty() && same.removed_columns.empty() &&
              same.modified_columns.empty());
  EXPECT_EQ(same.before, same.after);
  // One parenthesis more than the limit of 200 allows, so the failure comes from the nesting and
  // not from the expression.
  const std::string deep = "SELECT " + std::string(201, '(') + "1" + std::string(201, ')');
  // An error on either side fails the whole diff instead of comparing against an empty lineage.
  // The old text is tried here, the new one below.
  auto old_fails =
      diff_query_lineage(deep, "SELECT id FROM orders", SqlDialect::generic, shop(), std::nullopt);
  ASSERT_FALSE(old_fails);
  EXPECT_EQ(old_fails.error(), "query nesting depth 201 exceeds limit 200");
  auto new_fails =
      diff_query_lineage("SELECT id FROM orders", deep, SqlDialect::generic, shop(), std::nullopt);
  ASSERT_FALSE(new_fails);
}

// Tables a and t have the same columns x and y, so an unqualified x can be resolved only when a
// single one of them is read.
SchemaDefinition track_schema() {
  SchemaDefinition schema;
  for (const char* table : {"a", "t"}) {
    TableDef def;
    for (const char* column : {"x", "y"}) def.columns.push_back({.name = column, .type = "INT"});
    schema.tables.emplace(table, std::move(def));
  }
  return schema;
}

TEST(TrackLineage, RecordsOfOneStatement) {
  // Table t has only x and y, so a, b, c and d match no column of it and get the table name
  // _unknown. The statement still succeeds, and t is still listed as a source table.
  auto result = track_query_lineage({"SELECT a, b + c, SUM(d) AS total FROM t"}, track_schema());
  ASSERT_TRUE(result);
  ASSERT_EQ(result->queries.size(), 1u);
  const QueryLineage& q = result->queries[0];
  EXPECT_EQ(q.output_columns, (Names{"a", "col1", "total"}));
  EXPECT_EQ(q.source_tables, Names{"t"});
  // A statement that writes nothing has _output as its target table. The last field tells how the
  // value is used: a bare column is direct, b + c gives one transform edge per operand, and SUM
  // gives aggregate. The order of the edges is checked too.
  const std::vector<TrackEdge> expected = {
      {{"_unknown", "a"}, {"_output", "a"}, "direct"},
      {{"_unknown", "b"}, {"_output", "col1"}, "transform"},
      {{"_unknown", "c"}, {"_output", "col1"}, "transform"},
      {{"_unknown", "d"}, {"_output", "total"}, "aggregate"},
  };
  EXPECT_EQ(q.edges, expected);

  auto aliased = track_query_lineage(
      {"SELECT x.id FROM orders AS x", "SELECT s.v FROM (SELECT v FROM a) s", "SELECT * FROM t",
       "SELECT * FROM missing", "SELECT u.* FROM users u", "SELECT *", ""},
      track_schema());
  ASSERT_TRUE(aliased);
  // Seven texts go in and six records come out: the empty text adds none, so the indexes below
  // still match the positions of the others.
  ASSERT_EQ(aliased->queries.size(), 6u);
  // The alias x is replaced by its table, although orders is not in the schema.
  EXPECT_EQ(aliased->queries[0].edges.at(0).source, (ColumnRef{"orders", "id"}));
  // The edge stops at the derived table and names it "(subquery)", while source_tables looks
  // inside it and reports a.
  EXPECT_EQ(aliased->queries[1].edges.at(0).source, (ColumnRef{"(subquery)", "v"}));
  EXPECT_EQ(aliased->queries[1].source_tables, Names{"a"});
  // A star expands only for a table in the schema. For an unknown table a bare star gives no
  // outputs, while u.* is kept as written, and so is a star without FROM.
  EXPECT_EQ(aliased->queries[2].output_columns, (Names{"x", "y"}));
  EXPECT_TRUE(aliased->queries[3].output_columns.empty());
  EXPECT_EQ(aliased->queries[4].output_columns, Names{"u.*"});
  EXPECT_EQ(aliased->queries[5].output_columns, Names{"*"});
}

// CTEs, and views an earlier statement defines, are read through to the tables they read.
TEST(TrackLineage, ReadsThroughCtesAndViews) {
  // Only orders is defined. The view big and the table archive are known solely from the
  // statements, which therefore have to be tracked in the order given.
  SchemaDefinition schema;
  TableDef orders;
  for (const char* column : {"id", "user_id", "total"})
    orders.columns.push_back({.name = column, .type = "INT"});
  schema.tables.emplace("orders", std::move(orders));
  auto result = track_query_lineage(
      {"WITH x AS (SELECT id FROM orders) SELECT id FROM x",
       "WITH s AS (SELECT user_id, SUM(total) AS spent FROM orders GROUP BY user_id), "
       "t AS (SELECT s.spent FROM s) SELECT t.spent * 2 AS twice, y.user_id FROM t, s AS y",
       "WITH x (a) AS (SELECT id FROM orders) SELECT * FROM x",
       "WITH RECURSIVE r AS (SELECT id FROM orders UNION ALL SELECT id + 1 FROM r) "
       "SELECT id FROM r",
       "CREATE VIEW big (k, total) AS SELECT id, total FROM orders WHERE total > 100",
       "INSERT INTO archive SELECT b.k FROM big b"},
      schema);
  ASSERT_TRUE(result) << result.error();
  ASSERT_EQ(result->queries.size(), 6u);
  using Edges = std::vector<TrackEdge>;
  const auto& q = result->queries;
  EXPECT_EQ(q[0].source_tables, Names{"orders"});
  EXPECT_EQ(q[0].edges, (Edges{{{"orders", "id"}, {"_output", "id"}, "direct"}}));
  EXPECT_EQ(q[1].source_tables, Names{"orders"});
  // twice is s.spent * 2, and spent is SUM(total) two CTEs further in. The edge remains aggregate:
  // the multiplication outside does not turn it into transform.
  EXPECT_EQ(q[1].edges, (Edges{{{"orders", "total"}, {"_output", "twice"}, "aggregate"},
                               {{"orders", "user_id"}, {"_output", "user_id"}, "direct"}}));
  // The column list of x (a) renames id, and the star takes the new name, while the edge still
  // starts at orders.id.
  EXPECT_EQ(q[2].output_columns, Names{"a"});
  EXPECT_EQ(q[2].edges, (Edges{{{"orders", "id"}, {"_output", "a"}, "direct"}}));
  // The recursive reference to r is not reported as a source table. The id + 1 in the second
  // branch adds no transform edge either; only the direct one from the first branch remains.
  EXPECT_EQ(q[3].source_tables, Names{"orders"});
  EXPECT_EQ(q[3].edges, (Edges{{{"orders", "id"}, {"_output", "id"}, "direct"}}));
  EXPECT_EQ(q[4].target_tables, Names{"big"});
  EXPECT_EQ(q[4].output_columns, (Names{"k", "total"}));
  // The view's own column list names the targets, so id is written to big.k.
  EXPECT_EQ(q[4].edges.at(0), (TrackEdge{{"orders", "id"}, {"big", "k"}, "direct"}));
  EXPECT_EQ(q[5].source_tables, Names{"orders"});
  // The insert has no column list and archive is not in the schema, so the target column takes the
  // output name k. The source is the table behind the view, not big.
  EXPECT_EQ(q[5].edges, (Edges{{{"orders", "id"}, {"archive", "k"}, "direct"}}));
  // archive reads orders through the view, so orders is the source for both and must come first.
  // archive is listed ahead of big although the view is created earlier.
  EXPECT_EQ(result->dependency_order, (Names{"orders", "archive", "big"}));
}

TEST(TrackLineage, ImpactAndDependencyOrder) {
  // Plain queries write nothing: every table read stands alone, in name order.
  auto result = track_query_lineage(
      {"SELECT t.x FROM t JOIN a ON a.y = t.y", "SELECT x AS v FROM a"}, track_schema());
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result->dependency_order, (Names{"a", "t"}));
  // The join condition also reads a.y and t.y, but only columns that reach an output get an entry,
  // which leaves a.x and t.x.
  ASSERT_EQ(result->impact_map.size(), 2u);
  EXPECT_EQ(result->impact_map[0].source, (ColumnRef{"a", "x"}));  // the one table with x
  EXPECT_EQ(result->impact_map[0].affected, (std::vector<ColumnRef>{{"_output", "v"}}));
  EXPECT_EQ(result->impact_map[1].source, (ColumnRef{"t", "x"}));
  // One bad text fails the whole call, including the valid one before it. The message counts from
  // 1, so the text at index 1 is query 2.
  auto failed = track_query_lineage({"SELECT 1", "SELEC x"}, track_schema());
  ASSERT_FALSE(failed);
  EXPECT_TRUE(failed.error().starts_with("Failed to parse query 2: ")) << failed.error();
  // No queries at all is a valid input and gives an empty result, not an error.
  auto empty = track_query_lineage({}, track_schema());
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->queries.empty() && empty->dependency_order.empty() &&
              empty->impact_map.empty());
}

TEST(TrackLineage, WritingStatements) {
  // The first three statements form a chain from t through a and b to c. The last one reads
  // nothing and only defines a table.
  auto result = track_query_lineage(
      {"INSERT INTO a (x, y) SELECT t.x + t.y, t.y FROM t", "CREATE TABLE b AS SELECT a.x FROM a",
       "INSERT INTO c SELECT * FROM b", "CREATE TABLE d (k INT)"},
      track_schema());
  ASSERT_TRUE(result) << result.error();
  ASSERT_EQ(result->queries.size(), 4u);
  EXPECT_EQ(result->queries[0].target_tables, Names{"a"});
  EXPECT_EQ(result->queries[0].source_tables, Names{"t"});
  // Both edges of the first output go to x, the edge of the second to y.
  const std::vector<TrackEdge> expected = {
      {{"t", "x"}, {"a", "x"}, "transform"},
      {{"t", "y"}, {"a", "x"}, "transform"},
      {{"t", "y"}, {"a", "y"}, "direct"},
  };
  EXPECT_EQ(result->queries[0].edges, expected);
  EXPECT_EQ(result->queries[1].target_tables, Names{"b"});
  // Without a column list on the new table, the target column takes the name of the selected one.
  EXPECT_EQ(result->queries[1].edges.at(0).target, (ColumnRef{"b", "x"}));
  EXPECT_EQ(result->queries[2].target_tables, Names{"c"});
  EXPECT_EQ(result->queries[3].target_tables, Names{"d"});
  EXPECT_TRUE(result->queries[3].edges.empty());
  // Each table follows the one it is filled from. d depends on nothing and is listed last,
  // although its name sorts before t.
  EXPECT_EQ(result->dependency_order, (Names{"t", "a", "b", "c", "d"}));
  // Searched by source so that the check does not depend on where t.x stands among the other
  // entries.
  const auto t_x =
      std::find_if(result->impact_map.begin(), result->impact_map.end(), [](const ImpactEntry& e) {
        return e.source == ColumnRef{"t", "x"};
      });
  ASSERT_NE(t_x, result->impact_map.end());
  // The effect is followed across statements: t.x goes into a.x by the insert, and a.x into b.x by
  // the CREATE TABLE.
  EXPECT_EQ(t_x->affected, (std::vector<ColumnRef>{{"a", "x"}, {"b", "x"}}));
}

TEST(TrackLineage, WholeTpcdsSet) {
  auto schema = load_schema_file(std::string(QUENLITH_FIXTURE_DIR) + "/tpcds/schema.yaml");
  ASSERT_TRUE(schema);
  std::vector<std::string> queries;
  for (int i = 1; i <= 99; ++i) {
    char name[16];
    // Two digits with a leading zero match the file names, so 1 becomes "/01.sql". The longest
    // name has 7 characters, which fits the buffer with its terminator.
    std::snprintf(name, sizeof name, "/%02d.sql", i);
    std::ifstream in(std::string(QUENLITH_FIXTURE_DIR) + "/tpcds/queries" + name);
    queries.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  auto result = track_query_lineage(queries, *schema);
  ASSERT_TRUE(result) << result.error();
  // A lower bound, because a text may give more than one record.
  EXPECT_GE(result->queries.size(), 99u);
  ASSERT_FALSE(result->impact_map.empty());
  // store_sales.ss_ext_sales_price flows into outputs of several queries.
  const auto entry =
      std::find_if(result->impact_map.begin(), result->impact_map.end(), [](const ImpactEntry& e) {
        return e.source == ColumnRef{"store_sales", "ss_ext_sales_price"};
      });
  ASSERT_NE(entry, result->impact_map.end());
  // Both orders are part of the result: the affected columns within an entry and, below, the
  // entries by source. Consumers and the indexed checks above can rely on a stable sequence.
  EXPECT_TRUE(std::is_sorted(entry->affected.begin(), entry->affected.end()));
  EXPECT_TRUE(std::is_sorted(
      result->impact_map.begin(), result->impact_map.end(),
      [](const ImpactEntry& a, const ImpactEntry& b) { return a.source < b.source; }));
  EXPECT_FALSE(result->dependency_order.empty());
}

}  // namespace diff_track_test
}  // namespace quenlith
