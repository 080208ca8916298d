#include "tessoran/big_stack.h"

#include <pthread.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <new>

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

}  // namespace

bool on_big_stack_thread() noexcept { return big_stack_thread; }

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
  if (rc != 0) return std::unexpected(std::string("cannot start a thread: ") + std::strerror(rc));
  job.release();  // the thread owns it now
  return {};
}

}  // namespace tessoran
