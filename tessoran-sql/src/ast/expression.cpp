#include "ast/expression.h"

#include <vector>

#include "ast/kind_ops.h"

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
// stack frame group per level. Past a fixed depth the remaining subtrees are
// parked and released later from the outermost call, so releasing never
// overflows the stack whatever the depth of the tree.
struct ReleaseQueue {
  static constexpr unsigned kMaxDepth = 1000;
  unsigned depth = 0;
  bool draining = false;
  std::vector<Expression> parked;

  static ReleaseQueue& local() noexcept {
    thread_local ReleaseQueue q;
    return q;
  }
  void release(std::uint16_t k, void* p) noexcept {
    if (depth == kMaxDepth) {
      park(k, p);
      return;
    }
    ++depth;
    kKindOps[k]->destroy(p);
    --depth;
    if (depth == 0 && !draining) drain();
  }
  void park(std::uint16_t k, void* p) noexcept {
    try {
      parked.push_back(Expression::adopt(k, p));
    } catch (...) {
      kKindOps[k]->destroy(p);  // no memory to park: release in place rather than leak
    }
  }
  // Each parked subtree is released from depth 0 again; whatever it parks in
  // turn is picked up by this same loop, never by a nested one.
  void drain() noexcept {
    draining = true;
    while (!parked.empty()) {
      Expression e = std::move(parked.back());
      parked.pop_back();
    }
    draining = false;
  }
};

void Expression::release(std::uint16_t k, void* p) noexcept {
  if (!p) return;  // a record without fields
  ReleaseQueue::local().release(k, p);
}

}  // namespace tessoran::ast
