// How much of the thread's stack a recursive walk may still use. The walk records where it
// starts; a step that finds itself deeper than the stack left below that point (less a margin)
// stops instead of overflowing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tessoran::column_lineage {

class StackBudget {
 public:
  StackBudget();
  // True when the caller's frame lies deeper below the starting point than the budget allows.
  bool exhausted() const;

 private:
  std::uintptr_t origin_;
  std::size_t budget_;
};

}  // namespace tessoran::column_lineage
