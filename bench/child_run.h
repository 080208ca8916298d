#pragma once
// One run in a child process, so that its wall time and peak resident memory are its own: the
// child's report comes back through a pipe; a run past the time limit is cut off.
#include <fmt/format.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

namespace bench {

struct Measurement {
  double seconds = 0;
  long peak_mb = 0;
  std::string outcome;  // the child's report, or how it ended
};

inline Measurement measure_in_child(const std::function<std::string()>& run,
                                    unsigned time_limit_seconds) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return {0, 0, "no pipe"};
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_ends[0]);
    alarm(time_limit_seconds);
    const std::string report = run();
    (void)!write(pipe_ends[1], report.data(), report.size());
    _exit(0);
  }
  close(pipe_ends[1]);
  std::string report;
  char buffer[256];
  for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) report.append(buffer, n);
  close(pipe_ends[0]);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  Measurement m;
  m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  m.peak_mb = usage.ru_maxrss / 1024;
  if (WIFSIGNALED(status))
    m.outcome = WTERMSIG(status) == SIGALRM ? fmt::format("cut off after {} s", time_limit_seconds)
                                            : fmt::format("killed by signal {}", WTERMSIG(status));
  else
    m.outcome = report;
  return m;
}

}  // namespace bench
