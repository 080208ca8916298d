// A persistent big-stack helper per calling thread: creating and mapping a fresh 32 MiB stack for
// every call costs far more than the parse itself. The work runs on a real thread of its own
// (not a stack switched in on the caller's thread) because the SQL library bounds its recursion
// by the running thread's stack limits. A thread that has a big stack of its own (the binding's
// task workers) runs the work directly, with no helper.
//
// The hand-over is one atomic state word. Where the two sides can run on different cores, both
// poll for a while before sleeping on it: a few busy polls, then polls that yield the core, so on
// a busy machine any other runnable thread goes first and only an otherwise idle core keeps
// polling. A short job's result (or the next job) is then usually seen without waiting for the
// scheduler to wake the thread, which on a loaded machine costs more than the job. Where the
// process may have only one core, polling only delays the other side, so both sleep at once.
#include <sched.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <new>
#include <system_error>
#include <thread>

#include "general_parser/parse.h"
#include "tessoran/big_stack.h"

namespace general_parser {
namespace {

enum class State : std::uint32_t { Idle, Posted, Done, Stopping, Failed };

// How long each side polls before it sleeps when more than one core is available: the caller for
// its result (about one validation), the helper for its next job after finishing one.
constexpr auto kCallerSpin = std::chrono::microseconds(100);
constexpr auto kHelperSpin = std::chrono::microseconds(50);
// Busy polls before polling turns to yielding the core.
constexpr unsigned kBusyPolls = 64;

// True when the calling thread may run on one core only (pinned, or a one-core container). Read
// at each hand-over: the affinity can change while the process runs.
bool may_run_on_one_core() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) != 0) return false;
  return CPU_COUNT(&cores) <= 1;
}

std::chrono::microseconds spin_budget(std::chrono::microseconds multi_core) {
  return may_run_on_one_core() ? std::chrono::microseconds(0) : multi_core;
}

inline void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// Polls `state` until `ready` holds or `budget` has passed; then sleeps on it until `ready` holds.
// A zero budget sleeps at once.
template <class Ready>
State await(std::atomic<State>& state, std::chrono::microseconds budget, Ready ready) {
  State seen = state.load(std::memory_order_acquire);
  if (ready(seen)) return seen;
  if (budget.count() > 0) {
    const auto give_up = std::chrono::steady_clock::now() + budget;
    for (unsigned polls = 1;; ++polls) {
      if (polls < kBusyPolls) {
        cpu_relax();
      } else {
        sched_yield();
      }
      seen = state.load(std::memory_order_acquire);
      if (ready(seen)) return seen;
      // The clock is read after every yield (one can last a whole time slice), and every few
      // busy polls.
      if ((polls >= kBusyPolls || polls % 16 == 0) && std::chrono::steady_clock::now() >= give_up)
        break;
    }
  }
  for (;;) {
    state.wait(seen, std::memory_order_acquire);
    seen = state.load(std::memory_order_acquire);
    if (ready(seen)) return seen;
  }
}

std::expected<void, std::string> run_caught(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    return std::unexpected(std::string(e.what()));
  } catch (...) {
    return std::unexpected(std::string("unknown failure on the big-stack thread"));
  }
  return {};
}

class BigStackWorker {
 public:
  BigStackWorker() = default;
  BigStackWorker(const BigStackWorker&) = delete;
  BigStackWorker& operator=(const BigStackWorker&) = delete;
  ~BigStackWorker() {
    if (!runner_.joinable()) return;
    State idle = State::Idle;
    if (state_.compare_exchange_strong(idle, State::Stopping, std::memory_order_release))
      state_.notify_one();
    runner_.join();
  }

  std::expected<void, std::string> run(const std::function<void()>& work) {
    if (state_.load(std::memory_order_acquire) == State::Failed) {
      // The helper that could not start has ended; the next call tries a new one.
      runner_.join();
      out_of_memory_ = false;
      state_.store(State::Idle, std::memory_order_relaxed);
    }
    if (!runner_.joinable()) start_runner();
    job_ = &work;
    // Fails only when the helper could not start and has reported so.
    State idle = State::Idle;
    if (!state_.compare_exchange_strong(idle, State::Posted, std::memory_order_acq_rel)) {
      return failed();
    }
    state_.notify_one();
    const State end = await(state_, spin_budget(kCallerSpin),
                            [](State s) { return s == State::Done || s == State::Failed; });
    if (end == State::Failed) return failed();
    state_.store(State::Idle, std::memory_order_relaxed);
    return std::move(outcome_);
  }

 private:
  // A thread that cannot start for want of memory (its stack) leaves the caller out of memory.
  void start_runner() {
    try {
      runner_ = std::thread([this] { serve(); });
    } catch (const std::system_error&) {
      throw std::bad_alloc();
    }
  }

  std::expected<void, std::string> failed() const {
    if (out_of_memory_) throw std::bad_alloc();
    return std::unexpected(failure_);
  }

  // The helper thread: waits for jobs and runs each on the big stack of one long-lived thread
  // started by the first job.
  void serve() {
    std::expected<void, std::string> ran;
    try {
      ran = serve_on_big_stack();
    } catch (const std::bad_alloc&) {
      out_of_memory_ = true;
      ran = std::unexpected(std::string());
    }
    if (!ran) {
      failure_ = ran.error();
      state_.store(State::Failed, std::memory_order_release);
      state_.notify_one();
    }
  }

  std::expected<void, std::string> serve_on_big_stack() {
    return tessoran::run_on_big_stack("big-stack", tessoran::kBigStackBytes, [this] {
      for (;;) {
        const State next = await(state_, spin_budget(kHelperSpin), [](State s) {
          return s == State::Posted || s == State::Stopping;
        });
        if (next == State::Stopping) return;
        outcome_ = run_caught(*job_);
        state_.store(State::Done, std::memory_order_release);
        state_.notify_one();
      }
    });
  }

  // Written by the caller before posting; read by the helper after it sees the post.
  const std::function<void()>* job_ = nullptr;
  // Written by the helper before it reports Done or Failed; read by the caller after.
  std::expected<void, std::string> outcome_;
  std::string failure_;
  bool out_of_memory_ = false;
  std::atomic<State> state_{State::Idle};
  std::thread runner_;
};

}  // namespace

std::expected<void, std::string> run_on_big_stack(std::string_view,
                                                  const std::function<void()>& work) {
  // Running out of memory is thrown again on the calling thread (see tessoran::run_on_big_stack).
  bool out_of_memory = false;
  const std::function<void()> guarded = [&] {
    try {
      work();
    } catch (const std::bad_alloc&) {
      out_of_memory = true;
    }
  };
  std::expected<void, std::string> ran;
  if (tessoran::on_big_stack_thread()) {
    ran = run_caught(guarded);
  } else {
    thread_local BigStackWorker worker;
    ran = worker.run(guarded);
  }
  if (out_of_memory) throw std::bad_alloc();
  return ran;
}

}  // namespace general_parser
