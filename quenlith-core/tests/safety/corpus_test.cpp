/*
 * Runs the scanner over fixture files below QUENLITH_FIXTURE_DIR, which the build must define:
 * payloads that must be flagged, and benchmark queries that must pass almost without findings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "quenlith/safety/scan.h"

namespace quenlith {
namespace corpus_test {

namespace fs = std::filesystem;

// Gives an empty string if the file cannot be opened; no error is raised.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

TEST(InjectionCorpus, EveryKnownPayloadIsFlagged) {
  std::istringstream lines(read_file(fs::path(QUENLITH_FIXTURE_DIR) / "injection/payloads.txt"));
  std::size_t payloads = 0;
  for (std::string line; std::getline(lines, line);) {
    // A comment needs the blank after #, so a payload that starts with a bare # is still tested.
    if (line.empty() || line.starts_with("# ")) continue;
    ++payloads;
    EXPECT_FALSE(is_query_safe(line)) << line;
  }
  // Without this, a missing or empty payload file would pass with nothing checked.
  EXPECT_GT(payloads, 0u);
}

// Ordinary analytical queries: nothing is flagged except that UNION [ALL] SELECT, which the
// UNION-extraction pattern cannot tell apart from a legitimate set operation.
TEST(InjectionCorpus, BenchmarkQueriesDrawOnlyUnionFindings) {
  for (const char* suite : {"tpch", "tpcds"}) {
    for (const auto& entry :
         fs::directory_iterator(fs::path(QUENLITH_FIXTURE_DIR) / suite / "queries")) {
      const SafetyScanResult result =
          scan_query_safety(read_file(entry.path()), default_safety_config());
      EXPECT_EQ(result.statement_count, 1u) << entry.path();
      for (const Threat& threat : result.threats) {
        EXPECT_EQ(threat.message, "UNION SELECT injection detected") << entry.path();
      }
    }
  }
}

}  // namespace corpus_test
}  // namespace quenlith
