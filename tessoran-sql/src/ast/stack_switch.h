// Calling a function on another stack of the same thread (see big_stack.cpp).
#pragma once

namespace tessoran {

// Defined where `kCanSwitchStacks` holds. Calls `fn(arg)` with the stack pointer at `stack_top`
// (16-byte aligned, the high end of the stack) and returns on the caller's own stack. `fn` must not
// throw. Its frame links back to the caller's, so debuggers and profilers unwind through the
// switch.
extern "C" void tessoran_call_on_stack(void* arg, void (*fn)(void*), void* stack_top) noexcept;

}  // namespace tessoran
