// A fixed table of values each built on its first request: once even under concurrent first
// calls, read without a lock afterwards, and never destroyed, so a thread still running at exit
// may read its entry.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <new>
#include <type_traits>

namespace tessoran::dialects {

template <class T, std::size_t N>
class RegistrySlots {
 public:
  // The value at `index` (below N), built by `build(index)` on the first request.
  template <class Build>
  const T& get(std::size_t index, Build&& build) {
    static_assert(std::is_trivially_destructible_v<RegistrySlots>, "never torn down at exit");
    Slot& slot = slots_[index];
    if (!slot.ready.load(std::memory_order_acquire)) {
      std::call_once(slot.built, [&] {
        ::new (slot.bytes) T(build(index));
        slot.ready.store(true, std::memory_order_release);
      });
    }
    return *std::launder(reinterpret_cast<const T*>(slot.bytes));
  }

 private:
  struct Slot {
    std::atomic<bool> ready{false};
    std::once_flag built;
    alignas(T) unsigned char bytes[sizeof(T)];
  };
  Slot slots_[N];
};

}  // namespace tessoran::dialects
