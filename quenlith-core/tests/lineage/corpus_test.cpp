// Column lineage of every TPC-H and TPC-DS query against its schema, at every depth.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "lineage_test_support.h"
#include "quenlith/schema/loader.h"

namespace quenlith {
namespace {

namespace fs = std::filesystem;

struct Corpus {
  LineageSchema schema;
  std::map<std::string, std::string> queries;  // file name -> text
};

const Corpus& corpus(const std::string& name) {
  static std::map<std::string, Corpus> loaded;
  auto found = loaded.find(name);
  if (found != loaded.end()) return found->second;
  Corpus c;
  auto schema = load_schema_file(fs::path(QUENLITH_FIXTURE_DIR) / name / "schema.yaml");
  if (schema) c.schema = lineage_schema_of(*schema);
  for (const auto& entry :
       fs::directory_iterator(fs::path(QUENLITH_FIXTURE_DIR) / name / "queries")) {
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    c.queries.emplace(entry.path().filename().string(), text.str());
  }
  return loaded.emplace(name, std::move(c)).first->second;
}

// Every output column reaches schema columns; every key names a schema table and column.
void expect_complete(const std::string& name, std::size_t expected_queries) {
  const Corpus& c = corpus(name);
  ASSERT_EQ(c.queries.size(), expected_queries);
  for (const auto& [file, sql] : c.queries) {
    for (LineageDepth depth : {LineageDepth::basic, LineageDepth::deep, LineageDepth::full}) {
      auto result = compute_column_lineage(sql, SqlDialect::generic, c.schema,
                                           LineageOptions{.depth = depth});
      ASSERT_TRUE(result) << name << "/" << file << ": " << result.error();
      EXPECT_EQ(result->depth, depth);
      // These queries put out row counts only, which read no column.
      const bool counts_only =
          name == "tpcds" && (file == "38.sql" || file == "87.sql" || file == "88.sql" ||
                              file == "90.sql" || file == "96.sql");
      EXPECT_EQ(result->column_dict.empty(), counts_only) << name << "/" << file;
      EXPECT_EQ(result->source_tables.empty(), counts_only) << name << "/" << file;
      for (const LineageEdge& edge : result->column_lineage) {
        const std::string key = lineage_test::unquoted(edge.source);
        const auto dot = key.find('.');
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
  std::vector<std::string> sources;
};

TEST(LineageCorpus, PinnedOutputs) {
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
    auto result =
        compute_column_lineage(c.queries.at(p.file), SqlDialect::generic, c.schema, std::nullopt);
    ASSERT_TRUE(result) << p.file;
    EXPECT_EQ(lineage_test::dict_of(*result)[p.output], p.sources)
        << p.corpus << "/" << p.file << " " << p.output;
  }
}

}  // namespace
}  // namespace quenlith
