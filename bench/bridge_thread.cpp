// What the bridge pays per call before any SQL is read: handing an empty job to the calling
// thread's reusable 32 MiB helper and waiting for it, against formatting a one-line query there.
#include <chrono>
#include <cstdio>

#include "quenlith/tessoran/big_stack_thread.h"
#include "quenlith/tessoran/bridge.h"

int main() {
  using Clock = std::chrono::steady_clock;
  constexpr int kCalls = 5000;
  const auto spawn_start = Clock::now();
  for (int i = 0; i < kCalls; ++i) {
    auto ran = quenlith::run_thread_with_stack(quenlith::kBridgeStackBytes, nullptr, [] {});
    if (!ran) return 1;
  }
  const double spawn_us =
      std::chrono::duration<double, std::micro>(Clock::now() - spawn_start).count() / kCalls;
  const auto format_start = Clock::now();
  for (int i = 0; i < kCalls; ++i) {
    auto formatted =
        quenlith::format_query("SELECT a, b FROM t WHERE c = 1", quenlith::SqlDialect::generic);
    if (!formatted || !formatted->success) return 1;
  }
  const double format_us =
      std::chrono::duration<double, std::micro>(Clock::now() - format_start).count() / kCalls;
  std::printf("big-stack hand-over: %.1f us per call\n", spawn_us);
  std::printf("format_query one-line (hand-over included): %.1f us per call\n", format_us);
  return 0;
}
