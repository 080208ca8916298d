#pragma once
// Plans and their expressions are made by the hundred per statement and dropped together. Their
// records come from the per-thread lists of freed blocks that the SQL library's tree nodes use:
// taking and returning a block there costs a fraction of the general allocator, which falls back
// to its slow paths when a whole plan is released at once.
#include <cstddef>
#include <memory>
#include <utility>

#include "ast/node_pool.h"

namespace planner {

template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    return static_cast<T*>(tessoran::ast::allocate_node(n * sizeof(T)));
  }
  void deallocate(T* block, std::size_t n) noexcept {
    tessoran::ast::free_node(block, n * sizeof(T));
  }
  template <class U>
  bool operator==(const PoolAllocator<U>&) const noexcept {
    return true;
  }
};

// A shared record with its reference counts in one pooled block.
template <class T, class... Args>
std::shared_ptr<T> make_pooled(Args&&... args) {
  return std::allocate_shared<T>(PoolAllocator<std::remove_const_t<T>>{},
                                 std::forward<Args>(args)...);
}

}  // namespace planner
