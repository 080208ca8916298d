// Memory for the payload records of tree nodes. Parsing makes and drops nodes by the thousand,
// nearly all a few dozen bytes, so each thread keeps the blocks it freed in lists by size and
// hands them out again before asking the general allocator. A block may be freed on any thread;
// the lists are bounded, so a thread that only frees returns what exceeds them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace tessoran::ast {

namespace node_pool_detail {

// Under a memory checker every block goes straight to the general allocator, so that a use
// after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kPooled = false;
#else
inline constexpr bool kPooled = true;
#endif
#else
inline constexpr bool kPooled = true;
#endif

inline constexpr std::size_t kGranule = 16;
// Blocks up to 2 KiB: the largest records (a SELECT's, a table's) are built for nearly every
// statement, so they are pooled too.
inline constexpr std::size_t kClasses = 128;
inline constexpr std::size_t kMaxCachedBytes = std::size_t{1} << 20;  // per thread

struct FreeBlock {
  FreeBlock* next;
};

enum class CacheState : std::uint8_t { Unused, Live, Gone };

// Plain constant-initialised data, so reaching it costs no initialisation check; the first
// block the slow path serves registers the clean-up at thread end, after which the thread's
// blocks bypass the lists.
struct NodeCache {
  FreeBlock* heads[kClasses];
  std::size_t cached_bytes;
  CacheState state;
};
extern constinit thread_local NodeCache node_cache;

constexpr bool pooled_size(std::size_t bytes) {
  return kPooled && bytes != 0 && bytes <= kGranule * kClasses;
}
constexpr std::size_t class_of(std::size_t bytes) { return (bytes - 1) / kGranule; }
constexpr std::size_t block_bytes_of(std::size_t size_class) { return (size_class + 1) * kGranule; }

void* allocate_slow(std::size_t bytes);
void free_slow(void* block, std::size_t bytes) noexcept;

}  // namespace node_pool_detail

// A block from the thread's list for its size class when one is there (inline: every node takes
// this path), else from the general allocator.
inline void* allocate_node(std::size_t bytes) {
  using namespace node_pool_detail;
  if (pooled_size(bytes)) {
    NodeCache& local = node_cache;
    const std::size_t size_class = class_of(bytes);
    if (FreeBlock* block = local.heads[size_class]) {  // lists are empty unless live
      local.heads[size_class] = block->next;
      local.cached_bytes -= block_bytes_of(size_class);
      return block;
    }
  }
  return allocate_slow(bytes);
}

inline void free_node(void* block, std::size_t bytes) noexcept {
  using namespace node_pool_detail;
  if (pooled_size(bytes)) {
    NodeCache& local = node_cache;
    const std::size_t size_class = class_of(bytes);
    const std::size_t block_bytes = block_bytes_of(size_class);
    if (local.state == CacheState::Live && local.cached_bytes + block_bytes <= kMaxCachedBytes) {
      local.heads[size_class] = ::new (block) FreeBlock{local.heads[size_class]};
      local.cached_bytes += block_bytes;
      return;
    }
  }
  free_slow(block, bytes);
}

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
