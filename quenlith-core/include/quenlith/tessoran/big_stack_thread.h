#pragma once
// Every call from the analysis core into the SQL library runs on a thread with a large stack and
// waits for it: the library's parser, rewrites and generator recurse once per nesting level, and
// a fault there must come back as a failure, not end the caller.
#include <cstddef>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace quenlith {

inline constexpr std::size_t kBridgeStackBytes = std::size_t{32} << 20;

// Why a body produced no value.
struct ThreadFailure {
  enum class Kind { spawn, panic };
  Kind kind = Kind::panic;
  std::string reason;  // the system's text for a thread that was not started; empty for a panic
};

// Runs `body` with `stack_bytes` of stack and waits for it. Up to `kBridgeStackBytes` the work
// goes to the calling thread's reusable big-stack helper (or runs in place on a thread that has
// a big stack already), so repeated calls pay for no new stack; larger stacks get a fresh thread
// named `name`. An exception escaping the body is a panic, its message dropped, except
// std::bad_alloc, thrown again here once the body has ended.
std::expected<void, ThreadFailure> run_thread_with_stack(std::size_t stack_bytes, const char* name,
                                                         std::function<void()> body);

// True when the calling thread works on its own stack (not one switched in), the stack guards
// measure that stack, and the room above their floor is at least `room_bytes`: work that needs no
// more can run there, sparing the switch to a big stack.
bool caller_stack_has_room(std::size_t room_bytes);

template <class T>
std::expected<T, ThreadFailure> run_on_big_stack_thread(std::size_t stack_bytes, const char* name,
                                                        std::function<T()> body) {
  std::optional<T> value;
  auto ran = run_thread_with_stack(stack_bytes, name, [&] { value.emplace(body()); });
  if (!ran) return std::unexpected(std::move(ran.error()));
  return std::move(*value);
}

}  // namespace quenlith
