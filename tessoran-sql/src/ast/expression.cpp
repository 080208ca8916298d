#include "ast/expression.h"

#include <vector>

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

// The depth of the release under way and the count of parked subtrees: plain constant-initialised
// data, so the release of every node reaches it without an initialisation check. The parked
// subtrees themselves are only touched when there are some.
struct ReleaseState {
  unsigned depth;
  bool draining;
  std::size_t parked;
};
constinit thread_local ReleaseState release_state{};

}  // namespace

struct ReleaseQueue {
  static constexpr unsigned kMaxDepth = 1000;
  // Shallow releases, nearly all of them, skip the look at the stack.
  static constexpr unsigned kUncheckedDepth = 32;

  static std::vector<Expression>& parked() noexcept {
    thread_local std::vector<Expression> subtrees;
    return subtrees;
  }
  [[gnu::noinline]] static void park(std::uint16_t k, void* p) noexcept {
    try {
      parked().push_back(Expression::adopt(k, p));
      ++release_state.parked;
    } catch (...) {
      kKindOps[k]->destroy(p);  // no memory to park: release in place rather than leak
    }
  }
  // Each parked subtree is released from depth 0 again; whatever it parks in
  // turn is picked up by this same loop, never by a nested one.
  [[gnu::noinline]] static void drain() noexcept {
    std::vector<Expression>& subtrees = parked();
    release_state.draining = true;
    while (!subtrees.empty()) {
      Expression e = std::move(subtrees.back());
      subtrees.pop_back();
      --release_state.parked;
    }
    release_state.draining = false;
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
