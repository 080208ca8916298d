#include "quenlith/tessoran/big_stack_thread.h"

#include <pthread.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <string_view>

#include "general_parser/parse.h"
#include "tessoran/big_stack.h"
#include "tessoran/stack_guard.h"

namespace quenlith {

std::expected<void, ThreadFailure> run_thread_with_stack(std::size_t stack_bytes, const char* name,
                                                         std::function<void()> body) {
  // The body's own exceptions are caught here, so an error from the runner below can only mean
  // the thread did not start. Running out of memory is the caller's failure too, not a fault of
  // the body: the runners throw it again on the calling thread.
  bool panicked = false;
  auto guarded = [&] {
    try {
      body();
    } catch (const std::bad_alloc&) {
      throw;
    } catch (...) {
      panicked = true;
    }
  };
  const std::string_view thread_name = name != nullptr ? name : "bridge";
  auto ran = stack_bytes <= kBridgeStackBytes
                 ? general_parser::run_on_big_stack(thread_name, guarded)
                 : tessoran::run_on_big_stack(thread_name, stack_bytes, guarded);
  if (!ran)
    return std::unexpected(ThreadFailure{ThreadFailure::Kind::spawn, std::move(ran.error())});
  if (panicked) return std::unexpected(ThreadFailure{ThreadFailure::Kind::panic, {}});
  return {};
}

bool caller_stack_has_room(std::size_t room_bytes) {
  thread_local std::uintptr_t bottom = 0;
  thread_local std::uintptr_t top = 0;  // 1 when the thread's stack cannot be read
  if (top == 0) {
    top = 1;
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
      void* low = nullptr;
      std::size_t size = 0;
      if (pthread_attr_getstack(&attr, &low, &size) == 0) {
        bottom = reinterpret_cast<std::uintptr_t>(low);
        top = bottom + size;
      }
      pthread_attr_destroy(&attr);
    }
  }
  const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  if (here <= bottom || here > top) return false;
  // A floor measured on another stack (the thread's first guard ran on a switched-in one) is not
  // trusted: it must keep this stack's own margin.
  const std::uintptr_t floor = tessoran::stack_floor();
  return floor >= bottom + std::min(tessoran::kStackMargin, (top - bottom) / 4) && floor < here &&
         here - floor >= room_bytes;
}

}  // namespace quenlith
