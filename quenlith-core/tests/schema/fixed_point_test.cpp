// Writing and reading back is a fixed point for every schema that loads: the JSON and YAML
// writers give texts their own readers load into the same schema.
#include <gtest/gtest.h>

#include <string>

#include "quenlith/schema/loader.h"
#include "quenlith/schema/writer.h"

namespace quenlith {
namespace fixed_point_test {

std::string json_of(const SchemaDefinition& schema) {
  std::string out;
  serialize_schema_definition_json(schema, out);
  return out;
}

// Texts a YAML reader takes apart at the edges: quoting, escapes, scalars that look like other
// types, block scalars, odd characters in keys and values.
constexpr std::string_view kEdgeDocuments[] = {
    "tables:\n  t:\n    columns:\n      - {name: 'yes', type: 'on'}\n      - {name: 'null', type: "
    "'~'}\n",
    "tables:\n  t:\n    columns:\n      - {name: '0o17', type: '1_000'}\n      - {name: '.inf', "
    "type: '-.NaN'}\n",
    "tables:\n  t:\n    columns:\n      - {name: ' lead', type: 'trail '}\n      - {name: '', "
    "type: \"\"}\n",
    "tables:\n  t:\n    columns:\n      - {name: \"tab\\there\", type: \"line\\nbreak\\r\"}\n",
    "tables:\n  t:\n    columns:\n      - {name: \"\\r\", type: \"\\N\\_\\L\\P\"}\n",
    "tables:\n  t:\n    columns:\n      - {name: \"nul\\0in\", type: \"bell\\a esc\\e "
    "del\\x7f\"}\n",
    "tables:\n  t:\n    columns:\n      - {name: \"\\u00e9\\U0001F600\\u2028\\u0085\", type: "
    "\"\\ufeffbom\"}\n",
    "tables:\n  t:\n    columns:\n      - name: |\n          block\n          text\n        type: "
    ">-\n          folded\n          text\n",
    "tables:\n  \"a: b\":\n    columns:\n      - {name: '#hash', type: '- dash'}\n      - {name: "
    "'&anchor', type: '*alias'}\n",
    "tables:\n  \"[x]\":\n    columns:\n      - {name: '{y}', type: '!tag'}\n      - {name: "
    "'%pct', type: '@at `tick`'}\n",
    "tables:\n  t:\n    description: \"'single' and \\\"double\\\" quotes\\\\\"\n    columns:\n    "
    "  - {name: a, type: INT}\n",
    "tables:\n  t:\n    columns:\n      - {name: a, type: INT, statistics: {null_fraction: .nan, "
    "distinct_count: 3}}\n",
    "tables:\n  t:\n    columns:\n      - {name: a, type: INT, statistics: {null_fraction: "
    "1e-320}}\n",
    "\xEF\xBB\xBFtables:\n  t:\n    columns:\n      - {name: a, type: INT}\n",
};

TEST(FixedPoint, WrittenSchemasReadBackUnchanged) {
  for (std::string_view document : kEdgeDocuments) {
    SCOPED_TRACE(document);
    const auto loaded = load_schema_yaml(document);
    ASSERT_TRUE(loaded) << loaded.error().message();
    const std::string json = json_of(*loaded);
    const auto from_json = load_schema_json(json);
    ASSERT_TRUE(from_json) << json << "\n" << from_json.error().message();
    EXPECT_EQ(json_of(*from_json), json);

    const auto yaml = serialize_schema_definition_yaml(*loaded);
    ASSERT_TRUE(yaml);
    const auto from_yaml = load_schema_yaml(*yaml);
    ASSERT_TRUE(from_yaml) << *yaml << "\n" << from_yaml.error().message();
    EXPECT_EQ(json_of(*from_yaml), json) << *yaml;
  }
}

// Escapes the reader decodes to single bytes come out as the characters they name.
TEST(FixedPoint, EscapedLineAndSpaceCharactersAreUtf8) {
  const auto loaded =
      load_schema_yaml("tables:\n  t:\n    columns:\n      - {name: \"a\\Nb\\_c\", type: INT}\n");
  ASSERT_TRUE(loaded) << loaded.error().message();
  EXPECT_EQ(loaded->tables.at("t").columns.at(0).name, "a\u0085b\u00A0c");
  EXPECT_FALSE(
      load_schema_yaml("tables:\n  t:\n    columns:\n      - {name: \"\\ud800\", type: INT}\n"));
}

// What the YAML writer cannot keep it refuses to write, rather than writing something else.
TEST(FixedPoint, YamlWriterRefusesWhatItWouldChange) {
  const auto loaded =
      load_schema_yaml("tables:\n  t:\n    columns:\n      - {name: \"a\\t\\uffff\", type: INT}\n");
  ASSERT_TRUE(loaded) << loaded.error().message();
  EXPECT_FALSE(serialize_schema_definition_yaml(*loaded));
  EXPECT_TRUE(load_schema_json(json_of(*loaded)));
}

TEST(FixedPoint, JsonAcceptsAByteOrderMarkAsYamlDoes) {
  const std::string json =
      "\xEF\xBB\xBF{\"tables\":{\"t\":{\"columns\":[{\"name\":\"a\",\"type\":\"INT\"}]}}}";
  const auto from_json = load_schema_json(json);
  ASSERT_TRUE(from_json) << from_json.error().message();
  EXPECT_EQ(from_json->tables.at("t").columns.at(0).name, "a");
  // Positions in messages count from after the mark.
  const auto broken = load_schema_json("\xEF\xBB\xBF{\"tables\": 1}");
  ASSERT_FALSE(broken);
  EXPECT_NE(broken.error().message().find("line 1 column"), std::string::npos)
      << broken.error().message();
}

TEST(FixedPoint, ErrorMessagesCarryNoRawControlCharacters) {
  for (std::string_view text :
       {std::string_view("tables: \"\\\0\"\n", 13), std::string_view("a: \"\x01\\\x02\"\n"),
        std::string_view("\0tables: {}\n", 12)}) {
    const auto loaded = load_schema_yaml(text);
    ASSERT_FALSE(loaded);
    const std::string message = loaded.error().message();
    for (char c : message) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << message;
  }
}

}  // namespace fixed_point_test
}  // namespace quenlith
