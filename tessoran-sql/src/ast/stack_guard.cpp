#include "tessoran/stack_guard.h"

#include <pthread.h>

#include <algorithm>

#include "stack_floor.h"

namespace tessoran {
namespace {

// When the thread's stack cannot be read: allow this much below the first frame that asked.
constexpr std::size_t kUnknownStackAllowance = std::size_t{4} << 20;

std::uintptr_t measure_floor() noexcept {
  const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  const std::uintptr_t fallback = here > kUnknownStackAllowance ? here - kUnknownStackAllowance : 1;
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return fallback;
  void* low = nullptr;
  std::size_t size = 0;
  const int rc = pthread_attr_getstack(&attr, &low, &size);
  pthread_attr_destroy(&attr);
  const auto bottom = reinterpret_cast<std::uintptr_t>(low);
  if (rc != 0 || here <= bottom || here > bottom + size) return fallback;
  return bottom + std::min(kStackMargin, size / 4);
}

// Reading the bounds of the main thread parses /proc/self/maps: keep the answer per thread.
// Zero until measured.
thread_local std::uintptr_t thread_floor = 0;

}  // namespace

std::uintptr_t stack_floor() noexcept {
  if (thread_floor == 0) thread_floor = measure_floor();
  return thread_floor;
}

std::uintptr_t exchange_stack_floor(std::uintptr_t floor) noexcept {
  const std::uintptr_t previous = thread_floor;
  thread_floor = floor;
  return previous;
}

}  // namespace tessoran
