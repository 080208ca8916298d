// A persistent big-stack helper per calling thread: creating and mapping a fresh 32 MiB stack for
// every call costs far more than the parse itself. The work runs on a real thread of its own
// (not a stack switched in on the caller's thread) because the SQL library bounds its recursion
// by the running thread's stack limits.
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "general_parser/parse.h"
#include "tessoran/big_stack.h"

namespace general_parser {
namespace {

class BigStackWorker {
 public:
  BigStackWorker() = default;
  BigStackWorker(const BigStackWorker&) = delete;
  BigStackWorker& operator=(const BigStackWorker&) = delete;
  ~BigStackWorker() {
    if (!started_) return;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    runner_.join();
  }

  std::expected<void, std::string> run(const std::function<void()>& work) {
    if (!started_) {
      started_ = true;
      runner_ = std::thread([this] { serve(); });
    }
    std::unique_lock lock(mutex_);
    if (!failure_.empty()) return std::unexpected(failure_);
    job_ = &work;
    outcome_.reset();
    wake_.notify_all();
    done_.wait(lock, [this] { return outcome_.has_value(); });
    return std::move(*outcome_);
  }

 private:
  // The helper thread: waits for jobs and runs each on a big stack of its own thread. The big
  // stack belongs to one long-lived thread started by the first job.
  void serve() {
    auto ran = tessoran::run_on_big_stack("big-stack", tessoran::kBigStackBytes, [this] {
      std::unique_lock lock(mutex_);
      for (;;) {
        wake_.wait(lock, [this] { return stopping_ || job_ != nullptr; });
        if (job_ == nullptr) return;
        const std::function<void()>* job = std::exchange(job_, nullptr);
        lock.unlock();
        std::expected<void, std::string> outcome;
        try {
          (*job)();
        } catch (const std::exception& e) {
          outcome = std::unexpected(std::string(e.what()));
        } catch (...) {
          outcome = std::unexpected(std::string("unknown failure on the big-stack thread"));
        }
        lock.lock();
        outcome_ = std::move(outcome);
        done_.notify_all();
      }
    });
    if (!ran) {
      std::lock_guard lock(mutex_);
      failure_ = ran.error();
      if (job_ != nullptr) {
        job_ = nullptr;
        outcome_ = std::unexpected(failure_);
        done_.notify_all();
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  const std::function<void()>* job_ = nullptr;
  std::optional<std::expected<void, std::string>> outcome_;
  std::string failure_;
  bool stopping_ = false;
  bool started_ = false;
  std::thread runner_;
};

}  // namespace

std::expected<void, std::string> run_on_big_stack(std::string_view, const std::function<void()>& work) {
  thread_local BigStackWorker worker;
  return worker.run(work);
}

}  // namespace general_parser
