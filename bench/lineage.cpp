// Column lineage speed: columnLineage of every TPC-DS query against its schema (median and worst
// microseconds per query over several rounds), and trackLineage of the 99 queries at once.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "quenlith/lineage/lineage.h"
#include "quenlith/schema/loader.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Returns file name and text pairs. The name travels with the text so that an error message or the
// worst timing can say which query it belongs to.
std::vector<std::pair<std::string, std::string>> read_queries() {
  std::vector<fs::path> files;
  for (const auto& entry :
       fs::directory_iterator(fs::path(QUENLITH_FIXTURE_DIR) / "tpcds" / "queries"))
    files.push_back(entry.path());
  // Directory iteration has no specified order, so sorting by path gives each run the same query
  // sequence, which is also the order the texts reach track_query_lineage.
  std::sort(files.begin(), files.end());
  std::vector<std::pair<std::string, std::string>> queries;
  for (const auto& file : files) {
    std::ifstream in(file);
    std::stringstream body;
    body << in.rdbuf();
    queries.emplace_back(file.filename().string(), body.str());
  }
  return queries;
}

// The floating-point duration keeps fractions of a microsecond, which an integer cast would drop.
double micros_since(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

}  // namespace

int main() {
  auto schema =
      quenlith::load_schema_file(fs::path(QUENLITH_FIXTURE_DIR) / "tpcds" / "schema.yaml");
  if (!schema) {
    std::fprintf(stderr, "cannot load the TPC-DS schema\n");
    return 1;
  }
  // Built once, ahead of the timed loops, so the per-query figures leave out the cost of deriving
  // the lookup from the schema.
  const quenlith::LineageSchema lookup = quenlith::lineage_schema_of(*schema);
  const auto queries = read_queries();
  constexpr int kRounds = 5;

  // Per query: the best of the rounds (the machine is shared), then median and worst over queries.
  std::vector<std::pair<double, std::string>> per_query;
  for (const auto& [name, sql] : queries) {
    // A start value far above real timings, so the first round replaces it.
    double best = 1e300;
    for (int round = 0; round < kRounds; ++round) {
      const auto start = Clock::now();
      auto result = quenlith::compute_column_lineage(sql, quenlith::SqlDialect::generic, lookup,
                                                     std::nullopt);
      // The clock is read before the result is checked, and the result is released at the end of
      // the round, so neither step counts towards the time.
      const double us = micros_since(start);
      if (!result) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), result.error().c_str());
        return 1;
      }
      best = std::min(best, us);
    }
    per_query.emplace_back(best, name);
  }
  // Pairs compare by time first and by name on a tie, which puts the slowest query last for the
  // worst figure below.
  std::sort(per_query.begin(), per_query.end());
  // With 99 entries this is index 49, the 50th fastest; an even count takes the upper of the two
  // middle times.
  const double median = per_query[per_query.size() / 2].first;
  std::printf(
      "columnLineage, %zu TPC-DS queries (best of %d rounds each): median %.0f us, worst %.0f us "
      "(%s)\n",
      per_query.size(), kRounds, median, per_query.back().first, per_query.back().second.c_str());

  // The texts are copied out before any clock starts, as the whole-set call takes them without
  // their names.
  std::vector<std::string> texts;
  for (const auto& [name, sql] : queries) texts.push_back(sql);
  double best = 1e300;
  std::size_t impact = 0;
  for (int round = 0; round < kRounds; ++round) {
    const auto start = Clock::now();
    auto result = quenlith::track_query_lineage(texts, *schema);
    const double us = micros_since(start);
    if (!result) {
      std::fprintf(stderr, "trackLineage: %s\n", result.error().c_str());
      return 1;
    }
    // Assigned rather than summed, so the printed count is that of a single round.
    impact = result->impact_map.size();
    best = std::min(best, us);
  }
  std::printf("trackLineage of the %zu TPC-DS queries: %.0f us (best of %d), %zu impact entries\n",
              texts.size(), best, kRounds, impact);
  return 0;
}
