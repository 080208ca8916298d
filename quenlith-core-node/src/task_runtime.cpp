#include "task_runtime.h"

#include <algorithm>
#include <deque>
#include <new>
#include <shared_mutex>
#include <thread>

#include "memory_reserve.h"
#include "out_of_memory.h"
#include "tessoran/big_stack.h"

namespace quenlith::binding {

struct JoinHandle::State {
  std::mutex mutex;
  std::condition_variable ended;
  std::optional<TaskExit> exit;
  std::function<void(const TaskExit&)> continuation;
};

namespace {

void finish(JoinHandle::State& state, TaskExit exit) noexcept {
  std::function<void(const TaskExit&)> continuation;
  {
    std::lock_guard lock(state.mutex);
    state.exit = std::move(exit);
    continuation = std::move(state.continuation);
  }
  state.ended.notify_all();
  if (continuation) {
    // A continuation is the runtime's own code; nothing it throws may end a worker.
    try {
      continuation(*state.exit);
    } catch (...) {
    }
  }
}

// Nothing escapes: a worker thread would end the process. A fault message that cannot be
// allocated is left out.
TaskExit run_guarded(const std::function<void()>& task) noexcept {
  arm_memory_reserve();
  AddonCallScope call;
  const char* message = nullptr;
  try {
    task();
    return {TaskEnd::completed, std::nullopt};
  } catch (const TaskFault& fault) {
    message = fault.message;
  } catch (const std::bad_alloc&) {
    message = kOutOfMemoryMessage;
  } catch (...) {
  }
  TaskExit exit{TaskEnd::faulted, std::nullopt};
  try {
    if (message != nullptr) exit.fault_message = message;
  } catch (...) {
  }
  return exit;
}

}  // namespace

TaskExit JoinHandle::wait() const {
  std::unique_lock lock(state_->mutex);
  state_->ended.wait(lock, [&] { return state_->exit.has_value(); });
  return *state_->exit;
}

void JoinHandle::then(std::function<void(const TaskExit&)> on_exit) const {
  std::unique_lock lock(state_->mutex);
  if (!state_->exit) {
    state_->continuation = std::move(on_exit);
    return;
  }
  TaskExit exit = *state_->exit;
  lock.unlock();
  on_exit(exit);
}

struct TaskRuntime::Pool {
  struct Job {
    std::function<void()> task;
    std::shared_ptr<JoinHandle::State> state;
  };
  explicit Pool(unsigned capacity) : capacity(capacity) {}

  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> queue;
  bool stopping = false;
  const unsigned capacity;  // the most workers the pool starts
  unsigned started = 0;     // workers started (or being started)
  unsigned idle = 0;        // workers waiting for a task

  // Workers are detached threads with a big stack of their own, so tasks call the SQL library
  // directly instead of handing their work to another thread. They own a share of the pool, so a
  // worker still busy at shutdown outlives its runtime safely.
  // A worker counts itself idle before it reports a task's end, so a caller that awaited the task
  // and spawns the next finds it free instead of starting another.
  static void work(const std::shared_ptr<Pool>& pool) {
    std::unique_lock lock(pool->mutex);
    ++pool->idle;
    for (;;) {
      pool->wake.wait(lock, [&] { return pool->stopping || !pool->queue.empty(); });
      if (pool->stopping) return;
      Job job = std::move(pool->queue.front());
      pool->queue.pop_front();
      --pool->idle;
      lock.unlock();
      TaskExit exit = run_guarded(job.task);
      job.task = nullptr;  // the task's captured inputs go before anyone learns it has ended
      lock.lock();
      ++pool->idle;
      lock.unlock();
      finish(*job.state, std::move(exit));
      job.state.reset();
      lock.lock();
    }
  }

  // Called with the lock held after a job was queued: whether one more worker should start,
  // counted as started if so. Workers start only when tasks wait with no worker free to take
  // them, so a process that never runs a task has no worker and none of their stacks.
  bool claim_new_worker() {
    if (started >= capacity || idle >= queue.size()) return false;
    ++started;
    return true;
  }

  // Starts the worker claimed by `claim_new_worker`. When it cannot start and no other worker
  // exists to take them, the waiting tasks fail: out of memory when there was none for the
  // worker or its stack, otherwise with the system's reason.
  static void start_worker(const std::shared_ptr<Pool>& pool) {
    std::string reason;
    try {
      auto started = tessoran::start_big_stack_thread("quenlith-task", tessoran::kBigStackBytes,
                                                      [pool] { work(pool); });
      if (started) return;
      reason = std::move(started.error());
    } catch (const std::bad_alloc&) {
      reason = kOutOfMemoryMessage;  // short enough to need no allocation
    }
    std::deque<Job> stranded;
    {
      std::lock_guard lock(pool->mutex);
      if (--pool->started == 0) stranded.swap(pool->queue);
    }
    for (auto& job : stranded) {
      job.task = nullptr;
      finish(*job.state, {TaskEnd::faulted, reason});
    }
  }
};

TaskRuntime::TaskRuntime(unsigned workers)
    : pool_(std::make_shared<Pool>(
          workers != 0 ? workers : std::max(1u, std::thread::hardware_concurrency()))) {}

TaskRuntime::~TaskRuntime() { shutdown(); }

JoinHandle TaskRuntime::spawn(std::function<void()> task) {
  auto state = std::make_shared<JoinHandle::State>();
  bool cancelled = false;
  bool grow = false;
  {
    std::lock_guard lock(pool_->mutex);
    if (pool_->stopping) {
      cancelled = true;
    } else {
      pool_->queue.push_back({std::move(task), state});
      grow = pool_->claim_new_worker();
    }
  }
  if (cancelled) {
    finish(*state, {TaskEnd::cancelled, std::nullopt});
  } else {
    pool_->wake.notify_one();
    if (grow) Pool::start_worker(pool_);
  }
  return JoinHandle(state);
}

void TaskRuntime::shutdown() {
  std::deque<Pool::Job> cancelled;
  {
    std::lock_guard lock(pool_->mutex);
    if (pool_->stopping) return;
    pool_->stopping = true;
    cancelled.swap(pool_->queue);
  }
  pool_->wake.notify_all();
  for (auto& job : cancelled) {
    job.task = nullptr;
    finish(*job.state, {TaskEnd::cancelled, std::nullopt});
  }
}

namespace {

struct RuntimeSlot {
  std::shared_mutex lock;
  std::unique_ptr<TaskRuntime> runtime;
};

RuntimeSlot& runtime_slot() {
  static auto& slot = *new RuntimeSlot();
  return slot;
}

}  // namespace

void start_task_runtime() {
  RuntimeSlot& slot = runtime_slot();
  std::unique_lock lock(slot.lock);
  if (!slot.runtime) slot.runtime = std::make_unique<TaskRuntime>();
}

std::expected<JoinHandle, std::string> spawn_on_task_runtime(std::function<void()> task) {
  RuntimeSlot& slot = runtime_slot();
  std::shared_lock lock(slot.lock);
  if (!slot.runtime)
    return std::unexpected(std::string("The task runtime is not accessible for spawning"));
  return slot.runtime->spawn(std::move(task));
}

void shutdown_task_runtime() {
  std::unique_ptr<TaskRuntime> runtime;
  {
    RuntimeSlot& slot = runtime_slot();
    std::unique_lock lock(slot.lock);
    runtime = std::move(slot.runtime);
  }
  if (runtime) runtime->shutdown();
}

}  // namespace quenlith::binding
