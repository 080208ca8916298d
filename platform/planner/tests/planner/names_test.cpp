// Unquoted names resolve lower-cased: ASCII letters only change case, other bytes stay, and
// names with non-ASCII letters take the full Unicode lower case.
#include <gtest/gtest.h>

#include "planner/binder_internal.h"

namespace planner {
namespace {

TEST(Names, LowerCase) {
  struct Case {
    const char* text;
    const char* lowered;
  } cases[] = {
      {"", ""},
      {"A", "a"},
      {"L_ExtendedPrice", "l_extendedprice"},
      // Every byte around the letters, across an eight-byte boundary and in the tail.
      {"@AZ[`az{09_$\x7f"
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
       "@az[`az{09_$\x7f"
       "abcdefghijklmnopqrstuvwxyz"},
      {"ÄRGER", "ärger"},
      {"ABCDEFGHÉ", "abcdefghé"},
      {"ΣΙΣΥΦΟΣ", "σισυφος"},
  };
  for (const Case& c : cases) EXPECT_EQ(unicode_lower(c.text), c.lowered) << c.text;
}

}  // namespace
}  // namespace planner
