// DDL parser throughput beside the query parser's: the DDL fixtures of the dialect families and
// the TPC schemas, each repeated to about 1 MB and read in its own dialect, against the TPC queries
// repeated to 8 MB; prints MB/s for both and how DDL compares with queries per byte. An optional
// argument scales both corpora (0.05: small enough for a profiler run) and a second one sets the
// number of rounds.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "parse_corpus.h"

namespace {

using tessoran::DialectType;

double g_scale = 1.0;
int g_rounds = 5;

std::size_t scaled(std::size_t bytes) { return static_cast<std::size_t>(bytes * g_scale); }

void run() {
  const int kRounds = g_rounds;
  const bench::ParseSpeed queries = bench::measure_parse(
      bench::repeated(bench::read_queries("tpch") + bench::read_queries("tpcds"), scaled(8u << 20)),
      kRounds);
  if (!queries.ok) return;

  const std::pair<const char*, DialectType> files[] = {
      {"ddl/postgres.sql", DialectType::Postgres},
      {"ddl/mysql.sql", DialectType::MySql},
      {"ddl/tsql.sql", DialectType::TSql},
      {"ddl/snowflake.sql", DialectType::Snowflake},
      {"ddl/bigquery.sql", DialectType::BigQuery},
      {"ddl/hive_spark.sql", DialectType::Hive},
      {"ddl/clickhouse.sql", DialectType::ClickHouse},
      {"ddl/oracle_teradata.sql", DialectType::Oracle},
      {"ddl/teradata.sql", DialectType::Teradata},
      {"tpch/schema.sql", DialectType::Postgres},
      {"tpcds/schema.sql", DialectType::Postgres},
  };
  double megabytes = 0, parser_seconds = 0, total_seconds = 0;
  std::size_t statements = 0;
  for (const auto& [file, dialect] : files) {
    const std::string text = bench::read_file(std::filesystem::path(QUENLITH_FIXTURE_DIR) / file);
    const bench::ParseSpeed ddl =
        bench::measure_parse(bench::repeated(text, scaled(1u << 20)), kRounds, dialect);
    if (!ddl.ok) return;
    std::printf("  %-24s parser %6.1f MB/s, tokenize + parse %6.1f MB/s\n", file, ddl.parser_mb_s,
                ddl.total_mb_s);
    megabytes += ddl.megabytes;
    statements += ddl.statements;
    parser_seconds += ddl.megabytes / ddl.parser_mb_s;
    total_seconds += ddl.megabytes / ddl.total_mb_s;
  }
  const double ddl_parser = megabytes / parser_seconds, ddl_total = megabytes / total_seconds;
  std::printf("parse_query: %.1f MB, best of %d: parser %.1f MB/s, tokenize + parse %.1f MB/s\n",
              queries.megabytes, kRounds, queries.parser_mb_s, queries.total_mb_s);
  std::printf(
      "parse_ddl: %.1f MB, %zu statements, best of %d per file: parser %.1f MB/s, "
      "tokenize + parse %.1f MB/s\n",
      megabytes, statements, kRounds, ddl_parser, ddl_total);
  std::printf("parse_ddl / parse_query per byte: parser %.2f, tokenize + parse %.2f\n",
              ddl_parser / queries.parser_mb_s, ddl_total / queries.total_mb_s);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) g_scale = std::atof(argv[1]);
  if (argc > 2) g_rounds = std::max(1, std::atoi(argv[2]));
  bench::run_on_big_stack(run);
  return 0;
}
