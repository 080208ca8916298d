// Bounding recursion by the stack it uses. A recursive stage (parser, generator, planner, tree
// walks) asks its guard once per level and stops with an error of its own when the thread's stack
// is nearly used up, so the limit follows the real frame sizes (sanitizer builds, small thread
// stacks) instead of a fixed count of levels.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tessoran {

// Sanitizer builds grow frames several-fold: stacks sized for a depth, and stack charged per
// level, scale by this. Measured on the parser (AddressSanitizer at -O1 against -O3): a 64 MiB
// thread takes 7.4 times fewer nested parentheses and 7.9 times fewer nested derived tables.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr std::size_t kSanitizerFrameScale = 8;
#else
inline constexpr std::size_t kSanitizerFrameScale = 1;
#endif

// Stack kept free below the lowest level a stage enters: room for the frames between two checks
// and for the work a stage does at its deepest level (formatting an error, allocating).
inline constexpr std::size_t kStackMargin = std::size_t{1} << 20;

// The lowest frame address the calling thread's recursion may reach: the end of its stack plus
// the margin (a quarter of the stack for stacks under 4 MiB). Measured once per thread.
std::uintptr_t stack_floor() noexcept;

// True when fewer than `reserve` bytes lie between the caller's frame and its thread's floor. A
// stage that stores its own guard saves the per-thread lookup; this form suits stateless ones.
inline bool stack_exhausted(std::size_t reserve = 0) noexcept {
  return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < stack_floor() + reserve;
}

class StackGuard {
 public:
  // The same test for a stage that counts its levels: the first few levels use far less stack
  // than the margin, so they skip the look (most inputs never nest deeper).
  [[gnu::always_inline]] bool exceeded(unsigned depth) noexcept {
    return depth >= kUncheckedLevels && exhausted();
  }

  // True when the caller's frame lies below its thread's floor: recursing further could overflow.
  // A guard belongs to the thread that first asks it.
  [[gnu::always_inline]] bool exhausted() noexcept {
    if (floor_ == 0) floor_ = stack_floor();
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < floor_;
  }

 private:
  static constexpr unsigned kUncheckedLevels = 32;
  std::uintptr_t floor_ = 0;
};

}  // namespace tessoran
