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
// Throws std::bad_alloc when there is no memory for the thread or its stack, as
// `run_on_big_stack` does.
std::expected<void, std::string> start_big_stack_thread(std::string_view name, std::size_t bytes,
                                                        std::function<void()> fn);

// True on a thread started by this file with a stack of at least `kBigStackBytes`, and while
// `run_on_switched_stack` runs its work: work that needs a big stack can run there directly.
bool on_big_stack_thread() noexcept;

// Where `run_on_switched_stack` is built: x86-64 without ThreadSanitizer (which would have to be
// told of every switch as of a fiber's).
#if defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
inline constexpr bool kCanSwitchStacks = true;
#else
inline constexpr bool kCanSwitchStacks = false;
#endif

// Runs `fn` on the calling thread with its stack pointer moved to a stack of `kBigStackBytes`
// that the thread keeps for such calls (mapped by its first call, below it a guard area,
// unmapped when the thread ends), and back: a few instructions, where handing work to another
// thread and back costs two wake-ups. Meanwhile the thread is a big-stack thread and its stack
// guards measure the big stack. An exception escaping `fn` is thrown again on the caller's own
// stack, and std::bad_alloc where there is no memory for the stack; the error is another failure
// to map it. On a big-stack thread `fn` runs in place.
std::expected<void, std::string> run_on_switched_stack(const std::function<void()>& fn);

}  // namespace tessoran
