// The benchmarks that set the TPC queries beside a corpus of short statements share their
// arguments and their run: [samples] [tpc|short: that corpus only] [one step to time alone, for a
// profile of one side], pinned to one core, on the big stack the deepest trees need.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "corpus_files.h"
#include "short_statements.h"
#include "tessoran/big_stack.h"

namespace bench {

struct CorpusArgs {
  int samples = 15;
  std::string only;
  std::string step;
};

inline std::vector<std::string> tpc_queries() {
  std::vector<std::string> queries;
  for (const auto& file : tpc_query_files()) queries.push_back(read_file(file));
  return queries;
}

// Reads `argv` into `args`, then measures each corpus it leaves; returns the exit code.
inline int run_corpora(
    int argc, char** argv, const char* thread_name, CorpusArgs& args,
    const std::function<void(const char*, const std::vector<std::string>&)>& measure) {
  if (argc > 1) args.samples = std::max(1, std::atoi(argv[1]));
  if (argc > 2) args.only = argv[2];
  if (argc > 3) args.step = argv[3];
  auto ran = tessoran::run_on_big_stack(thread_name, tessoran::kBigStackBytes, [&] {
    pin_to_one_core();
    if (args.only != "short") measure("TPC-H and TPC-DS queries", tpc_queries());
    if (args.only != "tpc") measure("short statements", short_statements(6000));
  });
  if (!ran) std::printf("benchmark failed: %s\n", ran.error().c_str());
  return ran ? 0 : 1;
}

}  // namespace bench
