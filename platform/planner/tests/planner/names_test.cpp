// Unquoted names resolve lower-cased: ASCII letters only change case, other bytes stay, and
// names with non-ASCII letters take the full Unicode lower case.
#include <gtest/gtest.h>

#include "planner/binder_internal.h"

namespace planner {
namespace names_test {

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

// A name that normalising leaves as it is is not copied; any other is lowered as `normalize` does.
TEST(Names, NormalizedView) {
  struct Case {
    const char* name;
    bool quoted;
    bool unchanged;
  } cases[] = {
      {"l_extendedprice", false, true},
      {"", false, true},
      {"Id", true, true},
      {"\xc3\x84", true, true},
      {"users_2", false, true},
      {"Id", false, false},
      {"idZ", false, false},
      {"ärger", false, false},
      {"@[`{", false, true},
      // Read eight bytes at a time, the last eight overlapping the ones before.
      {"abcdefgh", false, true},
      {"abcdefgH", false, false},
      {"abcdefghi@[`{", false, true},
      {"l_extendedpricE", false, false},
      {"Abcdefghijklmnop", false, false},
      {"abcdefghijklmnoP", false, false},
      {"abcdefghijklmnop\xc3\xa4", false, false},
  };
  for (const Case& c : cases) {
    ast::Identifier id;
    id.name = c.name;
    id.quoted = c.quoted;
    std::string storage;
    const std::string_view view = normalized_view(id, storage);
    EXPECT_EQ(view, normalize(id)) << c.name;
    EXPECT_EQ(view.data() == id.name.data(), c.unchanged) << c.name;
  }
}

}  // namespace names_test
}  // namespace planner
