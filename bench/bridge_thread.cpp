// What the bridge pays per call before any SQL is read: handing an empty job to the calling
// thread's reusable 32 MiB helper and waiting for it, against formatting a one-line query there.
// Then the C++ cost of the work the JavaScript calls do, measured on a big-stack thread (no
// hand-over): transpiling the short statements of `short_statements.h` within PostgreSQL and from
// PostgreSQL to MySQL, and formatting a one-line query; each the best of several rounds.
//
// `bench_bridge_thread json` prints the C++ costs as one JSON object (read by speed_table.js);
// `bench_bridge_thread statements` prints the short statements, one a line.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "quenlith/tessoran/big_stack_thread.h"
#include "quenlith/tessoran/bridge.h"
#include "short_statements.h"
#include "tessoran/big_stack.h"
#include "tessoran/generate.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kStatements = 2000;
constexpr int kRounds = 7;
constexpr const char* kOneLine = "SELECT a, b FROM t WHERE c = 1";

// Microseconds per item of the fastest of `kRounds` rounds of `items` calls of `work`.
template <class Work>
double best_us_per_item(std::size_t items, Work work) {
  double best = std::numeric_limits<double>::infinity();
  for (int round = 0; round < kRounds; ++round) {
    const auto start = Clock::now();
    for (std::size_t i = 0; i < items; ++i) work(i);
    best = std::min(best, std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  return best / static_cast<double>(items);
}

struct CppCosts {
  double transpile_within = 0;    // postgres -> postgres, per short statement
  double transpile_across = 0;    // postgres -> mysql, per short statement
  double transpile_one_line = 0;  // generic -> generic
  double format_one_line = 0;     // generic
};

CppCosts measure_cpp_costs(const std::vector<std::string>& statements) {
  using tessoran::DialectType;
  CppCosts costs;
  std::size_t sink = 0;
  auto transpile_each = [&](DialectType to) {
    return best_us_per_item(statements.size(), [&](std::size_t i) {
      sink += tessoran::transpile_sql(statements[i], DialectType::Postgres, to)->size();
    });
  };
  auto ran = tessoran::run_on_big_stack("bench", tessoran::kBigStackBytes, [&] {
    costs.transpile_within = transpile_each(DialectType::Postgres);
    costs.transpile_across = transpile_each(DialectType::MySql);
    costs.transpile_one_line = best_us_per_item(5000, [&](std::size_t) {
      sink += tessoran::transpile_sql(kOneLine, DialectType::Generic, DialectType::Generic)->size();
    });
    // On this thread format_query runs in place: the library's work and the result record only.
    costs.format_one_line = best_us_per_item(5000, [&](std::size_t) {
      sink += quenlith::format_query(kOneLine, quenlith::SqlDialect::generic)->formatted_sql.size();
    });
  });
  if (!ran || sink == 0) std::fprintf(stderr, "C++ costs not measured\n");
  return costs;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  const std::vector<std::string> statements = bench::short_statements(kStatements);
  if (mode == "statements") {
    for (const std::string& sql : statements) std::printf("%s\n", sql.c_str());
    return 0;
  }
  if (mode == "json") {
    const CppCosts costs = measure_cpp_costs(statements);
    std::printf(
        "{\"transpile_within_us\": %.3f, \"transpile_across_us\": %.3f, "
        "\"transpile_one_line_us\": %.3f, \"format_one_line_us\": %.3f}\n",
        costs.transpile_within, costs.transpile_across, costs.transpile_one_line,
        costs.format_one_line);
    return 0;
  }
  constexpr int kCalls = 5000;
  const double spawn_us = best_us_per_item(kCalls, [](std::size_t) {
    if (!quenlith::run_thread_with_stack(quenlith::kBridgeStackBytes, nullptr, [] {})) std::abort();
  });
  const double format_us = best_us_per_item(kCalls, [](std::size_t) {
    auto formatted = quenlith::format_query(kOneLine, quenlith::SqlDialect::generic);
    if (!formatted || !formatted->success) std::abort();
  });
  const CppCosts costs = measure_cpp_costs(statements);
  std::printf("big-stack hand-over: %.1f us per call\n", spawn_us);
  std::printf("format_query one-line (hand-over included): %.1f us per call\n", format_us);
  std::printf("on a big-stack thread: format_query one-line %.2f us, transpile one-line %.2f us\n",
              costs.format_one_line, costs.transpile_one_line);
  std::printf(
      "short statements, per statement: transpile postgres -> postgres %.2f us, "
      "postgres -> mysql %.2f us\n",
      costs.transpile_within, costs.transpile_across);
  return 0;
}
