#include "quenlith/tessoran/big_stack_thread.h"

#include <pthread.h>

#include <cstring>
#include <string>

namespace quenlith {
namespace {

struct ThreadJob {
  std::function<void()> body;
  bool panicked = false;
};

void* run_job(void* arg) {
  auto* job = static_cast<ThreadJob*>(arg);
  try {
    job->body();
  } catch (...) {
    job->panicked = true;
  }
  return nullptr;
}

ThreadFailure spawn_failure(int code) {
  return ThreadFailure{ThreadFailure::Kind::spawn, std::strerror(code)};
}

}  // namespace

std::expected<void, ThreadFailure> run_thread_with_stack(std::size_t stack_bytes, const char* name,
                                                         std::function<void()> body) {
  ThreadJob job{std::move(body)};
  pthread_attr_t attr;
  if (int rc = pthread_attr_init(&attr); rc != 0) return std::unexpected(spawn_failure(rc));
  int rc = pthread_attr_setstacksize(&attr, stack_bytes);
  pthread_t thread;
  if (rc == 0) rc = pthread_create(&thread, &attr, run_job, &job);
  pthread_attr_destroy(&attr);
  if (rc != 0) return std::unexpected(spawn_failure(rc));
  if (name != nullptr) {
    const std::string short_name = std::string(name).substr(0, 15);  // the kernel's limit
    pthread_setname_np(thread, short_name.c_str());
  }
  pthread_join(thread, nullptr);
  if (job.panicked) return std::unexpected(ThreadFailure{ThreadFailure::Kind::panic, {}});
  return {};
}

}  // namespace quenlith
