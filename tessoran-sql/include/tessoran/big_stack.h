// Running work on a thread with a large stack: deep trees are copied, compared,
// written and walked recursively, one frame group per nesting level.
#pragma once

#include <cstddef>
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
// and returned as the error text; so is a failure to start the thread.
std::expected<void, std::string> run_on_big_stack(std::string_view name, std::size_t bytes,
                                                  std::function<void()> fn);

}  // namespace tessoran
