// The analyses built on validation, per TPC-H query, beside validation itself in the same run:
// validate, explain, checkSemantics and checkEquivalence (a query against itself, so two
// validations) in microseconds per query. Interleaved blocks, best block per operation, since
// the machine is shared.
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "quenlith/equivalence/equivalence.h"
#include "quenlith/explainer/explainer.h"
#include "quenlith/schema/loader.h"
#include "quenlith/semantic/semantic.h"
#include "quenlith/validator/validator.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Loads the TPC-H fixture queries into memory, times four library calls on each text and prints a
// table in microseconds, followed by the mean and the ratio to validation. `paths`, `queries` and
// the inner vectors of `best` share one query index, while the order of `operations` fixes the
// printed columns. A call that reports failure is still timed, but it raises `failures`, which
// decides the exit code.
constexpr int kBlocks = 7;
constexpr int kRoundsPerBlock = 10;

std::string read_file(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Operation {
  const char* name;
  std::function<bool(const std::string&)> run;  // true when the analysis succeeded
};

}  // namespace

int main() {
  const fs::path root = fs::path(QUENLITH_FIXTURE_DIR) / "tpch";
  auto schema = quenlith::load_schema_file(root / "schema.yaml");
  if (!schema) {
    fmt::print("cannot load the TPC-H schema\n");
    return 1;
  }
  std::vector<fs::path> paths;
  for (const auto& entry : fs::directory_iterator(root / "queries")) paths.push_back(entry.path());
  // Directory iteration has no set order. Sorting before the texts are read fixes the row order
  // and keeps `paths[q]` the name of `queries[q]`.
  std::sort(paths.begin(), paths.end());
  std::vector<std::string> queries;
  for (const fs::path& path : paths) queries.push_back(read_file(path));

  // Validation has to stay first, because the closing ratio row divides by `totals[0]`. The
  // lambdas refer to `schema`, which outlives them in `main`.
  const std::vector<Operation> operations = {
      {"validate",
       [&](const std::string& sql) { return quenlith::validate_query(sql, *schema).valid; }},
      {"explain",
       [&](const std::string& sql) { return quenlith::explain_query(sql, *schema).valid; }},
      {"checkSemantics",
       [&](const std::string& sql) { return quenlith::check_query_semantics(sql, *schema).valid; }},
      {"checkEquivalence",
       [&](const std::string& sql) {
         return quenlith::check_query_equivalence(sql, sql, *schema).equivalent;
       }},
  };

  // best[op][query]: the best per-call time over the blocks, in seconds.
  std::vector<std::vector<double>> best(operations.size(),
                                        std::vector<double>(queries.size(), 1e300));
  // Counts calls, not queries: a query that one analysis rejects every time adds 7 * 10 = 70.
  std::size_t failures = 0;
  for (int block = 0; block < kBlocks; ++block) {
    for (std::size_t q = 0; q < queries.size(); ++q) {
      for (std::size_t op = 0; op < operations.size(); ++op) {
        const auto start = Clock::now();
        for (int round = 0; round < kRoundsPerBlock; ++round)
          failures += operations[op].run(queries[q]) ? 0 : 1;
        // The clock is read once around all rounds, so its own cost is spread over them: a block
        // of 500 us gives 50 us per call.
        const double seconds =
            std::chrono::duration<double>(Clock::now() - start).count() / kRoundsPerBlock;
        best[op][q] = std::min(best[op][q], seconds);
      }
    }
  }

  fmt::print("TPC-H, {} queries, best of {} blocks of {} calls; {} calls did not succeed\n",
             queries.size(), kBlocks, kRoundsPerBlock, failures);
  fmt::print("{:<12}", "query");
  for (const auto& op : operations) fmt::print("{:>18}", op.name);
  fmt::print("\n");
  std::vector<double> totals(operations.size(), 0.0);
  for (std::size_t q = 0; q < queries.size(); ++q) {
    fmt::print("{:<12}", paths[q].stem().string());
    for (std::size_t op = 0; op < operations.size(); ++op) {
      fmt::print("{:>15.1f} us", best[op][q] * 1e6);
      totals[op] += best[op][q];
    }
    fmt::print("\n");
  }
  fmt::print("{:<12}", "mean");
  for (double total : totals)
    fmt::print("{:>15.1f} us", total / static_cast<double>(queries.size()) * 1e6);
  fmt::print("\n{:<12}", "vs validate");
  // Divides sums over all queries, so slow queries weigh more than in a mean of per-query ratios:
  // totals of 300 us and 600 us print 1.00x and 2.00x.
  for (double total : totals) fmt::print("{:>17.2f}x", total / totals[0]);
  fmt::print("\n");
  return failures == 0 ? 0 : 1;
}
