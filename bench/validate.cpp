// Validation of the TPC-H queries against the TPC-H schema, side by side with SQLite preparing
// the same queries against the same tables in the same run. Only queries that SQLite accepts
// are timed, on both sides. The schema is shared frozen, as the add-on passes it and as SQLite
// holds its tables: loaded once, not compared again on each call. Validation is timed two ways:
// called from an ordinary thread (as a synchronous caller does: tried on that thread's stack first,
// handed to its big-stack helper when that is not enough) and called on a thread that has a big
// stack of its own (as the add-on's Promise tasks run it). Every measurement is taken twice in one
// run: on threads pinned to one core (as in containers limited to one core) and on threads free to
// use every core the process may. The four runners take turns block by block, so a change of load
// on the shared machine hits all of them alike; each query's time is its best block, after one
// untimed call of each side.
//
// `bench_validate profile ROUNDS [QUERY]` only validates (then only prepares) the timed queries, or
// the one named (e.g. q05), ROUNDS times each, for instruction counts under callgrind, and prints
// each side's time per call: the machine is shared, so those wall times are noisy.
#include <fmt/format.h>
#include <sched.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "quenlith/schema/loader.h"
#include "quenlith/validator/validator.h"
#include "tessoran/big_stack.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kBlocks = 15;
constexpr int kRoundsPerBlock = 10;

std::string read_file(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void prepare_once(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
  sqlite3_finalize(statement);
}

// Best block per query, in seconds for kRoundsPerBlock calls.
struct Timing {
  std::vector<double> validate;
  std::vector<double> prepare;
  std::size_t valid = 0;
};

enum class Caller { plain_thread, big_stack_thread };

// Hands the turn from runner to runner, one block each, in a fixed cycle.
class Turns {
 public:
  explicit Turns(int runners) : runners_(runners) {}
  template <class Block>
  void take(int runner, Block block) {
    for (int round = 0; round < kBlocks; ++round) {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return turn_ % runners_ == runner; });
      lock.unlock();
      block();
      lock.lock();
      ++turn_;
      changed_.notify_all();
    }
  }

 private:
  int runners_;
  int turn_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
};

// One runner: a thread limited to `cores` (so the helper threads validation starts are limited to
// them too), validating from that thread or from a big-stack thread it starts.
std::thread start_runner(const std::vector<std::string>& queries,
                         const quenlith::FrozenSchema& schema, sqlite3* db, const cpu_set_t& cores,
                         Caller caller, Turns& turns, int runner, Timing& timing) {
  timing.validate.assign(queries.size(), 1e300);
  timing.prepare.assign(queries.size(), 1e300);
  return std::thread([&queries, &schema, db, cores, caller, &turns, runner, &timing] {
    sched_setaffinity(0, sizeof cores, &cores);
    auto run = [&] {
      turns.take(runner, [&] {
        for (std::size_t q = 0; q < queries.size(); ++q) {
          // One untimed call of each side first: the block starts after another runner's turn,
          // and whichever side ran first would pay alone for the caches that turn left cold.
          timing.valid += quenlith::validate_query(queries[q], schema).valid ? 1 : 0;
          prepare_once(db, queries[q]);
          const auto validate_start = Clock::now();
          for (int round = 0; round < kRoundsPerBlock; ++round)
            timing.valid += quenlith::validate_query(queries[q], schema).valid ? 1 : 0;
          timing.validate[q] = std::min(timing.validate[q], seconds_since(validate_start));
          const auto prepare_start = Clock::now();
          for (int round = 0; round < kRoundsPerBlock; ++round) prepare_once(db, queries[q]);
          timing.prepare[q] = std::min(timing.prepare[q], seconds_since(prepare_start));
        }
      });
    };
    if (caller == Caller::plain_thread) {
      run();
    } else if (!tessoran::run_on_big_stack("bench", tessoran::kBigStackBytes, run)) {
      std::abort();
    }
  });
}

double load_average() {
  std::ifstream in("/proc/loadavg");
  double one_minute = 0;
  in >> one_minute;
  return one_minute;
}

double total(const std::vector<double>& seconds) {
  double sum = 0;
  for (double s : seconds) sum += s;
  return sum;
}

// Each side in its own function, so a profile gives each one's inclusive count.
[[gnu::noinline]] std::size_t validate_all(const std::vector<std::string>& queries,
                                           const quenlith::FrozenSchema& schema, int rounds) {
  std::size_t valid = 0;
  for (int round = 0; round < rounds; ++round) {
    for (const std::string& sql : queries) valid += quenlith::validate_query(sql, schema).valid;
  }
  return valid;
}

[[gnu::noinline]] void prepare_all(const std::vector<std::string>& queries, sqlite3* db,
                                   int rounds) {
  for (int round = 0; round < rounds; ++round) {
    for (const std::string& sql : queries) prepare_once(db, sql);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path root = fs::path(QUENLITH_FIXTURE_DIR) / "tpch";
  auto loaded = quenlith::load_schema_file(root / "schema.yaml");
  if (!loaded) {
    fmt::print("cannot load the TPC-H schema\n");
    return 1;
  }
  const quenlith::FrozenSchema schema =
      std::make_shared<const quenlith::SchemaDefinition>(std::move(*loaded));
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
  std::vector<std::string> names;
  for (const fs::path& path : paths) {
    std::string sql = read_file(path);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
      queries.push_back(std::move(sql));
      names.push_back(path.stem().string());
    }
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
    const auto validate_start = Clock::now();
    const std::size_t valid = validate_all(queries, schema, rounds);
    const double validate_seconds = seconds_since(validate_start);
    const auto prepare_start = Clock::now();
    prepare_all(queries, db, rounds);
    const double prepare_seconds = seconds_since(prepare_start);
    sqlite3_close(db);
    const double calls = static_cast<double>(rounds) * static_cast<double>(queries.size());
    fmt::print(
        "profiled {} queries x {} rounds; {} valid; microseconds per call: validate {:.2f}, "
        "sqlite3_prepare_v2 {:.2f} (ratio {:.2f})\n",
        queries.size(), rounds, valid, 1e6 * validate_seconds / calls,
        1e6 * prepare_seconds / calls, prepare_seconds / validate_seconds);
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
  // SQLite connections are not shared between threads here: each runner prepares on its own.
  struct Run {
    const char* label;
    const cpu_set_t* cores;
    Caller caller;
    sqlite3* db = nullptr;
    Timing timing;
  };
  std::array<Run, 4> runs{{{"unpinned, plain thread", &all_cores, Caller::plain_thread},
                           {"unpinned, big stack", &all_cores, Caller::big_stack_thread},
                           {"pinned, plain thread", &one_core, Caller::plain_thread},
                           {"pinned, big stack", &one_core, Caller::big_stack_thread}}};
  const std::string schema_sql = read_file(root / "schema.sql");
  for (Run& run : runs) {
    sqlite3_open(":memory:", &run.db);
    sqlite3_exec(run.db, schema_sql.c_str(), nullptr, nullptr, nullptr);
  }
  const double load_before = load_average();
  Turns turns(static_cast<int>(runs.size()));
  std::vector<std::thread> runners;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    runners.push_back(start_runner(queries, schema, runs[i].db, *runs[i].cores, runs[i].caller,
                                   turns, static_cast<int>(i), runs[i].timing));
  }
  for (std::thread& runner : runners) runner.join();
  for (Run& run : runs) sqlite3_close(run.db);
  sqlite3_close(db);

  std::size_t valid = 0;
  for (const Run& run : runs) valid += run.timing.valid;
  fmt::print(
      "queries timed: {} of {} (those SQLite prepares), {} blocks of {} rounds, best block per "
      "query; {} of {} validations valid; load average {:.1f} before, {:.1f} after, {} cores\n",
      queries.size(), paths.size(), kBlocks, kRoundsPerBlock, valid,
      runs.size() * kBlocks * (kRoundsPerBlock + 1) * queries.size(), load_before, load_average(),
      CPU_COUNT(&all_cores));
  const double per_call = 1e6 / kRoundsPerBlock;  // block seconds -> microseconds per call
  fmt::print("\nmicroseconds per query: validate / sqlite3_prepare_v2 (ratio prepare/validate)\n");
  fmt::print("{:6}", "query");
  for (const Run& run : runs) fmt::print(" | {:^27}", run.label);
  fmt::print("\n");
  for (std::size_t q = 0; q < queries.size(); ++q) {
    fmt::print("{:6}", names[q]);
    for (const Run& run : runs) {
      fmt::print(" | {:7.1f} / {:7.1f} ({:5.2f})", per_call * run.timing.validate[q],
                 per_call * run.timing.prepare[q], run.timing.prepare[q] / run.timing.validate[q]);
    }
    fmt::print("\n");
  }
  const double count = static_cast<double>(queries.size());
  fmt::print("{:6}", "mean");
  for (const Run& run : runs) {
    const double v = total(run.timing.validate), p = total(run.timing.prepare);
    fmt::print(" | {:7.1f} / {:7.1f} ({:5.2f})", per_call * v / count, per_call * p / count, p / v);
  }
  fmt::print("\n\nratio prepare/validate over all queries (target: at least 3.0):");
  for (const Run& run : runs) {
    fmt::print(" {} {:.2f};", run.label, total(run.timing.prepare) / total(run.timing.validate));
  }
  // SQLite runs on the calling thread: its own ratio shows what the machine alone does.
  auto pinned_over_unpinned = [&](std::size_t pinned, std::size_t unpinned, bool validate) {
    const Timing& a = runs[pinned].timing;
    const Timing& b = runs[unpinned].timing;
    return validate ? total(a.validate) / total(b.validate) : total(a.prepare) / total(b.prepare);
  };
  fmt::print(
      "\npinned/unpinned (target: within 20 %): validate from a plain thread {:.2f}, on a big "
      "stack "
      "{:.2f}; sqlite3_prepare_v2 {:.2f}\n",
      pinned_over_unpinned(2, 0, true), pinned_over_unpinned(3, 1, true),
      pinned_over_unpinned(2, 0, false));
  // On a loaded machine the one core may be busier than the others: SQLite, which hands nothing
  // over, slows down as much. Validate's ratio over SQLite's, run by run, is the part that is ours.
  fmt::print(
      "validate's pinned/unpinned over sqlite3_prepare_v2's in the same runners: plain thread "
      "{:.2f}, big stack {:.2f}\n",
      pinned_over_unpinned(2, 0, true) / pinned_over_unpinned(2, 0, false),
      pinned_over_unpinned(3, 1, true) / pinned_over_unpinned(3, 1, false));
  return 0;
}
