#pragma once
// Address space held back for the cleanup after an allocation fails. When an allocation fails on
// a thread that is running one of the add-on's calls, the block is given back and the allocation
// throws std::bad_alloc: the call unwinds, and the destructors on its way out (the JSON library's
// among them, which need a work list and may not throw) allocate from the space given back instead
// of ending the process. A failure on any other thread gives the block back and retries. The block
// is made again at the start of the next call.
namespace quenlith::binding {

// Installs the allocation-failure handler (once per process) and makes the block when it is
// missing. Never fails: without memory for the block, the next call tries again.
void arm_memory_reserve() noexcept;

// Marks the current thread as running an add-on call for its lifetime.
class AddonCallScope {
 public:
  AddonCallScope() noexcept;
  ~AddonCallScope();
  AddonCallScope(const AddonCallScope&) = delete;
  AddonCallScope& operator=(const AddonCallScope&) = delete;

 private:
  bool outer_;
};

}  // namespace quenlith::binding
