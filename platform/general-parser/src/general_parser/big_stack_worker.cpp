// Work that needs a big stack runs on the calling thread's own switched-to big stack where the
// platform allows (see tessoran/big_stack.h): a switch costs a few instructions, a hand-over to
// another thread two wake-ups, more than a short parse on a loaded machine. Elsewhere it goes to
// a persistent big-stack helper per calling thread: creating and mapping a fresh 32 MiB stack for
// every call costs far more than the parse itself. A thread that has a big stack of its own (the
// binding's task workers) runs the work directly.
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
    if (!runner_.joinable()) runner_ = std::thread([this] { serve(); });
    job_ = &work;
    // Fails only when the helper could not start and has reported so.
    State idle = State::Idle;
    if (!state_.compare_exchange_strong(idle, State::Posted, std::memory_order_acq_rel)) {
      return std::unexpected(failure_);
    }
    state_.notify_one();
    const State end = await(state_, spin_budget(kCallerSpin),
                            [](State s) { return s == State::Done || s == State::Failed; });
    if (end == State::Failed) return std::unexpected(failure_);
    state_.store(State::Idle, std::memory_order_relaxed);
    return std::move(outcome_);
  }

 private:
  // The helper thread: waits for jobs and runs each on the big stack of one long-lived thread
  // started by the first job.
  void serve() {
    auto ran = tessoran::run_on_big_stack("big-stack", tessoran::kBigStackBytes, [this] {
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
    if (!ran) {
      failure_ = ran.error();
      state_.store(State::Failed, std::memory_order_release);
      state_.notify_one();
    }
  }

  // Written by the caller before posting; read by the helper after it sees the post.
  const std::function<void()>* job_ = nullptr;
  // Written by the helper before it reports Done or Failed; read by the caller after.
  std::expected<void, std::string> outcome_;
  std::string failure_;
  std::atomic<State> state_{State::Idle};
  std::thread runner_;
};

}  // namespace

std::expected<void, std::string> run_on_big_stack(std::string_view,
                                                  const std::function<void()>& work) {
  if (tessoran::on_big_stack_thread()) return run_caught(work);
  if constexpr (tessoran::kCanSwitchStacks) {
    std::expected<void, std::string> outcome;
    auto switched = tessoran::run_on_switched_stack([&] { outcome = run_caught(work); });
    if (!switched) return switched;
    return outcome;
  } else {
    thread_local BigStackWorker worker;
    return worker.run(work);
  }
}

}  // namespace general_parser
