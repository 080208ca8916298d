#include "tessoran/big_stack.h"

#include <pthread.h>
#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <exception>
#include <memory>
#include <new>

#include "stack_floor.h"
#include "stack_switch.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace tessoran {
namespace {

thread_local bool big_stack_thread = false;

struct Job {
  std::function<void()> fn;
  std::string name;  // at most 15 bytes, what thread names hold
  std::size_t bytes = 0;
  std::string error;
  bool failed = false;
};

void run_guarded(Job* job) {
  try {
    job->fn();
  } catch (const std::exception& e) {
    job->failed = true;
    job->error = e.what();
  } catch (...) {
    job->failed = true;
    job->error = "unknown exception";
  }
}

// The start of a thread made here: names it (from inside, so a detached thread is never named
// after it has ended) and marks whether it has a big stack.
void enter_thread(const Job& job) {
  pthread_setname_np(pthread_self(), job.name.c_str());
  big_stack_thread = job.bytes >= kBigStackBytes;
}

void* run_job(void* arg) {
  auto* job = static_cast<Job*>(arg);
  enter_thread(*job);
  run_guarded(job);
  return nullptr;
}

void* run_detached_job(void* arg) {
  std::unique_ptr<Job> job(static_cast<Job*>(arg));
  enter_thread(*job);
  run_guarded(job.get());
  return nullptr;
}

// Starts `run` on a new thread with the job's stack size; detached when asked.
int start_thread(bool detached, void* (*run)(void*), Job* job, pthread_t* thread) {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return EAGAIN;
  int rc = pthread_attr_setstacksize(&attr, job->bytes);
  if (rc == 0 && detached) rc = pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  if (rc == 0) rc = pthread_create(thread, &attr, run, job);
  pthread_attr_destroy(&attr);
  return rc;
}

// Below a switched-to stack: an overflow past the stack guards faults here instead of writing
// over another mapping.
constexpr std::size_t kGuardAreaBytes = std::size_t{64} << 10;

// The calling thread's stack for `run_on_switched_stack`, mapped on first use.
class SwitchedStack {
 public:
  SwitchedStack() = default;
  SwitchedStack(const SwitchedStack&) = delete;
  SwitchedStack& operator=(const SwitchedStack&) = delete;
  ~SwitchedStack() {
    if (base_ != nullptr) munmap(base_, kGuardAreaBytes + kBigStackBytes);
  }

  std::expected<void, std::string> map() {
    if (base_ != nullptr) return {};
    void* base = mmap(nullptr, kGuardAreaBytes + kBigStackBytes, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    // Without memory for the stack the caller is out of memory, as for a thread's stack.
    if (base == MAP_FAILED && errno == ENOMEM) throw std::bad_alloc();
    if (base == MAP_FAILED)
      return std::unexpected(std::string("cannot map a big stack: ") + std::strerror(errno));
    if (mprotect(base, kGuardAreaBytes, PROT_NONE) != 0) {
      const int failure = errno;
      munmap(base, kGuardAreaBytes + kBigStackBytes);
      return std::unexpected(std::string("cannot map a big stack: ") + std::strerror(failure));
    }
    base_ = static_cast<std::byte*>(base);
    return {};
  }

  const std::byte* bottom() const { return base_ + kGuardAreaBytes; }
  std::byte* top() const { return base_ + kGuardAreaBytes + kBigStackBytes; }
  // The floor a thread's own stack of this size would have (see stack_guard.cpp).
  std::uintptr_t floor() const {
    return reinterpret_cast<std::uintptr_t>(bottom()) + std::min(kStackMargin, kBigStackBytes / 4);
  }

 private:
  std::byte* base_ = nullptr;
};

// One call on the switched-to stack. Under AddressSanitizer each switch is announced, as a
// fiber's that ends with the call, so that it tracks which stack is in use.
struct SwitchedCall {
  const std::function<void()>* fn;
  std::exception_ptr failure;
  const void* caller_bottom = nullptr;
  std::size_t caller_size = 0;
};

void run_switched_call(void* arg) noexcept {
  auto& call = *static_cast<SwitchedCall*>(arg);
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_finish_switch_fiber(nullptr, &call.caller_bottom, &call.caller_size);
#endif
  try {
    (*call.fn)();
  } catch (...) {
    call.failure = std::current_exception();
  }
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_start_switch_fiber(nullptr, call.caller_bottom, call.caller_size);
#endif
}

}  // namespace

bool on_big_stack_thread() noexcept { return big_stack_thread; }

std::expected<void, std::string> run_on_switched_stack(const std::function<void()>& fn) {
  if (big_stack_thread) {
    fn();
    return {};
  }
  if constexpr (!kCanSwitchStacks) {
    return std::unexpected(std::string("switching stacks is not built for this platform"));
  } else {
    thread_local SwitchedStack stack;
    if (auto mapped = stack.map(); !mapped) return mapped;
    SwitchedCall call{&fn, nullptr};
    const std::uintptr_t caller_floor = exchange_stack_floor(stack.floor());
    big_stack_thread = true;
#if defined(__SANITIZE_ADDRESS__)
    void* caller_fake_stack = nullptr;
    __sanitizer_start_switch_fiber(&caller_fake_stack, stack.bottom(), kBigStackBytes);
#endif
    tessoran_call_on_stack(&call, run_switched_call, stack.top());
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_finish_switch_fiber(caller_fake_stack, nullptr, nullptr);
#endif
    big_stack_thread = false;
    exchange_stack_floor(caller_floor);
    if (call.failure) std::rethrow_exception(call.failure);
    return {};
  }
}

std::expected<void, std::string> run_on_big_stack(std::string_view name, std::size_t bytes,
                                                  std::function<void()> fn) {
  // Running out of memory fails the caller's work as a whole rather than the thread's part of it:
  // it is thrown again on the calling thread.
  bool out_of_memory = false;
  auto guarded = [&out_of_memory, fn = std::move(fn)] {
    try {
      fn();
    } catch (const std::bad_alloc&) {
      out_of_memory = true;
    }
  };
  Job job{std::move(guarded), std::string(name.substr(0, 15)), bytes, {}, false};
  if (big_stack_thread && bytes <= kBigStackBytes) {
    run_guarded(&job);
  } else {
    pthread_t thread;
    const int rc = start_thread(false, run_job, &job, &thread);
    // Without memory for its stack the thread cannot start: the caller is out of memory.
    if (rc == EAGAIN || rc == ENOMEM) throw std::bad_alloc();
    if (rc != 0) return std::unexpected(std::string("cannot start a thread: ") + std::strerror(rc));
    pthread_join(thread, nullptr);
  }
  if (out_of_memory) throw std::bad_alloc();
  if (job.failed) return std::unexpected(std::move(job.error));
  return {};
}

std::expected<void, std::string> start_big_stack_thread(std::string_view name, std::size_t bytes,
                                                        std::function<void()> fn) {
  auto job =
      std::make_unique<Job>(Job{std::move(fn), std::string(name.substr(0, 15)), bytes, {}, false});
  pthread_t thread;
  const int rc = start_thread(true, run_detached_job, job.get(), &thread);
  // Without memory for its stack the thread cannot start: the caller is out of memory.
  if (rc == EAGAIN || rc == ENOMEM) throw std::bad_alloc();
  if (rc != 0) return std::unexpected(std::string("cannot start a thread: ") + std::strerror(rc));
  job.release();  // the thread owns it now
  return {};
}

}  // namespace tessoran
