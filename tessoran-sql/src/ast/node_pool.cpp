#include "ast/node_pool.h"

#include <cstdint>

namespace tessoran::ast {
namespace {

// Under a memory checker every block goes straight to the general allocator, so that a use
// after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 32;                           // blocks up to 512 bytes
constexpr std::size_t kMaxCachedBytes = std::size_t{1} << 20;  // per thread

struct FreeBlock {
  FreeBlock* next;
};

enum class CacheState : std::uint8_t { Unused, Live, Gone };

// Plain data, so reaching it costs no initialisation check; `CacheOwner` empties it when the
// thread ends, after which the thread's blocks bypass it.
struct NodeCache {
  FreeBlock* heads[kClasses];
  std::size_t cached_bytes;
  CacheState state;
};
thread_local NodeCache cache{};

struct CacheOwner {
  ~CacheOwner() {
    cache.state = CacheState::Gone;
    for (FreeBlock*& head : cache.heads) {
      while (head != nullptr) ::operator delete(std::exchange(head, head->next));
    }
    cache.cached_bytes = 0;
  }
};

// The thread's cache, or nullptr once the thread is ending. Its address is looked up once per
// call: in a shared object (the add-on) each look-up of a thread-local is a call into the
// loader, which the compiler would otherwise repeat for every use rather than keep the address.
NodeCache* local_cache() {
  NodeCache* local = &cache;
  asm("" : "+r"(local));  // an opaque copy, kept in a register
  if (local->state == CacheState::Live) [[likely]]
    return local;
  if (local->state == CacheState::Gone) return nullptr;
  thread_local CacheOwner owner;  // registers the clean-up at thread end
  (void)owner;
  local->state = CacheState::Live;
  return local;
}

std::size_t class_of(std::size_t bytes) { return (bytes - 1) / kGranule; }

}  // namespace

void* allocate_node(std::size_t bytes) {
  if (!kPooled || bytes == 0 || bytes > kGranule * kClasses) return ::operator new(bytes);
  const std::size_t size_class = class_of(bytes);
  const std::size_t block_bytes = (size_class + 1) * kGranule;
  if (NodeCache* local = local_cache()) {
    if (FreeBlock* block = local->heads[size_class]) {
      local->heads[size_class] = block->next;
      local->cached_bytes -= block_bytes;
      return block;
    }
  }
  return ::operator new(block_bytes);
}

void free_node(void* block, std::size_t bytes) noexcept {
  if (!kPooled || bytes == 0 || bytes > kGranule * kClasses) {
    ::operator delete(block);
    return;
  }
  const std::size_t size_class = class_of(bytes);
  const std::size_t block_bytes = (size_class + 1) * kGranule;
  NodeCache* local = local_cache();
  if (local == nullptr || local->cached_bytes + block_bytes > kMaxCachedBytes) {
    ::operator delete(block);
    return;
  }
  local->heads[size_class] = ::new (block) FreeBlock{local->heads[size_class]};
  local->cached_bytes += block_bytes;
}

}  // namespace tessoran::ast
