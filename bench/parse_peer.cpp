// The library's parser side by side with PostgreSQL's own parser built as a C library (a
// benchmark peer only; the add-on never links it), on the same statements in one process,
// alternating sample by sample on one core. Two corpora: the TPC queries, and several thousand
// short generated statements of the kinds scripts hold. For the short statements it also prints
// what one statement costs to generate and to transpile within its dialect, so a fixed cost per
// statement shows next to the parse.
#include <pg_query.h>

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
// Samples per side; the first argument overrides it (1 for a run under a profiler). A second
// argument "short" or "tpc" runs that corpus only; a third, "library", "peer", "generate" or
// "transpile", times that step only (with the release of what it made), for a profile of one side.
bench::CorpusArgs args;

bool peer_accepts(const std::string& sql) {
  PgQuerySplitResult result = pg_query_split_with_parser(sql.c_str());
  const bool ok = result.error == nullptr;
  pg_query_free_split_result(result);
  return ok;
}

bool library_accepts(const std::string& sql) {
  auto parsed = tessoran::parse_sql(sql, kDialect);
  return parsed && parsed->size() == 1;
}

// The timed steps, each with the release of what it made, out of line so that a profiler can
// collect one of them alone (`--toggle-collect='*library_parse_step*'`).
[[gnu::noinline]] std::size_t library_parse_step(const std::string& sql) {
  return tessoran::parse_sql(sql, kDialect)->size();
}

[[gnu::noinline]] std::size_t peer_parse_step(const std::string& sql) {
  PgQuerySplitResult result = pg_query_split_with_parser(sql.c_str());
  const auto count = static_cast<std::size_t>(result.n_stmts);
  pg_query_free_split_result(result);
  return count;
}

std::vector<std::string> accepted_by_both(const std::vector<std::string>& statements) {
  std::vector<std::string> kept;
  for (const std::string& sql : statements) {
    if (peer_accepts(sql) && library_accepts(sql)) kept.push_back(sql);
  }
  return kept;
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Statements per timed chunk: a few hundred microseconds, short enough that on a shared machine
// most samples of a chunk run without being preempted.
constexpr std::size_t kChunk = 64;

// The best time of each chunk of statements over the samples, for one step.
struct ChunkBests {
  std::vector<double> best;
  explicit ChunkBests(std::size_t chunks) : best(chunks, 1e300) {}
  template <class Step>
  void time(std::size_t chunk, std::size_t begin, std::size_t end, Step step) {
    const auto start = Clock::now();
    for (std::size_t i = begin; i < end; ++i) step(i);
    best[chunk] = std::min(best[chunk], seconds_since(start));
  }
  double total() const {
    double sum = 0;
    for (double t : best) sum += t;
    return sum;
  }
};

void compare(const char* label, const std::vector<std::string>& offered) {
  const std::vector<std::string> statements = accepted_by_both(offered);
  std::size_t bytes = 0;
  for (const std::string& sql : statements) bytes += sql.size();
  const double mb = static_cast<double>(bytes) / (1 << 20);

  // Trees for the generate step, parsed once.
  std::vector<tessoran::ast::Expression> trees;
  for (const std::string& sql : statements)
    trees.push_back(std::move(tessoran::parse_sql(sql, kDialect)->front()));

  // The steps alternate chunk by chunk, and each chunk keeps its best time over the samples: the
  // sum of the bests is the time of a pass that no other process interrupted.
  const std::size_t chunks = (statements.size() + kChunk - 1) / kChunk;
  ChunkBests library_bests(chunks), peer_bests(chunks), generate_bests(chunks),
      transpile_bests(chunks);
  auto timed = [&](const char* name) { return args.step.empty() || args.step == name; };
  std::size_t sink = 0;
  for (int sample = 0; sample < args.samples; ++sample) {
    for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
      const std::size_t begin = chunk * kChunk;
      const std::size_t end = std::min(begin + kChunk, statements.size());
      if (timed("library")) {
        library_bests.time(chunk, begin, end,
                           [&](std::size_t i) { sink += library_parse_step(statements[i]); });
      }
      if (timed("peer")) {
        peer_bests.time(chunk, begin, end,
                        [&](std::size_t i) { sink += peer_parse_step(statements[i]); });
      }
      if (timed("generate")) {
        generate_bests.time(chunk, begin, end, [&](std::size_t i) {
          sink += tessoran::generate_sql(trees[i], kDialect).size();
        });
      }
      if (timed("transpile")) {
        transpile_bests.time(chunk, begin, end, [&](std::size_t i) {
          sink += tessoran::transpile_sql(statements[i], kDialect, kDialect)->size();
        });
      }
    }
  }
  const double library = library_bests.total(), peer = peer_bests.total(),
               generate = generate_bests.total(), transpile = transpile_bests.total();
  std::printf(
      "%s: %zu of %zu statements accepted by both, %.2f MB, best of %d alternating samples of "
      "each %zu-statement chunk\n",
      label, statements.size(), offered.size(), mb, args.samples, kChunk);
  const double count = static_cast<double>(statements.size());
  if (timed("library")) {
    std::printf("  library tokenize + parse: %7.1f MB/s  %6.2f us/statement\n", mb / library,
                1e6 * library / count);
  }
  if (timed("peer")) {
    std::printf("  peer parser:              %7.1f MB/s  %6.2f us/statement\n", mb / peer,
                1e6 * peer / count);
  }
  if (args.step.empty())
    std::printf("  ratio library/peer speed: %.2f (goal: at least 1.5)\n", peer / library);
  if (timed("generate")) {
    std::printf("  library generate:         %7.1f MB/s  %6.2f us/statement", mb / generate,
                1e6 * generate / count);
    if (args.step.empty()) std::printf(" (%.1fx parse speed)", library / generate);
    std::printf("\n");
  }
  if (timed("transpile")) {
    std::printf("  library transpile:        %7.1f MB/s  %6.2f us/statement", mb / transpile,
                1e6 * transpile / count);
    if (args.step.empty())
      std::printf(" (%.2fx parse speed; goal: at least 0.6)", library / transpile);
    std::printf("\n");
  }
  if (sink == 0) std::printf("(nothing measured)\n");
}

}  // namespace

int main(int argc, char** argv) {
  return bench::run_corpora(argc, argv, "bench-peer", args, compare);
}
