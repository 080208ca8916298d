// Every call the parser reads into a typed node (tests/fixtures/typed_nodes.sql), written for each
// of the dialects: the text reads back there as one statement, or the writer refuses the form
// with the unsupported error; and no output calls a function its target lacks.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "tessoran/big_stack.h"
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace {

struct Line {
  D read;
  std::string sql;
};

std::vector<Line> typed_node_lines() {
  std::ifstream in(std::filesystem::path(QUENLITH_FIXTURE_DIR) / "typed_nodes.sql");
  std::vector<Line> out;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line.starts_with("--")) continue;
    const auto tab = line.find('\t');
    auto read = parse_dialect_name(line.substr(0, tab));
    if (tab == std::string::npos || !read) {
      ADD_FAILURE() << "bad fixture line: " << line;
      continue;
    }
    out.push_back({*read, line.substr(tab + 1)});
  }
  return out;
}

// Calls each target lacks: written there, they fail to run or call another function.
struct Absent {
  D target;
  std::vector<std::string_view> names;
};

const std::vector<Absent>& absent_calls() {
  static const auto& table = *new std::vector<Absent>{
      {D::Presto, {"ARRAY_LENGTH", "ARRAY_SIZE", "COLLECT_SET", "ARRAY_CONTAINS", "IFNULL"}},
      {D::Trino, {"ARRAY_LENGTH", "ARRAY_SIZE", "COLLECT_SET", "ARRAY_CONTAINS", "IFNULL"}},
      {D::Athena, {"ARRAY_LENGTH", "ARRAY_SIZE", "COLLECT_SET", "ARRAY_CONTAINS", "IFNULL"}},
      {D::TSql, {"CHR", "REPEAT", "IFNULL", "NVL", "LENGTH"}},
      {D::Fabric, {"CHR", "REPEAT", "IFNULL", "NVL", "LENGTH"}},
      {D::Hive, {"IFNULL", "ARRAY_SIZE", "ARRAY_LENGTH"}},
      {D::BigQuery, {"IFF", "NVL", "ARRAY_SIZE", "CARDINALITY", "SHA2"}},
      {D::Postgres, {"IFNULL", "NVL", "IF", "ARRAY_SIZE"}},
      {D::Sqlite, {"NVL", "IF", "ARRAY_LENGTH", "CARDINALITY", "SHA2"}},
      {D::MySql, {"NVL", "ARRAY_LENGTH", "CARDINALITY", "STRPOS"}},
      {D::Snowflake, {"ARRAY_LENGTH", "CARDINALITY"}},
  };
  return table;
}

// The name of a call NAME( written at `at` in `text`, if one is.
bool calls(std::string_view text, std::string_view name) {
  for (std::size_t at = text.find(name); at != std::string_view::npos;
       at = text.find(name, at + 1)) {
    const bool starts = at == 0 || !(std::isalnum(static_cast<unsigned char>(text[at - 1])) ||
                                     text[at - 1] == '_' || text[at - 1] == '.');
    const std::size_t end = at + name.size();
    if (starts && end < text.size() && text[end] == '(') return true;
  }
  return false;
}

TEST(TypedNodeMatrix, EveryTypedCallReadsBackOrIsRefusedInEveryDialect) {
  const auto lines = typed_node_lines();
  ASSERT_GE(lines.size(), 100u);
  std::vector<std::string> failures;
  auto ran = run_on_big_stack("typed-nodes", kBigStackBytes, [&] {
    for (const Line& line : lines) {
      for (D target : all_dialects()) {
        const std::string where =
            std::string(dialect_name(line.read)) + " -> " + std::string(dialect_name(target)) +
            ": " + line.sql;
        auto out = transpile_sql(line.sql, line.read, target);
        if (!out) {
          if (out.error().kind != SqlError::Kind::Unsupported)
            failures.push_back(where + ": " + out.error().to_string());
          continue;
        }
        if (out->size() != 1) {
          failures.push_back(where + ": several statements");
          continue;
        }
        const std::string& text = out->front();
        if (text.find("unimplemented:") != std::string::npos)
          failures.push_back(where + " -> " + text + ": written as a comment");
        if (auto back = parse_sql(text, target); !back || back->size() != 1)
          failures.push_back(where + " -> " + text + ": does not read back");
        for (const Absent& absent : absent_calls())
          if (absent.target == target)
            for (std::string_view name : absent.names)
              if (calls(text, name))
                failures.push_back(where + " -> " + text + ": calls " + std::string(name));
      }
    }
  });
  ASSERT_TRUE(ran) << ran.error();
  std::string all;
  for (const std::string& f : failures) all += f + "\n";
  EXPECT_TRUE(failures.empty()) << failures.size() << " failures:\n" << all;
}

}  // namespace
}  // namespace tessoran::rewrites_test
