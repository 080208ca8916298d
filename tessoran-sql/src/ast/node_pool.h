// Memory for the payload records of tree nodes. Parsing makes and drops nodes by the thousand,
// nearly all a few dozen bytes, so each thread keeps the blocks it freed in lists by size and
// hands them out again before asking the general allocator. A block may be freed on any thread;
// the lists are bounded, so a thread that only frees returns what exceeds them.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace tessoran::ast {

void* allocate_node(std::size_t bytes);
void free_node(void* block, std::size_t bytes) noexcept;

template <class R, class... Args>
R* new_node(Args&&... args) {
  static_assert(alignof(R) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
  void* block = allocate_node(sizeof(R));
  try {
    return ::new (block) R(std::forward<Args>(args)...);
  } catch (...) {
    free_node(block, sizeof(R));
    throw;
  }
}

template <class R>
void delete_node(R* record) noexcept {
  record->~R();
  free_node(record, sizeof(R));
}

}  // namespace tessoran::ast
