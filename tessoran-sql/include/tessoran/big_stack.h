// Running work on a thread with a large stack: deep trees are copied, compared,
// written and walked recursively, one frame group per nesting level.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <string_view>

#include "tessoran/stack_guard.h"

namespace tessoran {

// Deep enough for the nesting tests; sanitizer builds get the room their larger frames need.
inline constexpr std::size_t kBigStackBytes = (std::size_t{32} << 20) * kSanitizerFrameScale;

// Runs `fn` on a new thread named `name` (cut to 15 bytes) with a stack of
// `bytes`, and joins it. An exception escaping `fn` is caught on that thread
// and returned as the error text; so is a failure to start the thread. Running out of
// memory is the caller's failure: std::bad_alloc escaping `fn` is thrown again on the calling
// thread once `fn` has ended, and so it is when there is no memory for the thread's stack.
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

}  // namespace tessoran
