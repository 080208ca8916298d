// Lint throughput: the TPC-H and TPC-DS queries linted one by one against their schemas, the
// corpus repeated to about 8 MB; prints MB/s and microseconds per query on one core.
#include <algorithm>
#include <chrono>
#include <cstdio>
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
  for (const auto& entry : fs::directory_iterator(fs::path(QUENLITH_FIXTURE_DIR) / suite / "queries")) {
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

double thread_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

}  // namespace

int main() {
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
  while (bytes < (8u << 20)) {
    for (const std::string& q : h) corpus.push_back({q, &*tpch});
    for (const std::string& q : ds) corpus.push_back({q, &*tpcds});
    for (const std::string& q : h) bytes += q.size();
    for (const std::string& q : ds) bytes += q.size();
  }
  const double megabytes = static_cast<double>(bytes) / (1 << 20);

  std::size_t findings = 0;
  const auto wall_start = std::chrono::steady_clock::now();
  const double cpu_start = thread_seconds();
  for (const Query& q : corpus) findings += quenlith::lint_query(q.sql, *q.schema).findings.size();
  const double cpu = thread_seconds() - cpu_start;
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();

  std::printf("lint: %zu queries, %.1f MB, %zu findings\n", corpus.size(), megabytes, findings);
  std::printf("  wall  %.2f s  %.1f MB/s  %.0f us/query\n", wall, megabytes / wall, wall * 1e6 / corpus.size());
  std::printf("  caller thread CPU %.2f s (the tag analysis runs on a thread of its own)\n", cpu);
  return 0;
}
