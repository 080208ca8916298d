// Expression-parser throughput on a generated corpus of expression statements (arithmetic,
// predicates, calls, CASE, casts, windows, literals and parameters). Prints MB/s for the whole
// corpus read as one text (parser alone, and tokenize + parse), and for the way callers usually
// work: each statement tokenized and parsed on its own.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <pthread.h>

#include "parser/expressions.h"
#include "parser/parser.h"
#include "tessoran/tokenizer.h"

namespace {

const char* const kFragments[] = {
    "a + b * c - d / 2",
    "price * (1 - discount) * (1 + tax)",
    "x BETWEEN 1 AND 10 AND y NOT IN (1, 2, 3)",
    "name LIKE 'abc%' ESCAPE '!' OR name IS NULL",
    "CASE WHEN qty > 10 THEN 'bulk' WHEN qty > 0 THEN 'some' ELSE 'none' END",
    "CAST(ts AS TIMESTAMP(3)) AT TIME ZONE 'UTC'",
    "coalesce(a, b, 0)::DECIMAL(12, 2)",
    "sum(amount) FILTER (WHERE amount > 0) OVER (PARTITION BY region ORDER BY day "
    "ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW)",
    "t.col[1:3] || 'suffix'",
    "payload -> 'items' ->> 'name'",
    "INTERVAL '1' DAY + DATE '2024-01-01'",
    "$1 + :param - ?",
    "[x * 2 FOR x IN nums IF x > 0]",
    "NOT (a = b OR c <> d) AND e >= 42",
    "upper(lower(s)) || concat(a, '-', b)",
};

std::string make_corpus(std::size_t target_bytes) {
  std::mt19937 rng(42);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kFragments) - 1);
  std::string corpus;
  while (corpus.size() < target_bytes) {
    corpus += kFragments[pick(rng)];
    corpus += " AND ";
    corpus += kFragments[pick(rng)];
    corpus += ";\n";
  }
  return corpus;
}

// The corpus cut after each ";\n", one text per statement.
std::vector<std::string_view> split_statements(std::string_view corpus) {
  std::vector<std::string_view> statements;
  while (!corpus.empty()) {
    std::size_t end = corpus.find(";\n");
    end = end == std::string_view::npos ? corpus.size() : end + 2;
    statements.push_back(corpus.substr(0, end));
    corpus.remove_prefix(end);
  }
  return statements;
}

// Best rate, over `rounds`, of tokenizing and parsing every statement separately; 0 on failure.
double per_statement_rate(const tessoran::TokenizerConfig& config,
                          const std::vector<std::string_view>& statements, double megabytes,
                          int rounds) {
  double best = 0;
  for (int round = 0; round < rounds; ++round) {
    auto start = std::chrono::steady_clock::now();
    for (std::string_view statement : statements) {
      auto tokens = tessoran::Tokenizer(config).tokenize(statement);
      if (!tokens) return 0;
      tessoran::Parser parser(std::move(*tokens), std::nullopt, std::nullopt);
      if (!parser.parse()) return 0;
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    best = std::max(best, megabytes / seconds);
  }
  return best;
}

void run() {
  std::string corpus = make_corpus(8u << 20);
  // Warm-up and a check that the corpus parses.
  auto warm = tessoran::parse_sql_generic(corpus.substr(0, corpus.find(";\n") + 2));
  if (!warm) {
    std::printf("corpus does not parse: %s\n", warm.error().to_string().c_str());
    return;
  }
  // Tokenizing and parsing are timed apart: the figure of interest is the parser's own rate.
  constexpr int kRounds = 3;
  const tessoran::TokenizerConfig config = tessoran::TokenizerConfig::default_();
  double best_total = 0;
  double best_parse = 0;
  std::size_t statements = 0;
  const double megabytes = static_cast<double>(corpus.size()) / (1 << 20);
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
  }
  const double per_statement =
      per_statement_rate(config, split_statements(corpus), megabytes, kRounds);
  std::printf("parse_expr: %.1f MB corpus, %zu statements, best of %d\n", megabytes, statements,
              kRounds);
  std::printf("  whole text:    parser %.1f MB/s, tokenize + parse %.1f MB/s\n", best_parse,
              best_total);
  std::printf("  per statement: tokenize + parse %.1f MB/s\n", per_statement);
}

}  // namespace

int main() {
  // Parse on a big-stack thread, as the library's callers do.
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 32u << 20);
  pthread_t thread;
  pthread_create(
      &thread, &attr,
      [](void*) -> void* {
        run();
        return nullptr;
      },
      nullptr);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  return 0;
}
