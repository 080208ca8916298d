// Validation of the TPC-H queries against the TPC-H schema, side by side with SQLite preparing
// the same queries against the same tables in the same run. Only queries that SQLite accepts
// are timed, on both sides.
#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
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

}  // namespace

int main() {
  const fs::path root = fs::path(QUENLITH_FIXTURE_DIR) / "tpch";
  auto schema = quenlith::load_schema_file(root / "schema.yaml");
  if (!schema) {
    fmt::print("cannot load the TPC-H schema\n");
    return 1;
  }
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  char* failure = nullptr;
  if (sqlite3_exec(db, read_file(root / "schema.sql").c_str(), nullptr, nullptr, &failure) != SQLITE_OK) {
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
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) queries.push_back(std::move(sql));
    sqlite3_finalize(statement);
  }

  // Interleaved blocks, best block per side: the machine is shared, so a single long run mostly
  // measures the neighbours.
  std::size_t valid = 0;
  double validate_seconds = 1e300;
  double prepare_seconds = 1e300;
  for (int block = 0; block < kBlocks; ++block) {
    const auto validate_start = Clock::now();
    for (int round = 0; round < kRoundsPerBlock; ++round) {
      for (const std::string& sql : queries) valid += quenlith::validate_query(sql, *schema).valid ? 1 : 0;
    }
    validate_seconds = std::min(validate_seconds, seconds_since(validate_start));

    const auto prepare_start = Clock::now();
    for (int round = 0; round < kRoundsPerBlock; ++round) {
      for (const std::string& sql : queries) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
        sqlite3_finalize(statement);
      }
    }
    prepare_seconds = std::min(prepare_seconds, seconds_since(prepare_start));
  }
  sqlite3_close(db);

  const double calls = static_cast<double>(kRounds) * static_cast<double>(queries.size());
  const double block_calls = static_cast<double>(kRoundsPerBlock) * static_cast<double>(queries.size());
  const double validate_rate = block_calls / validate_seconds;
  const double prepare_rate = block_calls / prepare_seconds;
  fmt::print("queries timed: {} of {} (those SQLite prepares), {} rounds, best of {} blocks; {} of {} validations valid\n",
             queries.size(), paths.size(), kRounds, kBlocks, valid, static_cast<std::size_t>(calls));
  fmt::print("validate:             {:10.0f} queries/s ({:.1f} us/query)\n", validate_rate, 1e6 / validate_rate);
  fmt::print("sqlite3_prepare_v2:   {:10.0f} queries/s ({:.1f} us/query)\n", prepare_rate, 1e6 / prepare_rate);
  fmt::print("ratio validate/prepare: {:.2f} (target: at least 0.50)\n", validate_rate / prepare_rate);
  return 0;
}
