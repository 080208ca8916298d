// Query-parser throughput: the TPC-H and TPC-DS queries repeated into a corpus of several MB,
// tokenized once per round and parsed; prints MB/s and statements/s.
#include <cstdio>

#include "parse_corpus.h"

namespace {

void run() {
  const std::string corpus =
      bench::repeated(bench::read_queries("tpch") + bench::read_queries("tpcds"), 8u << 20);
  constexpr int kRounds = 3;
  const bench::ParseSpeed speed = bench::measure_parse(corpus, kRounds);
  if (!speed.ok) return;
  std::printf(
      "parse_query: %.1f MB corpus, %zu statements, best of %d: parser %.1f MB/s "
      "(%.0f statements/s), tokenize + parse %.1f MB/s\n",
      speed.megabytes, speed.statements, kRounds, speed.parser_mb_s, speed.statements_s,
      speed.total_mb_s);
}

}  // namespace

int main() {
  bench::run_on_big_stack(run);
  return 0;
}
