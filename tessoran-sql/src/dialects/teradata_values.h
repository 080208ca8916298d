// Teradata's words for values of the session and the row, written without parentheses: the
// reader takes them for values, not columns, and only Teradata's writer keeps them.
#pragma once

#include <algorithm>
#include <iterator>
#include <string_view>

namespace tessoran {

// DATABASE is the default database, SESSION the session's number, SAMPLEID the sample a row was
// drawn in; USER is read as the standard CURRENT_USER and so is not listed.
inline constexpr std::string_view kTeradataOwnValues[] = {"ACCOUNT", "DATABASE", "PROFILE",
                                                          "ROLE",    "SAMPLEID", "SESSION"};

inline bool is_teradata_own_value(std::string_view upper_word) {
  return std::find(std::begin(kTeradataOwnValues), std::end(kTeradataOwnValues), upper_word) !=
         std::end(kTeradataOwnValues);
}

}  // namespace tessoran
