/*
 * Checks the reserved-word tables in two forms: reserved_words gives a dialect's set of lower-case
 * words, and is_reserved_word answers for a single word in any ASCII letter case. Fixed sizes and
 * chosen members pin the contents, and a broad sweep then holds the probe to the sets. The last
 * tests cover concurrent first use of a set and the fixed sets of function names and token types.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tessoran/keywords.h"

namespace tessoran {
namespace keywords_test {

using D = DialectType;

TEST(ReservedWords, SetSizes) {
  // Exact sizes, so a word added to or lost from a table shows up even when no membership row
  // names it.
  const std::pair<D, size_t> sizes[] = {
      {D::Druid, 132},       {D::Postgres, 152}, {D::DuckDb, 162},   {D::MySql, 276},
      {D::SingleStore, 557}, {D::Doris, 389},    {D::Trino, 152},    {D::BigQuery, 151},
      {D::Teradata, 471},    {D::Sqlite, 161},   {D::Redshift, 179}, {D::StarRocks, 167},
  };
  for (const auto& [dialect, size] : sizes) {
    // Stops the test on a null set, which the next line would dereference.
    ASSERT_NE(reserved_words(dialect), nullptr) << dialect;
    EXPECT_EQ(reserved_words(dialect)->size(), size) << dialect;
  }
}

TEST(ReservedWords, Membership) {
  struct Case {
    D dialect;
    std::string_view word;
    bool reserved;
  };
  // Some words appear under several dialects with different answers: exec is reserved in Postgres
  // but not in CockroachDb. ORDER and Vacuum show that the letter case of the input does not
  // matter.
  const Case cases[] = {
      {D::Postgres, "table", true},
      {D::Postgres, "offset", true},
      {D::Oracle, "limit", true},
      {D::Oracle, "select", true},
      {D::Postgres, "default", false},
      {D::Postgres, "exec", true},
      {D::CockroachDb, "exec", false},
      {D::Snowflake, "key", false},
      {D::Hive, "div", true},
      {D::Postgres, "select", true},
      {D::Postgres, "ilike", true},
      {D::DuckDb, "table", true},
      {D::DuckDb, "at", false},
      {D::DuckDb, "row", false},
      {D::DuckDb, "qualify", true},
      {D::MySql, "table", true},
      {D::TiDb, "table", true},
      {D::MySql, "straight_join", true},
      {D::SingleStore, "table", true},
      {D::SingleStore, "all", true},
      {D::Doris, "all", true},
      {D::Doris, "table", true},
      {D::BigQuery, "values", true},
      {D::BigQuery, "key", false},
      {D::BigQuery, "index", true},
      {D::BigQuery, "grant", false},
      {D::BigQuery, "table", true},
      {D::BigQuery, "struct", true},
      {D::BigQuery, "qualify", true},
      {D::Athena, "unnest", true},
      {D::Presto, "listagg", true},
      {D::Materialize, "ilike", true},
      {D::CockroachDb, "returning", true},
      {D::DataFusion, "select", true},
      {D::Dune, "unnest", false},
      {D::Postgres, "ORDER", true},
      {D::Sqlite, "Vacuum", true},
      {D::Redshift, "sysdate", true},
      {D::StarRocks, "largeint", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_reserved_word(c.dialect, c.word), c.reserved) << c.dialect << " " << c.word;
  }
  // Every dialect has a table, those without reserved words of their own the words the reader
  // takes for keywords wherever a name stands.
  for (D dialect : all_dialects()) {
    ASSERT_NE(reserved_words(dialect), nullptr) << dialect;
    EXPECT_TRUE(is_reserved_word(dialect, "select")) << dialect;
  }
}

// The probe agrees with the sets for every word of every set, in any letter case, for near
// misses (a letter more, less or changed) and for words outside ASCII, in every dialect.
TEST(ReservedWords, ProbeAgreesWithTheSets) {
  // Hand-picked edge cases. Unicode case mapping would turn the long s into S and the dotless i
  // into I, so these words catch a probe that folds more than ASCII. That literal is split because
  // the e of "elect" would otherwise be read as another hex digit. The explicit length 7 keeps the
  // text after the embedded zero byte.
  std::vector<std::string> words = {"",
                                    "a",
                                    "x",
                                    "select\xC4\xB1",  // a dotless i after the word
                                    "\xC5\xBF"
                                    "elect",               // a long s for its first letter
                                    std::string(70, 'a'),  // longer than any word
                                    std::string("s\0elect", 7)};
  for (D source : all_dialects()) {
    if (const WordSet* set = reserved_words(source))
      words.insert(words.end(), set->begin(), set->end());
  }
  // Fixed before the loop, which appends to the same vector; testing against words.size() would
  // never end.
  const std::size_t listed = words.size();
  for (std::size_t i = 0; i < listed; ++i) {
    // Copies, not references: the push_back calls below may reallocate the vector.
    std::string upper = words[i], mixed = words[i];
    for (std::size_t k = 0; k < upper.size(); ++k) {
      if (upper[k] >= 'a' && upper[k] <= 'z') upper[k] = static_cast<char>(upper[k] - 32);
      // Uses upper[k] after its conversion on the line above. Even positions are raised, so
      // "table" gives "TaBlE".
      if (k % 2 == 0) mixed[k] = upper[k];
    }
    words.push_back(upper);
    words.push_back(mixed);
    words.push_back(words[i] + "s");
    // An empty word has no letter to drop or change, and substr(1) on it would throw.
    if (!words[i].empty()) {
      words.push_back(words[i].substr(1));
      std::string changed = words[i];
      // Replaces the middle character: "table" has length 5, so index 2 changes and the result is
      // "ta_le".
      changed[changed.size() / 2] = '_';
      words.push_back(changed);
    }
  }
  for (D dialect : all_dialects()) {
    const WordSet* set = reserved_words(dialect);
    for (const std::string& word : words) {
      // Folds ASCII letters only and leaves other bytes alone, giving the form in which the sets
      // store their words.
      std::string lower = word;
      for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
      // The expected answer is looked up, not assumed false, because a near miss can itself be a
      // listed word. A null set counts as no reserved words.
      EXPECT_EQ(is_reserved_word(dialect, word), set && set->contains(lower))
          << dialect << " " << word;
    }
  }
}

TEST(ReservedWords, BuiltOnceAcrossThreads) {
  // One slot per thread, so the two never write the same element; both are joined before the slots
  // are read.
  const WordSet* seen[2] = {};
  std::thread first([&] { seen[0] = reserved_words(D::DuckDb); });
  std::thread second([&] { seen[1] = reserved_words(D::DuckDb); });
  first.join();
  second.join();
  // The same address means both threads were given one shared set. Its size matches the DuckDb
  // entry in SetSizes.
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(seen[0]->size(), 162u);
}

TEST(TokenKindSets, Members) {
  EXPECT_EQ(force_no_paren_functions().size(), 22u);
  EXPECT_TRUE(force_no_paren_functions().contains("CURRENT_TIMESTAMP"));
  EXPECT_TRUE(force_no_paren_functions().contains("CURDATE"));
  // Lookup is by exact spelling, so a name typed in lower case has to be upper-cased first.
  EXPECT_FALSE(force_no_paren_functions().contains("current_date"));

  EXPECT_EQ(no_paren_function_tokens().size(), 15u);
  EXPECT_TRUE(no_paren_function_tokens().contains(TokenType::SessionUser));
  EXPECT_FALSE(no_paren_function_tokens().contains(TokenType::Current));

  EXPECT_EQ(data_type_tokens().size(), 128u);
  // Interval and Null count as data types here, next to the plain and nested ones.
  for (TokenType type : {TokenType::Int, TokenType::Interval, TokenType::Null, TokenType::Array,
                         TokenType::Struct, TokenType::SimpleAggregateFunction}) {
    EXPECT_TRUE(data_type_tokens().contains(type)) << type;
  }
  EXPECT_FALSE(data_type_tokens().contains(TokenType::Select));
}

}  // namespace keywords_test
}  // namespace tessoran
