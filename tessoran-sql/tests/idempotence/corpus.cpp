/*
 * Gathers the inputs of the idempotence matrix from query files, DDL scripts cut into statements,
 * and string tables inside C++ test sources. Each collector appends to the one vector that
 * repository_inputs hands along. The origin set here also matters later: the test recognises TPC
 * queries by its tpch/ and tpcds/ prefixes.
 */
#include "corpus.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "source_tables.h"

namespace tessoran::idempotence {
namespace {

namespace fs = std::filesystem;
using D = DialectType;

// Binary mode keeps the bytes unchanged; a file that cannot be opened yields an empty string, not
// an error.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<fs::path> files_in(const fs::path& directory, std::string_view extension) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(directory))
    if (entry.path().extension() == extension) files.push_back(entry.path());
  // Directory iteration has no specified order, so sorting keeps inputs and reported failures in a
  // stable order.
  std::sort(files.begin(), files.end());
  return files;
}

// The TPC queries read alike in every dialect (the parser's corpus test holds that), so they
// are read once, as generic SQL.
void add_tpc_queries(std::vector<Input>& out) {
  const fs::path root(QUENLITH_FIXTURE_DIR);
  for (const char* set : {"tpch", "tpcds"})
    for (const fs::path& file : files_in(root / set / "queries", ".sql"))
      out.push_back(
          {std::string(set) + "/" + file.filename().string(), read_file(file), D::Generic});
}

// Each DDL fixture, one statement at a time, in the first dialect of its family.
void add_ddl_fixtures(std::vector<Input>& out) {
  static const std::pair<const char*, D> kFixtures[] = {
      {"postgres.sql", D::Postgres},
      {"mysql.sql", D::MySql},
      {"tsql.sql", D::TSql},
      {"snowflake.sql", D::Snowflake},
      {"bigquery.sql", D::BigQuery},
      {"hive_spark.sql", D::Spark},
      {"clickhouse.sql", D::ClickHouse},
      {"oracle_teradata.sql", D::Oracle},
      {"teradata.sql", D::Teradata},
  };
  for (const auto& [name, dialect] : kFixtures) {
    const std::string text = read_file(fs::path(QUENLITH_FIXTURE_DIR) / "ddl" / name);
    std::size_t start = 0;
    int line = 1;
    while (start < text.size()) {
      // Only a semicolon directly before a newline ends a statement; the last piece may run to the
      // end of the file.
      std::size_t end = text.find(";\n", start);
      if (end == std::string::npos) end = text.size();
      const std::string statement = text.substr(start, end - start);
      if (statement.find_first_not_of(" \n\t\r") != std::string::npos)
        out.push_back(
            {std::string("ddl/") + name + ":" + std::to_string(line), statement, dialect});
      line += static_cast<int>(std::count(statement.begin(), statement.end(), '\n')) + 1;
      start = end + 2;
    }
  }
}

// The rows of the generator's round-trip tables and of the rewrites' transpile tables.
void add_table_rows(std::vector<Input>& out) {
  // A row listing several dialects gives one input per dialect, all with the same origin.
  const fs::path tests = fs::path(QUENLITH_SOURCE_DIR) / "tessoran-sql" / "tests";
  for (const char* module : {"generator", "rewrites"})
    for (const fs::path& file : files_in(tests / module, ".cpp"))
      for (TableInput& row : table_inputs(read_file(file)))
        out.push_back(
            {std::string(module) + "/" + file.filename().string() + ":" + std::to_string(row.line),
             std::move(row.sql), row.read});
}

}  // namespace

std::vector<Input> repository_inputs() {
  std::vector<Input> out;
  add_tpc_queries(out);
  add_ddl_fixtures(out);
  add_table_rows(out);
  return out;
}

}  // namespace tessoran::idempotence
