#pragma once
// Names that must stay names in any SQL text the core writes: statement text, quotes of every
// kind, comment openers, blanks, dashes, a line break, a backslash, non-ASCII letters and reserved
// words.
#include <string>
#include <vector>

namespace quenlith::testing {

inline const std::vector<std::string>& hostile_names() {
  static const std::vector<std::string> names = {"x; DROP TABLE victims; --",
                                                 "a\"b",
                                                 "a'b",
                                                 "a`b",
                                                 "a]b",
                                                 "[a]",
                                                 "--c",
                                                 "/*c",
                                                 "c*/",
                                                 "my col",
                                                 "my-db",
                                                 "line\nbreak",
                                                 "naïve",
                                                 "日本",
                                                 "select",
                                                 "order",
                                                 "table",
                                                 "back\\"};
  return names;
}

}  // namespace quenlith::testing
