#pragma once
// Memory around the add-on's calls.
//
// Address space held back for the cleanup after an allocation fails. When an allocation fails on
// a thread that is running one of the add-on's calls, the block is given back and the allocation
// throws std::bad_alloc: the call unwinds, and the destructors on its way out (the JSON library's
// among them, which need a work list and may not throw) allocate from the space given back instead
// of ending the process. A failure on any other thread gives the block back and retries. The block
// is made again at the start of the next call.
#include <cstddef>

namespace quenlith::binding {

// Installs the allocation-failure handler (once per process) and makes the block when it is
// missing. Never fails: without memory for the block, the next call tries again.
void arm_memory_reserve() noexcept;

// Gives the block back before a text of `bytes` is copied into the JavaScript heap, when the text
// is large: an allocation failure there ends the process, so the address space held back serves
// the JavaScript engine first. The block is made again at the start of the next call.
void make_room_for_js_text(std::size_t bytes) noexcept;
// Gives the block back before the result of a large call is built in the JavaScript heap, for the
// same reason: its many values can need as much room as one large text.
void make_room_for_js_result() noexcept;

// A call whose text arguments add up to this much or more is a large call.
inline constexpr std::size_t kLargeCallBytes = std::size_t{1} << 20;

// Counts `bytes` of text read by the add-on call running on this thread.
void count_call_text(std::size_t bytes) noexcept;
// True when the add-on call running on this thread has read a large text so far.
bool call_is_large() noexcept;
// Makes the add-on call running on this thread a large one: a Promise call's settling, whose
// task read a large text.
inline void mark_call_large() noexcept { count_call_text(kLargeCallBytes); }

// Marks the current thread as running an add-on call for its lifetime. The outermost scope of a
// large call gives the allocator's free pages back to the system as it ends: the tree, tokens and
// copies of a large text are freed into the arenas of the threads that worked on it, which would
// otherwise keep several times the text for later calls. Beside a large call that costs little.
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
