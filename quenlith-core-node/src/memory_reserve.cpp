#include "memory_reserve.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <mutex>
#include <new>

namespace quenlith::binding {
namespace {

// Enough for the JSON library to take apart a result array of four million entries. Never
// touched, so it costs address space, not memory.
constexpr std::size_t kReserveBytes = std::size_t{64} << 20;

std::atomic<void*> reserve{nullptr};
std::new_handler previous_handler = nullptr;
thread_local bool in_addon_call = false;

void on_allocation_failure() {
  if (void* block = reserve.exchange(nullptr)) {
    std::free(block);
    if (in_addon_call) throw std::bad_alloc();
    return;  // retried in the space given back
  }
  if (previous_handler) return previous_handler();
  throw std::bad_alloc();
}

}  // namespace

void arm_memory_reserve() noexcept {
  static std::once_flag installed;
  std::call_once(installed, [] { previous_handler = std::set_new_handler(on_allocation_failure); });
  if (reserve.load(std::memory_order_relaxed)) return;
  void* block = std::malloc(kReserveBytes);
  void* none = nullptr;
  if (block && !reserve.compare_exchange_strong(none, block)) std::free(block);
}

AddonCallScope::AddonCallScope() noexcept : outer_(in_addon_call) { in_addon_call = true; }
AddonCallScope::~AddonCallScope() { in_addon_call = outer_; }

}  // namespace quenlith::binding
