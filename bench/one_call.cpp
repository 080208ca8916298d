// The library's transpile of a long script (the TPC queries repeated to 8.5 MB): one call over the
// whole text against one call per statement, and the tokenizer alone over the whole text, the
// best of three rounds each; `bench_one_call cold` times the first whole-text call of the process
// alone, whose memory is all fresh, as a JavaScript caller's large call finds it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "corpus_files.h"
#include "tessoran/big_stack.h"
#include "tessoran/dialect.h"
#include "tessoran/generate.h"
#include "tessoran/tokenizer.h"

namespace {

double seconds_of(auto&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const bool cold_one = argc > 1 && std::string_view(argv[1]) == "cold";
  std::vector<std::string> statements;
  std::size_t bytes = 0;
  while (bytes < 8'500'000) {
    for (const auto& file : bench::tpc_query_files()) {
      std::string sql = bench::read_file(file);
      while (!sql.empty() && (sql.back() == '\n' || sql.back() == ' ' || sql.back() == ';'))
        sql.pop_back();
      bytes += sql.size();
      statements.push_back(std::move(sql));
    }
  }
  std::string whole;
  for (const auto& s : statements) {
    if (!whole.empty()) whole += ";\n";
    whole += s;
  }
  const double mb = static_cast<double>(whole.size()) / 1e6;
  using tessoran::DialectType;
  auto ran = tessoran::run_on_big_stack("bench", tessoran::kBigStackBytes, [&] {
    if (cold_one) {
      const double one = seconds_of([&] {
        (void)tessoran::transpile_sql(whole, DialectType::Generic, DialectType::Postgres);
      });
      std::printf("cold one %.1f MB/s\n", mb / one);
      return;
    }
    for (int round = 0; round < 3; ++round) {
      std::size_t sink = 0;
      const double one = seconds_of([&] {
        sink += tessoran::transpile_sql(whole, DialectType::Generic, DialectType::Postgres)->size();
      });
      const double each = seconds_of([&] {
        for (const auto& s : statements)
          sink += tessoran::transpile_sql(s, DialectType::Generic, DialectType::Postgres)->size();
      });
      const double tokens = seconds_of([&] {
        sink += tessoran::Tokenizer(tessoran::Dialect::get(DialectType::Generic).tokenizer_config)
                    .tokenize(whole)
                    ->size();
      });
      std::printf("each %.1f MB/s  one %.1f MB/s  tokenize whole %.1f MB/s  (%zu)\n", mb / each,
                  mb / one, mb / tokens, sink);
    }
  });
  return ran ? 0 : 1;
}
