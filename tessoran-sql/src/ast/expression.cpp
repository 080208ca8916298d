#include "ast/expression.h"

#include <cstdint>
#include <cstdlib>

#include "ast/kind_ops.h"
#include "tessoran/stack_guard.h"

namespace tessoran::ast {

Expression::Expression(const Expression& o) : k_(o.k_) {
  if (o.p_) p_ = kKindOps[o.k_]->clone(o.p_);
}

bool operator==(const Expression& a, const Expression& b) {
  if (a.k_ != b.k_) return false;
  if (a.k_ == Expression::kEmpty || a.p_ == b.p_) return true;
  return kKindOps[a.k_]->equal(a.p_, b.p_);
}

// Releasing a node releases its subtree through the records' destructors, one
// stack frame group per level. Past a fixed depth, or where the thread's stack
// is nearly used up (small thread stacks, the larger frames of sanitizer
// builds), the remaining subtrees are parked and released later from the
// outermost call, so releasing never overflows the stack whatever the depth of
// the tree.
namespace {

// The depth of the release under way and the parked subtrees: plain constant-initialised data, so
// the release of every node reaches it without an initialisation check, and no thread-exit
// destructor is registered on first use (glibc cannot register one once memory has run out, and
// unwinding from an allocation failure is when deep trees are released). The buffer is returned
// each time the queue empties.
struct ReleaseState {
  struct Parked {
    std::uint16_t k;
    void* p;
  };
  unsigned depth;
  bool draining;
  std::size_t parked;
  std::size_t capacity;
  Parked* subtrees;
};
constinit thread_local ReleaseState release_state{};

}  // namespace

struct ReleaseQueue {
  static constexpr unsigned kMaxDepth = 1000;
  // Shallow releases, nearly all of them, skip the look at the stack.
  static constexpr unsigned kUncheckedDepth = 32;

  [[gnu::noinline]] static void park(std::uint16_t k, void* p) noexcept {
    ReleaseState& state = release_state;
    if (state.parked == state.capacity) {
      const std::size_t capacity = state.capacity == 0 ? 64 : state.capacity * 2;
      void* grown = std::realloc(state.subtrees, capacity * sizeof(ReleaseState::Parked));
      if (grown == nullptr) {
        kKindOps[k]->destroy(p);  // no memory to park: release in place rather than leak
        return;
      }
      state.subtrees = static_cast<ReleaseState::Parked*>(grown);
      state.capacity = capacity;
    }
    state.subtrees[state.parked++] = {k, p};
  }
  // Each parked subtree is released from depth 0 again; whatever it parks in
  // turn is picked up by this same loop, never by a nested one.
  [[gnu::noinline]] static void drain() noexcept {
    ReleaseState& state = release_state;
    state.draining = true;
    while (state.parked != 0) {
      const ReleaseState::Parked next = state.subtrees[--state.parked];
      Expression::adopt(next.k, next.p);  // released as the temporary ends
    }
    std::free(state.subtrees);
    state.subtrees = nullptr;
    state.capacity = 0;
    state.draining = false;
  }
};

void Expression::release(std::uint16_t k, void* p) noexcept {
  if (!p) return;  // a record without fields
  ReleaseState& state = release_state;
  if (state.depth >= ReleaseQueue::kUncheckedDepth &&
      (state.depth == ReleaseQueue::kMaxDepth || stack_exhausted())) [[unlikely]] {
    ReleaseQueue::park(k, p);
    return;
  }
  ++state.depth;
  kKindOps[k]->destroy(p);
  --state.depth;
  if (state.depth == 0 && state.parked != 0 && !state.draining) [[unlikely]]
    ReleaseQueue::drain();
}

}  // namespace tessoran::ast
