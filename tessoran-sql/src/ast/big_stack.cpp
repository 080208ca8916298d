#include "tessoran/big_stack.h"

#include <pthread.h>

#include <cstring>
#include <exception>

namespace tessoran {
namespace {

struct Job {
  std::function<void()> fn;
  std::string error;
  bool failed = false;
};

void* run_job(void* arg) {
  auto* job = static_cast<Job*>(arg);
  try {
    job->fn();
  } catch (const std::exception& e) {
    job->failed = true;
    job->error = e.what();
  } catch (...) {
    job->failed = true;
    job->error = "unknown exception";
  }
  return nullptr;
}

}  // namespace

std::size_t usable_stack_below(std::uintptr_t here) {
  constexpr std::size_t kFallback = 4u << 20;  // when the thread's stack cannot be read
  constexpr std::size_t kMargin = 1u << 20;
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return kFallback;
  void* low = nullptr;
  std::size_t size = 0;
  int rc = pthread_attr_getstack(&attr, &low, &size);
  pthread_attr_destroy(&attr);
  auto bottom = reinterpret_cast<std::uintptr_t>(low);
  if (rc != 0 || here <= bottom) return kFallback;
  std::size_t left = here - bottom;
  return left > 2 * kMargin ? left - kMargin : left / 2;
}

std::expected<void, std::string> run_on_big_stack(std::string_view name, std::size_t bytes,
                                                  std::function<void()> fn) {
  Job job{std::move(fn), {}, false};
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return std::unexpected("cannot set up a thread");
  int rc = pthread_attr_setstacksize(&attr, bytes);
  pthread_t thread;
  if (rc == 0) rc = pthread_create(&thread, &attr, run_job, &job);
  pthread_attr_destroy(&attr);
  if (rc != 0) return std::unexpected(std::string("cannot start a thread: ") + std::strerror(rc));
  const std::string short_name(name.substr(0, 15));
  pthread_setname_np(thread, short_name.c_str());
  pthread_join(thread, nullptr);
  if (job.failed) return std::unexpected(std::move(job.error));
  return {};
}

}  // namespace tessoran
