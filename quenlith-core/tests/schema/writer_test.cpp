// The four written forms: layout, key order, number and null forms, and round trips.
#include "quenlith/schema/writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "quenlith/schema/loader.h"

namespace quenlith {
namespace writer_test {

// Writes schemas built in memory through the compact JSON, pretty JSON, JSON value and YAML
// writers and compares the result with exact text, key lists or the schema read back. The
// one-column schema leaves almost everything at its defaults, so whole expected texts stay short,
// while the rich one sets texts and numbers that are hard to write without loss. Each test builds
// its own schema and output string, so the tests share no state and may run in any order.
SchemaDefinition one_column_schema() {
  SchemaDefinition schema;
  schema.tables["t"].columns.push_back({.name = "id", .type = "INT"});
  return schema;
}

// Every record type, awkward texts and numbers included.
SchemaDefinition rich_schema() {
  SchemaDefinition schema;
  schema.version = "2";
  schema.dialect = SqlDialect::snowflake;
  schema.database = "db";
  // This reference is last used before "users" is inserted below, so nothing here depends on the
  // container keeping references valid across an insertion.
  TableDef& orders = schema.tables["orders"];
  orders.description = "Orders \"placed\"\n\tby customers: café ☕";
  orders.columns.push_back({.name = "id", .type = "INT", .nullable = false});
  schema::ColumnDef amount{.name = "amount", .type = "DECIMAL(10,2)"};
  // Left unquoted in YAML, these would read as null, a number, a boolean, nothing, a mapping, a
  // list item or a comment, so the round trip fails if the writer omits the quotes.
  amount.tags = {"null", "1", "true", "", "~", "x: y", "- z", "#c"};
  amount.synonyms = {"total"};
  // Mixes number-like texts ("0", "42") with real numbers, an absent maximum with a present
  // minimum, and floats that need an exponent. UINT64_MAX does not fit a signed 64-bit integer and
  // has no exact double.
  amount.statistics = ColumnStatistics{.n_distinct = 3.0,
                                       .null_fraction = 1.5e-7,
                                       .min_value = "0",
                                       .max_value = std::nullopt,
                                       .most_common_values = {{"42", 0.25}},
                                       .avg_bytes = UINT64_MAX,
                                       .compression_ratio = 1e16};
  orders.columns.push_back(amount);
  orders.primary_key = std::vector<std::string>{"id"};
  orders.foreign_keys.push_back({{"id"}, {"users", {"id"}}});
  // The byte count is the largest 32-bit unsigned value, and the second group of correlated
  // columns is empty and must survive as an empty list.
  orders.statistics = TableStatistics{.row_count = 10,
                                      .avg_row_bytes = 4294967295u,
                                      .partitioned = true,
                                      .partition_columns = {"id"},
                                      .correlated_columns = {{"a", "b"}, {}}};
  orders.clustering_keys = {"id"};
  schema.tables["users"].columns.push_back({.name = "id", .type = "INT"});
  // An empty key is not the same as no key: it has to be written as an empty list, where an unset
  // one is written as null.
  schema.tables["users"].primary_key = std::vector<std::string>{};
  Glossary glossary;
  glossary.terms["revenue"] = {
      "Revenue", "Money in", ColumnReference{"orders", "amount"}, {"sales"}, std::nullopt};
  schema.glossary = glossary;
  return schema;
}

TEST(Writers, CompactJsonWritesEveryFieldInDeclarationOrder) {
  // Starts with text already in the string to show that the writer appends and does not clear its
  // output.
  std::string out = "prefix:";
  serialize_schema_definition_json(one_column_schema(), out);
  EXPECT_EQ(
      out,
      "prefix:{\"version\":\"1\",\"dialect\":\"generic\",\"database\":null,\"schema_name\":null,"
      "\"tables\":{\"t\":{\"description\":null,\"database\":null,\"schema\":null,\"columns\":"
      "[{\"name\":\"id\",\"type\":\"INT\",\"nullable\":true,\"description\":null,\"tags\":[],"
      "\"synonyms\":[],\"statistics\":null}],\"primary_key\":null,\"foreign_keys\":[],"
      "\"statistics\":null,\"clustering_keys\":[]}},\"glossary\":null}");
}

TEST(Writers, PrettyJsonLayout) {
  SchemaDefinition schema = one_column_schema();
  schema.tables["t"].columns[0].description = "a\"b\\c\x01\n";
  // A glossary that is set but has no terms prints as an object with an empty "terms", while an
  // unset one prints as null, which the last check of this test covers.
  schema.glossary = Glossary{};
  EXPECT_EQ(write_schema_pretty_json(schema), R"({
  "version": "1",
  "dialect": "generic",
  "database": null,
  "schema_name": null,
  "tables": {
    "t": {
      "description": null,
      "database": null,
      "schema": null,
      "columns": [
        {
          "name": "id",
          "type": "INT",
          "nullable": true,
          "description": "a\"b\\c\u0001\n",
          "tags": [],
          "synonyms": [],
          "statistics": null
        }
      ],
      "primary_key": null,
      "foreign_keys": [],
      "statistics": null,
      "clustering_keys": []
    }
  },
  "glossary": {
    "terms": {}
  }
})");
  EXPECT_TRUE(write_schema_pretty_json(one_column_schema()).ends_with("\n  \"glossary\": null\n}"));
}

TEST(Writers, JsonValueOrdersKeysByByte) {
  // nlohmann::json keeps object keys sorted, so the declaration order of the compact form is lost:
  // "version" comes first there and last here.
  const nlohmann::json value = write_schema_json_value(rich_schema());
  std::vector<std::string> top, table;
  for (const auto& [key, _] : value.items()) top.push_back(key);
  for (const auto& [key, _] : value["tables"]["orders"].items()) table.push_back(key);
  EXPECT_EQ(top, (std::vector<std::string>{"database", "dialect", "glossary", "schema_name",
                                           "tables", "version"}));
  EXPECT_EQ(table,
            (std::vector<std::string>{"clustering_keys", "columns", "database", "description",
                                      "foreign_keys", "primary_key", "schema", "statistics"}));
  // Held as a double, this value would round up to 2^64, so equality shows that it stayed an
  // unsigned integer.
  EXPECT_EQ(value["tables"]["orders"]["columns"][1]["statistics"]["avg_bytes"].get<std::uint64_t>(),
            UINT64_MAX);
  EXPECT_TRUE(value["tables"]["users"]["primary_key"].is_array());
  EXPECT_TRUE(value["tables"]["users"]["statistics"].is_null());
}

TEST(Writers, FloatsTakeTheirShortestForm) {
  struct Case {
    double value;
    const char* json;
  };
  // Whole values keep a ".0", so 3.0 does not turn into an integer. 0.00001 is still written in
  // plain digits while 0.000001 becomes 1e-6, and NaN and infinity become null because JSON has no
  // form for them.
  for (const Case& c :
       {Case{3.0, "3.0"}, Case{0.25, "0.25"}, Case{1.5e-7, "1.5e-7"}, Case{1e16, "1e16"},
        Case{123456.0, "123456.0"}, Case{-0.001, "-0.001"}, Case{0.00001, "0.00001"},
        Case{0.000001, "1e-6"}, Case{1.25e300, "1.25e300"},
        Case{std::numeric_limits<double>::quiet_NaN(), "null"},
        Case{std::numeric_limits<double>::infinity(), "null"}}) {
    SchemaDefinition schema = one_column_schema();
    schema.tables["t"].columns[0].statistics = ColumnStatistics{.n_distinct = c.value};
    std::string out;
    serialize_schema_definition_json(schema, out);
    // The comma after the number ends the match, so a longer number that merely begins with the
    // expected digits, such as 1e160 for 1e16, does not pass.
    EXPECT_NE(out.find(std::string("\"n_distinct\":") + c.json + ","), std::string::npos)
        << c.json << " in " << out;
  }
}

TEST(Writers, YamlWritesNonFiniteFloatsAndReadsThemBack) {
  SchemaDefinition schema = one_column_schema();
  schema.tables["t"].columns[0].statistics =
      ColumnStatistics{.n_distinct = std::numeric_limits<double>::infinity(),
                       .null_fraction = -std::numeric_limits<double>::infinity(),
                       .compression_ratio = std::numeric_limits<double>::quiet_NaN()};
  const auto yaml = serialize_schema_definition_yaml(schema);
  ASSERT_TRUE(yaml) << yaml.error();
  EXPECT_NE(yaml->find("n_distinct: .inf"), std::string::npos) << *yaml;
  EXPECT_NE(yaml->find("null_fraction: -.inf"), std::string::npos);
  EXPECT_NE(yaml->find("compression_ratio: .nan"), std::string::npos);
  EXPECT_NE(yaml->find("primary_key: null"), std::string::npos);
  const auto back = load_schema_yaml(*yaml);
  ASSERT_TRUE(back) << back.error().message();
  const ColumnStatistics& stats = *back->tables.at("t").columns[0].statistics;
  EXPECT_EQ(stats.n_distinct, std::numeric_limits<double>::infinity());
  // NaN is not equal to itself, so it needs isnan, and comparing whole schemas would not work in
  // this test.
  EXPECT_TRUE(std::isnan(*stats.compression_ratio));
}

TEST(Writers, EveryFormReadsBackToTheSameSchema) {
  const SchemaDefinition schema = rich_schema();
  std::string compact;
  serialize_schema_definition_json(schema, compact);
  const auto yaml = serialize_schema_definition_yaml(schema);
  ASSERT_TRUE(yaml) << yaml.error();
  // The pretty form and the JSON value are read by the same reader as the compact form, so
  // differences in layout and key order must not matter to it.
  for (const auto& [form, read] :
       {std::pair{"compact", read_schema_json(compact)},
        std::pair{"pretty", read_schema_json(write_schema_pretty_json(schema))},
        std::pair{"value", read_schema_json(write_schema_json_value(schema).dump())},
        std::pair{"yaml", read_schema_yaml(*yaml)}}) {
    ASSERT_TRUE(read) << form << ": " << read.error();
    // Whole-schema equality is usable because rich_schema holds no NaN.
    EXPECT_EQ(*read, schema) << form;
  }
}

}  // namespace writer_test
}  // namespace quenlith
