/*
 * Checks the two lookups of KeywordMap, from words to token kinds. find compares the word byte for
 * byte, while find_upper folds the word's ASCII letters first and leaves the stored keys alone.
 * The first test runs a table over a small map and then erases from it; the second repeats this
 * with thousands of keys.
 */
#include <gtest/gtest.h>

#include <string>

#include "tessoran/tokenizer.h"

namespace tessoran {
namespace keyword_map_test {

TEST(KeywordMap, LooksUpExactAndUpperCasedForms) {
  KeywordMap map;
  // Keys sharing their first eight bytes, or their size, differ only further on.
  map.insert("CURRENT_DATE", TokenType::CurrentDate);
  map.insert("CURRENT_TIME", TokenType::CurrentTime);
  map.insert("CURRENT_TIMESTAMP", TokenType::CurrentTimestamp);
  map.insert("TIMESTAMP", TokenType::Timestamp);
  map.insert("AS", TokenType::As);
  map.insert("A", TokenType::All);
  map.insert("lower", TokenType::Var);  // keys are taken as written
  map.insert("SELECT", TokenType::Select);
  map.insert("SELECT", TokenType::Sort);  // a second insert changes the kind
  // Nine inserts, eight keys: the repeated SELECT counts once.
  EXPECT_EQ(map.size(), 8u);

  // upper is what find_upper must return, exact what find must return. For "lower" only exact is
  // set, because find_upper searches for LOWER, which was never stored.
  struct Case {
    std::string_view word;
    std::optional<TokenType> upper, exact;
  };
  const Case cases[] = {
      {"current_date", TokenType::CurrentDate, std::nullopt},
      {"Current_Time", TokenType::CurrentTime, std::nullopt},
      {"CURRENT_TIME", TokenType::CurrentTime, TokenType::CurrentTime},
      {"current_timestamp", TokenType::CurrentTimestamp, std::nullopt},
      {"current_timestampz", std::nullopt, std::nullopt},
      {"current_dat", std::nullopt, std::nullopt},
      {"timestamp", TokenType::Timestamp, std::nullopt},
      {"as", TokenType::As, std::nullopt},
      {"a", TokenType::All, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"lower", std::nullopt, TokenType::Var},
      {"LOWER", std::nullopt, std::nullopt},
      {"select", TokenType::Sort, std::nullopt},
      // Upper-casing touches ASCII letters only; bytes outside ASCII match nothing.
      {"current_tim\xC3\xA9", std::nullopt, std::nullopt},
      {"\xC3\xA9s", std::nullopt, std::nullopt},
      {"CURRENT@DATE", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(map.find_upper(c.word), c.upper) << c.word;
    EXPECT_EQ(map.find(c.word), c.exact) << c.word;
  }

  // The result tells whether the key was there, so the repeat gives false. CURRENT_DATE, equal in
  // size and first eight bytes, must survive the removal.
  EXPECT_TRUE(map.erase("CURRENT_TIME"));
  EXPECT_FALSE(map.erase("CURRENT_TIME"));
  EXPECT_EQ(map.find_upper("current_time"), std::nullopt);
  EXPECT_EQ(map.find_upper("current_date"), TokenType::CurrentDate);
  EXPECT_EQ(map.find_upper("select"), TokenType::Sort);
  EXPECT_EQ(map.size(), 7u);
}

TEST(KeywordMap, GrowsWithManyKeys) {
  KeywordMap map;
  // Each key is a temporary gone after its insert, so the lookups below need the map to hold the
  // bytes itself.
  for (int i = 0; i < 2000; ++i) map.insert("KEY_" + std::to_string(i), TokenType::Var);
  for (int i = 0; i < 2000; i += 2) map.erase("KEY_" + std::to_string(i));
  EXPECT_EQ(map.size(), 1000u);
  for (int i = 0; i < 2000; ++i) {
    const std::string word = "key_" + std::to_string(i);
    // Even numbers were erased: key_6 must miss, key_7 must be found as KEY_7.
    EXPECT_EQ(map.find_upper(word).has_value(), i % 2 == 1) << word;
  }
  EXPECT_EQ(KeywordMap().find_upper("SELECT"), std::nullopt);
  EXPECT_EQ(KeywordMap().find("SELECT"), std::nullopt);
}

}  // namespace keyword_map_test
}  // namespace tessoran
