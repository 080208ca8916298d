// Validation of the TPC-H queries against the TPC-H schema, side by side with SQLite preparing
// the same queries against the same tables in the same run. Only queries that SQLite accepts
// are timed, on both sides. Each side is measured twice in one run: on a thread pinned to one core
// (as in containers limited to one core) and on a thread free to use every core the process may.
//
// `bench_validate profile ROUNDS [QUERY]` only validates (then only prepares) the timed queries, or
// the one named (e.g. q05), ROUNDS times each, for instruction counts under callgrind: the machine
// is shared, so wall times are noisy.
#include <fmt/format.h>
#include <sched.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "quenlith/schema/loader.h"
#include "quenlith/validator/validator.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kBlocks = 10;
constexpr int kRoundsPerBlock = 20;
constexpr int kRounds = kBlocks * kRoundsPerBlock;

std::string read_file(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double process_cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

struct Timing {
  double validate_seconds = 1e300;  // best block
  double prepare_seconds = 1e300;
  double validate_cpu_seconds = 0;  // all blocks, every thread of the process: polling shows here
  std::size_t valid = 0;
};

// Interleaved blocks, best block per side: the machine is shared, so a single long run mostly
// measures the neighbours. Runs on a new thread limited to `cores`, so every helper thread the
// validation starts is limited to them too.
Timing measure(const std::vector<std::string>& queries, const quenlith::SchemaDefinition& schema,
               sqlite3* db, const cpu_set_t& cores) {
  Timing timing;
  std::thread runner([&] {
    sched_setaffinity(0, sizeof cores, &cores);
    for (int block = 0; block < kBlocks; ++block) {
      const auto validate_start = Clock::now();
      const double cpu_start = process_cpu_seconds();
      for (int round = 0; round < kRoundsPerBlock; ++round) {
        for (const std::string& sql : queries)
          timing.valid += quenlith::validate_query(sql, schema).valid ? 1 : 0;
      }
      timing.validate_cpu_seconds += process_cpu_seconds() - cpu_start;
      timing.validate_seconds = std::min(timing.validate_seconds, seconds_since(validate_start));

      const auto prepare_start = Clock::now();
      for (int round = 0; round < kRoundsPerBlock; ++round) {
        for (const std::string& sql : queries) {
          sqlite3_stmt* statement = nullptr;
          sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
          sqlite3_finalize(statement);
        }
      }
      timing.prepare_seconds = std::min(timing.prepare_seconds, seconds_since(prepare_start));
    }
  });
  runner.join();
  return timing;
}

// Each side in its own function, so a profile gives each one's inclusive count.
[[gnu::noinline]] std::size_t validate_all(const std::vector<std::string>& queries,
                                           const quenlith::SchemaDefinition& schema, int rounds) {
  std::size_t valid = 0;
  for (int round = 0; round < rounds; ++round) {
    for (const std::string& sql : queries) valid += quenlith::validate_query(sql, schema).valid;
  }
  return valid;
}

[[gnu::noinline]] void prepare_all(const std::vector<std::string>& queries, sqlite3* db,
                                   int rounds) {
  for (int round = 0; round < rounds; ++round) {
    for (const std::string& sql : queries) {
      sqlite3_stmt* statement = nullptr;
      sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
      sqlite3_finalize(statement);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path root = fs::path(QUENLITH_FIXTURE_DIR) / "tpch";
  auto schema = quenlith::load_schema_file(root / "schema.yaml");
  if (!schema) {
    fmt::print("cannot load the TPC-H schema\n");
    return 1;
  }
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  char* failure = nullptr;
  if (sqlite3_exec(db, read_file(root / "schema.sql").c_str(), nullptr, nullptr, &failure) !=
      SQLITE_OK) {
    fmt::print("SQLite rejects the schema: {}\n", failure ? failure : "?");
    return 1;
  }

  std::vector<fs::path> paths;
  for (const auto& entry : fs::directory_iterator(root / "queries")) paths.push_back(entry.path());
  std::sort(paths.begin(), paths.end());
  std::vector<std::string> queries;
  for (const fs::path& path : paths) {
    std::string sql = read_file(path);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK)
      queries.push_back(std::move(sql));
    sqlite3_finalize(statement);
  }

  if (argc > 1 && std::string_view(argv[1]) == "profile") {
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    if (argc > 3) {
      std::vector<std::string> chosen;
      for (std::size_t i = 0; i < paths.size(); ++i) {
        if (paths[i].stem() == argv[3]) chosen.push_back(read_file(paths[i]));
      }
      queries = std::move(chosen);
    }
    const std::size_t valid = validate_all(queries, *schema, rounds);
    prepare_all(queries, db, rounds);
    sqlite3_close(db);
    fmt::print("profiled {} queries x {} rounds; {} valid\n", queries.size(), rounds, valid);
    return 0;
  }

  cpu_set_t all_cores;
  CPU_ZERO(&all_cores);
  sched_getaffinity(0, sizeof all_cores, &all_cores);
  cpu_set_t one_core;
  CPU_ZERO(&one_core);
  for (int core = 0; core < CPU_SETSIZE; ++core) {
    if (CPU_ISSET(core, &all_cores)) {
      CPU_SET(core, &one_core);
      break;
    }
  }
  const Timing unpinned = measure(queries, *schema, db, all_cores);
  const Timing pinned = measure(queries, *schema, db, one_core);
  sqlite3_close(db);

  const double block_calls =
      static_cast<double>(kRoundsPerBlock) * static_cast<double>(queries.size());
  const double calls = static_cast<double>(kRounds) * static_cast<double>(queries.size());
  fmt::print(
      "queries timed: {} of {} (those SQLite prepares), {} rounds, best of {} blocks; {} of {} "
      "validations valid\n",
      queries.size(), paths.size(), kRounds, kBlocks, pinned.valid + unpinned.valid,
      static_cast<std::size_t>(2 * calls));
  auto report = [&](const char* label, const Timing& timing, const cpu_set_t& cores) {
    const double validate_us = 1e6 * timing.validate_seconds / block_calls;
    const double prepare_us = 1e6 * timing.prepare_seconds / block_calls;
    fmt::print(
        "{} ({} cores): validate {:.1f} us/query ({:.1f} us of CPU), sqlite3_prepare_v2 {:.1f} "
        "us/query, "
        "ratio validate/prepare {:.2f} (target: at least 1.0)\n",
        label, CPU_COUNT(&cores), validate_us, 1e6 * timing.validate_cpu_seconds / calls,
        prepare_us, prepare_us / validate_us);
    return validate_us;
  };
  const double unpinned_us = report("unpinned", unpinned, all_cores);
  const double pinned_us = report("pinned  ", pinned, one_core);
  // SQLite runs on the calling thread: its own ratio shows what the machine alone does to the two.
  fmt::print(
      "validate pinned/unpinned: {:.2f} (target: within 20 %); sqlite3_prepare_v2 pinned/unpinned: "
      "{:.2f}\n",
      pinned_us / unpinned_us, pinned.prepare_seconds / unpinned.prepare_seconds);
  return 0;
}
