// Shared pieces of the benchmarks that time statement by statement: the fixture files, the TPC
// queries one text each, and pinning the timing thread to one core.
#pragma once

#include <sched.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace bench {

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The query files of the TPC-H and TPC-DS fixtures, in name order within each suite.
inline std::vector<std::filesystem::path> tpc_query_files() {
  std::vector<std::filesystem::path> all;
  for (const char* suite : {"tpch", "tpcds"}) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(QUENLITH_FIXTURE_DIR) / suite / "queries"))
      files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    all.insert(all.end(), files.begin(), files.end());
  }
  return all;
}

// Limits the calling thread to the first core it may use, so that the sides a benchmark compares
// run on one and the same core.
inline void pin_to_one_core() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  sched_getaffinity(0, sizeof cores, &cores);
  for (int core = 0; core < CPU_SETSIZE; ++core) {
    if (!CPU_ISSET(core, &cores)) continue;
    CPU_ZERO(&cores);
    CPU_SET(core, &cores);
    sched_setaffinity(0, sizeof cores, &cores);
    return;
  }
}

}  // namespace bench
