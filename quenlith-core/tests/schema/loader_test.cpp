// Loading by file extension, the consistency checks and the loaders' display texts.
#include "quenlith/schema/loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quenlith {
namespace loader_test {

namespace fs = std::filesystem;

// Both texts describe the same table, orders with one column id, and satisfy the consistency
// checks, so a failure to load points to the choice of reader.
constexpr const char* kYaml = "tables:\n  orders:\n    columns:\n      - {name: id, type: INT}\n";
constexpr const char* kJson = R"({"tables":{"orders":{"columns":[{"name":"id","type":"INT"}]}}})";

// Gives a test its own directory under the system's temporary one, made before the body runs and
// removed with its contents afterwards. Tests put files there with write and hand the returned
// path to load_schema_file.
class SchemaFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, which keeps the tests of one run out of each other's
    // files.
    dir_ = fs::temp_directory_path() /
           ("quenlith-schema-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path write(const std::string& name, const std::string& content) {
    const fs::path path = dir_ / name;
    // Binary mode keeps the bytes as given. The stream is a temporary, so it is flushed and closed
    // at the end of this statement, before a caller can load the file.
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  fs::path dir_;
};

TEST_F(SchemaFiles, ChoosesTheReaderByExtensionInAnyCase) {
  for (const auto& [name, content] :
       {std::pair{"schema.YML", kYaml}, std::pair{"schema.Yaml", kYaml},
        std::pair{"schema.yaml", kYaml}, std::pair{"schema.JSON", kJson}}) {
    const auto schema = load_schema_file(write(name, content));
    ASSERT_TRUE(schema) << name << ": " << schema.error().message();
    EXPECT_EQ(schema->column_names("orders"), (std::vector<std::string_view>{"id"}));
  }
  // The extension decides, not the content.
  const auto mismatched = load_schema_file(write("schema.json", kYaml));
  // There is no fallback to the other reader: YAML text under .json ends as a Json error.
  ASSERT_FALSE(mismatched);
  EXPECT_EQ(mismatched.error().kind(), SchemaLoadError::Kind::Json);
}

TEST_F(SchemaFiles, RefusesUnsupportedExtensionsWithoutOpeningTheFile) {
  struct Case {
    std::string name;
    // The text expected in the message, without its dot. A leading dot, as in ".yaml", makes a
    // file name and not an extension, the dot in the directory d.yaml does not count, and the
    // bytes C3 84 (Ä) become C3 A4 (ä).
    std::string extension;
  };
  // The last component's extension alone, lower-cased in full Unicode; one that is not UTF-8
  // counts as none.
  for (const Case& c : {Case{"notes.TXT", "txt"}, Case{"schema", ""}, Case{".yaml", ""},
                        Case{"schema.", ""}, Case{"missing.xml", "xml"}, Case{"d.yaml/schema", ""},
                        Case{"schema.\xC3\x84ML", "\xC3\xA4ml"}, Case{"schema.\xFFml", ""}}) {
    // None of these files has been created. A message about the format, not about a failed read,
    // shows that the extension is judged first.
    const auto result = load_schema_file(dir_ / c.name);
    ASSERT_FALSE(result) << c.name;
    EXPECT_EQ(result.error().message(), "Unsupported schema file format: " + c.extension +
                                            ". Supported: .yaml, .yml, .json, .sql")
        << c.name;
  }
}

TEST_F(SchemaFiles, ReportsReadFailures) {
  const auto missing = load_schema_file(dir_ / "missing.yaml");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().message(),
            "Failed to read schema file: " + (dir_ / "missing.yaml").string() +
                ": No such file or directory");

  // The byte E9 is é in Latin-1, but followed by a quote it is not valid UTF-8. The kind is Read
  // and not Json, so the encoding is checked before the JSON reader gets the text.
  const auto binary = load_schema_file(write("latin1.json", "{\"tables\": \"caf\xe9\"}"));
  ASSERT_FALSE(binary);
  EXPECT_EQ(binary.error().kind(), SchemaLoadError::Kind::Read);

  // A directory with a supported extension gets past the extension check and then fails as a read.
  fs::create_directories(dir_ / "folder.yaml");
  const auto folder = load_schema_file(dir_ / "folder.yaml");
  ASSERT_FALSE(folder);
  EXPECT_EQ(folder.error().kind(), SchemaLoadError::Kind::Read);
}

TEST(SchemaChecks, ReportTheFirstProblem) {
  struct Case {
    const char* yaml;
    const char* message;
  };
  // Two cases show more than their message. [ID] against a column id shows that names are compared
  // with their case. The user_id case also refers to a missing table users, yet the missing local
  // column is the problem reported, so that check comes first.
  for (const Case& c : {
           Case{"tables: {}\n", "Schema must define at least one table"},
           Case{"tables:\n  orders:\n    columns: []\n",
                "Table 'orders' must have at least one column"},
           Case{"tables:\n  orders:\n    columns: [{name: id, type: INT}]\n    primary_key: [ID]\n",
                "Primary key column 'ID' not found in table 'orders'"},
           Case{"tables:\n  orders:\n    columns: [{name: id, type: INT}]\n    foreign_keys:\n"
                "      - {columns: [user_id], references: {table: users, columns: [id]}}\n",
                "Foreign key column 'user_id' not found in table 'orders'"},
           Case{"tables:\n  orders:\n    columns: [{name: id, type: INT}]\n    foreign_keys:\n"
                "      - {columns: [id], references: {table: users, columns: [id]}}\n",
                "Foreign key in 'orders' references non-existent table 'users'"},
       }) {
    // The checks belong to the load functions; read_schema_yaml by itself accepts a table with an
    // empty column list.
    const auto result = load_schema_yaml(c.yaml);
    ASSERT_FALSE(result) << c.yaml;
    EXPECT_EQ(result.error().kind(), SchemaLoadError::Kind::Validation);
    EXPECT_EQ(result.error().message(), std::string("Schema validation error: ") + c.message);
  }
}

TEST(SchemaChecks, AcceptWhatTheyDoNotExamine) {
  // An empty key, referenced columns the target lacks, and duplicate column names all pass.
  const auto schema = load_schema_yaml(
      "tables:\n  users:\n    columns: [{name: id, type: INT}, {name: id, type: TEXT}]\n"
      "    primary_key: []\n  orders:\n    columns: [{name: uid, type: INT}]\n"
      "    foreign_keys:\n      - {columns: [uid], references: {table: users, columns: [nope]}}\n");
  // Code that uses a loaded schema therefore cannot count on unique column names or on the
  // existence of referenced columns.
  ASSERT_TRUE(schema) << schema.error().message();
}

TEST(SchemaLoaders, PrefixTheReadersMessages) {
  const auto yaml = load_schema_yaml("version: '1'\n");
  ASSERT_FALSE(yaml);
  EXPECT_EQ(yaml.error().message(),
            "Failed to parse YAML schema: missing field `tables` at line 1 column 1");
  const auto json = load_schema_json("{}");
  ASSERT_FALSE(json);
  EXPECT_EQ(json.error().kind(), SchemaLoadError::Kind::Json);
  // Only the start is compared, because the reader adds the position after it.
  EXPECT_TRUE(
      json.error().message().starts_with("Failed to parse JSON schema: missing field `tables`"));
}

TEST(SchemaLookups, PairsAndColumnNames) {
  const auto schema = load_schema_json(
      R"({"tables":{"orders":{"columns":[{"name":"id","type":"INT"},{"name":"total","type":"INT"}]},
          "users":{"columns":[{"name":"id","type":"INT"}]}}})");
  ASSERT_TRUE(schema);
  EXPECT_EQ(schema->column_names("orders"), (std::vector<std::string_view>{"id", "total"}));
  // Table names are looked up with their case, and an unknown one gives an empty result, not an
  // empty list.
  EXPECT_FALSE(schema->column_names("Orders"));
  auto pairs = schema->table_column_pairs();
  // Sorting makes the comparison independent of the order in which tables are visited. The pairs
  // hold string views, so schema has to outlive them.
  std::sort(pairs.begin(), pairs.end());
  EXPECT_EQ(pairs, (std::vector<std::pair<std::string_view, std::string_view>>{
                       {"orders", "id"}, {"orders", "total"}, {"users", "id"}}));
}

}  // namespace loader_test
}  // namespace quenlith
