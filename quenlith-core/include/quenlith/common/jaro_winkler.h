#pragma once
// Jaro-Winkler similarity over Unicode code points: prefix scale 0.1, common prefix counted up
// to four characters, boost applied above a Jaro similarity of 0.7. Only the first
// `kJaroWinklerMaxChars` code points of each text are compared: the measure is quadratic in the
// length, names are far shorter, and a megabyte-long misspelling must not cost minutes.
#include <cstddef>
#include <string_view>

namespace quenlith {

inline constexpr std::size_t kJaroWinklerMaxChars = 256;

double jaro_winkler(std::string_view a, std::string_view b);

}  // namespace quenlith
