// Lineage records of queries through CTEs, derived tables, set operations, stars and subqueries;
// bad input; the TPC corpora.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ast/ddl.h"
#include "ast/query.h"
#include "lineage/columns.h"
#include "lineage/resolve.h"
#include "lineage/scope.h"
#include "parser/expressions.h"
#include "tessoran/big_stack.h"
#include "tessoran/lineage.h"

namespace tessoran {
namespace lineage_test {

// 64 MiB (64 * 2^20 bytes), the stack size given to the deep-input test and to the corpus runs.
constexpr std::size_t kLineageStack = std::size_t{64} << 20;

// Writes a record as one line so that expected values can be plain strings: output column, source
// table and column, transform, then the path. For SELECT a AS b FROM t this is "b <- t|a alias
// [table:t.a > alias:a AS b]". The path starts at the source and ends at the outermost projection.
std::string record_text(const LineageNode& n) {
  // Indexed by the numeric value of the transform, so the order of these names has to follow the
  // order of the enum's values.
  static const char* const transforms[] = {"passthrough", "alias", "transform"};
  std::string out = n.output_column + " <- " + n.table + "|" + n.column + " " +
                    transforms[static_cast<int>(n.transform)] + " [";
  for (std::size_t i = 0; i < n.path.size(); ++i) {
    if (i) out += " > ";
    out += n.path[i].kind + ":" + n.path[i].sql;
  }
  return out + "]";
}

std::vector<std::string> records(std::string_view sql, bool value_columns_only = false,
                                 bool sorted = false) {
  // The braces set the first member of the settings, which is value_columns_only; the other
  // members keep their defaults.
  LineageSettings settings{value_columns_only};
  LineageResult result = lineage(sql, DialectType::Generic, &settings);
  // The message after << is evaluated only when the expectation fails, so front() is not called on
  // an empty error list.
  EXPECT_TRUE(result.errors.empty()) << sql << ": " << result.errors.front().message;
  std::vector<std::string> out;
  for (const LineageNode& n : result.nodes) out.push_back(record_text(n));
  // Sorting by the finished text lets a test compare records without fixing the order in which
  // sources are visited.
  if (sorted) std::sort(out.begin(), out.end());
  return out;
}

using Texts = std::vector<std::string>;

// An unaliased computed projection is named by its zero-based position, so the third projection 1
// + z becomes "_2", and it counts as passthrough because nothing renames it. Aliasing a to its own
// name is a passthrough too. With two joined tables an unqualified column cannot be placed, so its
// table stays empty and its kind is unknown.
TEST(Lineage, RecordsOfSimpleSelects) {
  struct Case {
    const char* sql;
    Texts expected;
  } cases[] = {
      {"SELECT a FROM t", {"a <- t|a passthrough [table:t.a > passthrough:a]"}},
      {"SELECT a AS b FROM t", {"b <- t|a alias [table:t.a > alias:a AS b]"}},
      {"SELECT a AS a FROM t", {"a <- t|a passthrough [table:t.a > passthrough:a AS a]"}},
      {"SELECT a + b AS c FROM t",
       {"c <- t|a transform [table:t.a > transform:a + b AS c]",
        "c <- t|b transform [table:t.b > transform:a + b AS c]"}},
      {"SELECT UPPER(a) FROM t", {"_0 <- t|a passthrough [table:t.a > passthrough:UPPER(a)]"}},
      {"SELECT UPPER(a) AS u FROM t", {"u <- t|a transform [table:t.a > transform:UPPER(a) AS u]"}},
      {"SELECT 1 AS one", {}},
      {"SELECT x, y, 1 + z FROM t",
       {"x <- t|x passthrough [table:t.x > passthrough:x]",
        "y <- t|y passthrough [table:t.y > passthrough:y]",
        "_2 <- t|z passthrough [table:t.z > passthrough:1 + z]"}},
      {"SELECT * FROM t", {"* <- t|* passthrough [star:* > passthrough:*]"}},
      {"SELECT * FROM sch.t", {"* <- sch.t|* passthrough [star:* > passthrough:*]"}},
      {"SELECT a FROM t1 JOIN t2 ON t1.k = t2.k",
       {"a <- |a passthrough [unknown:a > passthrough:a]"}},
      {"SELECT x.a FROM t", {"a <- x|a passthrough [table:x.a > passthrough:x.a]"}},
      {"SELECT o.id FROM db.sales.orders AS o",
       {"id <- db.sales.orders|id passthrough [table:o.id > passthrough:o.id]"}},
      {"SELECT ? AS p, ?", {"_1 <- | passthrough [placeholder:?]"}},
      {"SELECT a FROM t; SELECT b FROM u", {"a <- t|a passthrough [table:t.a > passthrough:a]"}},
  };
  // Compared without sorting, so the order of the records is checked as well: projections from
  // left to right, and the references inside one projection in reading order.
  for (const Case& c : cases) EXPECT_EQ(records(c.sql), c.expected) << c.sql;
}

// Paths grow outward from the base table. For WITH c AS (SELECT a AS x FROM t) SELECT c.x AS y
// FROM c, the steps are t.a, then a AS x, then c.x AS y. Set operations pair their columns by
// position, so y in the left branch leads to q in the right one, although the output is called y.
// A star over a CTE is expanded when the CTE's columns are known by name, and stays a star when
// the CTE itself selects a star. Names match case-sensitively, so A does not find a.
TEST(Lineage, RecordsThroughQueries) {
  struct Case {
    const char* sql;
    Texts expected;  // sorted
  } cases[] = {
      {"SELECT * FROM t1, t2",
       {"* <- t1|* transform [star:* > transform:*]",
        "* <- t2|* transform [star:* > transform:*]"}},
      {"SELECT a FROM t1 UNION SELECT b FROM t2",
       {"a <- t1|a transform [table:t1.a > passthrough:a > transform:SELECT a FROM t1 UNION SELECT "
        "b FROM t2]",
        "a <- t2|b transform [table:t2.b > passthrough:b > transform:SELECT a FROM t1 UNION SELECT "
        "b FROM t2]"}},
      {"SELECT x + 1, y FROM t1 UNION SELECT p + 1, q FROM t2",
       {"y <- t1|y transform [table:t1.y > passthrough:y > transform:SELECT x + 1, y FROM t1 UNION "
        "SELECT p + 1, q FROM t2]",
        "y <- t2|q transform [table:t2.q > passthrough:q > transform:SELECT x + 1, y FROM t1 UNION "
        "SELECT p + 1, q FROM t2]"}},
      {"WITH c AS (SELECT a, b FROM t) SELECT * FROM c",
       {"a <- t|a transform [table:t.a > passthrough:a > transform:*]",
        "b <- t|b transform [table:t.b > passthrough:b > transform:*]"}},
      {"WITH c AS (SELECT * FROM t) SELECT * FROM c",
       {"* <- c|* passthrough [star:* > passthrough:*]"}},
      {"WITH c AS (SELECT a AS x FROM t) SELECT c.x AS y FROM c",
       {"y <- t|a alias [table:t.a > alias:a AS x > alias:c.x AS y]"}},
      {"WITH c AS (SELECT a FROM t), d AS (SELECT a FROM c) SELECT a FROM d",
       {"a <- t|a passthrough [table:t.a > passthrough:a > passthrough:a > passthrough:a]"}},
      {"SELECT s.total FROM (SELECT price * qty AS total FROM items) AS s",
       {"total <- items|price transform [table:items.price > transform:price * qty AS total > "
        "passthrough:s.total]",
        "total <- items|qty transform [table:items.qty > transform:price * qty AS total > "
        "passthrough:s.total]"}},
      {"SELECT a FROM (SELECT a FROM t1 UNION SELECT a FROM t2) AS s",
       {"a <- t1|a transform [table:t1.a > passthrough:a > transform:SELECT a FROM t1 UNION SELECT "
        "a FROM t2 > "
        "passthrough:a]",
        "a <- t2|a transform [table:t2.a > passthrough:a > transform:SELECT a FROM t1 UNION SELECT "
        "a FROM t2 > "
        "passthrough:a]"}},
      // The right branch has no second column: only the left one contributes.
      {"SELECT b FROM (SELECT a, b FROM t1 UNION SELECT c FROM t2) AS s",
       {"b <- t1|b passthrough [table:t1.b > passthrough:b > passthrough:SELECT a, b FROM t1 UNION "
        "SELECT c FROM "
        "t2 > passthrough:b]"}},
      {"SELECT (SELECT b FROM u) AS m FROM t",
       {"m <- u|b transform [table:u.b > passthrough:b > transform:(SELECT b FROM u) AS m]"}},
      {"SELECT (SELECT u.x FROM u WHERE u.k = t.k) AS m, t.a FROM t",
       {"a <- t|a passthrough [table:t.a > passthrough:t.a]",
        "m <- u|x transform [table:u.x > passthrough:u.x > transform:(SELECT u.x FROM u WHERE u.k "
        "= t.k) AS m]"}},
      {"SELECT A FROM (SELECT a FROM t) AS s",
       {"A <- s|A passthrough [unknown:s.A > passthrough:A]"}},
      {"SELECT a + a AS d FROM t",
       {"d <- t|a transform [table:t.a > transform:a + a AS d]",
        "d <- t|a transform [table:t.a > transform:a + a AS d]"}},
  };
  // Sorted, because the order in which branches and subqueries deliver their records is not what
  // this test is about.
  for (const Case& c : cases) EXPECT_EQ(records(c.sql, false, true), c.expected) << c.sql;
}

// Brackets are quoting in this dialect and must not reach the names: the record says dbo.orders,
// id and key. The alias o is resolved to the table behind it.
TEST(Lineage, ReadsTheGivenDialect) {
  LineageResult r =
      lineage("SELECT TOP 5 [o].[id] AS [key] FROM [dbo].[orders] AS [o]", DialectType::TSql);
  // Fatal on purpose, since the lines below index the first node.
  ASSERT_EQ(r.nodes.size(), 1u);
  EXPECT_EQ(r.nodes[0].table, "dbo.orders");
  EXPECT_EQ(r.nodes[0].column, "id");
  EXPECT_EQ(r.nodes[0].output_column, "key");
  EXPECT_EQ(r.nodes[0].transform, LineageTransform::Alias);
  EXPECT_EQ(r.nodes[0].source_kind, LineageSourceKind::Table);
}

TEST(Lineage, ValueColumnsOnly) {
  const char* sql = "SELECT CASE WHEN x > 0 THEN a ELSE b END AS c FROM t";
  // With the setting clear, the condition's x counts along with a and b, which makes three
  // records. With it set, only the columns whose values can become the result remain.
  EXPECT_EQ(records(sql, false).size(), 3u);
  EXPECT_EQ(
      records(sql, true),
      (Texts{"c <- t|a transform [table:t.a > transform:CASE WHEN x > 0 THEN a ELSE b END AS c]",
             "c <- t|b transform [table:t.b > transform:CASE WHEN x > 0 THEN a ELSE b END AS c]"}));
}

TEST(Lineage, WithoutStepsKeepsEveryRecord) {
  // Both outputs read s, which is a + b inside the CTE, so total and s each trace back to a and to
  // b.
  const char* sql = "WITH w AS (SELECT a + b AS s FROM t) SELECT s AS total, s FROM w";
  const LineageResult full = lineage(sql, DialectType::Generic);
  const LineageSettings settings{.without_steps = true};
  LineageResult bare = lineage(sql, DialectType::Generic, &settings);
  ASSERT_EQ(bare.nodes.size(), full.nodes.size());
  for (std::size_t i = 0; i < full.nodes.size(); ++i) {
    EXPECT_TRUE(bare.nodes[i].path.empty());
    // With the path copied over from the full result, the whole-record comparison below checks
    // that the remaining fields are equal.
    bare.nodes[i].path = full.nodes[i].path;
    EXPECT_EQ(bare.nodes[i], full.nodes[i]);
  }
}

TEST(Lineage, BadInputAndOtherStatements) {
  // Text without a statement is an error and not an empty success. The error is filed under the
  // column "*", because it belongs to the whole query and not to one output.
  for (const char* sql : {"", "  ", "-- only a comment\n", "/* c */"}) {
    LineageResult r = lineage(sql, DialectType::Generic);
    EXPECT_TRUE(r.nodes.empty());
    EXPECT_EQ(r.errors, (std::vector<LineageError>{{"*", "No SQL statements found"}})) << sql;
  }
  LineageResult bad = lineage("SELECT (a FROM t", DialectType::Generic);
  EXPECT_TRUE(bad.nodes.empty());
  ASSERT_EQ(bad.errors.size(), 1u);
  EXPECT_EQ(bad.errors[0].column, "*");
  // Only the prefix is checked, which leaves the parser free to word the detail.
  EXPECT_TRUE(bad.errors[0].message.starts_with("Parse error: ")) << bad.errors[0].message;

  // A statement that parses but has no output columns to follow gives neither records nor errors,
  // unlike the empty text above.
  LineageResult values = lineage("VALUES (1, 2)", DialectType::Generic);
  EXPECT_TRUE(values.nodes.empty());
  EXPECT_TRUE(values.errors.empty());

  // A set operation whose leftmost operand is no SELECT has no output columns.
  LineageResult mixed = lineage("VALUES (1) UNION SELECT a FROM t", DialectType::Generic);
  EXPECT_TRUE(mixed.nodes.empty());
  EXPECT_TRUE(mixed.errors.empty());
}

// `levels` derived tables around SELECT a FROM t.
std::string nested(int levels) {
  std::string sql = "SELECT a FROM t";
  // Each round wraps the text built so far, so s0 is the innermost alias. Two levels give SELECT a
  // FROM (SELECT a FROM (SELECT a FROM t) AS s0) AS s1, and zero levels leave the plain SELECT.
  for (int i = 0; i < levels; ++i) sql = fmt::format("SELECT a FROM ({}) AS s{}", sql, i);
  return sql;
}

TEST(Lineage, DepthLimitEndsTheChain) {
  LineageResult shallow = lineage(nested(40), DialectType::Generic);
  ASSERT_EQ(shallow.nodes.size(), 1u);
  EXPECT_EQ(shallow.nodes[0].source_kind, LineageSourceKind::Table);
  EXPECT_EQ(shallow.nodes[0].table, "t");

  // One passthrough step for each of the 41 SELECTs (40 wrappers and the innermost one), plus the
  // table step at the start of the path.
  ASSERT_EQ(shallow.nodes[0].path.size(), 42u);

  // The resolution at depth 51 fails, so the node at depth 50 ends in a reference to its derived
  // table, whose table the text no longer tells.
  LineageResult deep = lineage(nested(60), DialectType::Generic);
  ASSERT_EQ(deep.nodes.size(), 1u);
  EXPECT_EQ(deep.nodes[0].source_kind, LineageSourceKind::Unknown);
  // The levels 0 to 50 contribute 51 passthrough steps, and the reference that ends the chain adds
  // one more.
  EXPECT_EQ(deep.nodes[0].path.size(), 52u);
}

TEST(Lineage, TreesThatDoubleAtEveryLevelStopAtTheirLimit) {
  // Each CTE reads the previous one twice: 2^30 paths lead to t.
  std::string sql = "WITH c0 AS (SELECT a FROM t)";
  // Level i reads level i - 1 twice, so the number of paths doubles per round although the text
  // grows by only one short CTE.
  for (int i = 1; i <= 30; ++i)
    sql += fmt::format(", c{} AS (SELECT a + a AS a FROM c{})", i, i - 1);
  sql += " SELECT a, 1 AS one FROM c30";
  LineageResult r = lineage(sql, DialectType::Generic);
  // The limit discards what column a had gathered instead of returning a part of it, and the error
  // names that column. The constant column one reads nothing, so it adds neither a record nor an
  // error.
  EXPECT_TRUE(r.nodes.empty());
  EXPECT_EQ(r.errors,
            (std::vector<LineageError>{
                {"a", "Parse error: Column lineage too large: more than 10000 resolutions"}}));

  // A few levels stay well inside the limit.
  LineageResult small = lineage(
      "WITH c0 AS (SELECT a FROM t), c1 AS (SELECT a + a AS a FROM c0) "
      "SELECT a FROM c1",
      DialectType::Generic);
  // One doubling: a + a in c1 reaches t.a twice, and duplicates are kept.
  EXPECT_EQ(small.nodes.size(), 2u);
  EXPECT_TRUE(small.errors.empty());
}

TEST(Lineage, DeepInputNeverCrashes) {
  // Expectations about the results sit inside the callback; the value returned here tells only
  // whether the run itself completed.
  auto ran = run_on_big_stack("lineage-deep", kLineageStack, [] {
    std::string chain = "SELECT a FROM t WHERE a = 0";
    for (int i = 1; i < 100000; ++i) chain += fmt::format(" AND a = {}", i);
    // The subquery sits at the very end of the AND chain, so a walk looking for subqueries has to
    // pass the whole chain to reach it. The WHERE clause adds nothing to the output column, which
    // leaves one record for a.
    chain += " AND a IN (SELECT b FROM u)";
    LineageResult wide = lineage(chain, DialectType::Generic);
    EXPECT_EQ(wide.nodes.size(), 1u);

    LineageResult deep = lineage(nested(3000), DialectType::Generic);
    // Either outcome is accepted, a record or a reported error, since which one occurs may depend
    // on frame sizes. What counts is that the call returns.
    EXPECT_TRUE(deep.nodes.size() == 1u || !deep.errors.empty());
  });
  ASSERT_TRUE(ran.has_value()) << ran.error();
}

// A file that cannot be opened gives an empty string and no error, so callers have to notice
// missing input themselves. For a schema script this shows up as an empty table map.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string ascii_lower(std::string text) {
  // Changes only the letters A to Z, whatever the locale; other bytes, including those of
  // multi-byte characters, stay as they are.
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// True when the text defines `name` as a CTE (name AS (...)) or a derived table ((...) [AS] name).
bool names_query(const std::string& lower_sql, const std::string& name) {
  // The name is pasted into the pattern as it is, so it has to consist of plain word characters,
  // and it must already be lower-case like the text. For c, the first half finds "c as (" and the
  // second finds ") c" or ") as c". The word boundaries keep c from matching inside a longer name.
  const std::regex defined("(\\b" + name + "\\s+as\\s*\\()|(\\)\\s*(as\\s+)?" + name + "\\b)");
  return std::regex_search(lower_sql, defined);
}

// The columns of every table of a corpus, read from its CREATE TABLE script.
std::map<std::string, std::set<std::string>> corpus_schema(const char* suite) {
  std::map<std::string, std::set<std::string>> tables;
  auto statements = parse_sql_generic(
      read_file(std::filesystem::path(QUENLITH_FIXTURE_DIR) / suite / "schema.sql"));
  EXPECT_TRUE(statements.has_value());
  // EXPECT_TRUE records a failure but goes on, so this return is what prevents reading a failed
  // parse. The caller then stops at the empty map.
  if (!statements) return tables;
  for (const ast::Expression& s : *statements) {
    if (!s || !s.is(ast::Kind::CreateTable)) continue;
    const auto& create = s.get<ast::Kind::CreateTable>();
    // Keyed by the table's own name, without schema or catalog. Indexing creates the entry even
    // when the column list turns out to be empty.
    auto& columns = tables[create.name.name.name];
    for (const auto& c : create.columns) columns.insert(c.name.name);
  }
  return tables;
}

// Every output column of every TPC query gets records, except the few that read no column at all
// (constants and row counts); every record names a column of the corpus's schema.
TEST(Lineage, EveryCorpusOutputColumnGivesLineage) {
  // Entries have the form "suite/file output_column", the same key that is built for
  // without_records. An output without a name is entered by position, such as _0. The two sets are
  // compared as a whole at the end, so a column that starts to give records must be removed here,
  // and one that stops giving them makes the test fail.
  const std::set<std::string> no_column = {
      // Row counts and sums of row counts.
      "tpcds/06.sql cnt",
      "tpcds/10.sql cnt1",
      "tpcds/10.sql cnt2",
      "tpcds/10.sql cnt3",
      "tpcds/10.sql cnt4",
      "tpcds/10.sql cnt5",
      "tpcds/10.sql cnt6",
      "tpcds/14.sql sum_number_sales",
      "tpcds/35.sql cnt1",
      "tpcds/35.sql cnt2",
      "tpcds/35.sql cnt3",
      "tpcds/38.sql _0",
      "tpcds/54.sql num_customers",
      "tpcds/69.sql cnt1",
      "tpcds/69.sql cnt2",
      "tpcds/69.sql cnt3",
      "tpcds/72.sql total_cnt",
      "tpcds/76.sql sales_cnt",
      "tpcds/87.sql _0",
      "tpcds/88.sql *",
      "tpcds/96.sql _0",
      "tpch/q01.sql count_order",
      "tpch/q04.sql order_count",
      "tpch/q13.sql custdist",
      "tpch/q21.sql numwait",
      "tpch/q22.sql numcust",
      // Constants.
      "tpcds/05.sql channel",
      "tpcds/14.sql channel",
      "tpcds/27.sql g_state",
      "tpcds/36.sql lochierarchy",
      "tpcds/49.sql channel",
      "tpcds/66.sql ship_carriers",
      "tpcds/76.sql channel",
      "tpcds/76.sql col_name",
      "tpcds/77.sql channel",
      "tpcds/80.sql channel",
      // Sums of constants that an IS [NOT] NULL test chooses between.
      "tpcds/72.sql no_promo",
      "tpcds/72.sql promo",
      "tpcds/97.sql catalog_only",
      "tpcds/97.sql store_and_catalog",
      "tpcds/97.sql store_only",
  };
  std::set<std::string> without_records;
  std::size_t columns = 0;
  for (const char* suite : {"tpch", "tpcds"}) {
    const auto schema = corpus_schema(suite);
    ASSERT_FALSE(schema.empty()) << suite;
    // Searches the tables of the whole suite, because an Unknown source gives no table to look the
    // column up in.
    const auto has_column = [&](const std::string& column) {
      return std::any_of(schema.begin(), schema.end(),
                         [&](const auto& t) { return t.second.contains(column); });
    };
    const auto dir = std::filesystem::path(QUENLITH_FIXTURE_DIR) / suite / "queries";
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (entry.path().extension() != ".sql") continue;
      // Counted so that an empty or misplaced directory fails the check after the loop instead of
      // passing without having tested anything.
      ++files;
      const std::string file = std::string(suite) + "/" + entry.path().filename().string();
      const std::string sql = read_file(entry.path());
      const std::string lower_sql = ascii_lower(sql);
      // The callback captures by reference and adds to columns and without_records directly. A
      // fatal ASSERT inside it leaves only the callback, so the loop then goes on with the next
      // file.
      auto ran = run_on_big_stack("lineage-corpus", kLineageStack, [&] {
        for (bool value_columns_only : {false, true}) {
          LineageSettings settings{value_columns_only};
          LineageResult result = lineage(sql, DialectType::Generic, &settings);
          EXPECT_TRUE(result.errors.empty()) << file;
          for (const LineageNode& n : result.nodes) {
            // At the least there is the step for the source and one for the projection that reads
            // it. The first step must describe the source, so it can never be a passthrough.
            EXPECT_GE(n.path.size(), 2u) << file;
            EXPECT_NE(n.path.front().kind, "passthrough") << file;
            if (n.source_kind == LineageSourceKind::Table) {
              // A schema table, or a CTE the library does not follow (under an alias of its own,
              // or when the column cannot be found by name).
              const auto table = schema.find(n.table);
              // For a table in the schema the column has to be one of its own. Any other table
              // name must be defined by the query itself; both the name and the text are
              // lower-cased for that search, since a query may write a name in different cases.
              if (table != schema.end())
                EXPECT_TRUE(table->second.contains(n.column)) << file << ": " << record_text(n);
              else
                EXPECT_TRUE(names_query(lower_sql, ascii_lower(n.table)))
                    << file << ": " << record_text(n);
            } else {
              // A name the query text cannot place (an unqualified column over several sources):
              // a schema column or a column some derived table or CTE of the query puts out.
              EXPECT_EQ(n.source_kind, LineageSourceKind::Unknown)
                  << file << ": " << record_text(n);
              // The second half is a plain substring search in the original case. It is weaker
              // than the schema check, but it covers columns that exist only as an alias within
              // the query.
              EXPECT_TRUE(has_column(n.column) || sql.find(n.column) != std::string::npos)
                  << file << ": " << record_text(n);
            }
          }
          // The checks above hold for both settings. The coverage check below runs only when all
          // references are collected, because dropping conditions may leave a column without
          // records, and because each projection should be counted once.
          if (value_columns_only) continue;
          auto statements = parse_sql_generic(sql);
          ASSERT_TRUE(statements && !statements->empty());
          // The output columns of a set operation are those of its leftmost SELECT, and a WITH
          // statement keeps its query in this_, so that is unwrapped first. The result is a
          // reference into statements, which has to stay alive while the projections are read.
          const ast::Expression& query =
              column_lineage::leftmost_query(statements->front().is(ast::Kind::Cte)
                                                 ? statements->front().get<ast::Kind::Cte>().this_
                                                 : statements->front(),
                                             true);
          ASSERT_TRUE(query.is(ast::Kind::Select)) << file;
          const auto& projections = query.get<ast::Kind::Select>().expressions;
          for (std::size_t i = 0; i < projections.size(); ++i) {
            ++columns;
            // Falls back to the same positional name that the lineage records use, so the third
            // projection without a name is looked up as _2.
            const std::string name =
                column_lineage::lineage_output_name(projections[i]).value_or(fmt::format("_{}", i));
            // A star's records carry the names of the columns it stands for.
            const bool star = projections[i].is(ast::Kind::Star);
            // The last step of a path is the outermost projection, so a record that came through
            // the star ends in "*" whatever its own output column is called. Other projections are
            // found by name.
            if (std::none_of(result.nodes.begin(), result.nodes.end(), [&](const LineageNode& n) {
                  return star ? n.path.back().sql == "*" : n.output_column == name;
                }))
              without_records.insert(file + " " + name);
          }
        }
      });
      ASSERT_TRUE(ran.has_value());
    }
    EXPECT_GT(files, 20u);
  }
  // Guards against a run that finds files but hardly any projections, which would make the set
  // comparison below mean little.
  EXPECT_GT(columns, 500u);
  EXPECT_EQ(without_records, no_column);
}

}  // namespace lineage_test
}  // namespace tessoran
