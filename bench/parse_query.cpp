// Parser throughput: the TPC-H and TPC-DS queries repeated into a corpus of several MB, and the
// DDL fixtures of the dialect families (plus the TPC schemas) repeated likewise, each read in its
// own dialect. Each corpus is tokenized once per round and parsed, the two alternating; prints
// MB/s and statements/s for both and how DDL compares with queries per byte.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <pthread.h>

#include "parser/expressions.h"
#include "parser/parser.h"
#include "tessoran/dialect.h"
#include "tessoran/tokenizer.h"

namespace {

namespace fs = std::filesystem;
using tessoran::DialectType;

// A path that cannot be opened comes back as an empty string, not as an error.
std::string read_file(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream body;
  body << in.rdbuf();
  return body.str();
}

std::string read_queries(const char* suite) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fs::path(QUENLITH_FIXTURE_DIR) / suite / "queries"))
    if (entry.path().extension() == ".sql") files.push_back(entry.path());
  // Directory iteration order is unspecified; sorting gives the same corpus on each run and
  // machine.
  std::sort(files.begin(), files.end());
  std::string text;
  for (const auto& file : files) {
    std::string query = read_file(file);
    // Strips the file's own ending so that one ";" closes each query: "SELECT 1;\n" is cut to
    // "SELECT 1" and then gets ";\n" back. Without it, a file ending in ";" would leave an empty
    // statement between two semicolons.
    while (!query.empty() && (query.back() == '\n' || query.back() == ' ' || query.back() == ';'))
      query.pop_back();
    text += query;
    text += ";\n";
  }
  return text;
}

// One text repeated to about `bytes`, read in `dialect` (none: the generic reading).
struct CorpusPart {
  std::string text;
  std::optional<DialectType> dialect;
};

// Appends whole copies until the size reaches `bytes`, so no statement is cut and the result may
// run over by less than one copy: a text of 300,000 bytes asked for 1,048,576 gives four copies,
// 1,200,004 bytes with the newlines. The newline ends a trailing line comment before the next copy
// starts, and lets the loop finish even for an empty text.
CorpusPart repeated(const std::string& text, std::optional<DialectType> dialect, std::size_t bytes) {
  CorpusPart part{.dialect = dialect};
  while (part.text.size() < bytes) part.text += text + "\n";
  return part;
}

// The parse rate leaves tokenizing out, while the total rate counts both steps. Statements per
// second are likewise taken over parse time alone.
struct Throughput {
  double parse_mb_per_s = 0;
  double total_mb_per_s = 0;
  double statements_per_s = 0;
  std::size_t statements = 0;
  double megabytes = 0;
};

// One round over `parts`: tokenize and parse each part; nothing when a part fails.
std::optional<Throughput> measure_round(const char* name, const std::vector<CorpusPart>& parts) {
  Throughput round;
  for (const auto& part : parts) round.megabytes += static_cast<double>(part.text.size()) / (1 << 20);
  double tokenize_seconds = 0;
  double parse_seconds = 0;
  for (const auto& part : parts) {
    // Chosen before the clock starts, so the dialect lookup is not timed.
    const tessoran::TokenizerConfig& config =
        part.dialect ? tessoran::Dialect::get(*part.dialect).tokenizer_config : tessoran::TokenizerConfig::default_();
    auto start = std::chrono::steady_clock::now();
    auto tokens = tessoran::Tokenizer(config).tokenize(part.text);
    auto tokenized = std::chrono::steady_clock::now();
    if (!tokens) {
      std::printf("%s: tokenize failed: %s\n", name, tokens.error().to_string().c_str());
      return std::nullopt;
    }
    // Takes over the tokens between the two timed spans, so building the parser counts for neither
    // step.
    tessoran::Parser parser(std::move(*tokens), std::nullopt, part.dialect);
    auto parse_start = std::chrono::steady_clock::now();
    auto parsed = parser.parse();
    // Read while `parsed` is still alive, so releasing the trees is not part of the parse time.
    auto done = std::chrono::steady_clock::now();
    if (!parsed) {
      std::printf("%s: parse failed: %s\n", name, parsed.error().to_string().c_str());
      return std::nullopt;
    }
    round.statements += parsed->size();
    tokenize_seconds += std::chrono::duration<double>(tokenized - start).count();
    parse_seconds += std::chrono::duration<double>(done - parse_start).count();
  }
  // Total size over total time, not a mean of the parts' rates: parts of 1 MB taking 0.01 s and
  // 0.03 s give 2 / 0.04 = 50 MB/s, where the mean of 100 and 33 would flatter the fast one.
  round.parse_mb_per_s = round.megabytes / parse_seconds;
  round.total_mb_per_s = round.megabytes / (tokenize_seconds + parse_seconds);
  round.statements_per_s = static_cast<double>(round.statements) / parse_seconds;
  return round;
}

// Each rate keeps its own maximum, so the three may come from different rounds. Size and statement
// count are simply overwritten, since the corpus is the same in each round.
void keep_best(Throughput& best, const Throughput& round) {
  best.megabytes = round.megabytes;
  best.statements = round.statements;
  best.parse_mb_per_s = std::max(best.parse_mb_per_s, round.parse_mb_per_s);
  best.total_mb_per_s = std::max(best.total_mb_per_s, round.total_mb_per_s);
  best.statements_per_s = std::max(best.statements_per_s, round.statements_per_s);
}

void print(const char* name, const Throughput& best, int rounds) {
  std::printf("%s: %.1f MB corpus, %zu statements, best of %d: parser %.1f MB/s (%.0f statements/s), "
              "tokenize + parse %.1f MB/s\n",
              name, best.megabytes, best.statements, rounds, best.parse_mb_per_s, best.statements_per_s,
              best.total_mb_per_s);
}

void run() {
  const std::vector<CorpusPart> queries = {
      repeated(read_queries("tpch") + read_queries("tpcds"), std::nullopt, 8u << 20)};

  const fs::path fixtures(QUENLITH_FIXTURE_DIR);
  const std::pair<const char*, DialectType> ddl_files[] = {
      {"ddl/postgres.sql", DialectType::Postgres},     {"ddl/mysql.sql", DialectType::MySql},
      {"ddl/tsql.sql", DialectType::TSql},             {"ddl/snowflake.sql", DialectType::Snowflake},
      {"ddl/bigquery.sql", DialectType::BigQuery},     {"ddl/hive_spark.sql", DialectType::Hive},
      {"ddl/clickhouse.sql", DialectType::ClickHouse}, {"ddl/oracle_teradata.sql", DialectType::Oracle},
      {"ddl/teradata.sql", DialectType::Teradata},     {"tpch/schema.sql", DialectType::Postgres},
      {"tpcds/schema.sql", DialectType::Postgres},
  };
  std::vector<CorpusPart> ddl;
  // Each of the eleven files is grown to at least 1 MiB, so a short fixture weighs about as much
  // as a long one in the combined rate.
  for (const auto& [file, dialect] : ddl_files) ddl.push_back(repeated(read_file(fixtures / file), dialect, 1u << 20));

  // The two corpora alternate round by round, so that a change in machine load reaches both.
  constexpr int kRounds = 5;
  Throughput best_queries;
  Throughput best_ddl;
  for (int round = 0; round < kRounds; ++round) {
    auto q = measure_round("parse_query", queries);
    auto d = measure_round("parse_ddl", ddl);
    // Either failure ends the run without a summary; measure_round has already printed the reason.
    if (!q || !d) return;
    keep_best(best_queries, *q);
    keep_best(best_ddl, *d);
  }
  print("parse_query", best_queries, kRounds);
  print("parse_ddl", best_ddl, kRounds);
  // A ratio of best rates: 0.80 means DDL is parsed at 80% of the speed of queries, byte for byte.
  std::printf("parse_ddl / parse_query per byte: parser %.2f, tokenize + parse %.2f\n",
              best_ddl.parse_mb_per_s / best_queries.parse_mb_per_s,
              best_ddl.total_mb_per_s / best_queries.total_mb_per_s);
}

}  // namespace

int main() {
  // Parse on a big-stack thread, as the library's callers do.
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // 32 MiB; the size must be in the attributes before the thread is created.
  pthread_attr_setstacksize(&attr, 32u << 20);
  pthread_t thread;
  pthread_create(&thread, &attr, [](void*) -> void* { run(); return nullptr; }, nullptr);
  // Returning from main would end the process, so wait here until the benchmark has finished.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  return 0;
}
