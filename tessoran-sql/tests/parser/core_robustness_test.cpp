// Every dialect reads the common expression forms, and no input makes the parser crash or
// loop: random token soup from SQL's vocabulary parses or fails with an error in every dialect.
#include <gtest/gtest.h>

#include <random>

#include "core_support.h"

namespace tessoran {
namespace core_robustness_test {

TEST(Dialects, CommonFormsParseEverywhere) {
  const char* const forms[] = {
      "a + b * 2 - c / d",
      "CAST(x AS INT) + TRY_CAST(y AS VARCHAR(10))",
      "f(x) OVER (PARTITION BY y ORDER BY z DESC)",
      "CASE WHEN a > 1 THEN 'x' ELSE NULL END",
      "x IN (1, 2) AND y BETWEEN 1 AND 2 OR z IS NOT NULL",
      "'s' || t.c",
      "(1, 2)",
      "NOT EXISTS (SELECT 1)",
  };
  for (DialectType d : all_dialects()) {
    for (const char* sql : forms) {
      std::string outcome = test::parse_rendered(sql, d);
      EXPECT_FALSE(outcome.starts_with("error:"))
          << dialect_name(d) << ": " << sql << " -> " << outcome;
    }
  }
}

TEST(Robustness, RandomTokenSoupNeverCrashes) {
  const char* const vocabulary[] = {
      "(",       ")",      "[",        "]",      "{",      "}",         ",",      ".",
      ";",       ":",      "::",       "->",     "->>",    "=>",        ":=",     "+",
      "-",       "*",      "/",        "%",      "||",     "|",         "&",      "^",
      "~",       "<",      ">",        ">>",     "<=",     "=",         "!=",     "?",
      "$1",      "@x",     "@@v",      "'str'",  "1",      "1.5",       "x",      "\"q\"",
      "SELECT",  "FROM",   "WHERE",    "CASE",   "WHEN",   "THEN",      "ELSE",   "END",
      "AND",     "OR",     "NOT",      "IN",     "IS",     "NULL",      "LIKE",   "BETWEEN",
      "CAST",    "AS",     "INTERVAL", "DAY",    "OVER",   "PARTITION", "BY",     "ORDER",
      "ROWS",    "ARRAY",  "MAP",      "STRUCT", "LAMBDA", "EXISTS",    "DATE",   "TIMESTAMP",
      "WITH",    "FILTER", "KEEP",     "FOR",    "IF",     "NEXT",      "VALUE",  "PRIOR",
      "COLLATE", "INT",    "VARCHAR",  "<",      ">",      "UNION",     "VALUES", "#",
      "$",       "%s"};
  std::mt19937 rng(7);
  std::uniform_int_distribution<std::size_t> word(0, std::size(vocabulary) - 1);
  std::uniform_int_distribution<int> length(1, 24);
  std::vector<std::string> inputs;
  for (int i = 0; i < 400; ++i) {
    std::string sql;
    for (int n = length(rng); n > 0; --n) (sql += vocabulary[word(rng)]) += ' ';
    inputs.push_back(std::move(sql));
  }
  std::size_t parsed = 0;
  test::run_with_stack(32u << 20, [&] {
    for (DialectType d : all_dialects())
      for (const std::string& sql : inputs)
        if (parse_sql_in_dialect(sql, d)) ++parsed;
  });
  // Reaching this point is the test; some of the soup happens to be valid SQL.
  EXPECT_GT(parsed, 0u);
}

}  // namespace core_robustness_test
}  // namespace tessoran
