#include "task_runtime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tessoran/big_stack.h"

namespace quenlith::binding {
namespace task_runtime_test {

TEST(TaskRuntime, ReportsHowEachTaskEnded) {
  TaskRuntime runtime(2);
  auto completed = runtime.spawn([] {});
  auto constant_fault = runtime.spawn([] { throw TaskFault{"index out of range"}; });
  auto other_fault = runtime.spawn([] { throw std::runtime_error("composed at run time"); });
  auto foreign_fault = runtime.spawn([] { throw 42; });

  EXPECT_EQ(completed.wait().end, TaskEnd::completed);
  const TaskExit constant = constant_fault.wait();
  EXPECT_EQ(constant.end, TaskEnd::faulted);
  EXPECT_EQ(constant.fault_message, "index out of range");
  for (const auto& handle : {other_fault, foreign_fault}) {
    const TaskExit exit = handle.wait();
    EXPECT_EQ(exit.end, TaskEnd::faulted);
    EXPECT_FALSE(exit.fault_message.has_value());
  }
}

TEST(TaskRuntime, RunsTasksInParallelAndAllFinish) {
  TaskRuntime runtime(4);
  std::atomic<int> running{0};
  std::atomic<int> peak{0};
  std::atomic<int> done{0};
  std::vector<JoinHandle> handles;
  for (int i = 0; i < 64; ++i) {
    handles.push_back(runtime.spawn([&] {
      const int now = ++running;
      int seen = peak.load();
      while (now > seen && !peak.compare_exchange_weak(seen, now)) {
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      --running;
      ++done;
    }));
  }
  for (const auto& handle : handles) EXPECT_EQ(handle.wait().end, TaskEnd::completed);
  EXPECT_EQ(done.load(), 64);
  EXPECT_GT(peak.load(), 1);
  EXPECT_LE(peak.load(), 4);
}

// The runtime workers of this process, by their thread name in /proc (Linux).
std::size_t task_workers() {
  std::size_t count = 0;
  for (const auto& thread : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(thread.path() / "comm");
    std::string name;
    if (std::getline(comm, name) && name == "quenlith-task") ++count;
  }
  return count;
}

TEST(TaskRuntime, StartsWorkersOnlyWhenTasksWaitForOne) {
  // The workers of the runtimes of earlier tests leave on their own after those shut down.
  for (int i = 0; i < 500 && task_workers() > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(task_workers(), 0u);
  TaskRuntime runtime(4);
  EXPECT_EQ(task_workers(), 0u);
  // Tasks awaited one at a time are all taken by the first worker.
  for (int i = 0; i < 8; ++i) ASSERT_EQ(runtime.spawn([] {}).wait().end, TaskEnd::completed);
  EXPECT_EQ(task_workers(), 1u);
  // Tasks that wait together bring up more workers, never more than the runtime's size.
  std::promise<void> release;
  auto gate = release.get_future().share();
  std::atomic<int> running{0};
  std::vector<JoinHandle> blocked;
  for (int i = 0; i < 6; ++i) {
    blocked.push_back(runtime.spawn([gate, &running] {
      ++running;
      gate.wait();
    }));
  }
  // A worker names itself before it takes a task: count once four tasks run.
  for (int i = 0; i < 500 && running.load() < 4; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(running.load(), 4);
  EXPECT_EQ(task_workers(), 4u);
  release.set_value();
  for (const auto& handle : blocked) EXPECT_EQ(handle.wait().end, TaskEnd::completed);
}

TEST(TaskRuntime, TasksRunOnABigStackAndNeedNoHandOver) {
  TaskRuntime runtime(1);
  bool marked = false;
  std::size_t usable = 0;
  std::thread::id ran_on;
  auto handle = runtime.spawn([&] {
    marked = tessoran::on_big_stack_thread();
    usable = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) - tessoran::stack_floor();
    // Nested big-stack work runs right here instead of on another thread.
    (void)tessoran::run_on_big_stack("nested", tessoran::kBigStackBytes,
                                     [&] { ran_on = std::this_thread::get_id(); });
    EXPECT_EQ(ran_on, std::this_thread::get_id());
  });
  ASSERT_EQ(handle.wait().end, TaskEnd::completed);
  EXPECT_TRUE(marked);
  EXPECT_GT(usable, tessoran::kBigStackBytes / 2);
  EXPECT_FALSE(tessoran::on_big_stack_thread());
}

TEST(TaskRuntime, ContinuationRunsOnceWhetherRegisteredBeforeOrAfterTheEnd) {
  TaskRuntime runtime(1);
  std::promise<void> release;
  auto gate = release.get_future().share();
  auto handle = runtime.spawn([gate] { gate.wait(); });
  std::atomic<int> calls{0};
  handle.then([&](const TaskExit& exit) {
    EXPECT_EQ(exit.end, TaskEnd::completed);
    ++calls;
  });
  release.set_value();
  handle.wait();
  handle.then([&](const TaskExit&) { ++calls; });  // already ended: runs right here
  // The first continuation runs on the worker just after the task ends.
  for (int i = 0; i < 1000 && calls.load() < 2; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(calls.load(), 2);
}

TEST(TaskRuntime, ShutdownCancelsQueuedTasksWithoutWaitingForRunningOnes) {
  TaskRuntime runtime(1);
  std::promise<void> release;
  auto gate = release.get_future().share();
  std::promise<void> started;
  std::atomic<bool> queued_ran{false};
  auto running = runtime.spawn([gate, &started] {
    started.set_value();
    gate.wait();
  });
  auto queued = runtime.spawn([&] { queued_ran = true; });
  started.get_future().wait();

  runtime.shutdown();  // returns although the running task is still blocked
  EXPECT_EQ(queued.wait().end, TaskEnd::cancelled);
  EXPECT_EQ(runtime.spawn([] {}).wait().end, TaskEnd::cancelled);

  release.set_value();
  EXPECT_EQ(running.wait().end, TaskEnd::completed);
  EXPECT_FALSE(queued_ran.load());
}

TEST(SharedTaskRuntime, StartsSpawnsStopsAndStartsAfresh) {
  start_task_runtime();
  start_task_runtime();  // a second environment finds it running
  auto first = spawn_on_task_runtime([] {});
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->wait().end, TaskEnd::completed);

  shutdown_task_runtime();
  auto refused = spawn_on_task_runtime([] {});
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(), "The task runtime is not accessible for spawning");

  start_task_runtime();
  auto again = spawn_on_task_runtime([] {});
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->wait().end, TaskEnd::completed);
  shutdown_task_runtime();
}

}  // namespace task_runtime_test
}  // namespace quenlith::binding
