// Running work on a thread with a large stack: deep trees are copied, compared,
// written and walked recursively, one frame group per nesting level.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <string_view>

namespace tessoran {

inline constexpr std::size_t kBigStackBytes = std::size_t{32} << 20;

// Runs `fn` on a new thread named `name` (cut to 15 bytes) with a stack of
// `bytes`, and joins it. An exception escaping `fn` is caught on that thread
// and returned as the error text; so is a failure to start the thread.
// On a thread that already has a big stack (see `on_big_stack_thread`) and for
// at most `kBigStackBytes`, `fn` runs directly on the calling thread instead.
std::expected<void, std::string> run_on_big_stack(std::string_view name, std::size_t bytes,
                                                  std::function<void()> fn);

// Starts a detached thread named `name` with a stack of `bytes` running `fn`; an exception
// escaping `fn` ends only `fn`. Long-lived workers use it so their work needs no hand-over.
std::expected<void, std::string> start_big_stack_thread(std::string_view name, std::size_t bytes,
                                                        std::function<void()> fn);

// True on a thread started by this file with a stack of at least `kBigStackBytes`: work that
// needs a big stack can run there directly.
bool on_big_stack_thread() noexcept;

// The stack a recursive stage starting at address `here` may use: what the calling thread has
// left below it, less a margin for the frames between two checks and for the caller.
std::size_t usable_stack_below(std::uintptr_t here);

// The depth guard of a recursive stage: each level calls `exceeded` with its nesting depth; the
// answer turns true once the stage has used up the stack the thread had left when it started.
// The thread's stack (a system call to read) is measured only once the stage nests deeper than
// a few levels, which most inputs never do.
class StackGuard {
 public:
  bool exceeded(unsigned depth) noexcept {
    const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    if (origin_ == 0) origin_ = here;
    if (depth < kUncheckedLevels) return false;
    if (budget_ == 0) budget_ = usable_stack_below(origin_);
    return here < origin_ && origin_ - here > budget_;
  }

 private:
  static constexpr unsigned kUncheckedLevels = 32;
  std::uintptr_t origin_ = 0;
  std::size_t budget_ = 0;
};

}  // namespace tessoran
