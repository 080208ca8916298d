#pragma once
// Jaro-Winkler similarity over Unicode code points: prefix scale 0.1, common prefix counted up
// to four characters, boost applied above a Jaro similarity of 0.7.
#include <string_view>

namespace quenlith {

double jaro_winkler(std::string_view a, std::string_view b);

}  // namespace quenlith
