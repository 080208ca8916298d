#include "ast/node_pool.h"

namespace tessoran::ast::node_pool_detail {

constinit thread_local NodeCache node_cache{};

namespace {

struct CacheOwner {
  ~CacheOwner() {
    node_cache.state = CacheState::Gone;
    for (FreeBlock*& head : node_cache.heads) {
      while (head != nullptr) ::operator delete(std::exchange(head, head->next));
    }
    node_cache.cached_bytes = 0;
  }
};

// Makes the thread's lists live on first use (registering their clean-up at thread end); false
// once the thread is ending.
bool make_live() {
  if (node_cache.state == CacheState::Live) return true;
  if (node_cache.state == CacheState::Gone) return false;
  thread_local CacheOwner owner;  // registers the clean-up at thread end
  (void)owner;
  node_cache.state = CacheState::Live;
  return true;
}

}  // namespace

void* allocate_slow(std::size_t bytes) {
  // The lists had no block (or the size is not pooled): a new block of the class's full size, so
  // that it can serve any size of its class once freed.
  if (!pooled_size(bytes)) return ::operator new(bytes);
  make_live();
  return ::operator new(block_bytes_of(class_of(bytes)));
}

void free_slow(void* block, std::size_t bytes) noexcept {
  if (pooled_size(bytes) && node_cache.state == CacheState::Unused && make_live()) {
    free_node(block, bytes);  // the lists are live now
    return;
  }
  ::operator delete(block);
}

}  // namespace tessoran::ast::node_pool_detail
