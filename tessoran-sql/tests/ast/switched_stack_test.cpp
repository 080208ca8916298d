// Work run on the calling thread's switched-to big stack: the stack guards measure that stack
// while it runs and the thread's own afterwards, failures come back on the caller's stack.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <thread>

#include "tessoran/big_stack.h"
#include "tessoran/stack_guard.h"

namespace tessoran {
namespace switched_stack_test {

std::uintptr_t frame() { return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)); }

// Levels of about 1 KiB until the thread's stack guard says stop.
[[gnu::noinline]] unsigned recurse_until_exhausted(unsigned depth) {
  volatile char pad[1024];
  pad[0] = static_cast<char>(depth);
  if (stack_exhausted()) return depth + pad[0] * 0;
  return recurse_until_exhausted(depth + 1);
}

// Runs `test` on a fresh thread, whose stack floor is measured from its own small stack.
template <class Test>
void on_fresh_thread(Test test) {
  std::thread thread(test);
  thread.join();
}

TEST(SwitchedStack, GuardsMeasureTheBigStackWhileItRuns) {
  if (!kCanSwitchStacks) GTEST_SKIP() << "stacks are not switched on this platform";
  on_fresh_thread([] {
    const std::uintptr_t own_floor = stack_floor();
    for (int call = 0; call < 2; ++call) {  // the second call reuses the stack
      unsigned levels = 0;
      std::uintptr_t room = 0;
      auto ran = run_on_switched_stack([&] {
        EXPECT_TRUE(on_big_stack_thread());
        room = frame() - stack_floor();
        levels = recurse_until_exhausted(0);
      });
      ASSERT_TRUE(ran) << ran.error();
      EXPECT_GT(room, kBigStackBytes - 2 * kStackMargin);
      EXPECT_LT(room, kBigStackBytes);
      // Far deeper than a default thread stack allows, and stopped by the guard, not a fault.
      EXPECT_GT(levels, 20000U);
      EXPECT_FALSE(on_big_stack_thread());
      EXPECT_EQ(stack_floor(), own_floor);
    }
  });
}

TEST(SwitchedStack, FailuresComeBackAndNestedWorkRunsInPlace) {
  if (!kCanSwitchStacks) GTEST_SKIP() << "stacks are not switched on this platform";
  on_fresh_thread([] {
    const std::uintptr_t own_floor = stack_floor();
    EXPECT_THROW(
        (void)run_on_switched_stack([] { throw std::invalid_argument("from the big stack"); }),
        std::invalid_argument);
    EXPECT_FALSE(on_big_stack_thread());
    EXPECT_EQ(stack_floor(), own_floor);

    std::uintptr_t outer_floor = 0;
    std::uintptr_t nested_floor = 0;
    bool nested_threw = false;
    auto ran = run_on_switched_stack([&] {
      outer_floor = stack_floor();
      // Switching again would reuse the stack this frame is on: nested work runs where it is.
      (void)run_on_switched_stack([&] { nested_floor = stack_floor(); });
      try {
        (void)run_on_switched_stack([] { throw std::runtime_error("nested"); });
      } catch (const std::runtime_error&) {
        nested_threw = true;
      }
    });
    ASSERT_TRUE(ran) << ran.error();
    EXPECT_EQ(nested_floor, outer_floor);
    EXPECT_TRUE(nested_threw);
  });
}

}  // namespace switched_stack_test
}  // namespace tessoran
