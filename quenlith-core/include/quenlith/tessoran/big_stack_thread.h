#pragma once
// Every call from the analysis core into the SQL library runs on a fresh thread with a large
// stack, joined before the call returns: the library's parser, rewrites and generator recurse
// once per nesting level, and a fault there must not take the calling thread down.
#include <cstddef>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace quenlith {

inline constexpr std::size_t kBridgeStackBytes = std::size_t{32} << 20;
inline constexpr std::size_t kLineageStackBytes = std::size_t{64} << 20;

// Why a body produced no value.
struct ThreadFailure {
  enum class Kind { spawn, panic };
  Kind kind = Kind::panic;
  std::string reason;  // the system's text for a thread that was not created; empty for a panic
};

// Runs `body` on a new thread with `stack_bytes` of stack (named `name` when given) and joins
// it. An exception escaping the body is a panic; its message is dropped.
std::expected<void, ThreadFailure> run_thread_with_stack(std::size_t stack_bytes, const char* name,
                                                         std::function<void()> body);

template <class T>
std::expected<T, ThreadFailure> run_on_big_stack_thread(std::size_t stack_bytes, const char* name,
                                                        std::function<T()> body) {
  std::optional<T> value;
  auto ran = run_thread_with_stack(stack_bytes, name, [&] { value.emplace(body()); });
  if (!ran) return std::unexpected(std::move(ran.error()));
  return std::move(*value);
}

}  // namespace quenlith
