// The low 32 bits of a number, for the type readers' lengths and precisions (checked to fit).
#pragma once

#include <cstdint>

namespace tessoran {

inline std::uint32_t low32(std::int64_t n) { return static_cast<std::uint32_t>(n); }

}  // namespace tessoran
