// Query-parser throughput: the TPC-H and TPC-DS queries repeated into a corpus of several MB,
// tokenized once per round and parsed; prints MB/s and statements/s.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <pthread.h>

#include "parser/expressions.h"
#include "parser/parser.h"
#include "tessoran/tokenizer.h"

namespace {

std::string read_queries(const char* suite) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(QUENLITH_FIXTURE_DIR) / suite / "queries"))
    if (entry.path().extension() == ".sql") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::string text;
  for (const auto& file : files) {
    std::ifstream in(file);
    std::stringstream body;
    body << in.rdbuf();
    std::string query = body.str();
    while (!query.empty() && (query.back() == '\n' || query.back() == ' ' || query.back() == ';'))
      query.pop_back();
    text += query;
    text += ";\n";
  }
  return text;
}

void run() {
  const std::string queries = read_queries("tpch") + read_queries("tpcds");
  std::string corpus;
  while (corpus.size() < (8u << 20)) corpus += queries;
  const double megabytes = static_cast<double>(corpus.size()) / (1 << 20);

  const tessoran::TokenizerConfig config = tessoran::TokenizerConfig::default_();
  constexpr int kRounds = 3;
  double best_parse = 0;
  double best_total = 0;
  double best_statements = 0;
  std::size_t statements = 0;
  for (int round = 0; round < kRounds; ++round) {
    auto start = std::chrono::steady_clock::now();
    auto tokens = tessoran::Tokenizer(config).tokenize(corpus);
    auto tokenized = std::chrono::steady_clock::now();
    if (!tokens) {
      std::printf("tokenize failed: %s\n", tokens.error().to_string().c_str());
      return;
    }
    tessoran::Parser parser(std::move(*tokens), std::nullopt, std::nullopt);
    auto parse_start = std::chrono::steady_clock::now();
    auto parsed = parser.parse();
    auto done = std::chrono::steady_clock::now();
    if (!parsed) {
      std::printf("parse failed: %s\n", parsed.error().to_string().c_str());
      return;
    }
    statements = parsed->size();
    double parse_seconds = std::chrono::duration<double>(done - parse_start).count();
    double total_seconds = std::chrono::duration<double>(tokenized - start).count() + parse_seconds;
    best_parse = std::max(best_parse, megabytes / parse_seconds);
    best_total = std::max(best_total, megabytes / total_seconds);
    best_statements = std::max(best_statements, static_cast<double>(statements) / parse_seconds);
  }
  std::printf("parse_query: %.1f MB corpus, %zu statements, best of %d: parser %.1f MB/s "
              "(%.0f statements/s), tokenize + parse %.1f MB/s\n",
              megabytes, statements, kRounds, best_parse, best_statements, best_total);
}

}  // namespace

int main() {
  // Parse on a big-stack thread, as the library's callers do.
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 32u << 20);
  pthread_t thread;
  pthread_create(&thread, &attr, [](void*) -> void* { run(); return nullptr; }, nullptr);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  return 0;
}
