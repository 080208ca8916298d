// Transpile throughput: parses the TPC-H and TPC-DS queries (repeated to a corpus of several MB)
// and writes them again, in the same dialect and in another. Prints MB/s end to end and for the
// parse and generate halves separately, so that generation can be compared with parsing, and the
// cost of the dialect transform pipeline per target as a share of parse + generate. Dialect names
// given as arguments limit the run to the pipeline of those targets (for profiling one of them).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <pthread.h>

#include "ast/expression.h"
#include "corpus_files.h"
#include "rewrites/node_transforms.h"
#include "tessoran/generate.h"
#include "tessoran/parse.h"
#include "tessoran/transform.h"
#include "transforms/walk.h"

namespace {

using tessoran::DialectType;

// Every fixture query that the generic dialect parses, each ending in ";\n".
std::string load_queries() {
  std::string all;
  for (const auto& file : bench::tpc_query_files()) {
    std::string sql = bench::read_file(file);
    if (!tessoran::parse_sql(sql, DialectType::Generic)) continue;
    while (!sql.empty() && (sql.back() == '\n' || sql.back() == ' ' || sql.back() == ';'))
      sql.pop_back();
    all += sql;
    all += ";\n";
  }
  return all;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::vector<tessoran::ast::Expression> clones(const std::vector<tessoran::ast::Expression>& trees) {
  std::vector<tessoran::ast::Expression> out;
  out.reserve(trees.size());
  for (const auto& tree : trees) out.push_back(tree.clone());
  return out;
}

// The pipeline of each target against parse + generate of the same statements (best of the
// rounds for each step). "walk" is the pipeline's bottom-up walk with an identity node step: what
// every node transform adds once a dialect has one.
void pipeline_cost(const std::vector<tessoran::ast::Expression>& trees, double parse_s, int rounds,
                   const std::vector<DialectType>& targets) {
  const tessoran::DialectTransformFn identity =
      [](tessoran::ast::Expression e) -> tessoran::Result<tessoran::ast::Expression> { return e; };
  for (DialectType target : targets) {
    const tessoran::Dialect writer = tessoran::rewrites::dialect_with_rewrites(target);
    double pipeline_s = 1e9, walk_s = 1e9, generate_s = 1e9;
    std::size_t failures = 0;
    for (int round = 0; round < rounds; ++round) {
      auto input = clones(trees);
      std::vector<tessoran::ast::Expression> out;
      out.reserve(input.size());
      auto start = std::chrono::steady_clock::now();
      for (auto& tree : input) {
        auto r = tessoran::dialect_transform(writer, std::move(tree));
        if (!r) ++failures;
        out.push_back(r ? std::move(*r) : tessoran::ast::Expression());
      }
      pipeline_s = std::min(pipeline_s, seconds_since(start));
      start = std::chrono::steady_clock::now();
      for (const auto& tree : out) failures += tessoran::dialect_generate(writer, tree) ? 0 : 1;
      generate_s = std::min(generate_s, seconds_since(start));
      input = clones(trees);
      start = std::chrono::steady_clock::now();
      // The walked trees are released after the clock stops, as for the pipeline.
      std::vector<tessoran::Result<tessoran::ast::Expression>> walked;
      walked.reserve(input.size());
      for (auto& tree : input) {
        tessoran::transforms::Walker<const tessoran::DialectTransformFn> walker(
            identity, /*step_can_fail=*/false);
        walked.push_back(walker.walk(std::move(tree)));
        failures += walked.back() ? 0 : 1;
      }
      walk_s = std::min(walk_s, seconds_since(start));
      walked.clear();
    }
    const double base = parse_s + generate_s;
    std::printf(
        "  pipeline generic -> %-9s passes %5.1f ms (%4.1f%% of parse + generate %.0f ms), "
        "walk %5.1f ms (%4.1f%%)%s\n",
        std::string(tessoran::dialect_name(target)).c_str(), pipeline_s * 1e3,
        100 * pipeline_s / base, base * 1e3, walk_s * 1e3, 100 * walk_s / base,
        failures ? " (failures)" : "");
  }
}

// The targets whose pipeline is measured when no dialect is named.
const std::vector<DialectType> kPipelineTargets = {
    DialectType::DuckDb, DialectType::Snowflake, DialectType::TSql,       DialectType::BigQuery,
    DialectType::MySql,  DialectType::Spark,     DialectType::Databricks, DialectType::Hive,
    DialectType::Presto, DialectType::Trino,     DialectType::Athena,     DialectType::ClickHouse,
    DialectType::Oracle};

void run(const std::vector<DialectType>& named) {
  const std::string queries = load_queries();
  if (queries.empty()) {
    std::printf("transpile: no fixture query parses\n");
    return;
  }
  std::string corpus;
  while (corpus.size() < (4u << 20)) corpus += queries;
  const double mb = static_cast<double>(corpus.size()) / (1 << 20);

  constexpr int kRounds = 3;
  double best_parse = 0, best_generate = 0;
  std::size_t statements = 0, output_bytes = 0;
  std::vector<tessoran::ast::Expression> trees;
  for (int round = 0; round < kRounds; ++round) {
    auto start = std::chrono::steady_clock::now();
    auto parsed = tessoran::parse_sql(corpus, DialectType::Generic);
    const double parse_s = seconds_since(start);
    if (!parsed) {
      std::printf("parse failed: %s\n", parsed.error().to_string().c_str());
      return;
    }
    statements = parsed->size();
    start = std::chrono::steady_clock::now();
    output_bytes = 0;
    for (const auto& statement : *parsed)
      output_bytes += tessoran::generate_sql(statement, DialectType::Generic).size();
    const double generate_s = seconds_since(start);
    best_parse = std::max(best_parse, mb / parse_s);
    best_generate = std::max(best_generate, mb / generate_s);
    trees = std::move(*parsed);
  }
  std::printf("transpile: %.1f MB corpus, %zu statements (%zu bytes written), best of %d\n", mb,
              statements, output_bytes, kRounds);
  std::printf("  parse:     %.1f MB/s\n", best_parse);
  std::printf("  generate:  %.1f MB/s\n", best_generate);

  pipeline_cost(trees, mb / best_parse, kRounds, named.empty() ? kPipelineTargets : named);
  if (!named.empty()) return;

  // Generic first: every rewritten target is measured against it (the share in parentheses).
  double generic = 0;
  for (DialectType target :
       {DialectType::Generic,     DialectType::Postgres,    DialectType::Redshift,
        DialectType::RisingWave,  DialectType::Materialize, DialectType::CockroachDb,
        DialectType::DuckDb,      DialectType::Sqlite,      DialectType::Snowflake,
        DialectType::BigQuery,    DialectType::TSql,        DialectType::MySql,
        DialectType::Spark,       DialectType::Databricks,  DialectType::Hive,
        DialectType::Presto,      DialectType::Trino,       DialectType::Athena,
        DialectType::ClickHouse,  DialectType::Oracle,      DialectType::Fabric,
        DialectType::TiDb,        DialectType::Doris,       DialectType::StarRocks,
        DialectType::SingleStore, DialectType::Teradata,    DialectType::Exasol,
        DialectType::Dremio,      DialectType::Tableau,     DialectType::DataFusion,
        DialectType::Solr,        DialectType::Drill,       DialectType::Druid}) {
    double best = 0;
    std::size_t failures = 0;
    for (int round = 0; round < kRounds; ++round) {
      const auto start = std::chrono::steady_clock::now();
      auto texts = tessoran::transpile_sql(corpus, DialectType::Generic, target);
      const double s = seconds_since(start);
      if (!texts) ++failures;
      best = std::max(best, mb / s);
    }
    if (target == DialectType::Generic) generic = best;
    std::printf("  transpile generic -> %-12s %.1f MB/s (%.0f%% of generic)%s\n",
                std::string(tessoran::dialect_name(target)).c_str(), best,
                generic > 0 ? 100.0 * best / generic : 0.0, failures ? " (failed)" : "");
  }
}

}  // namespace

int main(int argc, char** argv) {
  static std::vector<DialectType> named;
  for (int i = 1; i < argc; ++i) {
    std::optional<DialectType> type = tessoran::parse_dialect_name(argv[i]);
    if (!type) {
      std::fprintf(stderr, "bench_transpile: unknown dialect %s\n", argv[i]);
      return 2;
    }
    named.push_back(*type);
  }
  // Run on a big-stack thread, as the library's callers do.
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 32u << 20);
  pthread_t thread;
  pthread_create(
      &thread, &attr,
      [](void*) -> void* {
        run(named);
        return nullptr;
      },
      nullptr);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  return 0;
}
