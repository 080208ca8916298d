#include <gtest/gtest.h>

#include "quenlith/safety/checks.h"

namespace quenlith {
namespace masking_test {

TEST(StringLiteralMasking, MasksEveryCharacterOfALiteralWithOneSpace) {
  struct Case {
    std::string_view sql;
    std::string_view masked;
  };
  const Case cases[] = {
      {"SELECT 'a;b' FROM t", "SELECT       FROM t"},
      {"WHERE x = 'it''s'", "WHERE x =        "},      // a doubled quote stays inside
      {"SELECT 'abc", "SELECT     "},                  // never closed: masked to the end
      {"SELECT 'é', 1", "SELECT    , 1"},              // one space per character, not per byte
      {"SELECT \"a;b\", 'x'", "SELECT \"a;b\",    "},  // double quotes do not delimit
      {"-- it's\nSELECT 1", "-- it           "},       // nor do comments
      {"''", "  "},
      {"'", " "},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(preprocess_sql_for_scan(c.sql), c.masked) << c.sql;
  }
}

TEST(StringLiteralMasking, KeepsBytesOutsideLiteralsEvenWhenIllFormed) {
  using namespace std::string_literals;
  // The lone \xc3 inside the literal counts as one character.
  EXPECT_EQ(preprocess_sql_for_scan("SELECT \xff\xfe 'x\xc3' \0;"s), "SELECT \xff\xfe      \0;"s);
}

TEST(StatementSplit, SplitsAtSemicolonsAndDropsEmptyPieces) {
  using Pieces = std::vector<std::string_view>;
  EXPECT_EQ(split_statements("SELECT 1;"), Pieces{"SELECT 1"});
  EXPECT_EQ(split_statements(";;"), Pieces{});
  EXPECT_EQ(split_statements("  \n "), Pieces{});
  EXPECT_EQ(split_statements("SELECT 1 -- ; DROP TABLE t"),
            (Pieces{"SELECT 1 --", "DROP TABLE t"}));
  // U+3000 IDEOGRAPHIC SPACE and U+00A0 NO-BREAK SPACE are trimmed as white space.
  EXPECT_EQ(split_statements("\xe3\x80\x80SELECT 1\xc2\xa0; \tSELECT 2"),
            (Pieces{"SELECT 1", "SELECT 2"}));
}

}  // namespace masking_test
}  // namespace quenlith
