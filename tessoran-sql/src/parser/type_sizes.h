// Sizes of data types (lengths, precisions, scales) as the tree keeps them.
#pragma once

#include <cstdint>

namespace tessoran {

// A size read as a number, kept in 32 bits.
inline std::uint32_t low32(std::int64_t n) { return static_cast<std::uint32_t>(n); }

}  // namespace tessoran
