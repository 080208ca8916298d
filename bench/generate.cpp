// Generation's cost per statement: short statements of the kinds scripts hold next to the long
// TPC queries, in MB/s of SQL read and written and in microseconds per statement, beside the
// parse of the same texts. Two ways of writing a tree:
//   cold: every tree written in turn, long after all were parsed (a tree that has left the caches,
//         as when trees are kept and written later);
//   hot:  each tree written right after it was parsed (as a transpile writes it).
// A fixed cost per statement shows as a lower MB/s on the short statements than on the long ones.
// One core, best of the samples; the first argument sets the number of samples, a second,
// "short" or "tpc", runs that corpus only, a third, "parse", "cold" or "hot", that step only (for
// a profile of one step).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ast/expression.h"
#include "corpus_runs.h"
#include "tessoran/generate.h"
#include "tessoran/parse.h"

namespace {

using tessoran::DialectType;
using Clock = std::chrono::steady_clock;

constexpr DialectType kDialect = DialectType::Postgres;
bench::CorpusArgs args;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void measure(const char* label, const std::vector<std::string>& offered) {
  std::vector<std::string> statements;
  std::vector<tessoran::ast::Expression> trees;
  for (const std::string& sql : offered) {
    auto parsed = tessoran::parse_sql(sql, kDialect);
    if (!parsed || parsed->size() != 1) continue;
    statements.push_back(sql);
    trees.push_back(std::move(parsed->front()));
  }
  std::size_t in_bytes = 0, out_bytes = 0;
  for (std::size_t i = 0; i < trees.size(); ++i) {
    in_bytes += statements[i].size();
    out_bytes += tessoran::generate_sql(trees[i], kDialect).size();
  }

  double parse = 1e300, cold = 1e300, hot = 1e300;
  auto timed = [&](const char* name) { return args.step.empty() || args.step == name; };
  std::size_t sink = 0;
  for (int sample = 0; sample < args.samples; ++sample) {
    if (timed("parse")) {
      const auto start = Clock::now();
      for (const std::string& sql : statements) sink += tessoran::parse_sql(sql, kDialect)->size();
      parse = std::min(parse, seconds_since(start));
    }
    if (timed("cold")) {
      const auto start = Clock::now();
      for (const auto& tree : trees) sink += tessoran::generate_sql(tree, kDialect).size();
      cold = std::min(cold, seconds_since(start));
    }
    if (timed("hot")) {
      double writing = 0;
      for (const std::string& sql : statements) {
        auto parsed = tessoran::parse_sql(sql, kDialect);
        const auto written = Clock::now();
        sink += tessoran::generate_sql(parsed->front(), kDialect).size();
        writing += seconds_since(written);
      }
      hot = std::min(hot, writing);
    }
  }

  const double count = static_cast<double>(statements.size());
  const double in_mb = static_cast<double>(in_bytes) / (1 << 20);
  const double out_mb = static_cast<double>(out_bytes) / (1 << 20);
  std::printf("%s: %zu statements, %.2f MB read, %.2f MB written, best of %d samples\n", label,
              statements.size(), in_mb, out_mb, args.samples);
  if (timed("parse")) {
    std::printf("  parse:          %7.1f MB/s read                  %6.2f us/statement\n",
                in_mb / parse, 1e6 * parse / count);
  }
  for (const auto& [name, seconds] : {std::pair{"cold", cold}, {"hot", hot}}) {
    if (!timed(name)) continue;
    std::printf("  generate %-5s %7.1f MB/s read  %7.1f MB/s written  %6.2f us/statement", name,
                in_mb / seconds, out_mb / seconds, 1e6 * seconds / count);
    if (args.step.empty()) std::printf("  (%.1fx parse speed)", parse / seconds);
    std::printf("\n");
  }
  if (sink == 0) std::printf("(nothing measured)\n");
}

}  // namespace

int main(int argc, char** argv) {
  return bench::run_corpora(argc, argv, "bench-generate", args, measure);
}
