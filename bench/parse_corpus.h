// Shared pieces of the parser benchmarks: the TPC query corpus, the timing of tokenize + parse
// over a corpus, and running a benchmark on a big-stack thread as the library's callers do.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <pthread.h>

#include "corpus_files.h"
#include "parser/expressions.h"
#include "parser/parser.h"
#include "tessoran/dialect.h"
#include "tessoran/tokenizer.h"

namespace bench {

// The queries of one TPC suite, each ended by ";\n".
inline std::string read_queries(const char* suite) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(QUENLITH_FIXTURE_DIR) / suite / "queries"))
    if (entry.path().extension() == ".sql") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::string text;
  for (const auto& file : files) {
    std::string query = read_file(file);
    while (!query.empty() && (query.back() == '\n' || query.back() == ' ' || query.back() == ';'))
      query.pop_back();
    text += query;
    text += ";\n";
  }
  return text;
}

// `text` repeated until the corpus holds at least `bytes`.
inline std::string repeated(const std::string& text, std::size_t bytes) {
  std::string corpus;
  while (corpus.size() < bytes) corpus += text;
  return corpus;
}

struct ParseSpeed {
  double megabytes = 0;
  std::size_t statements = 0;
  double parser_mb_s = 0;  // the parser alone
  double total_mb_s = 0;   // tokenize + parse
  double statements_s = 0;
  bool ok = false;
};

// The best of `rounds` runs of tokenizing and parsing the whole corpus in `dialect` (none: the
// generic reading).
inline ParseSpeed measure_parse(const std::string& corpus, int rounds,
                                std::optional<tessoran::DialectType> dialect = std::nullopt) {
  ParseSpeed speed{.megabytes = static_cast<double>(corpus.size()) / (1 << 20)};
  const tessoran::TokenizerConfig config = dialect
                                               ? tessoran::Dialect::get(*dialect).tokenizer_config
                                               : tessoran::TokenizerConfig::default_();
  for (int round = 0; round < rounds; ++round) {
    auto start = std::chrono::steady_clock::now();
    auto tokens = tessoran::Tokenizer(config).tokenize(corpus);
    auto tokenized = std::chrono::steady_clock::now();
    if (!tokens) {
      std::printf("tokenize failed: %s\n", tokens.error().to_string().c_str());
      return speed;
    }
    tessoran::Parser parser(std::move(*tokens), std::nullopt, dialect);
    auto parse_start = std::chrono::steady_clock::now();
    auto parsed = parser.parse();
    auto done = std::chrono::steady_clock::now();
    if (!parsed) {
      std::printf("parse failed: %s\n", parsed.error().to_string().c_str());
      return speed;
    }
    speed.statements = parsed->size();
    double parse_seconds = std::chrono::duration<double>(done - parse_start).count();
    double total_seconds = std::chrono::duration<double>(tokenized - start).count() + parse_seconds;
    speed.parser_mb_s = std::max(speed.parser_mb_s, speed.megabytes / parse_seconds);
    speed.total_mb_s = std::max(speed.total_mb_s, speed.megabytes / total_seconds);
    speed.statements_s =
        std::max(speed.statements_s, static_cast<double>(speed.statements) / parse_seconds);
  }
  speed.ok = true;
  return speed;
}

inline void run_on_big_stack(void (*body)()) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 32u << 20);
  pthread_t thread;
  pthread_create(
      &thread, &attr,
      [](void* fn) -> void* {
        reinterpret_cast<void (*)()>(fn)();
        return nullptr;
      },
      reinterpret_cast<void*>(body));
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

}  // namespace bench
