// Lint throughput: the TPC-H and TPC-DS queries linted one by one against their schemas, the
// corpus repeated to about 8 MB (or the megabytes given as the first argument: a small figure
// suits runs under a profiler); prints MB/s and microseconds per query on one core.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "quenlith/linter/lint.h"
#include "quenlith/schema/loader.h"

namespace {

namespace fs = std::filesystem;

struct Query {
  std::string sql;
  const quenlith::SchemaDefinition* schema;
};

std::vector<std::string> read_queries(const char* suite) {
  std::vector<fs::path> files;
  for (const auto& entry :
       fs::directory_iterator(fs::path(QUENLITH_FIXTURE_DIR) / suite / "queries")) {
    files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<std::string> texts;
  for (const auto& file : files) {
    std::ifstream in(file);
    std::stringstream body;
    body << in.rdbuf();
    texts.push_back(body.str());
  }
  return texts;
}

double cpu_seconds(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  const double target_megabytes = argc > 1 ? std::atof(argv[1]) : 8.0;
  auto tpch = quenlith::load_schema_file(fs::path(QUENLITH_FIXTURE_DIR) / "tpch" / "schema.yaml");
  auto tpcds = quenlith::load_schema_file(fs::path(QUENLITH_FIXTURE_DIR) / "tpcds" / "schema.yaml");
  if (!tpch || !tpcds) {
    std::fprintf(stderr, "cannot load the TPC schemas\n");
    return 1;
  }
  std::vector<Query> corpus;
  std::size_t bytes = 0;
  const std::vector<std::string> h = read_queries("tpch");
  const std::vector<std::string> ds = read_queries("tpcds");
  do {
    for (const std::string& q : h) corpus.push_back({q, &*tpch});
    for (const std::string& q : ds) corpus.push_back({q, &*tpcds});
    for (const std::string& q : h) bytes += q.size();
    for (const std::string& q : ds) bytes += q.size();
  } while (static_cast<double>(bytes) < target_megabytes * (1 << 20));
  const double megabytes = static_cast<double>(bytes) / (1 << 20);

  // The work runs on the caller's big-stack helper thread; the caller waits (spinning briefly,
  // then asleep). Best of three rounds for the wall clock; the helper's CPU time is the work.
  constexpr int kRounds = 3;
  double best_wall = 1e9;
  double best_work = 1e9;
  std::size_t findings = 0;
  for (int round = 0; round < kRounds; ++round) {
    findings = 0;
    const auto wall_start = std::chrono::steady_clock::now();
    const double process_start = cpu_seconds(CLOCK_PROCESS_CPUTIME_ID);
    const double caller_start = cpu_seconds(CLOCK_THREAD_CPUTIME_ID);
    for (const Query& q : corpus)
      findings += quenlith::lint_query(q.sql, *q.schema).value().findings.size();
    const double caller = cpu_seconds(CLOCK_THREAD_CPUTIME_ID) - caller_start;
    const double process = cpu_seconds(CLOCK_PROCESS_CPUTIME_ID) - process_start;
    best_wall = std::min(
        best_wall,
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count());
    best_work = std::min(best_work, process - caller);
  }
  std::printf("lint: %zu queries, %.1f MB, %zu findings\n", corpus.size(), megabytes, findings);
  std::printf("  wall         %.2f s  %5.1f MB/s  %4.0f us/query\n", best_wall,
              megabytes / best_wall, best_wall * 1e6 / corpus.size());
  std::printf(
      "  helper CPU   %.2f s  %5.1f MB/s  %4.0f us/query (one core of work, hand-over excluded)\n",
      best_work, megabytes / best_work, best_work * 1e6 / corpus.size());
  return 0;
}
