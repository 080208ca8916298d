// The document readers: shape rules, defaults, null handling and error texts, in both forms.
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "quenlith/schema/loader.h"

namespace quenlith {
namespace reader_test {

enum class Form { json, yaml };

// Calls the read functions, which apply the shape rules without the consistency checks of the load
// functions. That is why documents with no tables or no columns can be used here to test something
// else.
Result<SchemaDefinition> read(Form form, std::string_view text) {
  return form == Form::json ? read_schema_json(text) : read_schema_yaml(text);
}

// The name becomes the suffix of the generated test's name, so it has to be unique in the suite
// and made of letters, digits and underscores. The text is a std::string because some cases build
// theirs by repetition.
struct RefusedCase {
  const char* name;
  Form form;
  std::string text;
  std::string message_prefix;  // the reader's message, before its position
};

class RefusedDocument : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedDocument, NamesTheProblem) {
  const RefusedCase& c = GetParam();
  const auto result = read(c.form, c.text);
  ASSERT_FALSE(result.has_value()) << c.name;
  // Comparing the start alone leaves out the position. An empty prefix, as in yaml_syntax, accepts
  // any error text.
  EXPECT_TRUE(result.error().starts_with(c.message_prefix))
      << c.name << ": got \"" << result.error() << "\"";
}

// The refusal lists the accepted names in this order, so adding, removing or moving a dialect
// changes the expected text. Names match exactly: `Postgres` and `postgresql` are both refused,
// unlike the more lenient database_type_from_argument.
const std::string kDialects =
    "one of `generic`, `snowflake`, `postgres`, `bigquery`, `databricks`, `duckdb`, `athena`, "
    "`clickhouse`, `cockroachdb`, `datafusion`, `doris`, `dremio`, `drill`, `druid`, `dune`, "
    "`exasol`, `fabric`, `hive`, `materialize`, `mysql`, `oracle`, `presto`, `redshift`, "
    "`risingwave`, `singlestore`, `solr`, `spark`, `sqlite`, `starrocks`, `tableau`, `teradata`, "
    "`tidb`, `trino`, `tsql`";

// Some neighbours differ in small ways. A lone `---` opens a document without content, so `tables`
// is missing, while a comment alone gives no document and ends as EOF. A repeated field is refused
// even if its first value was null, whereas a repeated table name replaces the earlier table. An
// explicit `~` is refused for tags, though a bare `tags:` reads as an empty list. avg_row_bytes is
// 32 bits wide, at most 4294967295, so 5000000000 does not fit. The unclosed `[` runs must hit the
// depth limit before their missing end is noticed.
INSTANTIATE_TEST_SUITE_P(
    Readers, RefusedDocument,
    ::testing::Values(
        RefusedCase{"json_no_tables", Form::json, R"({"version":"1"})", "missing field `tables`"},
        RefusedCase{"yaml_lone_marker", Form::yaml, "---\n", "missing field `tables`"},
        RefusedCase{"yaml_no_document", Form::yaml, "# nothing\n", "EOF while parsing a value"},
        RefusedCase{"yaml_two_documents", Form::yaml, "tables: {}\n---\ntables: {}\n",
                    "deserializing from YAML containing more than one document is not supported"},
        RefusedCase{"json_trailing_text", Form::json, R"({"tables":{}} x)", "parse error"},
        RefusedCase{"json_empty", Form::json, "", "parse error"},
        RefusedCase{"table_without_columns", Form::json, R"({"tables":{"t":{}}})",
                    "missing field `columns`"},
        RefusedCase{"duplicate_column_name", Form::json,
                    R"({"tables":{"t":{"columns":[{"name":"a","name":"b","type":"INT"}]}}})",
                    "duplicate field `name`"},
        RefusedCase{"duplicate_after_null", Form::yaml,
                    "tables:\n  t:\n    description: null\n    description: x\n    columns: []\n",
                    "duplicate field `description`"},
        RefusedCase{"dialect_capitalised", Form::yaml, "dialect: Postgres\ntables: {}\n",
                    "unknown variant `Postgres`, expected " + kDialects},
        RefusedCase{"dialect_alias", Form::json, R"({"dialect":"postgresql","tables":{}})",
                    "unknown variant `postgresql`, expected " + kDialects},
        RefusedCase{"row_count_negative", Form::json,
                    R"({"tables":{"t":{"columns":[],"statistics":{"row_count":-1}}}})",
                    "invalid value: integer `-1`, expected u64"},
        RefusedCase{"row_count_fraction", Form::yaml,
                    "tables:\n  t:\n    columns: []\n    statistics:\n      row_count: 2.5\n",
                    "invalid type: floating point `2.5`, expected u64"},
        RefusedCase{"avg_row_bytes_too_wide", Form::json,
                    R"({"tables":{"t":{"columns":[],"statistics":{"avg_row_bytes":5000000000}}}})",
                    "invalid value: integer `5000000000`, expected u32"},
        RefusedCase{"nullable_null_json", Form::json,
                    R"({"tables":{"t":{"columns":[{"name":"a","type":"INT","nullable":null}]}}})",
                    "invalid type: null, expected a boolean"},
        RefusedCase{"nullable_null_yaml", Form::yaml,
                    "tables:\n  t:\n    columns:\n      - {name: a, type: INT, nullable: ~}\n",
                    "invalid type: null, expected a boolean"},
        RefusedCase{"tags_tilde", Form::yaml,
                    "tables:\n  t:\n    columns:\n      - {name: a, type: INT, tags: ~}\n",
                    "invalid type: null, expected a sequence"},
        RefusedCase{"references_empty", Form::yaml,
                    "tables:\n  t:\n    columns: []\n    foreign_keys:\n      - columns: [a]\n"
                    "        references:\n",
                    "missing field `table`"},
        RefusedCase{"tables_as_list", Form::json, R"({"tables":[]})",
                    "invalid type: sequence, expected a map"},
        RefusedCase{"table_as_text", Form::yaml, "tables:\n  t: hello\n",
                    "invalid type: string, expected struct TableDef"},
        RefusedCase{"root_as_list", Form::json, "[]",
                    "invalid type: sequence, expected struct SchemaDefinition"},
        RefusedCase{"term_without_definition", Form::json,
                    R"({"tables":{},"glossary":{"terms":{"r":{"term":"Revenue"}}}})",
                    "missing field `definition`"},
        RefusedCase{"mcv_number_in_json", Form::json,
                    R"({"tables":{"t":{"columns":[{"name":"a","type":"INT","statistics":)"
                    R"({"most_common_values":[{"value":42,"frequency":0.5}]}}]}}})",
                    "invalid type: integer `42`, expected a string"},
        RefusedCase{"text_null_json", Form::json, R"({"version":null,"tables":{}})",
                    "invalid type: null, expected a string"},
        RefusedCase{"json_bad_utf8", Form::json, "{\"tables\":{\"\xff\":1}}", "invalid UTF-8"},
        RefusedCase{"yaml_bad_utf8", Form::yaml, "tables:\n  \xc3\x28: {}\n", "invalid UTF-8"},
        RefusedCase{"yaml_syntax", Form::yaml, "tables: [a, b\n", ""},
        RefusedCase{
            "json_deep", Form::json,
            R"({"tables":{},"x":)" + std::string(100000, '[') + std::string(100000, ']') + "}",
            "nesting deeper than 256 levels"},
        RefusedCase{"yaml_deep_flow", Form::yaml, "x: " + std::string(100000, '['),
                    "nesting deeper than 256 levels"},
        RefusedCase{"yaml_alias_bomb", Form::yaml,
                    [] {
                      // Each level repeats the previous one ten times: 10^12 nodes expanded.
                      std::string text = "a0: &a0 [x, x, x, x, x, x, x, x, x, x]\n";
                      // a0 holds ten scalars, a1 ten copies of a0 and so on up to a11. The text is
                      // only a dozen short lines, so a limit on input size would not catch it;
                      // nodes have to be counted as aliases expand.
                      for (int i = 1; i < 12; ++i) {
                        text += fmt::format(
                            "a{0}: &a{0} [{1}]\n", i,
                            fmt::join(std::vector<std::string>(10, fmt::format("*a{}", i - 1)),
                                      ", "));
                      }
                      // A valid `tables` ends the text and unknown keys are otherwise skipped, so
                      // the expansion is the one ground for refusal.
                      return text + "tables: {}\n";
                    }(),
                    "document expands to too many nodes"},
        RefusedCase{"yaml_alias_depth", Form::yaml,
                    [] {
                      // Each anchor wraps the previous alias in 100 sequences: no line nests
                      // deeper than 101 levels, the expanded document thousands deep.
                      std::string text = "a0: &a0 [x]\n";
                      // Depth adds up through the aliases: a0 is 1 deep, a1 101, a2 201 and a3
                      // 301, the first past 256, and a59 would reach 5901. With a single alias per
                      // line the node count grows slowly, so it is the depth limit that answers
                      // and not the node limit.
                      for (int i = 1; i < 60; ++i) {
                        text += fmt::format("a{}: &a{} {}*a{}{}\n", i, i, std::string(100, '['),
                                            i - 1, std::string(100, ']'));
                      }
                      return text + "tables: {}\n";
                    }(),
                    "nesting deeper than 256 levels"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Reader, AppendsThePositionOfTheProblem) {
  const auto yaml =
      read_schema_yaml("version: '1'\ntables:\n  t:\n    columns:\n      - name: a\n");
  ASSERT_FALSE(yaml);
  // A missing field is reported where the mapping that lacks it begins: after six spaces and "- ",
  // name stands at column 9.
  EXPECT_EQ(yaml.error(), "missing field `type` at line 5 column 9");
  const auto json = read_schema_json("{\n  \"tables\": {\"t\": {\"columns\": 5}}\n}");
  ASSERT_FALSE(json);
  // The JSON position lies beyond the offending value: the 5 is at column 31 and the error names
  // column 33.
  EXPECT_EQ(json.error(), "invalid type: integer `5`, expected a sequence at line 2 column 33");
}

// The JSON reader's syntax errors give the place and the reason, and what was expected, but never
// the token they stopped in: that can be a whole string of the document, a secret in a file
// included, however long. A token that reads like the end of the message changes nothing.
TEST(Reader, JsonSyntaxErrorsNeverQuoteTheText) {
  // The column is one past the end of the text: {"tables": "secret has 18 characters, which gives
  // 19. For a key, {"secret has 8 and gives 9. The key form also ends in what was expected, since
  // a string is what the parser needs at that place; the value form has no such ending.
  const std::string unclosed_value =
      "parse error at line 1, column 19: syntax error while parsing "
      "value - invalid string: missing closing quote";
  const std::string unclosed_key =
      "parse error at line 1, column 9: syntax error while parsing "
      "object key - invalid string: missing closing quote; expected "
      "string literal";
  const std::pair<std::string, std::string> cases[] = {
      {R"({"tables": "secret)", unclosed_value},
      {R"({"secret)", unclosed_key},
      {R"({"tables": "x'; expected string literal)",
       "parse error at line 1, column 40: syntax error while parsing value - invalid string: "
       "missing closing quote"},
      {R"({"secret'; expected ':')",
       "parse error at line 1, column 24: syntax error while parsing object key - invalid "
       "string: missing closing quote; expected string literal"},
      {"{\"tables\": \"" + std::string(100000, 'x'),
       "parse error at line 1, column 100013: syntax error while parsing value - invalid string: "
       "missing closing quote"},
  };
  for (const auto& [text, message] : cases) {
    const auto result = read_schema_json(text);
    ASSERT_FALSE(result) << text.substr(0, 40);
    // The whole message is compared, so any piece of the document in it would fail the test. The
    // output on failure is cut to 40 characters because one of the texts is over 100,000 long.
    EXPECT_EQ(result.error(), message) << text.substr(0, 40);
  }
}

TEST(Reader, FillsDefaultsAndKeepsAbsentApartFromEmpty) {
  // Both texts describe the same schema, so one set of expectations serves for the two forms. The
  // key comment is unknown to the reader and appears at the root, in a table and in a column, with
  // a number, a map or null as its value; it must be skipped in all three places.
  for (const auto& [form, text] :
       {std::pair{Form::json, std::string(R"({"tables":{
              "a":{"columns":[{"name":"id","type":"INT"}],"primary_key":[],"comment":{"x":[1]}},
              "b":{"columns":[{"name":"id","type":"INT","comment":null}]}},"comment":1})")},
        std::pair{Form::yaml, std::string("tables:\n  a:\n    columns:\n      - name: id\n"
                                          "        type: INT\n    primary_key: []\n"
                                          "    comment: {x: [1]}\n  b:\n    columns:\n"
                                          "      - {name: id, type: INT, comment: ~}\n"
                                          "comment: 1\n")}}) {
    const auto schema = read(form, text);
    ASSERT_TRUE(schema) << schema.error();
    EXPECT_EQ(schema->version, "1");
    EXPECT_EQ(schema->dialect, SqlDialect::generic);
    EXPECT_FALSE(schema->database);
    EXPECT_FALSE(schema->glossary);
    const TableDef& a = schema->tables.at("a");
    const schema::ColumnDef& id = a.columns.at(0);
    EXPECT_TRUE(id.nullable);
    EXPECT_FALSE(id.description);
    EXPECT_TRUE(id.tags.empty() && id.synonyms.empty());
    EXPECT_FALSE(id.statistics);
    // An empty primary_key list in table a is present but empty, while table b, which has no such
    // key, holds no value. Merging the two states would lose that difference.
    ASSERT_TRUE(a.primary_key);
    EXPECT_TRUE(a.primary_key->empty());
    EXPECT_FALSE(schema->tables.at("b").primary_key);
    EXPECT_TRUE(a.foreign_keys.empty() && a.clustering_keys.empty());
  }
}

TEST(Reader, YamlScalarsReadByTheirTargetKind) {
  // The field decides how a plain scalar is read: the number 2 becomes the text "2" for version,
  // `~` leaves database absent, and the quoted "null" stays text.
  const auto schema = read_schema_yaml(R"(
version: 2
database: ~
schema_name: "null"
tables:
  t:
    description:
    columns:
      - name: true
        type: 1.5
        nullable: False
        tags:
        statistics:
          null_fraction: 1
          avg_bytes: 0x10
          most_common_values:
            - {value: 42, frequency: .5}
    statistics: {}
  t:
    columns:
      - {name: later, type: INT}
glossary:
  terms:
)");
  ASSERT_TRUE(schema) << schema.error();
  EXPECT_EQ(schema->version, "2");
  EXPECT_FALSE(schema->database);
  EXPECT_EQ(schema->schema_name, "null");
  // The later entry of a repeated table name replaces the earlier one.
  ASSERT_EQ(schema->tables.size(), 1u);
  EXPECT_EQ(schema->tables.at("t").columns.at(0).name, "later");
  // A `terms:` with nothing after it still makes a glossary, one with an empty map.
  ASSERT_TRUE(schema->glossary);
  EXPECT_TRUE(schema->glossary->terms.empty());

  // The same table t again, this time without a second entry to replace it, so that its fields can
  // be examined.
  const auto first = read_schema_yaml(R"(
tables:
  t:
    description:
    columns:
      - name: true
        type: 1.5
        nullable: False
        tags:
        statistics:
          null_fraction: 1
          avg_bytes: 0x10
          most_common_values:
            - {value: 42, frequency: .5}
    statistics: {}
)");
  ASSERT_TRUE(first) << first.error();
  const TableDef& t = first->tables.at("t");
  EXPECT_FALSE(t.description);
  const schema::ColumnDef& c = t.columns.at(0);
  // `true` and `1.5` stay text because name and type are strings, while `False` becomes a boolean
  // for nullable.
  EXPECT_EQ(c.name, "true");
  EXPECT_EQ(c.type, "1.5");
  EXPECT_FALSE(c.nullable);
  EXPECT_TRUE(c.tags.empty());
  EXPECT_EQ(c.statistics->null_fraction, 1.0);
  // Hexadecimal is understood: 0x10 is 16.
  EXPECT_EQ(c.statistics->avg_bytes, 16u);
  // YAML turns the plain 42 into the text "42" here; the JSON reader refuses the same number for
  // this field.
  EXPECT_EQ(c.statistics->most_common_values.at(0), (McvEntry{"42", 0.5}));
  ASSERT_TRUE(t.statistics);
  // `statistics: {}` gives statistics with default values, not absent ones.
  EXPECT_EQ(*t.statistics, TableStatistics{});
}

TEST(Reader, YamlEmptyValuesReadAsEmptyCollections) {
  const auto schema = read_schema_yaml("tables:\n  t:\n    columns:\n");
  ASSERT_TRUE(schema) << schema.error();
  // A bare `columns:` counts as present and empty, so no missing field is reported.
  EXPECT_TRUE(schema->tables.at("t").columns.empty());
  // A key that merely looks like null after an empty value is still a key.
  const auto keyed = read_schema_yaml("tables:\n  t:\n    columns:\nnull: 3\n");
  // The second text holds `null` at the root, where it is an unknown key and skipped. Taking it
  // for the value of `columns:` would leave `: 3` without a key.
  ASSERT_TRUE(keyed) << keyed.error();
}

TEST(Reader, AliasesExpand) {
  const auto schema = read_schema_yaml(
      "tables:\n  a:\n    columns: &cols\n      - {name: id, type: INT}\n  b:\n    columns: "
      "*cols\n");
  ASSERT_TRUE(schema) << schema.error();
  // The alias yields a full copy of the anchored list. Ordinary reuse like this has to keep
  // working beside the limits on expansion.
  EXPECT_EQ(schema->tables.at("b").columns, schema->tables.at("a").columns);
}

}  // namespace reader_test
}  // namespace quenlith
