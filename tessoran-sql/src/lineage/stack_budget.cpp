#include "lineage/stack_budget.h"

#include <pthread.h>

namespace tessoran::column_lineage {
namespace {

// What the thread has left below `here`, less a margin for the frames between two checks and
// for the caller.
std::size_t usable_stack_below(std::uintptr_t here) {
  constexpr std::size_t kFallback = 4u << 20;  // when the thread's stack cannot be read
  constexpr std::size_t kMargin = 1u << 20;
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return kFallback;
  void* low = nullptr;
  std::size_t size = 0;
  const int rc = pthread_attr_getstack(&attr, &low, &size);
  pthread_attr_destroy(&attr);
  const auto bottom = reinterpret_cast<std::uintptr_t>(low);
  if (rc != 0 || here <= bottom) return kFallback;
  const std::size_t left = here - bottom;
  return left > 2 * kMargin ? left - kMargin : left / 2;
}

std::uintptr_t current_frame() {
  char marker;
  return reinterpret_cast<std::uintptr_t>(&marker);
}

}  // namespace

StackBudget::StackBudget() : origin_(current_frame()), budget_(usable_stack_below(origin_)) {}

bool StackBudget::exhausted() const {
  const std::uintptr_t here = current_frame();
  return here < origin_ && origin_ - here > budget_;
}

}  // namespace tessoran::column_lineage
