#pragma once
// Elapsed time as results report it: whole milliseconds of a monotonic clock, rounded down.
#include <chrono>
#include <cstdint>

namespace quenlith {

inline std::uint64_t elapsed_ms(std::chrono::steady_clock::time_point start) {
  const auto elapsed = std::chrono::steady_clock::now() - start;
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

}  // namespace quenlith
