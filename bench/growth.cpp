// Work that grows with a count rather than a text's length: generateTests on n statements and
// parseDbtProject on a project of n models, each model on the one before it. Each run happens in
// a child process (child_run.h), so its wall time and peak resident memory are its own; both
// should grow in proportion to n.
//   bench_growth [what-substring]
#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "child_run.h"
#include "quenlith/dbt/dbt_project.h"
#include "quenlith/schema/loader.h"
#include "quenlith/test_generator/test_generator.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned kTimeLimitSeconds = 120;

struct Subject {
  const char* name;
  std::vector<std::size_t> sizes;
  const char* unit;
  // Prepares the input of size n and returns the run that reports its outcome.
  std::function<std::function<std::string()>(std::size_t)> prepare;
};

std::string statements(std::size_t n) {
  std::string sql;
  for (std::size_t i = 0; i < n; ++i)
    sql += fmt::format("SELECT amount FROM orders WHERE amount > {};\n", i);
  return sql;
}

// A project of n models, each referring to the one before it.
fs::path write_project(std::size_t n) {
  const fs::path root = fs::temp_directory_path() / fmt::format("bench_growth_{}_{}", getpid(), n);
  fs::remove_all(root);
  fs::create_directories(root / "models");
  std::ofstream(root / "dbt_project.yml") << "name: chain\n";
  for (std::size_t i = 0; i < n; ++i) {
    std::ofstream(root / "models" / fmt::format("m{}.sql", i))
        << (i == 0 ? std::string("select 1 as id")
                   : fmt::format("select id from {{{{ ref('m{}') }}}}", i - 1));
  }
  return root;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string filter = argc > 1 ? argv[1] : "";
  auto schema = quenlith::load_schema_json(
      R"({"tables":{"orders":{"columns":[{"name":"amount","type":"INT"}]}}})");
  if (!schema) {
    fmt::print("cannot load the schema\n");
    return 1;
  }
  std::vector<fs::path> projects;
  const std::vector<Subject> subjects = {
      {"generateTests",
       {1000, 3000, 9000},
       "statements",
       [&](std::size_t n) -> std::function<std::string()> {
         return [&, sql = statements(n)] {
           auto result = quenlith::generate_query_tests(sql, *schema);
           if (!result) return "error " + result.error().substr(0, 90);
           return fmt::format("ok, {} cases, {} KB of JSON", result->test_cases.size(),
                              nlohmann::json(*result).dump().size() / 1024);
         };
       }},
      {"parseDbtProject",
       {1000, 4000, 16000},
       "models",
       [&](std::size_t n) -> std::function<std::string()> {
         projects.push_back(write_project(n));
         return [root = projects.back()] {
           auto project = quenlith::parse_dbt_project_dir(root.string());
           if (!project) return "error " + project.error().substr(0, 90);
           return fmt::format("ok, {} models, {} warnings", project->build_order.size(),
                              project->warnings.size());
         };
       }},
  };
  for (const Subject& subject : subjects) {
    if (std::string_view(subject.name).find(filter) == std::string_view::npos) continue;
    fmt::print("\n{}\n", subject.name);
    for (std::size_t n : subject.sizes) {
      const auto run = subject.prepare(n);
      const bench::Measurement m = bench::measure_in_child(run, kTimeLimitSeconds);
      fmt::print("  {:>6} {:<10} {:>8.2f} s {:>6} MB  {}\n", n, subject.unit, m.seconds, m.peak_mb,
                 m.outcome);
      std::fflush(stdout);
    }
  }
  for (const fs::path& root : projects) fs::remove_all(root);
  return 0;
}
