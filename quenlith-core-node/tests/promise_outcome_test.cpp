/*
 * Checks what run_promise_task posts for a task body that returns, throws or cannot be started.
 * The fixture gives each test a freshly started shared runtime and shuts it down afterwards.
 * Outcomes arrive through a callback, which fulfils a std::promise that the test thread waits on
 * through its future.
 */
#include "promise_outcome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "out_of_memory.h"
#include "task_runtime.h"

namespace quenlith::binding {
namespace promise_outcome_test {

class PromiseOutcome : public ::testing::Test {
 protected:
  void SetUp() override { start_task_runtime(); }
  void TearDown() override { shutdown_task_runtime(); }

  // Runs `body` and returns the one outcome it posts.
  static TaskOutcome settle(TaskBody body) {
    // The callback shares ownership of the promise, because settle can return as soon as the
    // future is ready, while set_value may still be finishing on the other thread.
    auto posted = std::make_shared<std::promise<TaskOutcome>>();
    auto future = posted->get_future();
    EXPECT_TRUE(run_promise_task(std::move(body), [posted](TaskOutcome outcome) {
                  posted->set_value(std::move(outcome));  // a second post would throw here
                }).has_value());
    EXPECT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    return future.get();
  }
};

TEST_F(PromiseOutcome, PostsTheBodysValueOrError) {
  EXPECT_EQ(settle([] {
              return TaskOutcome(nlohmann::json{{"valid", true}});
            }),
            TaskOutcome(nlohmann::json{{"valid", true}}));
  // An error the body returns is an ordinary outcome and keeps its own text, unlike the thrown
  // exceptions tested below.
  EXPECT_EQ(
      settle([] { return TaskOutcome(std::unexpected(std::string("serialization error: bad"))); }),
      TaskOutcome(std::unexpected(std::string("serialization error: bad"))));
}

TEST_F(PromiseOutcome, FaultsBecomeRejectionsWithTheConstantTextOrThePanicMessage) {
  // Only TaskFault passes its text on. The runtime_error's "row 7" must be replaced by the panic
  // message, and the thrown int shows that exceptions not derived from std::exception are caught
  // too.
  const struct {
    const char* name;
    TaskBody body;
    std::string message;
  } cases[] = {
      {"constant fault", []() -> TaskOutcome { throw TaskFault{"attempt to divide by zero"}; },
       "attempt to divide by zero"},
      {"composed text",
       []() -> TaskOutcome { throw std::runtime_error("row " + std::to_string(7)); },
       kPanicMessage},
      {"not an exception class", []() -> TaskOutcome { throw 1; }, kPanicMessage},
      {"out of memory", []() -> TaskOutcome { throw std::bad_alloc(); }, kOutOfMemoryMessage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(settle(c.body), TaskOutcome(std::unexpected(c.message)));
  }
}

// The first post throws before it touches the promise, so the promise is still unset when the
// second post brings the rejection. The body's value 1 is lost, and the future yields the
// out-of-memory text.
TEST_F(PromiseOutcome, APostThatRunsOutOfMemoryIsFollowedByTheRejection) {
  auto posted = std::make_shared<std::promise<TaskOutcome>>();
  auto future = posted->get_future();
  // Held by pointer so that the count stays the same one even if the callback is copied.
  auto attempts = std::make_shared<int>(0);
  ASSERT_TRUE(run_promise_task([] { return TaskOutcome(nlohmann::json(1)); },
                               [posted, attempts](TaskOutcome outcome) {
                                 if (++*attempts == 1) throw std::bad_alloc();
                                 posted->set_value(std::move(outcome));
                               })
                  .has_value());
  ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(future.get(), TaskOutcome(std::unexpected(std::string(kOutOfMemoryMessage))));
}

// The closure of the body becomes the sole owner of the input, and the post callback holds only a
// weak pointer. `watch` has therefore expired at the post only if the body, with every copy of it,
// was destroyed first.
TEST_F(PromiseOutcome, InputsAreReleasedBeforeTheOutcomeIsPosted) {
  auto input = std::make_shared<int>(1);
  std::weak_ptr<int> watch = input;
  auto released_at_post = std::make_shared<std::promise<bool>>();
  auto future = released_at_post->get_future();
  ASSERT_TRUE(
      run_promise_task(
          [input = std::move(input)] { return TaskOutcome(nlohmann::json(*input)); },
          [watch, released_at_post](TaskOutcome) { released_at_post->set_value(watch.expired()); })
          .has_value());
  EXPECT_TRUE(future.get());
}

TEST_F(PromiseOutcome, FailsWhenTheRuntimeIsDown) {
  // Empties the slot that SetUp filled, so the task is refused at once and neither lambda has to
  // run. TearDown then shuts down a second time, with no runtime in the slot.
  shutdown_task_runtime();
  EXPECT_FALSE(
      run_promise_task([] { return TaskOutcome(nullptr); }, [](TaskOutcome) {}).has_value());
}

}  // namespace promise_outcome_test
}  // namespace quenlith::binding
