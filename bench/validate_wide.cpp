// Validation of one large query: a select list of a few megabytes (columns of one TPC-H table,
// repeated under distinct names) against the TPC-H schema. Prints the time, the throughput and the
// peak memory growth, so the cost per byte of a long list can be compared across sizes.
//   bench_validate_wide [MB]    (default 4)
#include <fmt/format.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "quenlith/schema/loader.h"
#include "quenlith/validator/validator.h"

namespace {

long peak_rss_kb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

std::string wide_select(std::size_t bytes) {
  static constexpr const char* kColumns[] = {"l_orderkey",      "l_partkey",  "l_quantity",
                                             "l_extendedprice", "l_discount", "l_shipdate"};
  std::string sql = "SELECT ";
  for (std::size_t i = 0; sql.size() < bytes; ++i) {
    if (i > 0) sql += ", ";
    sql += kColumns[i % std::size(kColumns)];
    sql += " AS c" + std::to_string(i);
  }
  sql += " FROM lineitem";
  return sql;
}

}  // namespace

int main(int argc, char** argv) {
  const double megabytes = argc > 1 ? std::atof(argv[1]) : 4.0;
  const auto schema = quenlith::load_schema_file(std::filesystem::path(QUENLITH_FIXTURE_DIR) /
                                                 "tpch" / "schema.yaml");
  if (!schema) {
    fmt::print("cannot load the TPC-H schema\n");
    return 1;
  }
  const std::string sql = wide_select(static_cast<std::size_t>(megabytes * 1024 * 1024));
  const long rss_before = peak_rss_kb();
  const auto start = std::chrono::steady_clock::now();
  const bool valid = quenlith::validate_query(sql, *schema).valid;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  fmt::print(
      "validate of a {:.1f} MB select list: {:.2f} s ({:.2f} MB/s), peak memory +{} MB, {}\n",
      static_cast<double>(sql.size()) / (1024 * 1024), seconds,
      static_cast<double>(sql.size()) / (1024 * 1024) / seconds,
      (peak_rss_kb() - rss_before) / 1024, valid ? "valid" : "invalid");
  return valid ? 0 : 1;
}
