// Setting the floor the calling thread's stack guards measure against, for a stack the thread has
// switched to (see big_stack.cpp).
#pragma once

#include <cstdint>

namespace tessoran {

// Makes `floor` the calling thread's stack floor and returns the one it replaces (zero when it
// was not measured yet; zero makes the next `stack_floor()` measure the thread's own stack).
std::uintptr_t exchange_stack_floor(std::uintptr_t floor) noexcept;

}  // namespace tessoran
