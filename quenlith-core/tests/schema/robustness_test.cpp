// Hostile input: deep nesting in every YAML style, corrupted documents and odd bytes must give
// reader errors, never a crash.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "quenlith/schema/loader.h"
#include "quenlith/schema/writer.h"

namespace quenlith {
namespace robustness_test {

TEST(Robustness, DeepYamlBlockNestingIsRefused) {
  std::string block_maps;
  // Each line is indented two spaces more than the one before, so the text grows with the square
  // of the depth: 5000 levels come to about 25 MB.
  for (int depth = 0; depth < 5000; ++depth) block_maps.append(2 * depth, ' ').append("a:\n");
  std::string block_seqs;
  for (int depth = 0; depth < 5000; ++depth) block_seqs += "- ";
  block_seqs += "x\n";
  // The braces are left open, so the depth limit has to act before the end of input shows the
  // syntax error.
  const std::string flow_maps = std::string("x: ").append(5000, '{');
  for (const std::string& text : {block_maps, block_seqs, flow_maps}) {
    const auto result = read_schema_yaml(text);
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().starts_with("nesting deeper than 256 levels")) << result.error();
  }
}

TEST(Robustness, ModerateNestingInUnknownKeysIsSkipped) {
  // 200 levels and the map around them stay under the limit of 256.
  const std::string nested = std::string(200, '[') + std::string(200, ']');
  EXPECT_TRUE(read_schema_json(std::string(R"({"tables":{},"extra":)").append(nested).append("}")));
  EXPECT_TRUE(read_schema_yaml(std::string("tables: {}\nextra: ").append(nested).append("\n")));
}

TEST(Robustness, CorruptedDocumentsNeverCrash) {
  // Tables, statistics and a glossary are filled in so that the edits also strike those parts of
  // the readers.
  SchemaDefinition schema;
  schema.tables["orders"].columns.push_back({.name = "id", .type = "INT"});
  schema.tables["orders"].statistics = TableStatistics{.row_count = 5};
  schema.glossary = Glossary{{{"r", {"R", "d", ColumnReference{"orders", "id"}, {"x"}, "y"}}}};
  std::string json;
  serialize_schema_definition_json(schema, json);
  const std::string yaml = *serialize_schema_definition_yaml(schema);

  // The fixed seed gives the same edits on each run, so a crash can be repeated.
  std::mt19937 random(7);
  using namespace std::string_literals;
  // The s suffix keeps the characters after \0, where a plain C string would end. The literal is
  // split after \xff because the a and b that follow would otherwise be read as further hex
  // digits.
  const std::string alphabet =
      "{}[]:,-\"'&*!|>#?~ \n\t\\\0\xff"
      "ab01"s;
  for (const std::string& original : {json, yaml}) {
    for (int round = 0; round < 1500; ++round) {
      std::string text = original;
      const int edits = 1 + static_cast<int>(random() % 4);
      for (int e = 0; e < edits; ++e) {
        const std::size_t at = random() % text.size();
        switch (random() % 3) {
          case 0: text[at] = alphabet[random() % alphabet.size()]; break;
          case 1: text.erase(at, 1 + random() % 8); break;
          default: text.insert(at, 1, alphabet[random() % alphabet.size()]); break;
        }
        // An erase can remove the last character, and the next edit computes random() %
        // text.size(), which must not divide by zero.
        if (text.empty()) text.push_back('x');
      }
      (void)load_schema_json(text);
      (void)load_schema_yaml(text);
    }
  }
}

}  // namespace robustness_test
}  // namespace quenlith
