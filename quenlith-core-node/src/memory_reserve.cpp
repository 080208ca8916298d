/*
 * Holds one process-wide block behind an atomic pointer; whoever exchanges the pointer for null
 * owns the block and frees it, so no two threads free it twice. The in-call flag and text count
 * are per thread. An outermost AddonCallScope zeroes the count, so text must be counted after it
 * opens.
 */
#include "memory_reserve.h"

#include <malloc.h>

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
thread_local std::size_t call_text_bytes = 0;

void on_allocation_failure() {
  if (void* block = reserve.exchange(nullptr)) {
    std::free(block);
    if (in_addon_call) throw std::bad_alloc();
    return;  // retried in the space given back
  }
  // With the block already gone, this must free memory or throw: operator new calls its handler
  // again after each plain return.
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
  // Two threads may both have seen null; the loser frees its own block.
  if (block && !reserve.compare_exchange_strong(none, block)) std::free(block);
}

void make_room_for_js_text(std::size_t bytes) noexcept {
  if (bytes < kLargeCallBytes) return;
  std::free(reserve.exchange(nullptr));
}

void make_room_for_js_result() noexcept {
  if (call_is_large()) std::free(reserve.exchange(nullptr));
}

void count_call_text(std::size_t bytes) noexcept { call_text_bytes += bytes; }

bool call_is_large() noexcept { return call_text_bytes >= kLargeCallBytes; }

AddonCallScope::AddonCallScope() noexcept : outer_(in_addon_call) {
  in_addon_call = true;
  // A nested scope keeps the running count, so two texts of 600 KiB still make a large call.
  if (!outer_) call_text_bytes = 0;
}

AddonCallScope::~AddonCallScope() {
  in_addon_call = outer_;
  if (!outer_ && call_is_large()) malloc_trim(0);
}

}  // namespace quenlith::binding
