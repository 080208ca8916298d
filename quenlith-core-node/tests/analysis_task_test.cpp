// The worker side of the analysis exports: a result that cannot be written and a fault inside
// the engine both reject with their texts.
#include "analysis_task.h"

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
namespace analysis_task_test {

TaskOutcome settle(TaskBody body) {
  auto posted = std::make_shared<std::promise<TaskOutcome>>();
  auto future = posted->get_future();
  EXPECT_TRUE(run_promise_task(std::move(body),
                               [posted](TaskOutcome o) { posted->set_value(std::move(o)); }));
  EXPECT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  return future.get();
}

TEST(AnalysisTask, WritesRejectsAndFaults) {
  start_task_runtime();
  const auto engine = [] { return 7; };
  EXPECT_EQ(settle([=] {
              return run_and_serialise(engine, [](int n) { return nlohmann::json{{"n", n}}; });
            }),
            TaskOutcome(nlohmann::json{{"n", 7}}));
  EXPECT_EQ(settle([=] {
              return run_and_serialise(
                  engine, [](int) -> nlohmann::json { throw std::runtime_error("bad value"); });
            }),
            TaskOutcome(std::unexpected(std::string("serialization error: bad value"))));
  EXPECT_EQ(settle([] {
              return run_and_serialise([]() -> int { throw std::logic_error("no plan"); },
                                       [](int) { return nlohmann::json(); });
            }),
            TaskOutcome(std::unexpected(std::string(kPanicMessage))));
  // Out of memory while the result is written: a rejection, not "serialization error".
  EXPECT_EQ(settle([=] {
              return run_and_serialise(engine,
                                       [](int) -> nlohmann::json { throw std::bad_alloc(); });
            }),
            TaskOutcome(std::unexpected(std::string(kOutOfMemoryMessage))));
  shutdown_task_runtime();
}

}  // namespace analysis_task_test
}  // namespace quenlith::binding
