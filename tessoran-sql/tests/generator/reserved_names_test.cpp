// The reserved-word tables against the reader they serve: every keyword a dialect's reader
// refuses as a bare name, or reads as something else, is one the name writer quotes there, and
// the quoted word reads back as the same name.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "ast/expression.h"
#include "ast/json.h"
#include "name_slots.h"
#include "tessoran/big_stack.h"
#include "tessoran/dialect.h"
#include "tessoran/names.h"
#include "tessoran/parse.h"
#include "tokens/unicode.h"

namespace tessoran {
namespace reserved_names_test {

// Statements in which `{n}` stands where every dialect reads a name.
constexpr std::string_view kPositions[] = {
    "SELECT 1 AS {n}",
    "SELECT {n} FROM t",
    "SELECT a FROM {n}",
    "CREATE TABLE {n} ({n} INT)",
    "INSERT INTO {n} ({n}) VALUES (1)",
    "UPDATE {n} SET {n} = 1",
};

// The tree with quoting forgotten and a lone name in a column's place taken for the name itself,
// so that a bare and a quoted spelling of one name compare equal.
void forget_quoting(nlohmann::json& node) {
  if (node.is_object() && node.size() == 1 && node.contains("column") &&
      node["column"]["table"].is_null()) {
    nlohmann::json name = node["column"]["name"];
    node = nlohmann::json{{"identifier", std::move(name)}};
  }
  if (node.is_object() || node.is_array()) {
    for (auto& [key, value] : node.items()) {
      if (key == "quoted" && value.is_boolean())
        value = false;
      else
        forget_quoting(value);
    }
  }
}

std::optional<nlohmann::json> read_one(const std::string& sql, DialectType dialect) {
  auto read = parse_sql(sql, dialect);
  if (!read || read->size() != 1) return std::nullopt;
  nlohmann::json tree = ast::serialize(read->front());
  forget_quoting(tree);
  return tree;
}

TEST(ReservedNames, EveryKeywordTheReaderRefusesIsQuoted) {
  auto ran = run_on_big_stack("reserved", kBigStackBytes, [] {
    for (DialectType dialect : all_dialects()) {
      for (const auto& [upper, kind] : Dialect::get(dialect).tokenizer_config.keywords.entries()) {
        std::string word = upper;
        for (char& c : word)
          if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        auto written = write_name(word, dialect);
        ASSERT_TRUE(written.has_value()) << dialect << " " << word;
        const GeneratorConfig& config = Dialect::get(dialect).generator_config;
        std::string quoted;
        unicode::append_utf8(quoted, config.identifier_quote_start);
        quoted += word;
        unicode::append_utf8(quoted, config.identifier_quote_end);
        for (std::string_view form : kPositions) {
          const auto as_name = read_one(fill_name_slots(form, quoted), dialect);
          if (!as_name) continue;  // no such statement in the dialect
          // Bare, the word must read as the same name; otherwise it is written quoted, and so
          // reads back as the name.
          if (*written == word)
            EXPECT_EQ(read_one(fill_name_slots(form, word), dialect), as_name)
                << dialect << ": " << fill_name_slots(form, word);
          else
            EXPECT_EQ(read_one(fill_name_slots(form, *written), dialect), as_name)
                << dialect << ": " << fill_name_slots(form, *written);
        }
      }
    }
  });
  ASSERT_TRUE(ran.has_value());
}

}  // namespace reserved_names_test
}  // namespace tessoran
