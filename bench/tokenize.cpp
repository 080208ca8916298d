// Tokenizer throughput on a generated multi-megabyte corpus of mixed-dialect SQL: the TPC-H and
// TPC-DS queries plus snippets that exercise each dialect's own lexical forms, each piece read
// with its dialect's settings. Prints MB/s and tokens/s (best of several runs, by wall time and by
// thread CPU time) next to a baseline that only copies the text, measured in the same process.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tessoran/dialect.h"

namespace {

using tessoran::Dialect;
using tessoran::DialectType;

// Text together with the dialect whose settings must read it, as the same characters can form
// different tokens elsewhere.
struct Piece {
  DialectType dialect;
  std::string sql;
};

std::string read_queries(const std::filesystem::path& directory) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    if (entry.path().extension() == ".sql") files.push_back(entry.path());
  }
  // Fixes the order, which directory iteration leaves open, so the text is the same on each run.
  std::sort(files.begin(), files.end());
  std::string text;
  for (const auto& file : files) {
    std::ifstream in(file);
    std::stringstream buffer;
    buffer << in.rdbuf();
    text += buffer.str();
    // The semicolon gets a line of its own so that a line comment at the end of a file cannot
    // swallow it.
    text += "\n;\n";
  }
  return text;
}

// Lexical forms particular to one dialect.
std::string snippet(DialectType dialect) {
  switch (dialect) {
    case DialectType::Postgres:
      // The inner comment opens and closes within the outer one, so the text is complete only
      // where block comments nest.
      return "SELECT $$body$$, $fn$ SELECT 1 $fn$, E'a\\nb', x::int, j->>'k', B'0101' /* a /* b */ "
             "*/;\n";
    case DialectType::MySql:
      return "SELECT `col`, \"str\", 'it\\'s', a XOR b, @v, 1e3 FROM `db`.`t` WHERE x <=> y;\n";
    case DialectType::SingleStore:
    case DialectType::TiDb:
      return "SELECT `col`, 'it''s', @v, 0x1F, 1e3 FROM `db`.`t` WHERE x <=> y /* a /* b */;\n";
    case DialectType::BigQuery:
      // The `\n` is a real line break inside the triple-quoted string, while `\\d` reaches the
      // tokenizer as a backslash and a letter.
      return "SELECT `p.d.t`.c, \"s\", r'\\d+', b'xy', 0x1F, '''multi\nline''' FROM t;\n";
    case DialectType::TSql:
    case DialectType::Fabric:
      return "SELECT TOP 10 [col one], @var, N'text' FROM [dbo].[t] WHERE #tmp.x = 1;\n";
    case DialectType::Hive:
    case DialectType::Spark:
    case DialectType::Databricks:
      return "SELECT 10L, 2.5BD, 1Y, `c`, \"s\", 'a\\tb' FROM t WHERE a DIV b > 0;\n";
    case DialectType::ClickHouse:
      return "SELECT 'a\\nb', 1abc, [1, 2], x::UInt64 FROM t SAMPLE 0.1 /* c /* d */;\n";
    case DialectType::Teradata: return "SEL a, b MOD 2 FROM t WHERE c EQ 1 AND d GE 2 SAMPLE 10;\n";
    case DialectType::Snowflake:
      return "SELECT $1, $$x$$, t:\"a\".b::string, QUALIFY FROM @stage/path;\n";
    // The line comment ends at the newline, so WHERE on the next line is still read as code.
    default: return "SELECT a.b, 'x''y', \"q\", 1.5e-3, ? FROM t -- trailing\nWHERE c <> 1;\n";
  }
}

// Goes through the dialects in turn, each piece holding all the queries followed by 50 copies of
// that dialect's snippet. Pieces are added whole, so the corpus may exceed the target, and it may
// stop partway through the list of dialects.
std::vector<Piece> build_corpus(size_t target_bytes) {
  const std::string fixtures = QUENLITH_FIXTURE_DIR;
  const std::string queries =
      read_queries(fixtures + "/tpch/queries") + read_queries(fixtures + "/tpcds/queries");
  std::vector<Piece> corpus;
  size_t bytes = 0;
  while (bytes < target_bytes) {
    for (DialectType dialect : tessoran::all_dialects()) {
      std::string sql = queries;
      for (int i = 0; i < 50; ++i) sql += snippet(dialect);
      // Counted before the move below, after which the string's contents are unspecified.
      bytes += sql.size();
      corpus.push_back({dialect, std::move(sql)});
      // Leaves only the inner loop; the outer condition then ends the outer one.
      if (bytes >= target_bytes) break;
    }
  }
  return corpus;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// CPU time of this thread, which a busy machine does not inflate by descheduling it.
double thread_cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  // Joins both fields into seconds: 3 s and 250,000,000 ns give 3.25. Only the difference between
  // two readings on the same thread has a meaning.
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

int main() {
  const std::vector<Piece> corpus = build_corpus(16 << 20);
  size_t bytes = 0;
  for (const auto& piece : corpus) bytes += piece.sql.size();

  // The bests are shortest times, so they start far above any real run and the first run replaces
  // them.
  double best = 1e9;
  double best_cpu = 1e9;
  double best_copy = 1e9;
  size_t tokens = 0;
  size_t failures = 0;
  for (int run = 0; run < 5; ++run) {
    // Reset in each run, so the printed counts describe one pass over the corpus and not the sum
    // of five.
    tokens = failures = 0;
    auto start = std::chrono::steady_clock::now();
    const double cpu_start = thread_cpu_seconds();
    for (const auto& piece : corpus) {
      // The result goes out of scope in each turn, so releasing the tokens is part of the measured
      // time. A rejected piece adds no tokens, though its bytes still count towards MB/s.
      auto result = Dialect::get(piece.dialect).tokenize(piece.sql);
      if (result) {
        tokens += result->size();
      } else {
        ++failures;
      }
    }
    best = std::min(best, seconds_since(start));
    best_cpu = std::min(best_cpu, thread_cpu_seconds() - cpu_start);

    start = std::chrono::steady_clock::now();
    size_t copied = 0;
    // Copies each piece into a temporary and sums the sizes; comparing the sum with the corpus
    // size below gives the copies a visible use.
    for (const auto& piece : corpus) copied += std::string(piece.sql).size();
    best_copy = std::min(best_copy, seconds_since(start));
    if (copied != bytes) return 1;
  }
  const double megabytes = static_cast<double>(bytes) / (1024.0 * 1024.0);
  std::printf("corpus: %.1f MB in %zu pieces, %zu tokens, %zu pieces rejected\n", megabytes,
              corpus.size(), tokens, failures);
  // Dividing by the shortest time gives the highest rate. Wall time and CPU time keep separate
  // minimums, which may come from different runs.
  std::printf("tokenize: %.1f MB/s, %.2f M tokens/s (best of 5, %.3f s wall)\n", megabytes / best,
              static_cast<double>(tokens) / best / 1e6, best);
  std::printf("tokenize by thread CPU time: %.1f MB/s, %.2f M tokens/s\n", megabytes / best_cpu,
              static_cast<double>(tokens) / best_cpu / 1e6);
  std::printf("baseline copy: %.1f MB/s\n", megabytes / best_copy);
  return 0;
}
