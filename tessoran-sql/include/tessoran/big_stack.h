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
std::expected<void, std::string> run_on_big_stack(std::string_view name, std::size_t bytes,
                                                  std::function<void()> fn);

// The stack a recursion starting at address `here` may use: what the calling thread has left
// below it, less a margin for the frames between two guarded calls and for the caller. Recursive
// stages (parser, generator) stop with an error once they have used more.
std::size_t usable_stack_below(std::uintptr_t here);

}  // namespace tessoran
