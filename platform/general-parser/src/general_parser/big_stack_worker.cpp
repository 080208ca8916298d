// A persistent big-stack helper per calling thread: creating and mapping a fresh 32 MiB stack for
// every call costs far more than the parse itself. The work runs on a real thread of its own
// (not a stack switched in on the caller's thread) because the SQL library bounds its recursion
// by the running thread's stack limits.
//
// The hand-over is one atomic state word. Both sides spin briefly before sleeping on it: a
// validation takes tens of microseconds, about what putting a thread to sleep and waking it costs,
// so a caller usually finds its result, and a helper its next job, without entering the kernel.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "general_parser/parse.h"
#include "tessoran/big_stack.h"

namespace general_parser {
namespace {

enum class State : std::uint32_t { Idle, Posted, Done, Stopping, Failed };

// How long each side polls before it sleeps: the caller for its result, the helper for its next
// job after finishing one.
constexpr auto kCallerSpin = std::chrono::microseconds(200);
constexpr auto kHelperSpin = std::chrono::microseconds(50);

inline void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// Polls `state` until `ready` holds or `budget` has passed; then sleeps on it until `ready` holds.
template <class Ready>
State await(std::atomic<State>& state, std::chrono::microseconds budget, Ready ready) {
  State seen = state.load(std::memory_order_acquire);
  if (ready(seen)) return seen;
  const auto give_up = std::chrono::steady_clock::now() + budget;
  for (unsigned polls = 1;; ++polls) {
    cpu_relax();
    seen = state.load(std::memory_order_acquire);
    if (ready(seen)) return seen;
    if (polls % 64 == 0 && std::chrono::steady_clock::now() >= give_up) break;
  }
  for (;;) {
    state.wait(seen, std::memory_order_acquire);
    seen = state.load(std::memory_order_acquire);
    if (ready(seen)) return seen;
  }
}

class BigStackWorker {
 public:
  BigStackWorker() = default;
  BigStackWorker(const BigStackWorker&) = delete;
  BigStackWorker& operator=(const BigStackWorker&) = delete;
  ~BigStackWorker() {
    if (!runner_.joinable()) return;
    State idle = State::Idle;
    if (state_.compare_exchange_strong(idle, State::Stopping, std::memory_order_release)) state_.notify_one();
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
    const State end = await(state_, kCallerSpin, [](State s) { return s == State::Done || s == State::Failed; });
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
        const State next =
            await(state_, kHelperSpin, [](State s) { return s == State::Posted || s == State::Stopping; });
        if (next == State::Stopping) return;
        outcome_ = {};
        try {
          (*job_)();
        } catch (const std::exception& e) {
          outcome_ = std::unexpected(std::string(e.what()));
        } catch (...) {
          outcome_ = std::unexpected(std::string("unknown failure on the big-stack thread"));
        }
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

std::expected<void, std::string> run_on_big_stack(std::string_view, const std::function<void()>& work) {
  thread_local BigStackWorker worker;
  return worker.run(work);
}

}  // namespace general_parser
