#pragma once
// The process-wide task runtime that runs the Promise exports' work off the JavaScript thread.
//
// A small pool of workers (at most one per processor core, each on a 32 MiB stack so tasks may
// call the SQL library directly) takes tasks from a FIFO queue. Workers start when tasks are
// waiting and every worker is busy, so a runtime that has run no task holds no thread.
// Spawning returns a JoinHandle that reports how the task ended: completed, faulted (an
// exception escaped it) or cancelled (the runtime was shut down before the task started).
// Shutting down never waits: queued tasks are cancelled, running ones finish on their own
// (detached) threads. This file knows nothing of Node-API, so it is tested on its own.
#include <condition_variable>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace quenlith::binding {

// Thrown by a task body for a fault whose text is a fixed literal; the literal then reaches the
// caller as the fault's message. Any other exception is a fault without a constant message.
struct TaskFault {
  const char* message;
};

enum class TaskEnd { completed, faulted, cancelled };

struct TaskExit {
  TaskEnd end = TaskEnd::completed;
  // Set for a TaskFault, for running out of memory and for a worker that could not start.
  std::optional<std::string> fault_message;
};

class JoinHandle {
 public:
  struct State;
  explicit JoinHandle(std::shared_ptr<State> state) : state_(std::move(state)) {}

  // Blocks until the task has ended.
  TaskExit wait() const;
  // Runs `on_exit` once the task has ended: at once on this thread if it already has,
  // otherwise on the thread that ends it. Registers at most one continuation.
  void then(std::function<void(const TaskExit&)> on_exit) const;

 private:
  std::shared_ptr<State> state_;
};

class TaskRuntime {
 public:
  // `workers` is the most workers it starts; 0 picks one per available processor core.
  explicit TaskRuntime(unsigned workers = 0);
  ~TaskRuntime();
  TaskRuntime(const TaskRuntime&) = delete;
  TaskRuntime& operator=(const TaskRuntime&) = delete;

  // A task that no worker could be started for ends faulted: with "Out of memory" when there was
  // no memory for the worker's stack, otherwise with the system's reason.
  JoinHandle spawn(std::function<void()> task);
  // Cancels the queued tasks and lets the workers go without waiting for running ones.
  void shutdown();

 private:
  struct Pool;
  std::shared_ptr<Pool> pool_;
};

// The one runtime of the process, in a slot guarded by a reader-writer lock.
// start: creates a runtime when the slot is empty (first use, or after a shutdown).
void start_task_runtime();
// Places a task on the shared runtime; fails when the runtime has been shut down.
std::expected<JoinHandle, std::string> spawn_on_task_runtime(std::function<void()> task);
// Takes the runtime out of the slot and shuts it down without waiting.
void shutdown_task_runtime();

}  // namespace quenlith::binding
