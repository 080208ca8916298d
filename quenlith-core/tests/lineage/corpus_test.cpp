// Column lineage of every TPC-H and TPC-DS query against its schema, at every depth.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "general_parser/parse.h"
#include "lineage/tree_lineage.h"
#include "lineage_test_support.h"
#include "quenlith/schema/loader.h"

namespace quenlith {
namespace corpus_test {

namespace fs = std::filesystem;

// One fixture directory held in memory: its schema in lookup form and the text of its query files.
// Both stay unchanged once corpus() has stored them, so tests can share one instance.
struct Corpus {
  LineageSchema schema;
  // The key is the bare file name, such as "q01.sql", without the corpus name that
  // outputs_reading_no_column() puts in front.
  std::map<std::string, std::string> queries;  // file name -> text
};

const Corpus& corpus(const std::string& name) {
  // Kept for the whole process, so each corpus is read from disk once. References into a std::map
  // survive later inserts, so the one returned for "tpch" stays valid after "tpcds" is loaded.
  static std::map<std::string, Corpus> loaded;
  auto found = loaded.find(name);
  if (found != loaded.end()) return found->second;
  Corpus c;
  auto schema = load_schema_file(fs::path(QUENLITH_FIXTURE_DIR) / name / "schema.yaml");
  // A schema that fails to load leaves c.schema empty without a message here. It shows up later,
  // when expect_complete looks up the table of an edge and finds none.
  if (schema) c.schema = lineage_schema_of(*schema);
  // Every directory entry is taken, whatever its extension, so a stray file changes the count that
  // expect_complete checks. Directory order is unspecified; the map puts the queries in name
  // order. A missing directory throws.
  for (const auto& entry :
       fs::directory_iterator(fs::path(QUENLITH_FIXTURE_DIR) / name / "queries")) {
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    c.queries.emplace(entry.path().filename().string(), text.str());
  }
  return loaded.emplace(name, std::move(c)).first->second;
}

// Outputs that read no column (row counts, constants, sums of counts): they have no lineage.
const std::map<std::string, std::set<std::string>>& outputs_reading_no_column() {
  // Keys have the form corpus/file, as expect_complete builds them. A query with no entry must
  // have lineage for all its outputs.
  static const std::map<std::string, std::set<std::string>> outputs = {
      {"tpch/q01.sql", {"count_order"}},
      {"tpch/q04.sql", {"order_count"}},
      {"tpch/q13.sql", {"custdist"}},
      {"tpch/q21.sql", {"numwait"}},
      {"tpch/q22.sql", {"numcust"}},
      {"tpcds/05.sql", {"channel"}},
      {"tpcds/06.sql", {"cnt"}},
      {"tpcds/10.sql", {"cnt1", "cnt2", "cnt3", "cnt4", "cnt5", "cnt6"}},
      {"tpcds/14.sql", {"channel", "sum_number_sales"}},
      {"tpcds/27.sql", {"g_state"}},
      {"tpcds/34.sql", {"cnt"}},
      {"tpcds/35.sql", {"cnt1", "cnt2", "cnt3"}},
      {"tpcds/36.sql", {"lochierarchy"}},
      {"tpcds/38.sql", {"_col_0"}},
      {"tpcds/49.sql", {"channel"}},
      {"tpcds/54.sql", {"num_customers"}},
      {"tpcds/64.sql", {"cnt", "cs1cnt"}},
      {"tpcds/66.sql", {"ship_carriers"}},
      {"tpcds/69.sql", {"cnt1", "cnt2", "cnt3"}},
      {"tpcds/72.sql", {"total_cnt"}},
      {"tpcds/73.sql", {"cnt"}},
      {"tpcds/76.sql", {"channel", "col_name", "sales_cnt"}},
      {"tpcds/77.sql", {"channel"}},
      {"tpcds/80.sql", {"channel"}},
      {"tpcds/87.sql", {"_col_0"}},
      {"tpcds/88.sql",
       {"h10_30_to_11", "h10_to_10_30", "h11_30_to_12", "h11_to_11_30", "h12_to_12_30",
        "h8_30_to_9", "h9_30_to_10", "h9_to_9_30"}},
      {"tpcds/90.sql", {"am_pm_ratio"}},
      {"tpcds/96.sql", {"_col_0"}},
  };
  return outputs;
}

// The output names of the text's last statement.
std::set<std::string> output_names(const std::string& sql, const LineageSchema& schema) {
  // The limit of 200 allows as much nesting as the lineage calls do before they report an error.
  auto statements = general_parser::parse_statements(sql, {.max_nesting = 200});
  std::set<std::string> names;
  // A text that fails to parse and one without statements both give an empty set, so a name pinned
  // for that query then fails the erase check in expect_complete.
  if (!statements || statements->empty()) return names;
  for (const auto& entry : lineage::tree_query_lineage(
           statements->back(), lineage::known_tables_of(schema), SqlDialect::generic))
    names.insert(entry.name);
  return names;
}

// Every output column that reads a column has lineage, and only those; every key names a schema
// table and column.
void expect_complete(const std::string& name, std::size_t expected_queries) {
  const Corpus& c = corpus(name);
  // Without this check an empty or partly filled directory would pass, since the loop below would
  // simply have less to do.
  ASSERT_EQ(c.queries.size(), expected_queries);
  for (const auto& [file, sql] : c.queries) {
    const auto pinned = outputs_reading_no_column().find(name + "/" + file);
    std::set<std::string> expected = output_names(sql, c.schema);
    if (pinned != outputs_reading_no_column().end()) {
      // erase returns 1 only if the name was among the outputs, so an outdated entry in the pinned
      // table fails too. For tpch/q01.sql this takes count_order out of the expected names.
      for (const std::string& output : pinned->second) EXPECT_EQ(expected.erase(output), 1u);
    }
    // The expected names are computed once, outside this loop: depth must not change which outputs
    // have lineage.
    for (LineageDepth depth : {LineageDepth::basic, LineageDepth::deep, LineageDepth::full}) {
      auto result = compute_column_lineage(sql, SqlDialect::generic, c.schema,
                                           LineageOptions{.depth = depth});
      ASSERT_TRUE(result) << name << "/" << file << ": " << result.error();
      EXPECT_EQ(result->depth, depth);
      std::set<std::string> outputs;
      for (const auto& [output, sources] : result->column_dict) outputs.insert(output);
      // Set equality works both ways: it catches an output that lost its lineage and a pinned one
      // that gained some.
      EXPECT_EQ(outputs, expected) << name << "/" << file;
      // If every output of a query is pinned, nothing is left to expect and no source table may be
      // reported.
      EXPECT_EQ(result->source_tables.empty(), expected.empty()) << name << "/" << file;
      for (const LineageEdge& edge : result->column_lineage) {
        const std::string key = lineage_test::unquoted(edge.source);
        const auto dot = key.find('.');
        // This must stop the test: with npos, dot + 1 wraps to 0 and the whole key would be looked
        // up as a column. A good key such as "lineitem.l_tax" splits into "lineitem" and "l_tax".
        ASSERT_NE(dot, std::string::npos) << file << ": " << key;
        const auto table = c.schema.find(key.substr(0, dot));
        ASSERT_NE(table, c.schema.end()) << file << ": " << key;
        EXPECT_TRUE(table->second.contains(key.substr(dot + 1))) << file << ": " << key;
      }
    }
  }
}

TEST(LineageCorpus, EveryTpchQuery) { expect_complete("tpch", 22); }
TEST(LineageCorpus, EveryTpcdsQuery) { expect_complete("tpcds", 99); }

struct Pinned {
  const char* corpus;
  const char* file;
  const char* output;
  // Compared as a vector, so the order counts as well as the names; the entries below are in
  // alphabetical order.
  std::vector<std::string> sources;
};

TEST(LineageCorpus, PinnedOutputs) {
  // In tpch/q13.sql, c_count traces to orders.o_orderkey, while custdist in the same query is
  // listed above as reading no column. The tpcds entries with three tables or more check that
  // sources from several sales channels are merged under one output.
  const std::vector<Pinned> pinned = {
      {"tpch",
       "q01.sql",
       "sum_charge",
       {"lineitem.l_discount", "lineitem.l_extendedprice", "lineitem.l_tax"}},
      {"tpch", "q01.sql", "l_returnflag", {"lineitem.l_returnflag"}},
      {"tpch", "q08.sql", "o_year", {"orders.o_orderdate"}},
      {"tpch", "q13.sql", "c_count", {"orders.o_orderkey"}},
      {"tpch", "q15.sql", "total_revenue", {"lineitem.l_discount", "lineitem.l_extendedprice"}},
      {"tpch", "q15.sql", "s_phone", {"supplier.s_phone"}},
      {"tpcds", "01.sql", "c_customer_id", {"customer.c_customer_id"}},
      {"tpcds",
       "05.sql",
       "id",
       {"catalog_page.cp_catalog_page_id", "store.s_store_id", "web_site.web_site_id"}},
      {"tpcds",
       "05.sql",
       "returns_",
       {"catalog_returns.cr_return_amount", "store_returns.sr_return_amt",
        "web_returns.wr_return_amt"}},
      {"tpcds",
       "14.sql",
       "sum_sales",
       {"catalog_sales.cs_list_price", "catalog_sales.cs_quantity", "store_sales.ss_list_price",
        "store_sales.ss_quantity", "web_sales.ws_list_price", "web_sales.ws_quantity"}},
      {"tpcds",
       "49.sql",
       "item",
       {"catalog_sales.cs_item_sk", "store_sales.ss_item_sk", "web_sales.ws_item_sk"}},
      {"tpcds",
       "49.sql",
       "return_ratio",
       {"catalog_returns.cr_return_quantity", "catalog_sales.cs_quantity",
        "store_returns.sr_return_quantity", "store_sales.ss_quantity",
        "web_returns.wr_return_quantity", "web_sales.ws_quantity"}},
  };
  for (const Pinned& p : pinned) {
    const Corpus& c = corpus(p.corpus);
    // at() throws on a file name that is not in the corpus, so a mistyped entry cannot pass as an
    // empty query.
    auto result =
        compute_column_lineage(c.queries.at(p.file), SqlDialect::generic, c.schema, std::nullopt);
    ASSERT_TRUE(result) << p.file;
    // Indexing a missing output yields an empty list, which differs from every pinned list, so the
    // check fails with a message and does not crash.
    EXPECT_EQ(lineage_test::dict_of(*result)[p.output], p.sources)
        << p.corpus << "/" << p.file << " " << p.output;
  }
}

}  // namespace corpus_test
}  // namespace quenlith
