/*
 * Pins how a schema is reduced to the tables a query needs, rendered as compact text at several
 * levels of detail, and hashed into a fingerprint. The tests draw on a three-table schema built in
 * memory, a TPC-DS schema read from the fixture directory, and a generated schema of 2,000 tables
 * that fits only as a fingerprint under the default options. Expected texts and digests are
 * compared exactly, so a change to the output format, the table order or the fixture file shows up
 * as a failure here.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "quenlith/context/prompt_context.h"
#include "quenlith/context/prune.h"
#include "quenlith/schema/loader.h"

namespace quenlith {
namespace context_test {

using Names = std::vector<std::string>;

// Columns are nullable unless a caller says otherwise, which is why most rendered types in the
// expected texts end in a question mark.
schema::ColumnDef column(std::string name, std::string type = "INT", bool nullable = true) {
  schema::ColumnDef def;
  def.name = std::move(name);
  def.type = std::move(type);
  def.nullable = nullable;
  return def;
}

TableDef table(std::vector<std::string> columns, std::vector<ForeignKeyDef> keys = {}) {
  TableDef def;
  for (auto& name : columns) def.columns.push_back(column(std::move(name)));
  def.foreign_keys = std::move(keys);
  return def;
}

// Builds a key of a single column. The arguments are the table's own column, the referenced table
// and the referenced column; all are strings, so swapping two of them still compiles.
ForeignKeyDef fk(std::string column_name, std::string referenced, std::string referenced_column) {
  return ForeignKeyDef{{std::move(column_name)},
                       ForeignKeyRef{std::move(referenced), {std::move(referenced_column)}}};
}

// Only orders refers to another table. Nothing links products to the other two, so it is kept only
// when a query leads to it by a table or column name.
SchemaDefinition shop() {
  SchemaDefinition schema;
  schema.tables["orders"] =
      table({"id", "customer_id", "amount"}, {fk("customer_id", "customers", "id")});
  schema.tables["customers"] = table({"id", "name"});
  schema.tables["products"] = table({"sku", "title"});
  return schema;
}

SchemaDefinition tpcds() {
  auto schema =
      load_schema_file(std::filesystem::path(QUENLITH_FIXTURE_DIR) / "tpcds" / "schema.yaml");
  EXPECT_TRUE(schema.has_value());
  return *schema;
}

// 2,000 tables of 25 columns, each table referring to the one before it.
SchemaDefinition generated_schema() {
  SchemaDefinition schema;
  for (int t = 0; t < 2000; ++t) {
    TableDef def;
    def.description = fmt::format("generated table {}", t);
    for (int c = 0; c < 25; ++c)
      def.columns.push_back(column(fmt::format("c{}", c), "VARCHAR(40)", c % 2 == 0));
    def.primary_key = Names{"c0"};
    // Forms one long chain in which table_0, having no predecessor, is the only table without a
    // foreign key. Following the keys without a limit from a high table would reach every table
    // below it.
    if (t > 0) def.foreign_keys.push_back(fk("c1", fmt::format("table_{}", t - 1), "c0"));
    schema.tables[fmt::format("table_{}", t)] = std::move(def);
  }
  return schema;
}

TEST(PruneSchema, MatchesNamesThenWidensAlongForeignKeys) {
  struct Case {
    const char* sql;
    Names kept;
  };
  // Table names are tried first, by equality without case and then by similarity; columns serve
  // only when no table name fits. Keys are followed from the named table to the one it refers to,
  // not backwards.
  const Case cases[] = {
      {"SELECT * FROM ORDERS",
       {"customers", "orders"}},                   // case-insensitive, plus the referenced table
      {"SELECT * FROM customers", {"customers"}},  // the referencing table is not named
      {"SELECT * FROM customers JOIN orders ON 1 = 1", {"customers", "orders"}},
      {"SELECT * FROM custmers", {"customers"}},        // similar enough
      {"SELECT * FROM zzz", {}},                        // nothing similar
      {"SELECT sku FROM unknown_table", {"products"}},  // column fallback
      {"SELECT sku FROM products_x", {"products"}},  // similar name wins, no column fallback needed
  };
  const SchemaDefinition schema = shop();
  for (const Case& c : cases) {
    auto result = prune_schema_for_query(c.sql, schema);
    ASSERT_TRUE(result) << c.sql;
    EXPECT_EQ(result->relevant_tables, c.kept) << c.sql;
    EXPECT_EQ(result->total_tables, 3u);
    // The total counts the whole schema, so the first case, which keeps 2 of 3 tables, reports 1
    // as pruned.
    EXPECT_EQ(result->tables_pruned, 3u - c.kept.size());
    // The pruned text must be a schema the reader accepts, holding as many tables as were kept.
    auto reread = read_schema_yaml(result->pruned_schema_yaml);
    ASSERT_TRUE(reread) << result->pruned_schema_yaml;
    EXPECT_EQ(reread->tables.size(), c.kept.size());
  }
}

// The name "users" fits both "Users" and "users" when case is ignored, but only one of the twins
// is kept, here "Users". With "Zeta" that makes two tables and not three.
TEST(PruneSchema, CaseTwinsAddOneAndNamesSortByBytes) {
  SchemaDefinition schema;
  schema.tables["Users"] = table({"id"});
  schema.tables["users"] = table({"id"});
  schema.tables["Zeta"] = table({"z"});
  auto result = prune_schema_for_query("SELECT * FROM users, zeta", schema);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->relevant_tables.size(), 2u);
  EXPECT_EQ(result->relevant_tables[0], "Users");  // upper case before lower case
  EXPECT_EQ(result->relevant_tables[1], "Zeta");
}

// A schema without tables is a valid input and gives an empty result, whereas a query that cannot
// be parsed gives an error with a fixed prefix.
TEST(PruneSchema, EmptySchemaAndUnparsableQuery) {
  auto empty = prune_schema_for_query("SELECT a FROM t", SchemaDefinition{});
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->total_tables, 0u);
  EXPECT_EQ(empty->tables_pruned, 0u);
  EXPECT_TRUE(empty->relevant_tables.empty());
  auto bad = prune_schema_for_query("SELECT (", shop());
  ASSERT_FALSE(bad);
  EXPECT_TRUE(bad.error().starts_with("Parse error: ")) << bad.error();
}

TEST(PruneSchema, TpcdsAndGeneratedSchemas) {
  auto tpc = prune_schema_for_query(
      "SELECT ss_item_sk FROM STORE_SALES JOIN date_dim ON ss_sold_date_sk = d_date_sk", tpcds());
  ASSERT_TRUE(tpc);
  EXPECT_EQ(tpc->total_tables, 24u);
  EXPECT_EQ(tpc->relevant_tables, (Names{"date_dim", "store_sales"}));
  EXPECT_EQ(tpc->tables_pruned, 22u);

  // table_5 refers to table_4; table_6 refers to table_5 but is not named.
  auto generated = prune_schema_for_query("SELECT c1 FROM table_5", generated_schema());
  ASSERT_TRUE(generated);
  // Widening goes a single step: table_4 refers to table_3 in turn, yet table_3 is not kept. That
  // leaves 2000 - 2 = 1998 tables pruned.
  EXPECT_EQ(generated->relevant_tables, (Names{"table_4", "table_5"}));
  EXPECT_EQ(generated->tables_pruned, 1998u);
}

// The estimate is the length divided by four and rounded up: 5 characters give 2 tokens, and 21
// give 6.
TEST(CompactContext, TokenEstimateAndTableCount) {
  EXPECT_EQ(estimate_tokens(""), 0u);
  EXPECT_EQ(estimate_tokens("a"), 1u);
  EXPECT_EQ(estimate_tokens("abcd"), 1u);
  EXPECT_EQ(estimate_tokens("abcde"), 2u);
  EXPECT_EQ(estimate_tokens(std::string(21, 'x')), 6u);
  SchemaDefinition schema;
  schema.tables["a"] = table({});
  schema.tables["order"] = table({});
  // Names are found anywhere in the text, not only as whole words: "reorders" contains "order",
  // and the second text also contains "a".
  EXPECT_EQ(count_tables_mentioned("reorders", schema), 1u);
  EXPECT_EQ(count_tables_mentioned("a reorder", schema), 2u);
}

TEST(CompactContext, RendersEveryLevel) {
  SchemaDefinition schema;
  TableDef orders = table({"id", "customer_id"}, {fk("customer_id", "customers", "id")});
  orders.description = "All orders";
  orders.primary_key = Names{"id"};
  orders.columns[1].description = "who ordered";
  orders.columns[1].tags = {"pii"};
  // The one column that is not nullable, so the expected texts show a type both with and without
  // the question mark.
  orders.columns[0].nullable = false;
  schema.tables["orders"] = orders;
  TableDef customers = table({"id"});
  // A key that is set but empty still renders as "primary_key: []", unlike a key that was never
  // set, which gets no line at all.
  customers.primary_key = Names{};
  schema.tables["customers"] = customers;
  ContextOptions options;
  // Tags appear only when asked for: "[pii]" is in the full rendering below, but missing from the
  // full_relevant one, which uses default options.
  options.include_tags = true;
  EXPECT_EQ(render_compact_schema(schema, ContextLevel::table_list, options, nullptr),
            "# Schema (2 tables)\n- customers (1 cols)\n- orders (2 cols) - All orders\n");
  EXPECT_EQ(render_compact_schema(schema, ContextLevel::column_names, options, nullptr),
            "# Schema (2 tables)\ncustomers:\n  columns: [id]\norders:  # All orders\n  columns: "
            "[id, customer_id]\n"
            "  fk: orders.customer_id -> customers.id\n");
  EXPECT_EQ(
      render_compact_schema(schema, ContextLevel::full, options, nullptr),
      "# Schema (2 tables)\ncustomers:\n  primary_key: []\n  - id: INT?\norders:  # All orders\n"
      "  primary_key: [id]\n  - id: INT\n  - customer_id: INT? [pii]  # who ordered\n"
      "  foreign_keys:\n    orders.customer_id -> customers.id\n");
  // A relevant table is written in full, while the others shrink to one line of column names. The
  // set is used as given, so customers stays short although orders refers to it.
  const TableNameSet relevant{"orders"};
  EXPECT_EQ(render_compact_schema(schema, ContextLevel::full_relevant, ContextOptions{}, &relevant),
            "# Schema (2 tables)\ncustomers: [id]\norders:  # All orders\n  primary_key: [id]\n  - "
            "id: INT\n"
            "  - customer_id: INT?  # who ordered\n  foreign_keys:\n    orders.customer_id -> "
            "customers.id\n");
  const std::string fingerprint =
      render_compact_schema(schema, ContextLevel::fingerprint, options, nullptr);
  EXPECT_EQ(fingerprint,
            "schema_fingerprint: " + compute_schema_fingerprint(schema) + "\ntables: 2\n");
}

TEST(OptimizeContext, LowersTheLevelUntilTheTextFits) {
  auto empty = optimize_schema_context(SchemaDefinition{}, ContextOptions{});
  EXPECT_EQ(empty.compressed_schema, "# Schema (0 tables)\n");
  EXPECT_EQ(empty.level_used, ContextLevel::column_names);
  // The text "# Schema (0 tables)" with its line break is 20 characters long, which makes 20 / 4 =
  // 5 tokens.
  EXPECT_EQ(empty.estimated_tokens, 5u);
  EXPECT_EQ(empty.tables_included, 0u);
  EXPECT_EQ(empty.tables_total, 0u);

  auto small = optimize_schema_context(shop(), ContextOptions{});
  EXPECT_EQ(small.level_used, ContextLevel::column_names);
  EXPECT_EQ(small.tables_included, 3u);
  EXPECT_GT(small.compression_ratio, 0.0);
  EXPECT_LT(small.compression_ratio, 1.0);

  auto tpc = optimize_schema_context(tpcds(), ContextOptions{});
  EXPECT_EQ(tpc.level_used, ContextLevel::column_names);
  EXPECT_LE(tpc.estimated_tokens, 2000u);
  EXPECT_EQ(tpc.tables_total, 24u);

  // Even the bare table list is too long here: a line such as "- table_1999 (25 cols) - generated
  // table 1999" takes about 45 characters, so 2,000 of them come to over 20,000 tokens. The level
  // therefore drops to the fingerprint, whose size does not grow with the tables.
  auto huge = optimize_schema_context(generated_schema(), ContextOptions{});
  EXPECT_EQ(huge.level_used, ContextLevel::fingerprint);
  EXPECT_EQ(huge.tables_total, 2000u);
  EXPECT_GT(huge.estimated_tokens, 0u);
}

TEST(OptimizeForQuery, RelevantTablesOnlyMatterAtFullRelevant) {
  const SchemaDefinition schema = shop();
  auto plain = optimize_schema_context(schema, ContextOptions{});
  // The default level writes every table in the same way, so the query makes no difference to the
  // text. For the same reason a query that cannot be parsed still yields a normal result instead
  // of an error.
  auto for_query = optimize_context_for_query("SELECT * FROM orders", schema, ContextOptions{});
  EXPECT_EQ(for_query.compressed_schema, plain.compressed_schema);
  auto unparsable = optimize_context_for_query("SELECT (", schema, ContextOptions{});
  EXPECT_EQ(unparsable.compressed_schema, plain.compressed_schema);

  ContextOptions full_relevant;
  full_relevant.level = ContextLevel::full_relevant;
  auto rich = optimize_context_for_query("SELECT * FROM ORDERS", schema, full_relevant);
  EXPECT_EQ(rich.level_used, ContextLevel::full_relevant);
  EXPECT_NE(rich.compressed_schema.find("customers:\n  - id: INT?"),
            std::string::npos);  // referenced, in full
  EXPECT_NE(rich.compressed_schema.find("products: [sku, title]"), std::string::npos);
  // Focus tables are matched without regard to case and are written in full even when the query
  // names no table, as "SELECT 1" does.
  full_relevant.focus_tables = {"PRODUCTS"};
  auto focused = optimize_context_for_query("SELECT 1", schema, full_relevant);
  EXPECT_NE(focused.compressed_schema.find("products:\n  - sku: INT?"), std::string::npos);
}

TEST(Fingerprint, StableAcrossOrderChangesWithContent) {
  const std::string yaml_a =
      "tables:\n  b:\n    columns:\n      - {name: x, type: INT}\n  a:\n    columns:\n"
      "      - {name: y, type: TEXT}\n";
  // The same two tables as in the first text, listed in the opposite order; the fingerprint must
  // not depend on the order in the file.
  const std::string yaml_b =
      "tables:\n  a:\n    columns:\n      - {name: y, type: TEXT}\n  b:\n    columns:\n"
      "      - {name: x, type: INT}\n";
  auto a = load_schema_yaml(yaml_a);
  auto b = load_schema_yaml(yaml_b);
  ASSERT_TRUE(a && b);
  const std::string fingerprint = compute_schema_fingerprint(*a);
  EXPECT_TRUE(std::regex_match(fingerprint, std::regex("[0-9a-f]{64}")));
  EXPECT_EQ(fingerprint, compute_schema_fingerprint(*b));
  SchemaDefinition changed = *a;
  changed.tables["a"].columns[0].description = "now described";
  EXPECT_NE(compute_schema_fingerprint(changed), fingerprint);
  // Starts again from the unchanged schema, so that the new type alone has to alter the
  // fingerprint, without help from the description set above.
  changed = *a;
  changed.tables["a"].columns[0].type = "BIGINT";
  EXPECT_NE(compute_schema_fingerprint(changed), fingerprint);
}

// Pinned values: the fingerprint must not change between runs, processes or builds.
TEST(Fingerprint, PinnedForKnownSchemas) {
  EXPECT_EQ(compute_schema_fingerprint(SchemaDefinition{}),
            "366de4bb8a1331f0e72b9a855f886eb9a9bce71b40c0fa65404fc9cee8f01122");
  // This digest depends on the fixture file and the next one on generated_schema(), so changing
  // the content of either schema calls for a new value here.
  EXPECT_EQ(compute_schema_fingerprint(tpcds()),
            "d33e60dfa7e8dab2f3358da54e0519e88b915e9bc58b4a7e78cb71b566f3f2d2");
  EXPECT_EQ(compute_schema_fingerprint(generated_schema()),
            "c13baf248e82d6d6d741169a15dd455ba0dcfc8d823d2fd90abe822376f7d140");
}

}  // namespace context_test
}  // namespace quenlith
